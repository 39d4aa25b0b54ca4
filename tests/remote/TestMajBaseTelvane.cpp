// The phone's changes of the journal on a real database file, and the
// change-signal file they leave for the main program.

#include "TelvaneTest.h"
#include "VerrouExterne.h"
#include "core/Horloge.h"
#include "remote/ModMajBase.h"
#include "remote/ModSysteme.h"
#include "remote/SectionsRequete.h"
#include "remote/TraiterRequete.h"

namespace {

using remote::FormRemote;

// The calls under test find the database through the folder given to FormRemote, while the tests
// check the result through their own connection, base. The clock stands at 13 March 2024 09:05:07,
// the value expected wherever a change or a creation is stamped.
class MajBaseTelvane : public TelvaneTest {
 protected:
  void SetUp() override {
    TelvaneTest::SetUp();
    dossier = DossierAvecBase(QStringLiteral("base"));
    FormRemote::Instance().DefinirChemin(dossier);
    FormRemote::Instance().IDSession = QStringLiteral("140503123456019");
    base = remote::OuvrirBase();
    ASSERT_TRUE(base);
    Horloge::Fixer(QDateTime(QDate(2024, 3, 13), QTime(9, 5, 7)));
    // "ABC Conseil" has a lower number than "ABC", so an exact name and a mere beginning lead to
    // different companies. "50% Remise" puts a SQL wildcard in a real name.
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Societes (Num, RaisonSociale) VALUES (35, 'Garnier'), "
                                              "(36, 'ABC Conseil'), (37, 'ABC'), (38, '50% Remise')")));
    // NumDist and DtMAJ get values of their own so that a test can tell a column that was kept (7)
    // from one that was stamped again.
    ASSERT_TRUE(base->Executer(
        QStringLiteral("INSERT INTO Evenements (Num, NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail, "
                       "NumDist, DtMAJ) VALUES (120, 35, '2024-03-15 14:30:00', '2024-03-01 08:00:00', 'Dupont', "
                       "'Rappeler', 7, '2024-03-01 08:00:00')")));
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Utilisateurs (Utilisateur) VALUES ('Dupont')")));
  }
  void TearDown() override {
    Horloge::Liberer();
    // The test gives up its connection before the parent class cleans up, since that cleanup comes
    // last.
    base.reset();
    TelvaneTest::TearDown();
  }
  // "(absent)" keeps a signal file that was never written apart from one that is there but empty.
  QByteArray Maj() const {
    QFile fichier(dossier + QStringLiteral("/maj.txt"));
    return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray("(absent)");
  }
  // A column name cannot be a bound parameter, so it is put into the SQL text, while the number is
  // bound. Pass only fixed names, as the tests here do.
  QVariant Colonne(qint64 num, const QString& colonne) {
    return base->Valeur(QStringLiteral("SELECT %1 FROM Evenements WHERE Num = ?").arg(colonne), {num}).valeur;
  }
  QString dossier;
  std::shared_ptr<Base> base;
};

TEST_F(MajBaseTelvane, SupprimerEnleveLaLigneEtLeSignale) {
  EXPECT_EQ(remote::SupprimerEvenementWA(120), 35);
  EXPECT_EQ(base->Valeur(QStringLiteral("SELECT COUNT(*) FROM Evenements WHERE Num = 120")).valeur.toInt(), 0);
  // Company, event, then the event's own date with its time. The other writers fill the same three
  // fields differently: a save gives the day alone, and marking an event as done gives -1 and no
  // date.
  EXPECT_EQ(Maj(), QByteArray("35;120;15/03/2024 14:30:00\r\n"));
}

