// Duplicate removal on a real database file: contacts marked for review,
// events marked deleted by the journal's writer, repeated names removed.

#include "EnvironnementTest.h"
#include "automation/ModMaintenance.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Fichiers.h"
#include "core/Horloge.h"
#include "core/Principale.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// Runs the duplicate passes with the clock fixed, then reads the rows back to see which copy
// survived. The Contact and Evenement helpers insert rows and return their numbers; their 2020
// update stamp makes a row touched by a pass recognisable. The tests go from the date key, to the
// separate passes over contacts and events, to SupprimerDoublons, which chains them and may ask a
// question answered by script. The last test covers the pass that really deletes rows, limited to
// permitted tables and columns.
QString U(const char* texte) { return QString::fromUtf8(texte); }
const QDateTime kMaintenant(QDate(2026, 12, 17), QTime(10, 0, 0));

class DoublonsTest : public EnvironnementTest {
 protected:
  void SetUp() override {
    EnvironnementTest::SetUp();
    ASSERT_TRUE(NouvelleBase());
    // The 30-day limit and the new DtMAJ values both depend on the current time, so the
    // expectations hold only with a fixed clock.
    Horloge::Fixer(kMaintenant);
    reponses = RepondeurScripte::Installer();
    base = OuvrirBase();
    ASSERT_TRUE(base);
  }
  void TearDown() override {
    // The fixture gives up its connection before the base class dismantles the environment.
    base.reset();
    EnvironnementTest::TearDown();
  }
  // Every contact goes to company 1, so the tests vary only name, email and telephone. EXPECT is
  // used because the ASSERT macros need a function returning void.
  qint64 Contact(const QString& nom, const QString& email, const QString& telephone) {
    EXPECT_TRUE(base->Executer(QStringLiteral("INSERT INTO Contacts (NumSoc, Nom, Email, Telephone, DtMAJ) VALUES (1, ?, ?, ?, '2020-01-01 00:00:00')"),
                               {nom, email, telephone}));
    return base->DernierNum();
  }
  // One date serves as both event and creation date. Passing DELETED as the user produces a row
  // that already counts as deleted.
  qint64 Evenement(int numSoc, const QDateTime& date, const QString& detail, const QString& utilisateur = QStringLiteral("jd")) {
    EXPECT_TRUE(base->Executer(QStringLiteral("INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail, DtMAJ) "
                                              "VALUES (?, ?, ?, ?, ?, '2020-01-01 00:00:00')"),
                               {numSoc, Horloge::TexteBase(date), Horloge::TexteBase(date), utilisateur, detail}));
    return base->DernierNum();
  }
  QString Colonne(const QString& sql, qint64 num) { return base->Valeur(sql, {num}).valeur.toString(); }
  // Deleting an event is a mark in its user column: the row stays in the table and can still be
  // read by number.
  bool Supprime(qint64 num) {
    return Colonne(QStringLiteral("SELECT Utilisateur FROM Evenements WHERE Num = ?"), num) == u"DELETED";
  }

  std::shared_ptr<Base> base;
};

TEST(CleDateDoublons, LHeureCompteLesMinutesNon) {
  // The key is the day plus the hour, so 10:05 and 10:40 share "10/12/2026 10:". Exactly midnight
  // stands for no time and gives the day alone, while 00:30 keeps "00:" and so differs from it.
  // Text that is no date is cut to its first 14 characters.
  const struct {
    const char* base;
    const char* cle;
  } cas[] = {
      {"2026-12-10 10:05:00", "10/12/2026 10:"},
      {"2026-12-10 10:40:59", "10/12/2026 10:"},
      {"2026-12-10 00:00:00", "10/12/2026"},
      {"2026-12-10 00:30:00", "10/12/2026 00:"},
      {"pas une date du tout", "pas une date d"},
  };
  for (const auto& c : cas) EXPECT_EQ(ModMaintenance::CleDate(U(c.base)), U(c.cle)) << c.base;
}

