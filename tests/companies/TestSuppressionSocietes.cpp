// Deleting companies from the company menu: to the trash, for good with the
// deletion log, or marked in synchronised mode.

#include "CommandesTest.h"
#include "TemoinBasDePage.h"
#include "companies/CommandesListe.h"
#include "companies/ExecutionCommande.h"
#include "companies/SuppressionSocietes.h"
#include "core/Fenetres.h"
#include "core/Fichiers.h"
#include "core/Principale.h"
#include "core/Rafraichissement.h"

#include <QFileInfo>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace CommandesListe;

namespace {

// Stands for the bottom bar, whose status line receives the notices.
const QString kJournal = QStringLiteral("09/03/2026 14:05:30 jdupont : ");
// Opens each company's block in the deletion log. The journal's prefix holds the same time and
// user in another layout, so the two cannot stand for each other.
const QString kLigne = QStringLiteral("09/03/2026 14:05:30 - Suppression Société par jdupont : ");
}  // namespace

class SuppressionTest : public CommandesTest {
 protected:
  // Reads the log at the path the code under test gives. A log that was never written reads as
  // "<absent>", which differs from one holding only a line break.
  QString Log() const { return LireTexte(SuppressionSocietes::FichierLog(Principale::Chemin)); }
  // A company with every field of the log line filled.
  qint64 SocieteComplete(const QString& categorie) {
    // The values are picked to show how the log writes them: 1500.5 becomes "1500,5", 2.0 becomes
    // "2", and dates turn into day/month/year. Free3 is not set and gives an empty field. The town
    // and the remarks are filled although the line leaves them out, so a log that took them in
    // would fail.
    const qint64 num = Societe(QStringLiteral("ACME"), categorie,
                               {{"Adresse1", "1 rue Haute"}, {"Adresse2", "BP 4"}, {"CP", "75001"}, {"Ville", "Paris"},
                                {"Pays", "France"}, {"Telephone", "0102030405"}, {"Fax", "0102030406"},
                                {"SiteWeb", "acme.fr"}, {"APE", "6201Z"}, {"Siret", "123"}, {"CA", 1500.5},
                                {"StatutJuridique", "SARL"}, {"MaisonMere", "Groupe"}, {"Effectif", 12},
                                {"NomContact", "DUPONT"}, {"Email", "a@acme.fr"}, {"DateClient", "2024-02-01 00:00:00"},
                                {"DateCreation", "2019-04-01 00:00:00"}, {"Free1", "Bois"}, {"Free2", "b"},
                                {"Free4", "d"}, {"Free5", 2.0}, {"Free6", 0.25}, {"Remarques", "secret"}});
    return num;
  }
  // The 24 fields of the log line in their order; changing the order or adding a field in the log
  // means changing this text and the lines of empty fields further down.
  static QString ChampsAcme() {
    return QStringLiteral("ACME;1 rue Haute;BP 4;75001;France;0102030405;0102030406;acme.fr;6201Z;123;1500,5;SARL;"
                          "Groupe;12;DUPONT;a@acme.fr;01/02/2024;01/04/2019;Bois;b;;d;2;0,25");
  }
};

TEST_F(SuppressionTest, UneSocieteOrdinaireVaALaCorbeille) {
  const qint64 acme = Societe(QStringLiteral("ACME"), QStringLiteral("Client"));
  Contact(acme, QStringLiteral("Pierre"));
  Construire();
  Montrer(acme);
  // The answer is laid down before the click because the question is asked during it. 1 confirms;
  // the test on refusals answers 2.
  reponses->Prevoir(1);

  MenuSupprimer_Click(*ecran);

  EXPECT_EQ(reponses->Textes(), QStringList{"Confirmez-vous la suppression de ACME ?"});
  EXPECT_EQ(reponses->Questions().first().style, 1);
  // The row stores the category in capitals, while the history writes it as "Corbeille Trash".
  EXPECT_EQ(Categorie(acme), QStringLiteral("CORBEILLE TRASH"));
  // Moving to the trash keeps the contacts, so the company can still be taken back whole.
  EXPECT_EQ(Nombre(QStringLiteral("Contacts"), acme), 1);
  EXPECT_EQ(Historique(acme), QStringList{"Changement catégorie : Client > Corbeille Trash Par jdupont"});
  EXPECT_EQ(Journal(), kJournal + QStringLiteral("Déplacement en corbeille ACME\r\n"));
  // The log is for deletions for good; a move to the trash leaves no trace in it.
  EXPECT_EQ(Log(), QStringLiteral("<absent>"));
  // The tree no longer lists it once the command is over: the trash group
  // is hidden.
  Rafraichissement::Executer();
  EXPECT_EQ(Noeud(QStringLiteral("s%1").arg(acme)), nullptr);
}