TEST_F(MajBaseTelvane, MarquerRealiseAjouteSaLigneSansToucherAuReste) {
  // The answer is the event's company, 35, although the signal checked below carries -1 in that
  // place.
  EXPECT_EQ(remote::MarquerRealiseWA(120, QStringLiteral("Martin")), 35);
  EXPECT_EQ(Colonne(120, QStringLiteral("Detail")).toString(),
            QStringLiteral("Rappeler\r\nTâche exécutée le 13/03/2024 depuis BX WA"));
  EXPECT_EQ(Colonne(120, QStringLiteral("DateEvenement")).toString(), QStringLiteral("2024-03-15 14:30:00"));
  // The name passed in, Martin, does not take over the event: its user stays Dupont.
  EXPECT_EQ(Colonne(120, QStringLiteral("Utilisateur")).toString(), QStringLiteral("Dupont"));
  EXPECT_EQ(Colonne(120, QStringLiteral("NumDist")).toInt(), 7);
  // Written by the journal writer: the change is stamped for the calendar
  // synchronisations.
  EXPECT_EQ(Colonne(120, QStringLiteral("DtMAJ")).toString(), QStringLiteral("2024-03-13 09:05:07"));
  EXPECT_EQ(Maj(), QByteArray("-1;120;\r\n"));
  // Done again (a link touched twice, a page reloaded): no second line.
  Ecrire(dossier + QStringLiteral("/maj.txt"), "autre\r\n");
  // The signal file was overwritten just before, so finding "autre" still there afterwards proves
  // that the second call wrote no signal. It answers 35 all the same, as if it had done the work.
  EXPECT_EQ(remote::MarquerRealiseWA(120, QStringLiteral("Martin")), 35);
  EXPECT_EQ(Colonne(120, QStringLiteral("Detail")).toString(),
            QStringLiteral("Rappeler\r\nTâche exécutée le 13/03/2024 depuis BX WA"));
  EXPECT_EQ(Maj(), QByteArray("autre\r\n"));
}

// The journal writer's deletion: the event's Google copies wait, marked, for
// the main program's next Google run; in synchronised mode the row stays,
// "DELETED", so that the other workstations learn of it.
TEST_F(MajBaseTelvane, UneSuppressionPasseParLEcrivainDuJournal) {
  ASSERT_TRUE(base->Executer(QStringLiteral("CREATE TABLE IF NOT EXISTS SyncGCal (AgendaId TEXT, EventId TEXT, NumEvt TEXT, "
                                            "DtMaj TEXT, Deleted INTEGER DEFAULT 0)")));
  // Only event 120 has a Google copy; the last check of the test looks for its mark.
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO SyncGCal (AgendaId, EventId, NumEvt, DtMaj, Deleted) VALUES "
                                            "('agenda', 'g120', '120', '2024-03-01 08:00:00', 0)")));
  ASSERT_TRUE(base->Executer(
      QStringLiteral("INSERT INTO Evenements (Num, NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail) "
                     "VALUES (121, 35, '2024-03-16 10:00:00', '2024-03-01 08:00:00', 'Dupont', 'Visite')")));
  struct Cas {
    const char* nom;
    // Settings stand one per line as name=value, and ModeSynchro=1 alone separates the two cases.
    const char* parametres;
    qint64 num;
    int lignesRestantes;
  };
  const Cas cas[] = {
      {"mode ordinaire", "EmailSociete=a@b.fr", 120, 0},
      {"mode synchronisé", "EmailSociete=a@b.fr\r\nModeSynchro=1", 121, 1},
  };
  for (const Cas& c : cas) {
    // The settings row is replaced on each pass, so that exactly one "Systeme" row exists. The
    // next deletion must read the new settings, though the database stays open.
    ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Utilisateurs WHERE UserName = 'Systeme'")));
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Utilisateurs (UserName, Utilisateur, Parametres) VALUES "
                                              "('Systeme', 'Systeme', ?)"),
                               {QString::fromUtf8(c.parametres)}));
    EXPECT_EQ(remote::SupprimerEvenementWA(c.num), 35) << c.nom;
    EXPECT_EQ(base->Valeur(QStringLiteral("SELECT COUNT(*) FROM Evenements WHERE Num = ?"), {c.num}).valeur.toInt(),
              c.lignesRestantes)
        << c.nom;
    // The kept row is stamped with the time of the deletion as well as renamed.
    if (c.lignesRestantes) {
      EXPECT_EQ(Colonne(c.num, QStringLiteral("Utilisateur")).toString(), QStringLiteral("DELETED")) << c.nom;
      EXPECT_EQ(Colonne(c.num, QStringLiteral("DtMAJ")).toString(), QStringLiteral("2024-03-13 09:05:07")) << c.nom;
    }
  }
  // Event 120 itself is gone by now; its copy's row outlives it with Deleted set to 1.
  EXPECT_EQ(base->Valeur(QStringLiteral("SELECT Deleted FROM SyncGCal WHERE NumEvt = '120'")).valeur.toInt(), 1);
}

