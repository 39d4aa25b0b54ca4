// The campaign record and its entries on a real database file: the texts
// written byte for byte, creation and deletion all or nothing, the entry
// added by hand and the state shown from the counts.

#include "JournalTest.h"
#include "core/Horloge.h"
#include "core/JournalEvenements.h"
#include "core/MessageBox.h"
#include "events/EcrivainJournal.h"
#include "sales/CampagnesStore.h"

#include <gtest/gtest.h>

namespace {

using CampagnesStore::Feuille;

// Creates, extends and deletes campaigns through CampagnesStore, then reads the Campagnes and
// Evenements tables back as text. Campagne builds a valid request that tests alter, and Entrees
// lists the events it produced. Failures are provoked with SQL triggers, so the tests can check
// that the campaign row and its entries are kept or dropped together. Messages to the user go to
// the scripted answerer in reponses. The clock and the journal writer are shared settings, which
// one test replaces.
class CampagnesStoreTest : public JournalTest {
 protected:
  // Companies 1 to 3 are the ones the sheets refer to. The answerer is installed before any store
  // call, so that messages are recorded.
  void SetUp() override {
    JournalTest::SetUp();
    reponses = RepondeurScripte::Installer();
    ASSERT_TRUE(base->Executer(QStringLiteral(
        "INSERT INTO Societes (Num, RaisonSociale) VALUES (1, 'L''Été'), (2, 'Bêta'), (3, 'Gamma')")));
  }
  // One test installs its own journal writer. Registering the usual one again after each test
  // keeps that replacement from reaching the next.
  void TearDown() override {
    EnregistrerJournalEvenements();
    JournalTest::TearDown();
  }

