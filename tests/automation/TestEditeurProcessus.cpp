// The process editor's model on a real database: saves, display, rows,
// pick lists and messages, and a rule it saved run by the engine.

#include "EnvironnementTest.h"
#include "automation/EditeurProcessus.h"
#include "automation/ModProcessus.h"
#include "core/BaseDonnees.h"
#include "core/DeclenchementProcessus.h"
#include "core/Horloge.h"
#include "core/Principale.h"

#include <gtest/gtest.h>

namespace {

// Drives the process editor's model without its window. A test fills the fields as a user would,
// saves, then checks the stored row, a second editor that loads it, or the events the engine
// writes from it. Two fields carry state between calls: num is "-1" until the rule has a row, and
// ligneCourante tells ChoisirTache which task row to fill. Refusals come back as a message with
// the field to focus, and the rule count shows that nothing was written.
QString U(const char* texte) { return QString::fromUtf8(texte); }

class EditeurProcessusTest : public EnvironnementTest {
 protected:
  void SetUp() override {
    EnvironnementTest::SetUp();
    ASSERT_TRUE(NouvelleBase());
    base = OuvrirBase();
    // This is a Friday, so a task due in two days falls on a Sunday, which matters to the engine
    // test at the end.
    Horloge::Fixer(QDateTime(QDate(2026, 3, 13), QTime(10, 15)));
    Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("jdurand"));
  }
  void TearDown() override {
    // The last test registers the engine; clearing it here keeps it from reaching the tests that
    // follow.
    DefinirMoteurProcessus(nullptr);
    base.reset();
    EnvironnementTest::TearDown();
  }
  int Regles() { return base->Valeur(QStringLiteral("SELECT count(*) FROM Processus")).valeur.toInt(); }
  // A rule with a task in row 0.
  void Remplir(EditeurProcessus& e, const QString& description) {
    // Triggers and tasks are chosen before the texts beside them are typed, so a choice cannot
    // replace what the test entered.
    e.ChoisirDeclencheur(0);
    e.description = description;
    e.paramDeclencheur = QStringLiteral("devis");
    e.lignes[0].jours = QStringLiteral("0");
    // ChoisirTache takes no row number, so the current row must be set before the call.
    e.ligneCourante = 0;
    e.ChoisirTache(3);
    e.lignes[0].parametre = U("Rappeler « vite »");
  }

  std::shared_ptr<Base> base;
};

TEST_F(EditeurProcessusTest, UneRegleEnregistreeDeuxFoisNeFaitQuUneLigne) {
  EditeurProcessus e;
  Remplir(e, U("Relance d'l'offre"));
  ASSERT_TRUE(e.Enregistrer(*base).Ok());
  // The number received at the first save is what makes the second one update the same row instead
  // of adding another.
  const QString num = e.num;
  EXPECT_NE(num, QStringLiteral("-1"));
  // A row with days but no task is accepted after the first one and is stored with -1 as its task.
  e.lignes[1].jours = QStringLiteral("2");
  ASSERT_TRUE(e.Enregistrer(*base).Ok());
  EXPECT_EQ(e.num, num);
  EXPECT_EQ(Regles(), 1);
  // Apostrophes in the description become spaces in the stored name.
  EXPECT_EQ(EditeurProcessus::ListeProcessus(*base).value(), QStringList{QStringLiteral("Relance d l offre")});
  // Each slot is written as days;task;parameter;second parameter and closed by a bar. Empty rows
  // are written too: the two filled here and nine empty ones make 11 slots.
  EXPECT_EQ(base->Valeur(QStringLiteral("SELECT Subordonne FROM Processus")).valeur.toString(),
            U("0;3;Rappeler « vite »;|2;-1;;|") +
                QStringLiteral(";-1;;|").repeated(9));
}

