// The reminders check over a real database: which events and mails pop up,
// in which order, and which mails are marked as shown.

#include "BaseTest.h"
#include "core/BaseDonnees.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/Principale.h"
#include "shell/Alertes.h"
#include "shell/Demarrage.h"
#include "shell/FormNewPop.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The clock is fixed here for each test of the fixture; the dates of events and mails are offsets
// from it.
const QDateTime kMaintenant(QDate(2024, 3, 5), QTime(10, 0));
const QString kPopUp = QStringLiteral("FormNewPop");

// A database with company 7, the user jdupont with his address in lower case, and the mail alert
// switched on. The alert for events is not set because it is on by default.
class AlertesTest : public BaseTest {
 protected:
  void SetUp() override {
    BaseTest::SetUp();
    qputenv("SESSIONNAME", "RDP-Tcp#0");
    Horloge::Fixer(kMaintenant);
    DefinirUtilisateur(QStringLiteral("jdupont"));
    Principale::Perso.DefinirTexte(QStringLiteral("MonEmail"), QStringLiteral("jean.dupont@firme.fr"));
    Principale::Champ(QStringLiteral("AlerteTousMails"))->coche = 1;
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Societes (Num, RaisonSociale) VALUES (7, 'Lambert SA')")));
    Demarrage::EnregistrerFenetres();
  }
  void TearDown() override {
    BaseTest::TearDown();
    qunsetenv("SESSIONNAME");
  }

  static void DefinirUtilisateur(const QString& nom) { Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), nom); }

  // Adds an event and returns its number. A negative count of minutes puts it in the past. It is
  // created two days before now by default, because an event created at or after its own date is
  // never selected.
  QString Evenement(int minutes, const QString& utilisateur = QStringLiteral("jdupont"),
                    const QString& detail = QStringLiteral("Rappeler M. Lambert"), int creeIlYAJours = 2) {
    EXPECT_TRUE(base->Executer(
        QStringLiteral("INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail) "
                       "VALUES (7, ?, ?, ?, ?)"),
        {Horloge::TexteBase(kMaintenant.addSecs(60 * minutes)), Horloge::TexteBase(kMaintenant.addDays(-creeIlYAJours)),
         utilisateur, detail}));
    return QString::number(base->DernierNum());
  }

  // Adds a mail and returns its number. vu strings together one "(pop:name)" mark for each user
  // who has been shown the mail. The default age of two hours and the empty type make it one that
  // the check selects.
  QString Mail(const QString& destinataire, const QString& vu = QString(), const QString& type = QString(),
               int ilYAHeures = 2) {
    EXPECT_TRUE(base->Executer(
        QStringLiteral("INSERT INTO Messages (NumSoc, DateHeure, nomExpediteur, Contenu, EmailDestinataire, Type, Vu) "
                       "VALUES (7, ?, 'Paul Lambert', 'Bonjour', ?, ?, ?)"),
        {Horloge::TexteBase(kMaintenant.addSecs(-3600 * ilYAHeures)), destinataire, type, vu}));
    return QString::number(base->DernierNum());
  }

  QString Vu(const QString& num) {
    return OuvrirBase()->Valeur(QStringLiteral("SELECT Vu FROM Messages WHERE Num = ?"), {num.toLongLong()}).valeur.toString();
  }

  // Null while the pop-up is not loaded, which the tests read as nothing having come up.
  FormNewPop* PopUp() { return qobject_cast<FormNewPop*>(Fenetres::Instance(kPopUp)); }

  // Runs the check and notes every heading the pop-up shows meanwhile.
  QStringList Verifier() {
    QStringList titres;
    QTimer releve;
    // The timer can fire only while VerifierAlertes itself runs events, so the headings are
    // sampled during the check. A reading equal to the one before is not noted again.
    QObject::connect(&releve, &QTimer::timeout, [&] {
      if (FormNewPop* pop = PopUp(); pop && (titres.isEmpty() || titres.last() != pop->Label2()->text()))
        titres << pop->Label2()->text();
    });
    releve.start(5);
    Alertes::VerifierAlertes(60);
    // The toast fades its text out and in around each mail: keep the title
    // each item ends with, not the steps on the way to it.
    QStringList montres;
    for (qsizetype i = 0; i < titres.size(); ++i) {
      // A reading is a step when it is empty or when the next one starts with it: "Pa", "Paul L",
      // "Paul Lambert vous écrit : (1/1)" leaves only the last. The final reading has none after
      // it and is kept unless empty.
      const bool etape = titres[i].isEmpty() || (i + 1 < titres.size() && titres[i + 1].startsWith(titres[i]));
      if (!etape) montres << titres[i];
    }
    return montres;
  }

};