TEST_F(MajBaseTelvane, UnNumeroInconnuNeChangeRienNiLeSignal) {
  Ecrire(dossier + QStringLiteral("/maj.txt"), "35;1;01/01/2024\r\n");
  // -1 means that no such event exists. A database that could not be written gives std::nullopt
  // instead, and callers must keep the two apart.
  EXPECT_EQ(remote::SupprimerEvenementWA(999), -1);
  EXPECT_EQ(remote::MarquerRealiseWA(999, QString()), -1);
  EXPECT_EQ(Maj(), QByteArray("35;1;01/01/2024\r\n"));
}

// The request's fields are, in order: the command, the event number (-1 to create), user, company,
// date, time, form token and text. The text comes last and takes all that remains, so "prix |
// remise | total" keeps its bars.
TEST_F(MajBaseTelvane, EnregistrerCreeOuMetAJourSelonLeFormulaire) {
  struct Cas {
    const char* requete;
    qint64 numSoc;
    const char* date;
    const char* detail;
    const char* jour;  // date field of maj.txt
  };
  // A company is matched by its exact name first, then by its beginning in either case: "ABC"
  // gives 37, "abc co" gives 36. In "50%" and "5_%" the wildcards are plain characters, so the
  // second finds nothing. An unknown company does not stop the save, which stores -1. A missing
  // time becomes midnight and an undated task 1 January 2030. Doubled apostrophes and quotes
  // behind a backslash arrive in the text as single plain ones.
  const Cas cas[] = {
      {"majevt|-1|Dupont||Indéterminée (tâche)||x|Tâche", -1, "2030-01-01 00:00:00", "Tâche", "01/01/2030"},
      {"majevt|-1|Dupont|Garnier|15/03/2024|14:30||Rendez-vous", 35, "2024-03-15 14:30:00", "Rendez-vous", "15/03/2024"},
      {"majevt|-1|Dupont|ABC|15/03/2024|09:00||Devis", 37, "2024-03-15 09:00:00", "Devis", "15/03/2024"},
      {"majevt|-1|Dupont|abc co|15/03/2024|||Devis", 36, "2024-03-15 00:00:00", "Devis", "15/03/2024"},
      // Two names begin with it: the first by number, not by name.
      {"majevt|-1|Dupont|ab|15/03/2024|||Devis", 36, "2024-03-15 00:00:00", "Devis", "15/03/2024"},
      {"majevt|-1|Dupont|50%|15/03/2024|||x", 38, "2024-03-15 00:00:00", "x", "15/03/2024"},
      {"majevt|-1|Dupont|5_%|15/03/2024|||x", -1, "2024-03-15 00:00:00", "x", "15/03/2024"},
      {"majevt|-1|Dupont|Inconnue|15/03/2024|||x", -1, "2024-03-15 00:00:00", "x", "15/03/2024"},
      {"majevt|-1|Dupont||15/03/2024|||l''offre \\\"spéciale\\\"", -1, "2024-03-15 00:00:00", "l'offre \"spéciale\"",
       "15/03/2024"},
      {"majevt|-1|Dupont||15/03/2024|||prix | remise | total", -1, "2024-03-15 00:00:00", "prix | remise | total",
       "15/03/2024"},
      // A time the form counted from now comes with its seconds.
      {"majevt|-1|Dupont||15/03/2024|11:30:00||dans deux heures", -1, "2024-03-15 11:30:00", "dans deux heures",
       "15/03/2024"},
  };
  for (const Cas& c : cas) {
    const QString requete = QString::fromUtf8(c.requete);
    const auto num = remote::EnregistrerEvenementWA(-1, requete);
    // Fatal, because num is dereferenced just below.
    ASSERT_TRUE(num) << c.requete;
    EXPECT_NE(*num, -1);
    EXPECT_EQ(Colonne(*num, QStringLiteral("NumSoc")).toLongLong(), c.numSoc) << c.requete;
    EXPECT_EQ(Colonne(*num, QStringLiteral("DateEvenement")).toString(), QString::fromUtf8(c.date)) << c.requete;
    EXPECT_EQ(Colonne(*num, QStringLiteral("Detail")).toString(), QString::fromUtf8(c.detail)) << c.requete;
    EXPECT_EQ(Colonne(*num, QStringLiteral("DateCreationEvt")).toString(), QStringLiteral("2024-03-13 09:05:07"));
    EXPECT_EQ(Colonne(*num, QStringLiteral("Utilisateur")).toString(), QStringLiteral("Dupont"));
    // The file holds one line per check although the loop makes many saves: each signal replaces
    // the one before.
    EXPECT_EQ(Maj(), QStringLiteral("%1;%2;%3\r\n").arg(c.numSoc).arg(*num).arg(QString::fromUtf8(c.jour)).toLatin1())
        << c.requete;
  }
  // A company that is not found is an ordinary outcome and leaves no record in the error log.
  EXPECT_EQ(RecordsErreur(QStringLiteral("ModMajBase.EnregistrerEvenementWA")), 0);

  // An existing event: updated, its number answered, the change columns kept.
  EXPECT_EQ(remote::EnregistrerEvenementWA(120, QStringLiteral("majevt|120|Martin|Garnier|16/03/2024|10:00||Déplacé")), 120);
  EXPECT_EQ(Colonne(120, QStringLiteral("DateEvenement")).toString(), QStringLiteral("2024-03-16 10:00:00"));
  EXPECT_EQ(Colonne(120, QStringLiteral("Utilisateur")).toString(), QStringLiteral("Martin"));
  EXPECT_EQ(Colonne(120, QStringLiteral("Detail")).toString(), QStringLiteral("Déplacé"));
  EXPECT_EQ(Colonne(120, QStringLiteral("DateCreationEvt")).toString(), QStringLiteral("2024-03-01 08:00:00"));
  EXPECT_EQ(Colonne(120, QStringLiteral("NumDist")).toInt(), 7);
  EXPECT_EQ(Colonne(120, QStringLiteral("DtMAJ")).toString(), QStringLiteral("2024-03-13 09:05:07"));
  EXPECT_EQ(Maj(), QByteArray("35;120;16/03/2024\r\n"));
}