TEST_F(SuppressionTest, UneSocieteDeLaCorbeilleEstSupprimeeDefinitivementAvecSonBloc) {
  // The category is compared without regard to case, hence its two spellings. The third row needs
  // synchronised mode on: there the mark DELETED is the last stage before the row goes.
  struct Cas {
    const char* categorie;
    int synchro;
  };
  // In synchronised mode a company marked DELETED is removed for good too.
  for (const Cas& c : {Cas{"Corbeille Trash", 0}, Cas{"CORBEILLE TRASH", 0}, Cas{"DELETED", 1}}) {
    SCOPED_TRACE(c.categorie);
    Principale::Public.DefinirCoche(QStringLiteral("ModeSynchro"), c.synchro);
    const qint64 acme = SocieteComplete(QString::fromLatin1(c.categorie));
    // A second company with its own contact shows that the deletion stops at the rows of the
    // first.
    const qint64 autre = Societe(QStringLiteral("BETA"), QStringLiteral("Client"));
    // Each field of a contact's line is filled, with a line break inside the remarks that the log
    // must keep as it is. The next contact has only a name and shows the empty fields.
    Contact(acme, QStringLiteral("Durand"), QStringLiteral("Paul"),
            {{"Titre", "M."}, {"Fonction", "Gérant"}, {"Telephone", "01"}, {"Mobile", "06"}, {"Service", "Achats"},
             {"Remarques", "ligne1\r\nligne2"}});
    Contact(acme, QStringLiteral("Roux"));
    Contact(autre, QStringLiteral("Reste"));
    Evenement(acme, QStringLiteral("Appel"));
    Document(acme, QStringLiteral("F1"));
    Construire();
    Montrer(acme);
    // Loaded here only so that its closing by the command can be seen below.
    Fenetres::Charger(QStringLiteral("FormNewCal"));
    reponses->Prevoir(1);

    MenuSupprimer_Click(*ecran);

    EXPECT_EQ(reponses->Textes(), QStringList{"Confirmez-vous la suppression définitive de ACME ?"});
    EXPECT_FALSE(Valeur(QStringLiteral("SELECT Num FROM Societes WHERE Num = ?"), {acme}).isValid());
    for (const char* table : {"Contacts", "Evenements", "Finance"}) EXPECT_EQ(Nombre(QLatin1String(table), acme), 0);
    EXPECT_EQ(Nombre(QStringLiteral("Contacts"), autre), 1);
    // The block is the company's line, an empty line, then the heading with the first contact
    // right behind it on the same line. The second contact starts its own line, and an empty line
    // closes the block.
    EXPECT_EQ(Log(), kLigne + ChampsAcme() +
                         QStringLiteral("\r\n\r\nContacts supprimés :M.;Durand;Paul;Gérant;01;06;Achats;ligne1\r\nligne2\r\n"
                                        ";Roux;;;;;;\r\n\r\n"));
    EXPECT_EQ(Journal(), kJournal + QStringLiteral("Suppression définitive ACME\r\n"));
    EXPECT_FALSE(Fenetres::EstChargee(QStringLiteral("FormNewCal")));
    // The card showed the company just deleted, so it has to be emptied and not keep a number
    // without a row.
    EXPECT_TRUE(ecran->Num().isEmpty());
    // Both files are compared whole, so text left by one turn would spoil the next.
    QFile::remove(SuppressionSocietes::FichierLog(Principale::Chemin));
    QFile::remove(Principale::Chemin + QStringLiteral("/PJ/Log.txt"));
    for (const char* table : {"Societes", "Contacts", "Evenements", "Finance"})
      ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table))));
    // A new responder starts with no recorded question; the old one would still hold this turn's
    // text and the list of one question would not match.
    reponses = RepondeurScripte::Installer();
  }
}