struct CasEvenement {
  // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
  // and underscores.
  const char* nom;
  int minutes;
  const char* utilisateur;
  int creeIlYAJours;
  bool selectionne;
};

class SelectionEvenementsTest : public AlertesTest, public ::testing::WithParamInterface<CasEvenement> {};

TEST_P(SelectionEvenementsTest, PrendLesEvenementsPlanifiesProchesDeMaintenant) {
  const CasEvenement& cas = GetParam();
  Evenement(cas.minutes, QString::fromUtf8(cas.utilisateur), QStringLiteral("RDV"), cas.creeIlYAJours);
  const auto dus = Alertes::EvenementsDus(*base, QStringLiteral("jdupont"), kMaintenant);
  ASSERT_TRUE(dus);
  EXPECT_EQ(dus->size() == 1, cas.selectionne) << cas.nom;
}

// With now at 10:00, the window runs from 07:36 (144 minutes before) to 11:12 (72 minutes after),
// and an event exactly on either limit is left out. The user's name matches whatever its case, and
// "Tous" is selected for jdupont too. The last case is dated 09:30 but created at 10:00, so it
// records something past and is not a reminder.
INSTANTIATE_TEST_SUITE_P(
    Cas, SelectionEvenementsTest,
    ::testing::Values(CasEvenement{"dans30Minutes", 30, "jdupont", 2, true},
                      CasEvenement{"exactement144MinutesAvant", -144, "jdupont", 2, false},
                      CasEvenement{"143MinutesAvant", -143, "jdupont", 2, true},
                      CasEvenement{"exactement72MinutesApres", 72, "jdupont", 2, false},
                      CasEvenement{"71MinutesApres", 71, "jdupont", 2, true},
                      CasEvenement{"unAutreUtilisateur", 30, "mmartin", 2, false},
                      CasEvenement{"tous", 30, "Tous", 2, true},
                      CasEvenement{"nomEnMajuscules", 30, "JDUPONT", 2, true},
                      CasEvenement{"historiqueCreeApres", -30, "jdupont", 0, false}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST_F(AlertesTest, UnEvenementCreeALaMemeHeureNeSortJamais) {
  ASSERT_TRUE(base->Executer(
      QStringLiteral("INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail) "
                     "VALUES (7, ?, ?, 'jdupont', 'Note')"),
      {Horloge::TexteBase(kMaintenant), Horloge::TexteBase(kMaintenant)}));
  // The event is dated now and belongs to the user, so only its creation date leaves it out: the
  // event must be strictly later than its creation.
  EXPECT_TRUE(Alertes::EvenementsDus(*base, QStringLiteral("jdupont"), kMaintenant)->isEmpty());
}

TEST_F(AlertesTest, UnEvenementDansTrenteMinutesApparait) {
  const QString num = Evenement(30);
  Verifier();
  // The pop-up stays loaded after the check returns, so its content can be read here.
  FormNewPop* pop = PopUp();
  ASSERT_TRUE(pop);
  EXPECT_TRUE(pop->isVisible());
  EXPECT_EQ(pop->NumEvt(), num);
  EXPECT_EQ(pop->Label2()->text(), QStringLiteral("Lambert SA"));
  EXPECT_EQ(pop->Message()->text(), QStringLiteral("Rappeler M. Lambert"));
  EXPECT_EQ(pop->Valider()->text(), QStringLiteral("Tâche réalisée"));
  EXPECT_EQ(pop->NumSoc(), QStringLiteral("7"));
}

TEST_F(AlertesTest, UneTacheExecuteeNApparaitPasMaisLaMinusculeNeSuffitPas) {
  Evenement(30, QStringLiteral("jdupont"), QStringLiteral("Appel - Tâche exécutée"));
  Verifier();
  EXPECT_FALSE(PopUp());
  // Only the capital T makes "Tâche exécutée" count as done. The first event is still in the
  // table, so the number compared below tells which of the two came up.
  const QString num = Evenement(20, QStringLiteral("jdupont"), QStringLiteral("Appel - tâche exécutée"));
  Verifier();
  ASSERT_TRUE(PopUp());
  EXPECT_EQ(PopUp()->NumEvt(), num);
}

TEST_F(AlertesTest, LeMemeEvenementRevientAChaqueVerification) {
  Evenement(30);
  Verifier();
  ASSERT_TRUE(PopUp());
  // Unloaded so that the pop-up found after the second check is a new one. Unlike a mail, an event
  // gets no mark when it is shown.
  Fenetres::Decharger(kPopUp);
  Verifier();
  EXPECT_TRUE(PopUp());
}

TEST_F(AlertesTest, UnMailPourMonEmailApparaitUneFoisEtEstMarque) {
  const QString num = Mail(QStringLiteral("Jean.Dupont@Firme.fr"));
  EXPECT_EQ(Verifier(), QStringList{QStringLiteral("Paul Lambert vous écrit : (1/1)")});
  EXPECT_EQ(Vu(num), QStringLiteral("(pop:jdupont)"));
  Fenetres::Decharger(kPopUp);
  // The user's own mark now excludes the mail, and the column read next shows that the mark is not
  // added twice.
  EXPECT_TRUE(Verifier().isEmpty());
  EXPECT_EQ(Vu(num), QStringLiteral("(pop:jdupont)"));
  EXPECT_EQ(OuvrirBase()->Valeur(QStringLiteral("SELECT DtMAJ FROM Messages WHERE Num = ?"), {num.toLongLong()}).valeur.toString(),
            Horloge::TexteBase(kMaintenant));
}

TEST_F(AlertesTest, UnAutreUtilisateurDuMemeAdresseLeVoitAussi) {
  const QString num = Mail(QStringLiteral("contact@firme.fr"), QStringLiteral("(pop:jdupont)"));
  // The shared company address makes the mail one for both users. The mark already there hides it
  // from jdupont alone; mmartin still sees it, and his mark is appended after the first.
  Principale::Public.DefinirTexte(QStringLiteral("EmailSociete"), QStringLiteral("contact@firme.fr"));
  EXPECT_TRUE(Verifier().isEmpty());
  DefinirUtilisateur(QStringLiteral("mmartin"));
  EXPECT_EQ(Verifier().size(), 1);
  EXPECT_EQ(Vu(num), QStringLiteral("(pop:jdupont)(pop:mmartin)"));
}

struct CasDestinataire {
  const char* destinataire;
  const char* monEmail;
  bool pour;
};

class DestinataireTest : public ::testing::TestWithParam<CasDestinataire> {};

TEST_P(DestinataireTest, LeDestinataireEnMinusculesDoitEtreLAdresseTelleQuelle) {
  EXPECT_EQ(Alertes::EstPourLUtilisateur(QString::fromUtf8(GetParam().destinataire), QString::fromUtf8(GetParam().monEmail),
                                         QStringLiteral("contact@firme.fr")),
            GetParam().pour);
}

INSTANTIATE_TEST_SUITE_P(Cas, DestinataireTest,
                         ::testing::Values(CasDestinataire{"Jean.Dupont@Firme.fr", "jean.dupont@firme.fr", true},
                                           CasDestinataire{"Jean.Dupont@Firme.fr", "Jean.Dupont@Firme.fr", false},
                                           CasDestinataire{"CONTACT@firme.fr", "", true},
                                           CasDestinataire{"", "", false},
                                           CasDestinataire{"autre@firme.fr", "jean.dupont@firme.fr", false}));

TEST_F(AlertesTest, LesPositionsComptentTousLesMailsChoisis) {
  QStringList nums;
  for (const char* destinataire : {"a@autre.fr", "b@autre.fr", "jean.dupont@firme.fr", "c@autre.fr", "jean.dupont@firme.fr"})
    nums << Mail(QString::fromLatin1(destinataire));
  // The mails are numbered before their recipients are looked at: the five selected ones give the
  // total, and the two for this user keep places 3 and 5.
  EXPECT_EQ(Verifier(), (QStringList{QStringLiteral("Paul Lambert vous écrit : (3/5)"),
                                     QStringLiteral("Paul Lambert vous écrit : (5/5)")}));
  EXPECT_EQ(Vu(nums[2]), QStringLiteral("(pop:jdupont)"));
  EXPECT_EQ(Vu(nums[4]), QStringLiteral("(pop:jdupont)"));
  EXPECT_TRUE(Vu(nums[0]).isEmpty()) << "a mail that does not qualify stays unmarked";
}

TEST_F(AlertesTest, NeChoisitQueLesMailsSimplesDuDernierJour) {
  Mail(QStringLiteral("jean.dupont@firme.fr"), QString(), QStringLiteral("SPAM"));
  // At 25 hours the mail is just past the one-day limit.
  Mail(QStringLiteral("jean.dupont@firme.fr"), QString(), QString(), 25);
  const QString sansVu = Mail(QStringLiteral("jean.dupont@firme.fr"));
  // In SQL a comparison with NULL is not true, so a condition that only looked for the absence of
  // the mark would lose this mail. It must be selected, and its mark written in place of the NULL.
  ASSERT_TRUE(base->Executer(QStringLiteral("UPDATE Messages SET Vu = NULL WHERE Num = ?"), {sansVu.toLongLong()}));
  EXPECT_EQ(Verifier().size(), 1);
  EXPECT_EQ(Vu(sansVu), QStringLiteral("(pop:jdupont)"));
}

TEST_F(AlertesTest, UnePopUpDEvenementOuverteGardeLesMailsPourPlusTard) {
  Evenement(30);
  const QString num = Mail(QStringLiteral("jean.dupont@firme.fr"));
  EXPECT_EQ(Verifier(), QStringList{QStringLiteral("Lambert SA")});
  // The event's pop-up is still open when the turn of the mails comes. The mail is left without a
  // mark, so a later check can still show it.
  EXPECT_TRUE(Vu(num).isEmpty());
}

TEST_F(AlertesTest, SansAlerteDActionsLesMailsSortentQuandMeme) {
  Principale::Champ(QStringLiteral("AlerteActions"))->coche = 0;
  Evenement(30);
  Mail(QStringLiteral("jean.dupont@firme.fr"));
  // The same event and mail as in the previous test, but with the event kept out nothing holds the
  // mail back.
  EXPECT_EQ(Verifier(), QStringList{QStringLiteral("Paul Lambert vous écrit : (1/1)")});
}

TEST_F(AlertesTest, SansAlerteDeMailsAucunMailNeSort) {
  Principale::Champ(QStringLiteral("AlerteTousMails"))->coche = 0;
  const QString num = Mail(QStringLiteral("jean.dupont@firme.fr"));
  EXPECT_TRUE(Verifier().isEmpty());
  // Switching the alert off must not use the mail up, so it stays unmarked.
  EXPECT_TRUE(Vu(num).isEmpty());
}

TEST_F(AlertesTest, UnNomAvecApostropheOuJokerEstUnNomCommeUnAutre) {
  // An apostrophe ends an SQL string, and _ and % are wildcards of LIKE: a name put into the query
  // as it stands would break it or match other users.
  for (const QString& nom : {QStringLiteral("j.d'Arc"), QStringLiteral("j_d%"), QStringLiteral("j!d")}) {
    DefinirUtilisateur(nom);
    const QString evenement = Evenement(30, nom);
    Verifier();
    ASSERT_TRUE(PopUp()) << qPrintable(nom);
    EXPECT_EQ(PopUp()->NumEvt(), evenement);
    // The pop-up and its event must both go before the mail is tried, since an open event pop-up
    // holds mails back and the event would return at the next check.
    Fenetres::Decharger(kPopUp);
    ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Evenements")));
    // Read as a pattern, "j_d%" matches "jxdx", and this foreign mark would pass for the user's
    // own and hide the mail.
    const QString mail = Mail(QStringLiteral("jean.dupont@firme.fr"), QStringLiteral("(pop:jxdx)"));
    EXPECT_EQ(Verifier().size(), 1) << qPrintable(nom);
    EXPECT_EQ(Vu(mail), QStringLiteral("(pop:jxdx)(pop:") + nom + u')');
    Fenetres::Decharger(kPopUp);
    EXPECT_TRUE(Verifier().isEmpty()) << qPrintable(nom);
    ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Messages")));
  }
}

TEST_F(AlertesTest, SansBaseRienNeSortNiNEstMarque) {
  // Points to a folder without a database. The connection is closed as well, otherwise the check
  // could go on with the one already open.
  Principale::Chemin = Dossier(QStringLiteral("vide"));
  FermerConnexion();
  Alertes::VerifierAlertes(10);
  EXPECT_FALSE(PopUp());
}

TEST_F(AlertesTest, LaPopUpSeFermeApresSeizeSecondes) {
  Evenement(30);
  Verifier();
  FormNewPop* pop = PopUp();
  ASSERT_TRUE(pop);
  // Ticks by hand instead of waiting for the real timer. After kSecondesAffichage ticks the pop-up
  // must still be there, and the next one closes it.
  for (int i = 0; i < FormNewPop::kSecondesAffichage; ++i) pop->Tic();
  QCoreApplication::processEvents();
  ASSERT_TRUE(PopUp());
  pop->Tic();
  // Events are run before each of the two looks, so that an unloading left to the event loop would
  // show in both. The pointer pop must not be used from here on.
  QCoreApplication::processEvents();
  EXPECT_FALSE(PopUp());
}

}  // namespace