// A save that cannot be made writes nothing and says why, in French.
TEST_F(MajBaseTelvane, UnEnregistrementImpossibleNEcritRienEtDitPourquoi) {
  Ecrire(dossier + QStringLiteral("/maj.txt"), "avant\r\n");
  // One character over the limit: with kLongueurMaxDetail at 30000, the text has the 30001
  // characters that the message quotes.
  const QString longue = QStringLiteral("majevt|-1|Dupont||15/03/2024|||") + QString(remote::kLongueurMaxDetail + 1, u'x');
  const std::pair<QString, const char*> cas[] = {
      {QStringLiteral("majevt|-1|Dupont||15/03/2024|25:00||heure impossible"), "L'heure « 25:00 » n'existe pas"},
      {QStringLiteral("majevt|-1|Dupont||15/03/2024|14:75||minutes impossibles"), "L'heure « 14:75 » n'existe pas"},
      {QStringLiteral("majevt|-1|Dupont||31/02/2027|10:00||jour impossible"), "La date « 31/02/2027 » n'existe pas"},
      {QStringLiteral("majevt|-1|Dupont||29/2/2027|||pas bissextile"), "La date « 29/2/2027 » n'existe pas"},
      {QStringLiteral("majevt|120|Dupont||32/13/2024|||mois impossible"), "La date « 32/13/2024 » n'existe pas"},
      {longue, "Le texte de l'évènement est trop long (30001 caractères, 30000 au plus)"},
  };
  for (const auto& [requete, raison] : cas) {
    QString refus;
    // The number comes from the request's second field, as -1 or 120, so the refusals cover an
    // update as well as creations.
    EXPECT_EQ(remote::EnregistrerEvenementWA(remote::NombreEnTete(requete.section(u'|', 1, 1)), requete, &refus),
              std::nullopt)
        << qPrintable(requete.left(80));
    // Only the beginning is compared; the message may go on after the reason.
    EXPECT_TRUE(refus.startsWith(QString::fromUtf8(raison))) << qPrintable(refus);
  }
  // The one event left is 120 from SetUp: no refused request created a row, and the checks below
  // show that the refused update left it as it was.
  EXPECT_EQ(base->Valeur(QStringLiteral("SELECT COUNT(*) FROM Evenements")).valeur.toInt(), 1);
  EXPECT_EQ(Colonne(120, QStringLiteral("Detail")).toString(), QStringLiteral("Rappeler"));
  EXPECT_EQ(Maj(), QByteArray("avant\r\n"));

  // Through the dispatcher: the page says why and keeps what was typed.
  const QString page = remote::TraiterRequete(
      QStringLiteral("majevt|-1|Dupont|Garnier|31/02/2027|10:00|a1b2c3d4e5f60718|Rappeler M. Durand"), QStringLiteral("Dupont"));
  // The page writes the reason with HTML entities, so it differs from the plain text that the
  // writer returns in refus.
  EXPECT_TRUE(page.contains(QStringLiteral("La date &laquo; 31/02/2027 &raquo; n&acute;existe pas"))) << qPrintable(page);
  EXPECT_TRUE(page.contains(QStringLiteral("name=Q2QMaFormQ2Q")));
  EXPECT_TRUE(page.contains(QStringLiteral(">Rappeler M. Durand</TEXTAREA>")));
  EXPECT_TRUE(page.contains(QStringLiteral("value=Q2Q31/02/2027Q2Q")));
  // The form comes back with the same token, so the corrected sending is still recognised as that
  // form.
  EXPECT_TRUE(page.contains(QStringLiteral("name=Q2QJetonQ2Q value=Q2Qa1b2c3d4e5f60718Q2Q")));
}