TEST_F(EditeurProcessusTest, UneRegleAUneTacheSeRelitAvecSonSeulSuppr) {
  EditeurProcessus e;
  Remplir(e, QStringLiteral("Seule"));
  e.lignes[0].parametre2 = QStringLiteral("note");
  ASSERT_TRUE(e.Enregistrer(*base).Ok());
  // A fresh editor, so every value checked below comes from the database and not from what was
  // typed.
  EditeurProcessus relu;
  ASSERT_TRUE(relu.Afficher(*base, QStringLiteral("Seule")).Ok());
  EXPECT_EQ(relu.num, e.num);
  // The trigger and the task are stored as numbers and must come back as their labels.
  EXPECT_EQ(relu.declencheur, U("Réception d'un E-mail dont le sujet contient ..."));
  EXPECT_EQ(relu.paramDeclencheur, QStringLiteral("devis"));
  EXPECT_EQ(relu.lignes[0].tache, U("Création d'une tâche de rappel"));
  EXPECT_EQ(relu.lignes[0].parametre2, QStringLiteral("note"));
  // Only a row holding a task offers its removal.
  for (int i = 0; i < EditeurProcessus::kLignes; ++i) EXPECT_EQ(relu.lignes[i].suppr, i == 0) << i;
  // A list of fewer slots, not written by the editor: the rows past it are empty.
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Processus (Description, Actif, Declencheur, Subordonne) "
                                            "VALUES ('Courte', -1, 2, '1;4;Bienvenue|3;5;CLIENTS;x|')")));
  // A leftover value in a row beyond the two stored slots: loading must clear it, or the next save
  // would mix it into this rule.
  relu.lignes[5].jours = QStringLiteral("9");
  ASSERT_TRUE(relu.Afficher(*base, QStringLiteral("Courte")).Ok());
  EXPECT_EQ(relu.lignes[1].parametre2, QStringLiteral("x"));
  // The slot "1;4;Bienvenue" has no fourth field. The "note" left by the previous rule must go,
  // not stay on display.
  EXPECT_EQ(relu.lignes[0].parametre2, QString());
  EXPECT_TRUE(relu.lignes[5].jours.isEmpty());
  EXPECT_FALSE(relu.lignes[2].suppr);
}

TEST_F(EditeurProcessusTest, SupprimerUneLigneRemonteLesSuivantes) {
  EditeurProcessus e;
  for (int i = 0; i < 5; ++i) {
    e.lignes[i] = {QString::number(i), U("Création d'une tâche de rappel"), QStringLiteral("p%1").arg(i),
                   QStringLiteral("s%1").arg(i), true, false};
  }
  // The last row is filled as well, to check the far end of the shift.
  e.lignes[10] = {QStringLiteral("9"), QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z"), true, true};
  // Rows 3 and 4 move up to 2 and 3, and row 4 takes the empty row 5, so the days read 0, 1, 3, 4
  // and blank.
  e.SupprimerLigne(2);
  const char* attendus[] = {"0", "1", "3", "4", ""};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(e.lignes[i].jours, QString::fromLatin1(attendus[i])) << i;
    if (i >= 2 && i < 4) EXPECT_EQ(e.lignes[i].parametre2, QStringLiteral("s%1").arg(i + 1)) << i;
  }
  EXPECT_EQ(e.lignes[9].jours, QStringLiteral("9"));
  // Nothing lies below the last row to replace it, so it must be emptied or its content would
  // appear twice.
  EXPECT_TRUE(e.lignes[10].jours.isEmpty() && e.lignes[10].tache.isEmpty() && e.lignes[10].parametre.isEmpty() &&
              e.lignes[10].parametre2.isEmpty());
  EXPECT_FALSE(e.lignes[4].suppr);
}

TEST_F(EditeurProcessusTest, LesMessagesDeLaSaisieDansLeurOrdre) {
  EditeurProcessus e;
  struct Etape {
    std::function<void()> corriger;
    const char* message;
    FocusEditeur focus;
  };
  // Each step corrects only what the previous message asked for, so the same editor meets the
  // checks one after another: trigger, description, days, task.
  const Etape etapes[] = {
      {[] {}, "Vous devez définir un déclencheur", FocusEditeur::Declencheur},
      {[&] {
         e.ChoisirDeclencheur(2);
         // Cleared after the trigger is chosen, so that the description check is reached with an
         // empty field.
         e.description.clear();
       },
       "Vous devez saisir une description", FocusEditeur::Description},
      {[&] { e.description = QStringLiteral("R"); },
       "Vous devez saisir le nombre de jours à partir duquel la tache s'exécutera. Mettre '0' pour une exécution immédiate",
       FocusEditeur::JPlus},
      {[&] { e.lignes[0].jours = QStringLiteral("0"); }, "Vous devez saisir au moins une action subordonnée", FocusEditeur::TacheSub},
  };
  for (const Etape& etape : etapes) {
    etape.corriger();
    const AvisEditeur avis = e.Enregistrer(*base);
    EXPECT_EQ(avis.message, U(etape.message));
    EXPECT_EQ(avis.focus, etape.focus) << etape.message;
    EXPECT_EQ(Regles(), 0);
  }
  // The task arrow of row 4 with row 3 without days.
  for (int i = 0; i < 3; ++i) e.lignes[i].jours = QStringLiteral("1");
  // Rows 0 to 2 have days and row 3 has none, so opening row 4 is refused and the focus is sent to
  // row 3.
  const AvisEditeur avis = e.OuvrirTaches(4);
  EXPECT_EQ(avis.message, U("Vous devez saisir les tâches subordonnées de manière consécutive"));
  EXPECT_EQ(avis.focus, FocusEditeur::JPlus);
  EXPECT_EQ(avis.ligne, 3);
  // Only the rows above count: row 3 opens although its own days are still blank, and it becomes
  // the current row.
  EXPECT_TRUE(e.OuvrirTaches(3).Ok());
  EXPECT_EQ(e.ligneCourante, 3);
}