TEST_F(DoublonsTest, ContactsMarquesEtTroisCopies) {
  const qint64 a1 = Contact(QStringLiteral("Dupont"), QStringLiteral("jd@lambert.fr"), QStringLiteral("01 23 45 67 89"));
  // Only the spacing of the telephone differs from a1, which does not prevent the match.
  const qint64 a2 = Contact(QStringLiteral("Dupont"), QStringLiteral("jd@lambert.fr"), QStringLiteral("0123456789"));
  const qint64 b1 = Contact(U("Zoé"), QStringLiteral("z@x.fr"), QString());
  // Name and email match whatever their case, so b1, b2 and b3 form one group of three.
  const qint64 b2 = Contact(U("zoé"), QStringLiteral("Z@X.FR"), QString());
  const qint64 b3 = Contact(U("Zoé"), QStringLiteral("z@x.fr"), QString());
  // Same name and same digits as a2, but another email: this contact must stay unmarked.
  const qint64 c = Contact(QStringLiteral("Dupont"), QStringLiteral("autre@lambert.fr"), QStringLiteral("0123456789"));
  // The first contact of each group is kept and the later ones are marked: a2, b2 and b3 make 3.
  EXPECT_EQ(ModMaintenance::MarquerContactsEnDouble(*base), 3);
  const QString nom = QStringLiteral("SELECT Nom FROM Contacts WHERE Num = ?");
  EXPECT_EQ(Colonne(nom, a1), QStringLiteral("Dupont"));
  EXPECT_EQ(Colonne(nom, a2), QStringLiteral("A SUPPRIMER Dupont"));
  EXPECT_EQ(Colonne(QStringLiteral("SELECT DtMAJ FROM Contacts WHERE Num = ?"), a2), Horloge::TexteBase(kMaintenant));
  EXPECT_EQ(Colonne(QStringLiteral("SELECT DtMAJ FROM Contacts WHERE Num = ?"), a1), QStringLiteral("2020-01-01 00:00:00"));
  EXPECT_EQ(Colonne(nom, b1), U("Zoé"));
  EXPECT_EQ(Colonne(nom, b2), U("A SUPPRIMER zoé"));
  EXPECT_EQ(Colonne(nom, b3), U("A SUPPRIMER Zoé"));
  EXPECT_EQ(Colonne(nom, c), QStringLiteral("Dupont"));
  // A second call: the two marked copies of one key, the second marked again.
  EXPECT_EQ(ModMaintenance::MarquerContactsEnDouble(*base), 1);
  // The prefix is part of the name compared. "A SUPPRIMER Dupont" no longer equals "Dupont", but
  // b2 and b3 both carry the prefix and still match, so b3 receives it twice.
  EXPECT_EQ(base->Valeur(QStringLiteral("SELECT count(*) FROM Contacts WHERE Nom LIKE 'A SUPPRIMER A SUPPRIMER %'")).valeur.toInt(), 1);
}