  CampagnesStore::NouvelleCampagne Campagne(QList<Feuille> feuilles) {
    CampagnesStore::NouvelleCampagne c;
    c.motCampagne = QStringLiteral("Mailing");
    c.typeModele = QStringLiteral("0");
    // The count has to be read before the list is moved into the request below.
    c.nbDestinataires = QString::number(feuilles.size());
    c.modele = QStringLiteral("Offre d'été");
    c.utilisateur = QStringLiteral("marc");
    c.feuilles = std::move(feuilles);
    return c;
  }
  // The order by Num is the order of insertion, which lets the tests compare entries with the
  // order of the sheets.
  QStringList Entrees() { return Lignes(QStringLiteral("SELECT NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail FROM Evenements ORDER BY Num")); }
};

// A count of 0 gives En création, a count below the recipients En cours, and an equal one
// Réalisée. The count is cleaned as well: empty or "abc" becomes 0, and "3 faits" becomes 3.
TEST_F(CampagnesStoreTest, EtatSelonLesComptes) {
  const struct {
    const char* realise;
    const char* destinataires;
    // The earlier state survives only when no rule applies, as with 11 done out of 10, or with
    // "10" against "10.0", equal as numbers but not as texts.
    const char* avant;
    const char* texte;
    const char* etat;
  } cas[] = {
      {"9", "10", "", "9", "En cours"},
      {"10", "10", "En cours", "10", "Réalisée"},
      {"0", "10", "En cours", "0", "En création"},
      {"11", "10", "En cours", "11", "En cours"},  // more done than recipients: unchanged
      {"", "10", "Réalisée", "0", "En création"},
      {"abc", "10", "En cours", "0", "En création"},
      {"3 faits", "10", "", "3", "En cours"},
      {"10", "10.0", "x", "10", "x"},  // numbers compared, then the texts
  };
  for (const auto& c : cas) {
    const CampagnesStore::EtatCompte compte = CampagnesStore::EtatDepuisComptes(
        QString::fromUtf8(c.realise), QString::fromUtf8(c.destinataires), QString::fromUtf8(c.avant));
    EXPECT_EQ(compte.nbRealise, QString::fromUtf8(c.texte)) << c.realise;
    EXPECT_EQ(compte.etat, QString::fromUtf8(c.etat)) << c.realise << "/" << c.destinataires;
  }
}

// A sheet key such as " 1n 7" carries company 1 and contact 7, which end up in NumSoc and in the
// [7] after the line. The third sheet has no parenthesis with contact details, so no entry is
// written for it.
TEST_F(CampagnesStoreTest, LaCreationEcritLeRegistreEtUneEntreeParFeuille) {
  const CampagnesStore::Issue issue = CampagnesStore::CreerCampagne(
      *base, Campagne({{QStringLiteral(" 1n 7"), QStringLiteral("Anaïs O'Neil, Gérante (anais@ete.fr)")},
                       {QStringLiteral(" 2n 8"), QStringLiteral("Jean Dupont, Directeur (RH) (jean@beta.fr)")},
                       {QStringLiteral(" 3n 9"), QStringLiteral("Sans coordonnée")}}));
  ASSERT_TRUE(issue.num.has_value());
  EXPECT_TRUE(reponses->Questions().isEmpty());
  // The campaign still counts three recipients although two entries follow. NbRealise is left
  // empty, and the template name keeps its apostrophe here.
  EXPECT_EQ(Lignes(QStringLiteral("SELECT Num, DateCampagne, Utilisateur, NbDestinataires, NbRealise, Modele, TypeModele, DtMAJ FROM Campagnes")),
            QStringList{QStringLiteral("%1|2026-12-17 10:07:23|marc|3||Offre d'été|0|2026-12-17 10:07:23").arg(*issue.num)});
  const QString code = QStringLiteral("(CPG%1)").arg(*issue.num);
  // In the entries, apostrophes become spaces, in names and in the template alike: O'Neil is
  // stored as O Neil. Only the role and contact parentheses already in the line are kept as they
  // are.
  EXPECT_EQ(Entrees(),
            (QStringList{QStringLiteral("1|2026-12-17 10:07:23|2026-12-17 10:07:23|Systeme|Campagne Mailing ") + code +
                             QStringLiteral("\r\nAnaïs O Neil, Gérante (anais@ete.fr)[7]\r\nEtat : Initialisé\r\nModèle : Offre d été"),
                         QStringLiteral("2|2026-12-17 10:07:23|2026-12-17 10:07:23|Systeme|Campagne Mailing ") + code +
                             QStringLiteral("\r\nJean Dupont, Directeur (RH) (jean@beta.fr)[8]\r\nEtat : Initialisé\r\nModèle : Offre d été")}));
}

// The check looks at the recipient count as text: it is empty here while the list still holds a
// sheet, and the creation is refused all the same.
TEST_F(CampagnesStoreTest, SansDestinataireNiModeleRienNEstEcrit) {
  CampagnesStore::NouvelleCampagne sansCompte = Campagne({{QStringLiteral(" 1n 7"), QStringLiteral("A B, (a@exemple.fr)")}});
  sansCompte.nbDestinataires = QStringLiteral("");
  CampagnesStore::NouvelleCampagne sansModele = Campagne({{QStringLiteral(" 1n 7"), QStringLiteral("A B, (a@exemple.fr)")}});
  sansModele.modele.clear();
  EXPECT_FALSE(CampagnesStore::CreerCampagne(*base, sansCompte).num);
  EXPECT_FALSE(CampagnesStore::CreerCampagne(*base, sansModele).num);
  // One message for each refusal, in the order of the calls.
  EXPECT_EQ(reponses->Textes(),
            (QStringList{QStringLiteral("Vous n'avez pas sélectionné de destinataires"),
                         QStringLiteral("Vous n'avez pas sélectionné de modèles, Veuillez en sélectionner un parmis ceux disponibles.")}));
  EXPECT_TRUE(Lignes(QStringLiteral("SELECT Num FROM Campagnes")).isEmpty());
  EXPECT_TRUE(Entrees().isEmpty());
}

// The first two entries are accepted before the third fails, so the campaign row and both entries
// must be undone together.
TEST_F(CampagnesStoreTest, UnEchecEnCoursDeRouteNeLaisseNiRegistreNiEntree) {
  // The base refuses the third recipient's entry.
  ASSERT_TRUE(base->Executer(QStringLiteral(
      "CREATE TRIGGER Refus BEFORE INSERT ON Evenements WHEN NEW.NumSoc = 3 BEGIN SELECT RAISE(ABORT, 'refusé'); END")));
  const CampagnesStore::Issue issue = CampagnesStore::CreerCampagne(
      *base, Campagne({{QStringLiteral(" 1n 7"), QStringLiteral("A B, (a@exemple.fr)")},
                       {QStringLiteral(" 2n 8"), QStringLiteral("C D, (c@exemple.fr)")},
                       {QStringLiteral(" 3n 9"), QStringLiteral("E F, (e@exemple.fr)")}}));
  EXPECT_FALSE(issue.num);
  ASSERT_EQ(reponses->Textes().size(), 1);
  // Only the start is compared, because the error reported by the base follows it.
  EXPECT_TRUE(reponses->Textes().first().startsWith(QStringLiteral("La campagne n'a pas pu être enregistrée : ")));
  EXPECT_TRUE(Lignes(QStringLiteral("SELECT Num FROM Campagnes")).isEmpty());
  EXPECT_TRUE(Entrees().isEmpty());
  // A depth of 0 shows that the failed creation left no transaction open, which would otherwise
  // swallow later writes.
  EXPECT_EQ(base->Profondeur(), 0);
}

// Each entry must read the clock when it is written instead of reusing the campaign's date. The
// campaign and first entry get 23:59:59, the writer then adds two seconds, and the second entry
// gets 00:00:01 on the 18th.
TEST_F(CampagnesStoreTest, UneEntreeEcriteApresMinuitEstDateeDuLendemain) {
  // A writer whose every write takes time: the clock passes midnight
  // between the campaign row and its second entry.
  Horloge::Fixer(QDateTime(QDate(2026, 12, 17), QTime(23, 59, 59)));
  JournalEvenements::Installer({.ajouter = [](Base& b, const JournalEvenements::Entree& e) -> std::optional<qint64> {
    if (!b.Executer(QStringLiteral("INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail) "
                                   "VALUES (?, ?, ?, ?, ?)"),
                    {e.numSoc, e.dateEvenement, e.dateCreation, e.utilisateur, e.detail}))
      return std::nullopt;
    // The clock moves after the insert, so the entry just written keeps its date and only the next
    // one sees the change.
    Horloge::Fixer(Horloge::Maintenant().addSecs(2));
    return b.DernierNum();
  }});
  ASSERT_TRUE(CampagnesStore::CreerCampagne(*base, Campagne({{QStringLiteral(" 1n 7"), QStringLiteral("A B, (a@exemple.fr)")},
                                                             {QStringLiteral(" 2n 8"), QStringLiteral("C D, (c@exemple.fr)")}}))
                  .num);
  EXPECT_EQ(Lignes(QStringLiteral("SELECT DateCampagne FROM Campagnes")), QStringList{"2026-12-17 23:59:59"});
  EXPECT_EQ(Lignes(QStringLiteral("SELECT DateEvenement FROM Evenements ORDER BY Num")),
            (QStringList{"2026-12-17 23:59:59", "2026-12-18 00:00:01"}));
}

// The code is matched with both parentheses, so deleting 12 must spare (CPG112), (CPG121) and a
// user's own event that mentions (CPG120).
TEST_F(CampagnesStoreTest, SupprimerLaCampagne12LaisseLes112Et121) {
  ASSERT_TRUE(base->Executer(QStringLiteral(
      "INSERT INTO Campagnes (Num, DateCampagne, TypeModele) VALUES (12, '2026-03-15 09:00:00', '0'), "
      "(112, '2026-03-15 10:00:00', '0'), (121, '2026-03-16 10:00:00', '3')")));
  // Campaign 12 appears first and last, so the deletion has to remove all its entries and not just
  // one.
  for (const int n : {12, 112, 121, 12})
    AjouterLigne(1, QStringLiteral("2026-03-15 09:00:00"), QStringLiteral("2026-03-15 09:00:00"), QStringLiteral("Systeme"),
                 QStringLiteral("Campagne Mailing (CPG%1)\r\nA B, (a@exemple.fr)[7]\r\nEtat : Initialisé\r\n10:00:00 : Envoi réussi").arg(n));
  AjouterLigne(2, QStringLiteral("2026-03-15 09:00:00"), QStringLiteral("2026-03-15 09:00:00"), QStringLiteral("marc"),
               QStringLiteral("Rappeler (CPG120) sans faute"));
  ASSERT_TRUE(CampagnesStore::SupprimerCampagne(*base, 12));
  EXPECT_EQ(Lignes(QStringLiteral("SELECT Num FROM Campagnes ORDER BY Num")), (QStringList{"112", "121"}));
  // Twenty-four characters reach exactly to the end of a three-digit code in "Campagne Mailing
  // (CPG112".
  EXPECT_EQ(Lignes(QStringLiteral("SELECT substr(Detail, 1, 24) FROM Evenements ORDER BY Num")),
            (QStringList{"Campagne Mailing (CPG112", "Campagne Mailing (CPG121", "Rappeler (CPG120) sans f"}));
  EXPECT_TRUE(reponses->Questions().isEmpty());
}

// The trigger blocks the deletion of entries. The campaign row must then remain too, whichever of
// the two is deleted first.
TEST_F(CampagnesStoreTest, UneSuppressionRefuseeGardeTout) {
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Campagnes (Num, DateCampagne, TypeModele) VALUES (12, '2026-03-15 09:00:00', '0')")));
  AjouterLigne(1, QStringLiteral("2026-03-15 09:00:00"), QStringLiteral("2026-03-15 09:00:00"), QStringLiteral("Systeme"),
               QStringLiteral("Campagne Mailing (CPG12)\r\nA B, (a@exemple.fr)[7]"));
  ASSERT_TRUE(base->Executer(QStringLiteral(
      "CREATE TRIGGER Refus BEFORE DELETE ON Evenements BEGIN SELECT RAISE(ABORT, 'refusé'); END")));
  EXPECT_FALSE(CampagnesStore::SupprimerCampagne(*base, 12));
  ASSERT_EQ(reponses->Textes().size(), 1);
  EXPECT_TRUE(reponses->Textes().first().startsWith(QStringLiteral("La campagne n'a pas pu être supprimée : ")));
  EXPECT_EQ(Lignes(QStringLiteral("SELECT Num FROM Campagnes")), QStringList{"12"});
  EXPECT_EQ(Lignes(QStringLiteral("SELECT count(*) FROM Evenements")), QStringList{"1"});
}

// The added contact raises NbDestinataires from 25 to 26 and stamps DtMAJ with the current time.
// The entry itself takes the campaign's date for both of its dates, so it falls on the campaign's
// day.
TEST_F(CampagnesStoreTest, LeContactAjouteALaMainCompteUnDestinataireDePlus) {
  ASSERT_TRUE(base->Executer(QStringLiteral(
      "INSERT INTO Campagnes (Num, DateCampagne, NbDestinataires, TypeModele) VALUES (12, '2026-03-15 09:00:00', 25, '0')")));
  const CampagnesStore::Issue issue = CampagnesStore::AjouterContactManuel(
      *base, 12, QStringLiteral("Mailing"), QStringLiteral("2026-03-15 09:00:00"),
      {2, 45, QStringLiteral("Zoé"), QStringLiteral("L'Hôte"), QStringLiteral("zoe@beta.fr")});
  ASSERT_TRUE(issue.num);
  // The state line says the contact was added by hand, and there is no template line as in entries
  // made at creation. The user is marc, not Systeme.
  EXPECT_EQ(Entrees(), QStringList{QStringLiteral("2|2026-03-15 09:00:00|2026-03-15 09:00:00|marc|Campagne Mailing (CPG12)\r\n"
                                                  "Zoé L Hôte, (zoe@beta.fr)[45]\r\nEtat : Initialisé, ajouté manuellement")});
  EXPECT_EQ(Lignes(QStringLiteral("SELECT NbDestinataires, DtMAJ FROM Campagnes")), QStringList{"26|2026-12-17 10:07:23"});
}

// These are plain text conversions, so no fixture or database is needed.
TEST(CampagnesStore, GenresEtCodes) {
  const struct {
    const char* mot;
    const char* code;
    // The way back can differ from the starting word: E-mailing shares code 0 with Mailing and
    // returns as Mailing. An unknown word gives an empty code, which gives an empty word.
    const char* retour;
  } cas[] = {{"Mailing", "0", "Mailing"}, {"E-mailing", "0", "Mailing"}, {"Phoning", "3", "Phoning"},
             {"Courrier", "1", "Courrier"}, {"Fax", "", ""}};
  for (const auto& c : cas) {
    EXPECT_EQ(CampagnesStore::CodeDeMot(QLatin1String(c.mot)), QLatin1String(c.code)) << c.mot;
    EXPECT_EQ(CampagnesStore::MotDeCode(QLatin1String(c.code)), QLatin1String(c.retour)) << c.mot;
  }
  EXPECT_EQ(CampagnesStore::Code(12), QStringLiteral("(CPG12)"));
  // The first parenthesis is taken here, so a role in front of the address is what comes back.
  EXPECT_EQ(CampagnesStore::CoordonneeDeTexte(QStringLiteral("J D, Directeur (RH) (j@d.fr)")), QStringLiteral("RH"));
  EXPECT_EQ(CampagnesStore::CoordonneeDeTexte(QStringLiteral("J D, ()")), QString());
}

}  // namespace
