// A print source is stepped row by row long after it was built: the values
// bound to its statement must outlive the caller's own copies. Each case is
// built from values the test then changes and drops, the freed memory is
// written over, and only then are the rows read.

#include "BaseTest.h"
#include "reporting/SourceResultat.h"

#include <QDate>
#include <QDateTime>
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

class SourceRequeteParametresTest : public BaseTest {
 protected:
  void SetUp() override {
    BaseTest::SetUp();
    // Every freed block is filled, as MALLOC_PERTURB_ does.
    mallopt(M_PERTURB, 0xA5);
    ASSERT_TRUE(base->Debuter());
    // 300 contacts, one in four named "Dupont", each with a birth date and a
    // small photo.
    for (int i = 0; i < 300; ++i) {
      const bool dupont = i % 4 == 0;
      ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Contacts (NumSoc, Nom, Prenom) VALUES (?, ?, ?)"),
                                 {i + 1, dupont ? QStringLiteral("Dupont") : QStringLiteral("Martin%1").arg(i),
                                  QStringLiteral("Prénom %1").arg(i, 3, 10, QLatin1Char('0'))}));
    }
    ASSERT_TRUE(base->Executer(QStringLiteral("CREATE TABLE Pieces (Num INTEGER PRIMARY KEY, Jour TEXT, Octets BLOB)")));
    for (int i = 0; i < 40; ++i)
      ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Pieces VALUES (?, ?, ?)"),
                                 {i + 1, QDate(2026, 12, 1 + i % 20), QByteArray(i % 5 == 0 ? "\x01\x02\x03" : "\x07", i % 5 == 0 ? 3 : 1)}));
    ASSERT_TRUE(base->Valider());
  }
  void TearDown() override {
    mallopt(M_PERTURB, 0);
    BaseTest::TearDown();
  }

  // Blocks of every small size are taken, written over and given back, so
  // the memory the caller's copies used holds something else.
  static void EcraserLaMemoireLiberee() {
    std::vector<std::unique_ptr<char[]>> blocs;
    for (int tour = 0; tour < 8; ++tour) {
      for (size_t taille = 1; taille <= 512; ++taille) {
        blocs.emplace_back(new char[taille]);
        std::memset(blocs.back().get(), 'Z', taille);
      }
    }
  }

  static QStringList Lire(SourceResultat& source) {
    QStringList lignes;
    QVariantList valeurs;
    while (source.Suivante(valeurs)) {
      QStringList champs;
      for (const QVariant& v : valeurs)
        champs << (v.typeId() == QMetaType::QByteArray ? QString::fromLatin1(v.toByteArray().toHex()) : v.toString());
      lignes << champs.join(u'|');
    }
    return lignes;
  }
};

TEST_F(SourceRequeteParametresTest, LesValeursLieesVivent) {
  struct Cas {
    const char* nom;
    QString sql;
    QVariantList (*parametres)();  // built afresh, owned by the caller only
    QStringList attendues;         // read from an unbound query
  };
  const QList<Cas> cas = {
      {"texte", QStringLiteral("SELECT Nom, Prenom FROM Contacts WHERE Nom = ? ORDER BY Num"),
       [] { return QVariantList{QStringLiteral("Dupont")}; },
       Lignes(QStringLiteral("SELECT Nom, Prenom FROM Contacts WHERE Nom = 'Dupont' ORDER BY Num"))},
      {"deux textes", QStringLiteral("SELECT Prenom FROM Contacts WHERE Nom = ? AND Prenom >= ? ORDER BY Num"),
       [] { return QVariantList{QStringLiteral("Dupont"), QString::fromUtf8("Prénom 200")}; },
       Lignes(QStringLiteral("SELECT Prenom FROM Contacts WHERE Nom = 'Dupont' AND Prenom >= 'Prénom 200' ORDER BY Num"))},
      {"date", QStringLiteral("SELECT Num, Jour FROM Pieces WHERE Jour >= ? ORDER BY Num"),
       [] { return QVariantList{QDate(2026, 12, 15)}; },
       Lignes(QStringLiteral("SELECT Num, Jour FROM Pieces WHERE Jour >= '2026-12-15 00:00:00' ORDER BY Num"))},
      {"date et heure", QStringLiteral("SELECT Num FROM Pieces WHERE Jour < ? ORDER BY Num"),
       [] { return QVariantList{QDateTime(QDate(2026, 12, 3), QTime(8, 0))}; },
       Lignes(QStringLiteral("SELECT Num FROM Pieces WHERE Jour < '2026-12-03 08:00:00' ORDER BY Num"))},
      {"octets", QStringLiteral("SELECT Num, Octets FROM Pieces WHERE Octets = ? ORDER BY Num"),
       [] { return QVariantList{QByteArray("\x01\x02\x03", 3)}; },
       {}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    QStringList attendues = c.attendues;
    if (attendues.isEmpty()) {
      for (int i = 0; i < 40; i += 5) attendues << QStringLiteral("%1|010203").arg(i + 1);
    }
    ASSERT_GT(attendues.size(), 1);
    auto parametres = std::make_unique<QVariantList>(c.parametres());
    SourceRequete source(*base, c.sql, *parametres);
    ASSERT_TRUE(source.Erreur().isEmpty()) << source.Erreur().toStdString();
    // The caller's values change, then go.
    for (QVariant& v : *parametres) v = QStringLiteral("autre chose, plus long que la valeur d'avant");
    parametres.reset();
    EcraserLaMemoireLiberee();
    EXPECT_EQ(Lire(source), attendues);
  }
  // The issue's own count: 75 of the 300 contacts.
  EXPECT_EQ(Lignes(QStringLiteral("SELECT Nom FROM Contacts WHERE Nom = 'Dupont'")).size(), 75);
}

}  // namespace