TEST_F(DoublonsTest, EvenementsRecentsParHeureEtTexteEntier) {
  const QDate jour = kMaintenant.date().addDays(-3);
  // Two texts built on this prefix differ only at character 201, which separates a comparison of
  // the whole text from one of its beginning.
  const QString long200 = QString(200, u'x');
  struct Cas {
    const char* nom;
    int soc1, soc2;
    QTime h1, h2;
    QString d1, d2;
    bool doublon;
  };
  const Cas cas[] = {
      {"10:05 et 10:40", 1, 1, QTime(10, 5), QTime(10, 40), QStringLiteral("Appel"), QStringLiteral("Appel"), true},
      {"10:55 et 11:05", 2, 2, QTime(10, 55), QTime(11, 5), QStringLiteral("Appel"), QStringLiteral("Appel"), false},
      {"sans heure", 3, 3, QTime(0, 0), QTime(0, 0), U("Réunion « été »"), U("Réunion « été »"), true},
      {"minuit et 00:30", 4, 4, QTime(0, 0), QTime(0, 30), QStringLiteral("Note"), QStringLiteral("Note"), false},
      {"autre société", 5, 6, QTime(9, 0), QTime(9, 1), QStringLiteral("Appel"), QStringLiteral("Appel"), false},
      {"casse différente", 7, 7, QTime(9, 0), QTime(9, 1), QStringLiteral("appel"), QStringLiteral("Appel"), false},
      {"200 premiers caractères seulement", 8, 8, QTime(9, 0), QTime(9, 1), long200 + u'a', long200 + u'b', false},
  };
  // Each pair on a day of its own: a pair that another row separates in the
  // order of the full date and time is not compared.
  QList<std::pair<qint64, qint64>> paires;
  for (const Cas& c : cas) {
    // The size is read before the append, so pair 0 falls on 14 December and pair 6 on 8 December,
    // all inside the 30 days.
    const QDate date = jour.addDays(-paires.size());
    // Braces evaluate from left to right, so the first event of a pair is inserted first and has
    // the lower number.
    paires.append({Evenement(c.soc1, QDateTime(date, c.h1), c.d1), Evenement(c.soc2, QDateTime(date, c.h2), c.d2)});
  }
  // Older than 30 days: not looked at by the recent pass.
  const qint64 vieux1 = Evenement(9, kMaintenant.addDays(-40), QStringLiteral("Vieux"));
  // Both old events fall on 7 November at 10:00 and 10:01, so they share a key and only their age
  // keeps them out of the recent pass.
  const qint64 vieux2 = Evenement(9, kMaintenant.addDays(-40).addSecs(60), QStringLiteral("Vieux"));
  // Only pairs 0 and 2 match on company, hour key and exact text, hence 2.
  EXPECT_EQ(ModMaintenance::MarquerEvenementsRecentsEnDouble(*base), 2);
  for (int i = 0; i < paires.size(); ++i) {
    EXPECT_FALSE(Supprime(paires[i].first)) << cas[i].nom;
    EXPECT_EQ(Supprime(paires[i].second), cas[i].doublon) << cas[i].nom;
  }
  EXPECT_FALSE(Supprime(vieux2));
  EXPECT_EQ(Colonne(QStringLiteral("SELECT DtMAJ FROM Evenements WHERE Num = ?"), paires[0].second), Horloge::TexteBase(kMaintenant));

  // The pass over every event: the old pair, and the 200-character pair.
  EXPECT_EQ(ModMaintenance::MarquerTousEvenementsEnDouble(*base), 4);
  EXPECT_TRUE(Supprime(vieux2));
  EXPECT_FALSE(Supprime(vieux1));
  // The recent pass left this pair alone because it compares the whole text; the full pass ignores
  // the difference at character 201.
  EXPECT_TRUE(Supprime(paires[6].second));
}

TEST_F(DoublonsTest, UneCopieDejaSupprimeeCompteCommeLaPrecedente) {
  const QDateTime quand = kMaintenant.addDays(-1);
  const qint64 supprimee = Evenement(1, quand, QStringLiteral("Appel"), QStringLiteral("DELETED"));
  // One minute after the deleted copy and within the same hour. The deleted row still serves as
  // the one to compare with, so this event is marked and no live copy remains.
  const qint64 vivante = Evenement(1, quand.addSecs(60), QStringLiteral("Appel"));
  EXPECT_EQ(ModMaintenance::MarquerEvenementsRecentsEnDouble(*base), 1);
  EXPECT_TRUE(Supprime(supprimee));
  EXPECT_TRUE(Supprime(vivante));
}

