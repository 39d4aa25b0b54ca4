/*
 * Gives inbox tests a known user, a stopped clock and short ways to write rows. SetUp lets
 * BaseTest prepare first, then fixes the clock and fills the settings; TearDown undoes this in
 * reverse order. The row helpers write through the shared base and return the new row's number,
 * which tests pass on to the code they exercise. EspionRequetes hooks into the same connection to
 * show how many statements a piece of code costs.
 */
#pragma once
// A workstation with a new database, the clock at 11/03/2026 10:00, the user
// Marie with her address and the firm's, and helpers that write the rows the
// inbox lists: received messages, companies and journal notes.

#include "BaseTest.h"
#include "core/BaseDonnees.h"
#include "core/Horloge.h"
#include "core/Principale.h"

#include <QDateTime>
#include <sqlite3.h>

class MessagerieTest : public BaseTest {
 protected:
  static inline const QDateTime kMaintenant{QDate(2026, 3, 11), QTime(10, 0)};

  // A test changes just the fields it cares about; AjouterMessage({}) writes the defaults. The
  // QVariant fields can also hold something other than text, such as an invalid QVariant.
  struct Message {
    QString dateHeure = QStringLiteral("2026-03-11 09:12:00");
    QString sujet = QStringLiteral("Devis");
    QString contenu = QStringLiteral("Bonjour");
    QString type;
    QVariant nomExpediteur = QStringLiteral("Jean Martin");
    QString emailExpediteur = QStringLiteral("jean.martin@acme.fr");
    QString nomDestinataire = QStringLiteral("Marie");
    QVariant emailDestinataire = QStringLiteral("marie@brennix.test");
    qint64 numSoc = 0;
    QString resultat;
    QString vu;
  };

  void SetUp() override {
    BaseTest::SetUp();
    Horloge::Fixer(kMaintenant);
    Regler("Utilisateur", QStringLiteral("Marie"));
    Regler("MonEmail", QStringLiteral("marie@brennix.test"));
    Regler("EmailSociete", QStringLiteral("contact@brennix.test"));
  }
  void TearDown() override {
    Horloge::Liberer();
    BaseTest::TearDown();
  }

  // A setting of either group, by name.
  static void Regler(const char* nom, const QString& texte) {
    ChampParametre* champ = Principale::Champ(QString::fromLatin1(nom));
    // ASSERT_TRUE leaves this helper only, before the null pointer is used; the calling test is
    // marked failed but carries on.
    ASSERT_TRUE(champ) << nom;
    champ->texte = texte;
  }
  static void Cocher(const char* nom, int valeur) {
    ChampParametre* champ = Principale::Champ(QString::fromLatin1(nom));
    ASSERT_TRUE(champ) << nom;
    champ->coche = valeur;
  }

  qint64 AjouterMessage(const Message& m) {
    // Values are bound by position, so the list must keep the order of the column names. EXPECT
    // reports a failed insert without stopping the test.
    EXPECT_TRUE(base->Executer(
        QStringLiteral("INSERT INTO Messages (NumSoc, DateHeure, Sujet, Contenu, Type, nomExpediteur, EmailExpediteur, "
                       "NomDestinataire, EmailDestinataire, ResultatMAJ, Vu) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {m.numSoc, m.dateHeure, m.sujet, m.contenu, m.type, m.nomExpediteur, m.emailExpediteur, m.nomDestinataire,
         m.emailDestinataire, m.resultat, m.vu}));
    return base->DernierNum();
  }
  qint64 AjouterSociete(const QString& nom, const QString& adresse = QString(), const QString& cp = QString(),
                        const QString& ville = QString()) {
    EXPECT_TRUE(base->Executer(QStringLiteral("INSERT INTO Societes (RaisonSociale, Adresse1, CP, Ville) VALUES (?, ?, ?, ?)"),
                               {nom, adresse, cp, ville}));
    return base->DernierNum();
  }
  qint64 AjouterNote(const QString& date, const QString& detail, qint64 numSoc = 0,
                     const QString& utilisateur = QStringLiteral("Marie")) {
    // The one date fills both DateEvenement and DateCreationEvt.
    EXPECT_TRUE(base->Executer(
        QStringLiteral("INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail) VALUES (?, ?, ?, ?, ?)"),
        {numSoc, date, date, utilisateur, detail}));
    return base->DernierNum();
  }
  QString Champ(const QString& sql) { return base->Valeur(sql).valeur.toString(); }
};

// Counts the statements the connection runs while it lives.
class EspionRequetes {
 public:
  explicit EspionRequetes(Base& base) : m_poignee(base.Poignee()) {
    // SQLite keeps one trace callback per connection, so a second spy on the same base would
    // replace this one. It holds the address of this object, which must therefore stay in place,
    // and the base must outlive it.
    sqlite3_trace_v2(m_poignee, SQLITE_TRACE_STMT, &EspionRequetes::Noter, this);
  }
  ~EspionRequetes() { sqlite3_trace_v2(m_poignee, 0, nullptr, nullptr); }
  int Nombre() const { return m_nombre; }

 private:
  // SQLite calls this through a plain C pointer, hence a static function that finds its object
  // again through the context argument.
  static int Noter(unsigned, void* contexte, void*, void*) {
    ++static_cast<EspionRequetes*>(contexte)->m_nombre;
    return 0;
  }
  sqlite3* m_poignee;
  int m_nombre = 0;
};