// A form's token makes its save once: sent again (a retry after a timeout,
// a reloaded page) it is answered with the first save's event.
TEST_F(MajBaseTelvane, UnFormulaireEnvoyeDeuxFoisNEnregistreQuUneFois) {
  const QString jeton = QStringLiteral("0123456789abcdef0123456789abcdef");
  const QString requete = QStringLiteral("majevt|-1|Dupont|Garnier|20/03/2024|11:00|") + jeton + QStringLiteral("|Visite");
  const auto premier = remote::EnregistrerEvenementWA(-1, requete);
  ASSERT_TRUE(premier);
  // Overwriting the signal makes a repeated one visible: the file must still read "lu" after the
  // three resendings.
  Ecrire(dossier + QStringLiteral("/maj.txt"), "lu\r\n");
  // Each resending answers the number of the first save, so the phone cannot tell a repeat from a
  // success.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(remote::EnregistrerEvenementWA(-1, requete), premier);
  EXPECT_EQ(base->Valeur(QStringLiteral("SELECT COUNT(*) FROM Evenements WHERE Detail = 'Visite'")).valeur.toInt(), 1);
  EXPECT_EQ(Maj(), QByteArray("lu\r\n"));
  // Another form is another save; a refused one leaves its token free for
  // the corrected sending.
  EXPECT_NE(remote::EnregistrerEvenementWA(-1, QStringLiteral("majevt|-1|Dupont|Garnier|20/03/2024|11:00|fedcba9876543210|Visite")),
            premier);
  const QString autre = QStringLiteral("aaaabbbbccccdddd");
  EXPECT_EQ(remote::EnregistrerEvenementWA(-1, QStringLiteral("majevt|-1|Dupont||31/02/2024||") + autre + QStringLiteral("|Essai")),
            std::nullopt);
  // 31 February was refused just before with this same token. Only a save that succeeds uses a
  // token up; otherwise the corrected date would be answered as a repeat and lost.
  const auto corrige = remote::EnregistrerEvenementWA(-1, QStringLiteral("majevt|-1|Dupont||28/02/2024||") + autre + QStringLiteral("|Essai"));
  ASSERT_TRUE(corrige);
  EXPECT_EQ(Colonne(*corrige, QStringLiteral("Detail")).toString(), QStringLiteral("Essai"));
}