TEST_F(SuppressionTest, EnModeSynchroniseUneSocieteDeLaCorbeilleEstMarquee) {
  // In synchronised mode a company in the trash is only marked: the row stays, with the date of
  // its change, and so do its contacts, events and documents. Compare the DELETED row of the test
  // above, where the same command does remove it.
  Principale::Public.DefinirCoche(QStringLiteral("ModeSynchro"), 1);
  const qint64 acme = Societe(QStringLiteral("ACME"), QStringLiteral("Corbeille Trash"));
  Contact(acme, QStringLiteral("Pierre"));
  Evenement(acme, QStringLiteral("Appel"));
  Document(acme, QStringLiteral("F1"));
  Construire();
  Montrer(acme);
  reponses->Prevoir(1);

  MenuSupprimer_Click(*ecran);

  EXPECT_EQ(Categorie(acme), QStringLiteral("DELETED"));
  EXPECT_EQ(Valeur(QStringLiteral("SELECT DtMAJ FROM Societes WHERE Num = ?"), {acme}).toString(), maintenantBase);
  for (const char* table : {"Contacts", "Evenements", "Finance"}) EXPECT_EQ(Nombre(QLatin1String(table), acme), 1);
  // No block is written since no row was deleted, yet the file is created with a single line
  // break. The journal carries the same notice as a real deletion.
  EXPECT_EQ(Log(), QStringLiteral("\r\n"));
  EXPECT_EQ(Journal(), kJournal + QStringLiteral("Suppression définitive ACME\r\n"));
}

TEST_F(SuppressionTest, ChaqueSocieteDUneSelectionSuitSaPropreCategorie) {
  // The card shows a company of the trash: the ordinary companies of the
  // selection still only go to the trash.
  const qint64 poubelle = Societe(QStringLiteral("ZETA"), QStringLiteral("Corbeille Trash"));
  const qint64 client = Societe(QStringLiteral("ACME"), QStringLiteral("Client"));
  const qint64 prospect = Societe(QStringLiteral("BETA"), QStringLiteral("Prospect"));
  Contact(poubelle, QStringLiteral("Roux"), QStringLiteral("Ana"));
  Contact(poubelle, QStringLiteral("Vidal"));
  Contact(client, QStringLiteral("Pierre"));
  Construire();
  Montrer(poubelle);
  // The selection is written in the form the tree keeps, with a space after each number. It mixes
  // one company of the trash with two that are not in it.
  ecran->DefinirSelectionMultiple(QStringLiteral("%1 %2 %3 ").arg(poubelle).arg(client).arg(prospect));
  reponses->Prevoir(1);
  // Registered before it is loaded: the cast on the next line relies on this factory being the one
  // that makes the window.
  Fenetres::Enregistrer(QStringLiteral("FormBasDePage"), [] { return new TemoinBasDePage; });
  auto* bas = static_cast<TemoinBasDePage*>(Fenetres::Charger(QStringLiteral("FormBasDePage")));

  MenuSupprimer_Click(*ecran);

  // One progress line per company, in the order of the selection, whatever becomes of the company.
  EXPECT_EQ(bas->infos, (QStringList{QStringLiteral("Suppression %1").arg(poubelle),
                                     QStringLiteral("Suppression %1").arg(client),
                                     QStringLiteral("Suppression %1").arg(prospect)}));
  // One question covers the whole selection, and it speaks of deletion for good although two of
  // the three companies only go to the trash.
  EXPECT_EQ(reponses->Textes(), QStringList{"Confirmez-vous la suppression définitive de ces sociétés ?"});
  EXPECT_FALSE(Valeur(QStringLiteral("SELECT Num FROM Societes WHERE Num = ?"), {poubelle}).isValid());
  EXPECT_EQ(Categorie(client), QStringLiteral("CORBEILLE TRASH"));
  EXPECT_EQ(Categorie(prospect), QStringLiteral("CORBEILLE TRASH"));
  EXPECT_EQ(Nombre(QStringLiteral("Contacts"), client), 1);
  EXPECT_EQ(Historique(client), QStringList{"Changement catégorie : Client > Corbeille Trash Par jdupont"});
  EXPECT_EQ(Historique(prospect), QStringList{"Changement catégorie : Prospect > Corbeille Trash Par jdupont"});
  // For a selection each contact's line opens with "Contact : ", which the deletion of a single
  // company does not write. Only ZETA has a block; the contact of ACME stays with its company.
  EXPECT_EQ(Log(), kLigne + QStringLiteral("ZETA;;;;;;;;;;;;;;;;;;;;;;;\r\n\r\nContacts supprimés :Contact : ;Roux;Ana;;;;;\r\n"
                                           "Contact : ;Vidal;;;;;;\r\n\r\n"));
  // The notice for the selection comes first, then one per company moved to the trash. These name
  // the company by its number, where the single command uses its name; ZETA has no line of its
  // own.
  EXPECT_EQ(Journal(), kJournal + QStringLiteral("Suppression multiple (2)\r\n") + kJournal +
                           QStringLiteral("Déplacement en corbeille %1\r\n").arg(client) + kJournal +
                           QStringLiteral("Déplacement en corbeille %1\r\n").arg(prospect));
}