TEST_F(EditeurProcessusTest, LesListesDeChoixParDeclencheurEtParTache) {
  // Inserted out of alphabetical order, because the lists must come back sorted. Type 0 feeds
  // trigger 1 and task 4, types 1 and 12 feed trigger 7 and task 6, and the model without a type
  // appears in neither.
  ASSERT_TRUE(base->Executer(U("INSERT INTO Modeles (NomModele, TypeModele) VALUES ('Zèbre', 0), ('Accueil', 0), "
                               "('Lettre', 1), ('Facture', 12), ('Sans type', NULL)")));
  const QStringList categories{QStringLiteral("CLIENTS"), QStringLiteral("PROSPECTS")};
  const QStringList types{QStringLiteral("Devis"), QStringLiteral("Facture")};
  const QStringList utilisateurs{QStringLiteral("jdurand"), U("Hélène")};
  struct CasDeclencheur {
    int declencheur;
    QStringList elements;
    const char* message;
    bool image4;
  };
  // image4 is set exactly for the triggers that offer a list. The others answer with a message,
  // except trigger 6, which gives neither.
  const CasDeclencheur cas[] = {
      {0, {}, "Vous devez saisir un terme contenu dans le sujet des messages reçus", false},
      {1, {QStringLiteral("Accueil"), U("Zèbre")}, "", true},
      {2, {}, "Pas de paramètre pour ce type de déclencheur", false},
      {3, categories, "", true},
      {4, {}, "Vous devez saisir un nombre de jours", false},
      {5, types, "", true},
      {6, {}, "", false},
      {7, {QStringLiteral("Facture"), QStringLiteral("Lettre")}, "", true},
  };
  for (const CasDeclencheur& c : cas) {
    EditeurProcessus e;
    e.ChoisirDeclencheur(c.declencheur);
    EXPECT_EQ(e.image4, c.image4) << c.declencheur;
    const EditeurProcessus::ListeOuAvis liste = e.ListeParamDeclencheur(*base, categories, types);
    EXPECT_EQ(liste.elements, c.elements) << c.declencheur;
    EXPECT_EQ(liste.avis.message, U(c.message)) << c.declencheur;
  }
  struct CasTache {
    int tache;
    QStringList elements;
    bool image3;
  };
  const CasTache taches[] = {
      {0, utilisateurs, true},
      {1, {}, false},
      {2, utilisateurs, true},
      {3, {}, false},
      {4, {QStringLiteral("Accueil"), U("Zèbre")}, true},
      {5, categories, true},
      {6, {QStringLiteral("Facture"), QStringLiteral("Lettre")}, true},
  };
  for (const CasTache& c : taches) {
    EditeurProcessus e;
    // A row other than the first, to show that the choice lands on the current row.
    e.ligneCourante = 2;
    e.ChoisirTache(c.tache);
    EXPECT_EQ(e.lignes[2].image3, c.image3) << c.tache;
    EXPECT_EQ(e.ListeParamTache(*base, 2, utilisateurs, categories), c.elements) << c.tache;
  }
}