TEST_F(MajBaseTelvane, UnFichierTenuParUnAutreNeChangeRienEtLeDit) {
  VerrouExterne verrou(dossier + QStringLiteral("/Brennix.dat"));
  // Without the lock really held, the refusals expected below would prove nothing.
  ASSERT_TRUE(verrou.Pret());
  EXPECT_EQ(remote::SupprimerEvenementWA(120), std::nullopt);
  EXPECT_EQ(remote::EnregistrerEvenementWA(-1, QStringLiteral("majevt|-1|Dupont||15/03/2024|||x")), std::nullopt);
  // The lock must go before the checks, which read the same database file.
  verrou.Liberer();
  EXPECT_EQ(Colonne(120, QStringLiteral("Detail")).toString(), QStringLiteral("Rappeler"));
  EXPECT_EQ(base->Valeur(QStringLiteral("SELECT COUNT(*) FROM Evenements")).valeur.toInt(), 1);
  EXPECT_EQ(Maj(), QByteArray("(absent)"));
  // One record per failed call, under the name of the function that failed.
  EXPECT_EQ(RecordsErreur(QStringLiteral("ModMajBase.SupprimerEvenementWA")), 1);
  EXPECT_EQ(RecordsErreur(QStringLiteral("ModMajBase.EnregistrerEvenementWA")), 1);
}

// Through the dispatcher, as the phone sends them.
TEST_F(MajBaseTelvane, LesRequetesDuTelephoneAppellentLesEcrivains) {
  // The event number follows the command directly, with no separator.
  const QString suppression = remote::TraiterRequete(QStringLiteral("evtdel120"), QStringLiteral("Dupont"));
  EXPECT_TRUE(suppression.contains(QStringLiteral("L &eacute;l&eacute;ment de suivi a &eacute;t&eacute; supprim&eacute;.")));
  EXPECT_TRUE(suppression.contains(QStringLiteral("onClick=Q2Qhistory.go(-2)Q2Q")));
  EXPECT_EQ(Maj(), QByteArray("35;120;15/03/2024 14:30:00\r\n"));
  (void)remote::TraiterRequete(QStringLiteral("majevt|-1|Dupont|Garnier|20/03/2024|11:00||Visite"), QStringLiteral("Dupont"));
  // The page is not used to learn the new number. Event 120 was the only one and has just been
  // deleted, so the highest number is the event created above.
  const qint64 cree = base->Valeur(QStringLiteral("SELECT MAX(Num) FROM Evenements")).valeur.toLongLong();
  EXPECT_EQ(Colonne(cree, QStringLiteral("Detail")).toString(), QStringLiteral("Visite"));
  (void)remote::TraiterRequete(QStringLiteral("evtfai") + QString::number(cree), QStringLiteral("Dupont"));
  EXPECT_TRUE(Colonne(cree, QStringLiteral("Detail")).toString().endsWith(QStringLiteral("depuis BX WA")));
  // The last signal is the one for the event marked as done: it has replaced the one left by the
  // creation.
  EXPECT_EQ(Maj(), QStringLiteral("-1;%1;\r\n").arg(cree).toLatin1());
}

}  // namespace