TEST_F(SuppressionTest, UneSelectionDeLaCorbeilleEstSupprimeeDefinitivement) {
  const qint64 a = Societe(QStringLiteral("ACME"), QStringLiteral("corbeille trash"));
  const qint64 b = Societe(QStringLiteral("BETA"), QStringLiteral("CORBEILLE TRASH"));
  Construire();
  Montrer(a);
  // A number without a row writes no block.
  ecran->DefinirSelectionMultiple(QStringLiteral("%1 4242 %2 ").arg(a).arg(b));
  reponses->Prevoir(1);

  MenuSupprimer_Click(*ecran);

  EXPECT_EQ(Valeur(QStringLiteral("SELECT count(*) FROM Societes")).toInt(), 0);
  // A company without contacts gets its line alone, without the contacts heading. The empty line
  // comes once, after the last block, and not between companies.
  EXPECT_EQ(Log(), kLigne + QStringLiteral("ACME;;;;;;;;;;;;;;;;;;;;;;;\r\n") + kLigne +
                       QStringLiteral("BETA;;;;;;;;;;;;;;;;;;;;;;;\r\n\r\n"));
  EXPECT_EQ(Journal(), kJournal + QStringLiteral("Suppression multiple (1)\r\n"));
}

TEST_F(SuppressionTest, UneReponseAutreQueOkNeChangeRien) {
  struct Cas {
    const char* categorie;
    bool multiple;
    const char* question;
  };
  // The wording depends on two things: the trash category gives "définitive", and a selection
  // replaces the name with "ces sociétés".
  const Cas cas[] = {
      {"Client", false, "Confirmez-vous la suppression de ACME ?"},
      {"Corbeille Trash", false, "Confirmez-vous la suppression définitive de ACME ?"},
      {"Client", true, "Confirmez-vous la suppression de ces sociétés ?"},
      {"Corbeille Trash", true, "Confirmez-vous la suppression définitive de ces sociétés ?"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.question);
    const qint64 a = Societe(QStringLiteral("ACME"), QString::fromLatin1(c.categorie));
    const qint64 b = Societe(QStringLiteral("BETA"), QString::fromLatin1(c.categorie));
    Contact(a, QStringLiteral("Pierre"));
    Montrer(a);
    if (c.multiple) Selectionner({a, b});
    reponses = RepondeurScripte::Installer();
    // 2 is the answer that is not OK; just one question must have been asked, with no error
    // message after it.
    reponses->Prevoir(2);
    // Taken after the rows are in place and just before the command, so that any difference comes
    // from the command itself.
    const QStringList avant = Instantane();

    MenuSupprimer_Click(*ecran);

    EXPECT_EQ(reponses->Textes(), QStringList{QString::fromUtf8(c.question)});
    EXPECT_EQ(Instantane(), avant);
    EXPECT_EQ(Journal(), QStringLiteral("<absent>"));
    EXPECT_EQ(Log(), QStringLiteral("<absent>"));
    // The selection is kept by the screen, so deleting the rows would leave it holding numbers of
    // companies that are gone.
    ecran->DefinirSelectionMultiple(QString());
    ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Societes")));
    ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Contacts")));
  }
}

TEST_F(SuppressionTest, UneBaseTenueParUnAutrePosteNeChangeRien) {
  const qint64 a = Societe(QStringLiteral("ACME"), QStringLiteral("Client"));
  Montrer(a);
  const QStringList avant = Instantane();
  const std::shared_ptr<Base> autrePoste =
      Base::Ouvrir(Principale::Chemin + QStringLiteral("/Brennix.dat"), ModeOuverture::LectureEcriture);
  ASSERT_TRUE(autrePoste);
  // A second connection to the same file plays the other workstation: its open transaction holds
  // the base, so the command's own writes cannot go through.
  ASSERT_TRUE(autrePoste->Debuter());
  reponses->Prevoir(1);

  MenuSupprimer_Click(*ecran);

  // Released before the base is read back, so that the comparison does not run against the lock.
  // The other connection wrote nothing, so the snapshots can only differ through the command.
  autrePoste->Annuler();
  EXPECT_EQ(Instantane(), avant);
  // The confirmation question comes first in the list, so the error message is its last entry.
  EXPECT_EQ(reponses->Textes().last(), QStringLiteral("Problème lors de la suppression : aucune société n'a été modifiée."));
  EXPECT_EQ(Journal(), QStringLiteral("<absent>"));
}