TEST_F(EditeurProcessusTest, NouveauVideToutEtUneRegleDisparueEstSignalee) {
  EditeurProcessus e;
  Remplir(e, QStringLiteral("Ancienne"));
  e.lignes[0].parametre2 = QStringLiteral("second");
  e.lignes[0].suppr = e.lignes[0].image3 = true;
  e.confirmation = true;
  // Imitates a rule already loaded. Were this number kept, the next save would target that rule
  // instead of creating one.
  e.num = QStringLiteral("12");
  e.Nouveau();
  EXPECT_TRUE(e.description.isEmpty() && e.declencheur.isEmpty() && e.paramDeclencheur.isEmpty());
  EXPECT_EQ(e.num, QStringLiteral("-1"));
  EXPECT_TRUE(e.actif);
  EXPECT_FALSE(e.confirmation);
  for (const LigneTache& ligne : e.lignes)
    EXPECT_TRUE(ligne.jours.isEmpty() && ligne.tache.isEmpty() && ligne.parametre.isEmpty() &&
                ligne.parametre2.isEmpty() && !ligne.suppr && !ligne.image3);
  EXPECT_EQ(e.Afficher(*base, QStringLiteral("Effacée ailleurs")).message, U("Impossible d'accéder à ce processus"));
  // Num "-1" deletes nothing.
  Remplir(e, QStringLiteral("Gardée"));
  ASSERT_TRUE(e.Enregistrer(*base).Ok());
  // A new editor has no row of its own, so its deletion succeeds and leaves the saved rule in
  // place.
  EditeurProcessus vide;
  EXPECT_TRUE(vide.Supprimer(*base, nullptr));
  EXPECT_EQ(Regles(), 1);
  EXPECT_TRUE(e.Supprimer(*base, nullptr));
  EXPECT_EQ(Regles(), 0);
}

// A failed write keeps every box as typed.
TEST_F(EditeurProcessusTest, UnEnregistrementRefuseGardeLaSaisie) {
  // The database itself rejects the insert, so the failure occurs during the write, after the
  // input checks have passed.
  ASSERT_TRUE(base->Executer(QStringLiteral(
      "CREATE TRIGGER Refus BEFORE INSERT ON Processus BEGIN SELECT RAISE(ABORT, 'refus du disque'); END")));
  EditeurProcessus e;
  Remplir(e, U("Relance d'l'offre"));
  const AvisEditeur avis = e.Enregistrer(*base);
  EXPECT_TRUE(avis.message.startsWith(U("Problème lors de l'enregistrement du processus"))) << avis.message.toStdString();
  EXPECT_EQ(e.num, QStringLiteral("-1"));
  // The apostrophes are still there: the replacement made for storage must not show in the field
  // when the save fails.
  EXPECT_EQ(e.description, U("Relance d'l'offre"));
  EXPECT_EQ(Regles(), 0);
  // The failed write must leave the connection at depth 0, ready for another save.
  EXPECT_EQ(base->Profondeur(), 0);
}

// A rule the editor saved runs in the engine as the editor showed it.
TEST_F(EditeurProcessusTest, UneRegleDeLEditeurTourneDansLeMoteur) {
  Principale::Perso.DefinirCoche(QStringLiteral("NePasExecuterProcessus"), 1);
  Principale::Perso.DefinirCoche(QStringLiteral("WE"), 0);
  EditeurProcessus e;
  Remplir(e, U("Relance « devis »"));
  // The days are set with the whole row before the task is chosen, since assigning the row
  // afterwards would erase that choice.
  e.lignes[1] = {QStringLiteral("2"), QString(), QString(), QString(), false, false};
  e.ligneCourante = 1;
  e.ChoisirTache(5);
  e.lignes[1].parametre = QStringLiteral("CLIENTS");
  ASSERT_TRUE(e.Enregistrer(*base).Ok());
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Societes (Num, RaisonSociale) VALUES (7, 'ACME')")));
  EnregistrerProcessus();
  // The rule looks for "devis" and the subject holds "DEVIS": the match ignores case. The 7 is the
  // company inserted above.
  DeclencherProcessus(Declencheur::MailRecu, {7, 0, QStringLiteral("Votre DEVIS")});
  Enregistrements lignes = OuvrirBase()->OuvrirEnregistrements(
      QStringLiteral("SELECT DateEvenement, Detail FROM Evenements ORDER BY Num"));
  QStringList vus;
  // Section 1 is the second line of the detail, as numbering starts at 0; the first line is left
  // out of the comparison.
  for (; !lignes.EstFin(); lignes.Suivant()) vus << lignes.Texte(0) + u' ' + lignes.Texte(1).section(QStringLiteral("\r\n"), 1, 1);
  // One event records the trigger, then one follows per task. The task at 0 days keeps the current
  // time, and the one at 2 days lands on Sunday 15 March at the same hour.
  EXPECT_EQ(vus, (QStringList{U("2026-03-13 10:15:00 Déclencheur : Réception d'un E-mail dont le sujet contient ... Votre DEVIS"),
                              U("2026-03-13 10:15:00 Création d'une tâche de rappel:Rappeler « vite »"),
                              U("2026-03-15 10:15:00 Passage du contact dans la catégorie >:CLIENTS")}));
}

}  // namespace