TEST_F(DoublonsTest, LaQuestionDeToutePeriodeEtLeTexteRendu) {
  struct Cas {
    const char* nom;
    bool doublonRecent;
    bool proposer;
    // An empty value means that no question is expected in that case.
    std::optional<int> reponse;
    bool vieuxSupprime;
    const char* texte;
  };
  // The question comes only when the recent pass found no event and the caller allows it. With Ok,
  // the 100-day-old pair is then handled and the text counts 1 event; with Annuler it still counts
  // 0.
  const Cas cas[] = {
      {"doublon récent : pas de question", true, true, std::nullopt, false, "Doublons supprimés : 1 contacts, 1 évènements"},
      {"sans proposer : pas de question", false, false, std::nullopt, false, "Doublons supprimés : 1 contacts, 0 évènements"},
      {"annuler ne change rien de plus", false, true, Reponse::Annuler, false, "Doublons supprimés : 1 contacts, 0 évènements"},
      {"ok étend à toute la période", false, true, Reponse::Ok, true, "Doublons supprimés : 1 contacts, 1 évènements"},
  };
  for (const Cas& c : cas) {
    // Each case starts from empty tables, otherwise copies from the case before would change the
    // counts.
    ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Evenements")));
    ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Contacts")));
    // This pair is present in every case, which is why each text reports 1 contact.
    Contact(QStringLiteral("Dupont"), QStringLiteral("d@x.fr"), QString());
    Contact(QStringLiteral("Dupont"), QStringLiteral("d@x.fr"), QString());
    Evenement(1, kMaintenant.addDays(-100), QStringLiteral("Vieux"));
    const qint64 vieux = Evenement(1, kMaintenant.addDays(-100).addSecs(60), QStringLiteral("Vieux"));
    if (c.doublonRecent) {
      Evenement(2, kMaintenant.addDays(-1), QStringLiteral("Récent"));
      Evenement(2, kMaintenant.addDays(-1).addSecs(60), QStringLiteral("Récent"));
    }
    // The list of questions asked keeps growing across the cases, so only the difference belongs
    // to this one.
    const int questions = int(reponses->Textes().size());
    if (c.reponse) reponses->Prevoir(*c.reponse);
    EXPECT_EQ(SupprimerDoublons(c.proposer), U(c.texte)) << c.nom;
    EXPECT_EQ(int(reponses->Textes().size()) - questions, c.reponse ? 1 : 0) << c.nom;
    if (c.reponse)
      EXPECT_EQ(reponses->Textes().last(), U("Aucun doublon sur les 30 derniers jours, souhaitez-vous étendre le traitement sur "
                                             "toute la période ? Cela peut prendre un certain temps."));
    EXPECT_EQ(Supprime(vieux), c.vieuxSupprime) << c.nom;
  }
}

TEST_F(DoublonsTest, NomsEnDoubleDesTablesAutorisees) {
  // Emptied first, so that the names read back below are only those inserted here.
  ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Modeles")));
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Modeles (NomModele, TypeModele) VALUES ('Relance', 0), ('relance', 0), "
                                            "('Relance', 0), ('Relance', 1), ('DELETED', 0), ('', 0), (NULL, 0), ('', 0)")));
  // The type is not compared, so "Relance" of type 1 goes as well. "DELETED" and both empty names
  // are removed outright, while "relance" differs by case and stays, as does the NULL name.
  ASSERT_TRUE(ModMaintenance::SupprimerDoublonsTable(*base, QStringLiteral("Modeles"), QStringLiteral("NomModele")));
  // group_concat skips NULL values, so IFNULL is needed to show that the NULL row survived.
  EXPECT_EQ(base->Valeur(QStringLiteral("SELECT group_concat(IFNULL(NomModele, 'NULL'), '|') FROM (SELECT NomModele FROM Modeles ORDER BY Num)"))
                .valeur.toString(),
            QStringLiteral("Relance|relance|NULL"));

  // Any other table or column is refused, and nothing of it reaches the SQL.
  const struct {
    const char* table;
    const char* colonne;
  } refus[] = {{"Societes", "RaisonSociale"}, {"Modeles", "Sujet"}, {"Modeles; DROP TABLE Societes", "NomModele"},
               {"modeles", "nommodele"}};
  // Both names must match exactly: a known table with another column, or the right pair in lower
  // case, is refused too.
  for (const auto& r : refus)
    EXPECT_FALSE(ModMaintenance::SupprimerDoublonsTable(*base, QString::fromLatin1(r.table), QString::fromLatin1(r.colonne))) << r.table;
  // The refused name must be found in the error log, while Societes must still exist.
  EXPECT_TRUE(JournalErreurs().contains(QStringLiteral("Modeles; DROP TABLE Societes")));
  EXPECT_TRUE(TableExiste(QStringLiteral("Societes")));
}

}  // namespace