TEST_F(SuppressionTest, UneSocieteArriveeALaCorbeilleDepuisLaLectureNEstPasSupprimeeDefinitivement) {
  const qint64 a = Societe(QStringLiteral("ACME"), QStringLiteral("Client"));
  // The run works on what was read here, which says "Client", and not on the category the row has
  // by then.
  const auto lues = SuppressionSocietes::Lire(*base, {a});
  ASSERT_TRUE(lues);
  // Another workstation moves it to the trash before the run.
  ASSERT_TRUE(base->Executer(QStringLiteral("UPDATE Societes SET Categorie = 'CORBEILLE TRASH'")));
  const QStringList avant = Instantane();

  const auto resultat = SuppressionSocietes::Supprimer(*base, {*lues, false, false, "jdupont", maintenant});

  ASSERT_TRUE(resultat);
  // The row no longer matches what was read, so it is left alone: neither deleted for good nor
  // moved to the trash a second time. The call still succeeds, with nothing treated.
  EXPECT_TRUE(resultat->traitees.isEmpty());
  EXPECT_FALSE(resultat->definitive);
  EXPECT_EQ(Instantane(), avant);
}

TEST_F(SuppressionTest, UnEchecEnCoursDeRouteLaisseTout) {
  struct Cas {
    const char* nom;
    const char* etape;
  };
  // The step is the beginning of a text handed to the fault hook, either an SQL statement or the
  // name of an internal step. The first is met when deleting for good, the second when writing the
  // history of a move to the trash.
  const Cas cas[] = {{"suppression définitive", "DELETE FROM Finance"}, {"corbeille", "JournalEvenements.Ajouter"}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // The category follows from the step, so that the command takes the path on which that step
    // occurs.
    const bool definitive = QByteArray(c.etape).startsWith("DELETE");
    const QString categorie = definitive ? QStringLiteral("Corbeille Trash") : QStringLiteral("Client");
    const qint64 a = Societe(QStringLiteral("ACME"), categorie);
    const qint64 b = Societe(QStringLiteral("BETA"), categorie);
    for (const qint64 num : {a, b}) {
      Contact(num, QStringLiteral("Pierre"));
      Evenement(num, QStringLiteral("Appel"));
      Document(num, QStringLiteral("F"));
    }
    Montrer(a);
    Selectionner({a, b});
    reponses = RepondeurScripte::Installer();
    reponses->Prevoir(1);
    const QStringList avant = Instantane();
    // Counts only the steps that match, because the prefix is tested before the increment. Each
    // company passes the step once, so the second match belongs to BETA, when ACME is already done
    // in the same run.
    int passages = 0;
    // The second company fails, after the first one was done.
    ExecutionCommande::DefinirPanne([&](const QString& sql) { return sql.startsWith(QLatin1String(c.etape)) && ++passages == 2; });

    MenuSupprimer_Click(*ecran);

    // Exactly 2 shows both that the fault was reached and that the step was not tried again after
    // it.
    EXPECT_EQ(passages, 2);
    // ACME had already been deleted or moved when BETA failed, so equal snapshots show that its
    // changes were taken back too.
    EXPECT_EQ(Instantane(), avant);
    EXPECT_EQ(reponses->Textes().last(), QStringLiteral("Problème lors de la suppression : aucune société n'a été modifiée."));
    EXPECT_EQ(Journal(), QStringLiteral("<absent>"));
    // The log and the journal are files, which a rollback of the base does not undo; they must
    // still be absent after a failure at the second company.
    EXPECT_EQ(Log(), QStringLiteral("<absent>"));
    // The hook refers to passages and c by reference, so it is taken off before they go out of
    // scope, and before the clean-up and the next turn.
    ExecutionCommande::DefinirPanne({});
    for (const char* table : {"Societes", "Contacts", "Evenements", "Finance"})
      ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table))));
  }
}

