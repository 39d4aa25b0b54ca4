// The pages of the settings dialog that act at once, driven with the mouse:
// users, links, reassignment, the display order of the follow-up, the value
// list of the first custom field and the logo of the signature.

#include "LanceurTest.h"
#include "ParametresTest.h"
#include "core/BaseDonnees.h"
#include "core/Fenetres.h"
#include "core/Fichiers.h"
#include "core/Lanceur.h"
#include "platform/Environnement.h"
#include "platform/Twips.h"
#include "settings/FormParametres.h"
#include "settings/NomsParametres.h"
#include "templates/PairFtp.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Fixture for the settings pages whose buttons write to the database, the files or another window
// without waiting for an apply. Each test prepares rows or settings, opens a page through the
// window registry, drives it by mouse and keyboard, then checks the widgets, the table rows, the
// journal and the recorded messages. Questions are answered from a queue, so an answer has to be
// queued with Prevoir before the click that asks. The dialog does not follow rows added behind its
// back: they must be inserted before Ouvrir, or followed by ChargerListeUtilisateurs.
class PagesDialogueTest : public ParametresTest {
 protected:
  void SetUp() override {
    ParametresTest::SetUp();
    EnregistrerFenetresParametres();
  }
  FormParametres* Ouvrir(int page) {
    Fenetres::AuPremierPlan(NomsParametres::FormParametres::Nom);
    Fenetres::Appeler(NomsParametres::FormParametres::Nom, NomsParametres::FormParametres::AfficherParam, page);
    return qobject_cast<FormParametres*>(Fenetres::Instance(NomsParametres::FormParametres::Nom));
  }
  // A missing control fails the test with its name, but the function still returns null to the
  // caller.
  template <typename T>
  static T* Controle(QWidget* dialogue, const char* nom) {
    T* controle = dialogue->findChild<T*>(QString::fromLatin1(nom));
    EXPECT_TRUE(controle) << nom;
    return controle;
  }
  // Clicks the centre, which suits buttons and labels. Tests that click a check box pass a point
  // near its left edge instead.
  static void Cliquer(QWidget* controle) { QTest::mouseClick(controle, Qt::LeftButton); }
  static void Bouton(QWidget* dialogue, const char* nom) { Cliquer(Controle<QPushButton>(dialogue, nom)); }
  // Replaces the whole content, as a user would: everything is selected and deleted first. An
  // empty text therefore just clears the box.
  static void Taper(QLineEdit* boite, const QString& texte) {
    boite->selectAll();
    QTest::keyClick(boite, Qt::Key_Delete);
    // The key simulation knows ASCII only: other characters go in as a paste.
    bool ascii = true;
    // A single character outside ASCII sends the whole text through insert(): "Région « Ouest »"
    // is pasted in one go, "Compta" is typed key by key.
    for (const QChar c : texte) ascii = ascii && c.unicode() < 128;
    if (ascii)
      QTest::keyClicks(boite, texte);
    else
      boite->insert(texte);
  }
  // Returns false when the text matches no row or several, so a duplicate label cannot lead to a
  // click on the wrong row.
  static bool CliquerElement(QListWidget* liste, const QString& texte) {
    const QList<QListWidgetItem*> trouves = liste->findItems(texte, Qt::MatchExactly);
    if (trouves.size() != 1) return false;
    // Must come before the rectangle is read: it is in viewport coordinates, and a row scrolled
    // out of sight could not be clicked.
    liste->scrollToItem(trouves.first());
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, liste->visualItemRect(trouves.first()).center());
    return true;
  }
  static QStringList Elements(const QListWidget* liste) {
    QStringList textes;
    for (int i = 0; i < liste->count(); ++i) textes << liste->item(i)->text();
    return textes;
  }
  // One character for each right in row order, so a whole set compares as a single string: "xx."
  // means the first two granted and the third refused.
  static QString Coches(const QListWidget* droits) {
    QString motif;
    for (int i = 0; i < droits->count(); ++i) motif += droits->item(i)->checkState() == Qt::Checked ? u'x' : u'.';
    return motif;
  }
  qint64 AjouterUtilisateur(const QString& userName, const QString& poste, const QString& nom, const QString& droits,
                            const QString& parametres = QString()) {
    // Replaces the connection held by the fixture and leaves the new one open after the call.
    base = OuvrirBase();
    // The values are bound, so a name such as "Zoé O'Neil" needs no escaping. The connection date
    // is fixed because the user page test reads it back.
    EXPECT_TRUE(base->Executer(QStringLiteral("INSERT INTO Utilisateurs (UserName, ComputerName, Utilisateur, Droits, "
                                              "Parametres, DateConnexion) VALUES (?, ?, ?, ?, ?, '2026-01-05')"),
                               {userName, poste, nom, droits, parametres}));
    return base->DernierNum();
  }
  QStringList Messages() const { return reponses->Textes(); }
};

TEST_F(PagesDialogueTest, LaPageDesUtilisateursMontreEtEnregistreLaLigneChoisie) {
  const qint64 num = AjouterUtilisateur(QStringLiteral("mleroux"), QStringLiteral("PC-COMPTA"), QStringLiteral("Marie Le Roux"),
                                        QStringLiteral("1;1;0;"));
  AjouterUtilisateur(QStringLiteral("anon"), QString(), QStringLiteral("Zoé O'Neil"), QString());
  FormParametres* dialogue = Ouvrir(16);
  auto* liste = Controle<QListWidget>(dialogue, "ListeUtilisateurs");
  // The label joins the name and the workstation with "sur"; a user without a workstation is
  // listed by name alone, as the next line checks.
  EXPECT_TRUE(Elements(liste).contains(QStringLiteral("Marie Le Roux sur PC-COMPTA")));
  EXPECT_TRUE(Elements(liste).contains(QStringLiteral("Zoé O'Neil")));
  ASSERT_TRUE(CliquerElement(liste, QStringLiteral("Marie Le Roux sur PC-COMPTA")));
  auto* droits = Controle<QListWidget>(dialogue, "ListeDroits");
  // Only three rights are stored, "1;1;0;". The eleven that the row does not mention count as
  // granted, so just the third is unticked.
  EXPECT_EQ(Coches(droits), QStringLiteral("xx.xxxxxxxxxxx"));
  EXPECT_TRUE(droits->isEnabled());
  EXPECT_TRUE(Controle<QLineEdit>(dialogue, "UserName")->isReadOnly());
  EXPECT_EQ(Controle<QLineEdit>(dialogue, "ComputerName")->text(), QStringLiteral("PC-COMPTA"));
  EXPECT_EQ(Controle<QLineEdit>(dialogue, "DateConnexion")->text(), QStringLiteral("2026-01-05"));
  // Rights 1, 11 and 13 refused, the service typed in small letters.
  for (const int droit : {1, 2, 11, 13}) {
    // Each listed right is flipped from its current state: 1, 11 and 13 become refused, while 2,
    // refused until now, becomes granted.
    QListWidgetItem* item = droits->item(droit);
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
  }
  Taper(Controle<QLineEdit>(dialogue, "Service"), QStringLiteral("Compta"));
  Bouton(dialogue, "BoutonDNL2");
  EXPECT_EQ(Messages().last(), QStringLiteral("Modifications enregistrées"));
  // Lignes joins the columns with a bar. All fourteen rights are now written out, with zeros at
  // positions 1, 11 and 13, and the service keeps its typed case on this first save.
  EXPECT_EQ(Lignes(QStringLiteral("SELECT Droits, Parametres FROM Utilisateurs WHERE Num = %1").arg(num)),
            QStringList{QStringLiteral("1;0;1;1;1;1;1;1;1;1;1;0;1;0;|MonService=Compta\r\n")});
  // Saved again: the service line exists, the service goes in capitals.
  Bouton(dialogue, "BoutonDNL2");
  // No row was clicked between the two saves, so the first one must leave the same user selected.
  EXPECT_EQ(Lignes(QStringLiteral("SELECT Parametres FROM Utilisateurs WHERE Num = %1").arg(num)),
            QStringList{QStringLiteral("MonService=COMPTA\r\n")});
}

TEST_F(PagesDialogueTest, UnUtilisateurSansDroitsLesAToutesEtLesEnregistre) {
  const qint64 num = AjouterUtilisateur(QStringLiteral("pmartin"), QStringLiteral("PC-2"), QStringLiteral("Paul"), QString());
  FormParametres* dialogue = Ouvrir(16);
  auto* droits = Controle<QListWidget>(dialogue, "ListeDroits");
  // Shown after a row with refused rights: all ticked again.
  const qint64 autre = AjouterUtilisateur(QStringLiteral("x"), QStringLiteral("PC-3"), QStringLiteral("Xavier"),
                                          QStringLiteral("0;0;0;0;0;0;0;0;0;0;0;0;0;0;"));
  Q_UNUSED(autre);
  // Xavier was inserted after the page opened, so the list has to be read again before he can be
  // clicked.
  dialogue->ChargerListeUtilisateurs();
  auto* liste = Controle<QListWidget>(dialogue, "ListeUtilisateurs");
  ASSERT_TRUE(CliquerElement(liste, QStringLiteral("Xavier sur PC-3")));
  // Choosing the fully refused user first matters: ticks left over from him would show on Paul,
  // whose rights are empty.
  EXPECT_EQ(Coches(droits), QStringLiteral(".............."));
  ASSERT_TRUE(CliquerElement(liste, QStringLiteral("Paul sur PC-2")));
  EXPECT_EQ(Coches(droits), QStringLiteral("xxxxxxxxxxxxxx"));
  Bouton(dialogue, "BoutonDNL2");
  // Saving turns the empty column into an explicit grant for each of the fourteen rights.
  EXPECT_EQ(Lignes(QStringLiteral("SELECT Droits FROM Utilisateurs WHERE Num = %1").arg(num)),
            QStringList{QStringLiteral("1;").repeated(14)});
}

TEST_F(PagesDialogueTest, LesLignesProtegeesNeSeSuppriment) {
  FormParametres* dialogue = Ouvrir(16);
  auto* liste = Controle<QListWidget>(dialogue, "ListeUtilisateurs");
  auto* supprimer = Controle<QLabel>(dialogue, "SupprimerUtilisateur");
  // Taken before any click, to show after the loop that no refusal removed a row.
  const int avant = liste->count();
  // The shared row and this workstation's row.
  for (int i = 0; i < liste->count(); ++i) {
    const QString texte = liste->item(i)->text();
    ASSERT_TRUE(CliquerElement(liste, texte));
    // Choosing a protected row also locks its rights, not only its deletion.
    EXPECT_FALSE(Controle<QListWidget>(dialogue, "ListeDroits")->isEnabled()) << texte.toStdString();
    Cliquer(supprimer);
    // The refusal comes straight away, with no question, so no answer is queued for it.
    EXPECT_EQ(Messages().last(), QStringLiteral("Vous ne pouvez pas vous supprimer.")) << texte.toStdString();
  }
  EXPECT_EQ(liste->count(), avant);
  // Another user's row: asked, then deleted and journaled.
  AjouterUtilisateur(QStringLiteral("mleroux"), QStringLiteral("PC-COMPTA"), QStringLiteral("Marie"), QString());
  dialogue->ChargerListeUtilisateurs();
  ASSERT_TRUE(CliquerElement(liste, QStringLiteral("Marie sur PC-COMPTA")));
  reponses->Prevoir(Reponse::Annuler);
  Cliquer(supprimer);
  // The answer queued just before is Annuler, so the question is asked and the row must still be
  // in the table.
  EXPECT_EQ(Messages().last(), QStringLiteral("Confirmez-vous la suppression de cet utilisateur ?"));
  EXPECT_EQ(Lignes(QStringLiteral("SELECT COUNT(*) FROM Utilisateurs WHERE UserName = 'mleroux'")), QStringList{"1"});
  reponses->Prevoir(Reponse::Ok);
  // The row is not clicked again: cancelling must leave it selected for this second attempt.
  Cliquer(supprimer);
  EXPECT_EQ(Lignes(QStringLiteral("SELECT COUNT(*) FROM Utilisateurs WHERE UserName = 'mleroux'")), QStringList{"0"});
  EXPECT_FALSE(Elements(liste).contains(QStringLiteral("Marie sur PC-COMPTA")));
  EXPECT_TRUE(Journal().contains(QStringLiteral("Suppression utilisateur ")));
  // The boxes are emptied too, so the page no longer shows the deleted user.
  EXPECT_TRUE(Controle<QLineEdit>(dialogue, "NomUtilisateur")->text().isEmpty());
}

TEST_F(PagesDialogueTest, UnRenommageDemandeDeRelancer) {
  const qint64 num = AjouterUtilisateur(QStringLiteral("mleroux"), QStringLiteral("PC-COMPTA"), QStringLiteral("Marie"), QString());
  FormParametres* dialogue = Ouvrir(16);
  auto* liste = Controle<QListWidget>(dialogue, "ListeUtilisateurs");
  ASSERT_TRUE(CliquerElement(liste, QStringLiteral("Marie sur PC-COMPTA")));
  Taper(Controle<QLineEdit>(dialogue, "NomUtilisateur"), QStringLiteral("Marie Le Roux"));
  Bouton(dialogue, "BoutonDNL2");
  // Only the last two messages are compared, since their order counts: the save is confirmed
  // first, then the restart is asked for.
  EXPECT_EQ(Messages().mid(Messages().size() - 2),
            (QStringList{QStringLiteral("Modifications enregistrées"),
                         QStringLiteral("Pour que le changement d'utilisateur prenne effet, vous devez relancer "
                                        "l'application. Pour réaffecter les actions et éléments, aller dans Paramètres "
                                        "> actions programmées")}));
  EXPECT_EQ(Lignes(QStringLiteral("SELECT Utilisateur FROM Utilisateurs WHERE Num = %1").arg(num)),
            QStringList{"Marie Le Roux"});
  // The list already carries the new label, which the next step needs in order to find the row by
  // its text.
  EXPECT_TRUE(Elements(liste).contains(QStringLiteral("Marie Le Roux sur PC-COMPTA")));
  // Renaming to the shared row's name is refused.
  ASSERT_TRUE(CliquerElement(liste, QStringLiteral("Marie Le Roux sur PC-COMPTA")));
  Taper(Controle<QLineEdit>(dialogue, "NomUtilisateur"), QStringLiteral("Systeme"));
  Bouton(dialogue, "BoutonDNL2");
  EXPECT_TRUE(Messages().contains(QStringLiteral("Vous ne pouvez pas prendre ce nom")));
  // The refused name must not reach the table: the row keeps the name from the first renaming.
  EXPECT_EQ(Lignes(QStringLiteral("SELECT Utilisateur FROM Utilisateurs WHERE Num = %1").arg(num)),
            QStringList{"Marie Le Roux"});
}

TEST_F(PagesDialogueTest, LaPageDesLiensEnregistreRemplaceEtSupprime) {
  FormParametres* dialogue = Ouvrir(15);
  auto* titre = Controle<QLineEdit>(dialogue, "TitreLien");
  auto* lien = Controle<QLineEdit>(dialogue, "Lien");
  auto* liste = Controle<QListWidget>(dialogue, "ListeLiens");
  // Both boxes are still empty, so this only brings up the message.
  Bouton(dialogue, "Valider");
  EXPECT_EQ(Messages(), QStringList{QStringLiteral("Veuillez saisir titre et lien")});
  Taper(titre, QStringLiteral("pages jaunes!"));
  Taper(lien, QStringLiteral("https://pj.test/?q=#raisonsociale#"));
  Bouton(dialogue, "Valider");
  // The stored title is in capitals and without the "!", and the row shows title and link
  // separated by three tabs. The title box keeps what was typed.
  EXPECT_EQ(Elements(liste), QStringList{QStringLiteral("PAGES JAUNES\t\t\thttps://pj.test/?q=#raisonsociale#")});
  EXPECT_EQ(titre->text(), QStringLiteral("pages jaunes!"));
  // The address has 16 characters and 290 more are added, 306 in all, so the link is cut to 250
  // when stored.
  Taper(lien, QStringLiteral("https://pj.test/") + QString(290, u'x'));
  // The title box has not changed, so it gives the same stored title again: the link is replaced
  // and no second row appears.
  Bouton(dialogue, "Valider");
  // Fatal, because the first row is dereferenced further down.
  ASSERT_EQ(liste->count(), 1);
  EXPECT_EQ(Lignes(QStringLiteral("SELECT length(Lien) FROM Liens")), QStringList{"250"});
  // A title typed by hand deletes nothing; the selected one goes.
  reponses->Prevoir(Reponse::Ok);
  // The box still holds "pages jaunes!", which is not the stored title "PAGES JAUNES", so even a
  // confirmed deletion finds nothing to remove.
  Bouton(dialogue, "Supprimer");
  EXPECT_EQ(liste->count(), 1);
  // Clicking the row fills both boxes with the stored values, and the deletion then works on that
  // exact title.
  ASSERT_TRUE(CliquerElement(liste, liste->item(0)->text()));
  EXPECT_EQ(titre->text(), QStringLiteral("PAGES JAUNES"));
  EXPECT_EQ(lien->text().size(), 250);
  reponses->Prevoir(Reponse::Ok);
  Bouton(dialogue, "Supprimer");
  EXPECT_EQ(Messages().last(), QStringLiteral("Confirmez-vous la suppression de ce lien Internet ?"));
  EXPECT_EQ(liste->count(), 0);
  EXPECT_TRUE(titre->text().isEmpty());
}

TEST_F(PagesDialogueTest, LaReaffectationDemandeDeuxFoisEtJournalise) {
  base = OuvrirBase();
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Societes (Num, RaisonSociale, Proprietaire) VALUES (1, 'A', 'Jean')")));
  // One action in the past and one in the year 2999, which stays in the future whenever the test
  // runs. Both belong to Jean, so each result shows which of them moved.
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Evenements (Num, NumSoc, DateEvenement, DateCreationEvt, Utilisateur, "
                                            "Detail) VALUES (1, 1, '2020-01-01', '2020-01-02', 'Jean', 'Appel'), "
                                            "(2, 1, '2999-01-01', '2020-01-02', 'Jean', 'Rendez-vous')")));
  FormParametres* dialogue = Ouvrir(7);
  // Without both names the page only shows a message and asks nothing. That message stays first in
  // the list and shifts the later ones by one.
  Bouton(dialogue, "BoutonDNL4");
  EXPECT_EQ(Messages(), QStringList{QStringLiteral("Veuillez indiquer l'ancien et le nouveau nom.")});
  Taper(Controle<QLineEdit>(dialogue, "Util1"), QStringLiteral("Jean"));
  Taper(Controle<QLineEdit>(dialogue, "Util2"), QStringLiteral("Jean Dupont"));
  // The first question cancelled, the second confirmed: the future actions.
  reponses->Prevoir(Reponse::Annuler);
  // Answers are used in the order they were queued: the first goes to the question about all
  // events, this one to the question about future actions.
  reponses->Prevoir(Reponse::Ok);
  Bouton(dialogue, "BoutonDNL4");
  const QStringList messages = Messages();
  // Fatal, because the list is indexed below: the earlier message, the two questions, then the
  // confirmation.
  ASSERT_EQ(messages.size(), 4);
  EXPECT_TRUE(messages[1].startsWith(QStringLiteral("Confirmez-vous l'affecation de tous les évènements")));
  EXPECT_TRUE(messages[1].endsWith(QStringLiteral("Ancien nom : Jean\r\nNouveau nom : Jean Dupont")));
  EXPECT_TRUE(messages[2].startsWith(QStringLiteral("Confirmez-vous l'affecation de toutes les actions futures")));
  EXPECT_EQ(messages[3], QStringLiteral("Affectations effectuées"));
  // Only the action of 2999 changes hands. The past one and the company, checked next, stay with
  // Jean.
  EXPECT_EQ(Lignes(QStringLiteral("SELECT Utilisateur FROM Evenements ORDER BY Num")), (QStringList{"Jean", "Jean Dupont"}));
  EXPECT_EQ(Lignes(QStringLiteral("SELECT Proprietaire FROM Societes")), QStringList{"Jean"});
  EXPECT_TRUE(Journal().contains(QStringLiteral("Changement nom utilisateur (actions futures réaffectées)")));
  // Both cancelled: nothing.
  Taper(Controle<QLineEdit>(dialogue, "Util1"), QStringLiteral("Jean Dupont"));
  // The names are swapped on purpose: an unwanted run would give the second action back to Jean
  // and so be visible.
  Taper(Controle<QLineEdit>(dialogue, "Util2"), QStringLiteral("Jean"));
  reponses->Prevoir(Reponse::Annuler);
  reponses->Prevoir(Reponse::Annuler);
  Bouton(dialogue, "BoutonDNL4");
  EXPECT_EQ(Lignes(QStringLiteral("SELECT Utilisateur FROM Evenements ORDER BY Num")), (QStringList{"Jean", "Jean Dupont"}));
  // Confirmed at once: everything, companies included.
  reponses->Prevoir(Reponse::Ok);
  Taper(Controle<QLineEdit>(dialogue, "Util1"), QStringLiteral("Jean"));
  Taper(Controle<QLineEdit>(dialogue, "Util2"), QStringLiteral("Jean Dupont"));
  // One queued answer is enough, because accepting the first question covers everything and the
  // second is not needed.
  Bouton(dialogue, "BoutonDNL4");
  EXPECT_EQ(Lignes(QStringLiteral("SELECT Utilisateur FROM Evenements ORDER BY Num")),
            (QStringList{"Jean Dupont", "Jean Dupont"}));
  EXPECT_EQ(Lignes(QStringLiteral("SELECT Proprietaire FROM Societes")), QStringList{"Jean Dupont"});
  // The journal wording differs from the entry for future actions only, so the two kinds of change
  // can be told apart.
  EXPECT_TRUE(Journal().contains(QStringLiteral("Changement nom utilisateur (actions réaffectées)")));
}

// The company screen as far as the dialog reaches it: the follow-up pane's
// frames, the custom-field captions and the pick list of the first field.
class EcranSocietes : public QWidget {
 public:
  EcranSocietes() {
    resize(800, 600);
    // The object names matter more than the member pointers: they are what the dialog has to look
    // the parts up by. Each widget has a parent, so Qt deletes it with the screen.
    suivi = new QWidget(this);
    suivi->setObjectName(QStringLiteral("CadreSuivi"));
    suivi->setGeometry(0, 0, 400, 500);
    saisie = new QWidget(suivi);
    saisie->setObjectName(QStringLiteral("CadreSaisie"));
    // The entry frame starts at the bottom of the pane: 440 + 60 is its full height of 500.
    saisie->setGeometry(0, 440, 400, 60);
    liste = new QTreeWidget(suivi);
    liste->setObjectName(QStringLiteral("ListeSuivi"));
    liste->setGeometry(0, 23, 400, 400);
    activites = new QListWidget(this);
    activites->setObjectName(QStringLiteral("ListeActivites"));
    // An accent and an apostrophe, to check that both survive the writing of the list to a file.
    activites->addItems({QStringLiteral("Bâtiment"), QStringLiteral("L'Édition")});
    // The captions LabelFree0 to LabelFree5 have no member; a test gets one with findChild.
    for (int i = 0; i < 6; ++i) (new QLabel(this))->setObjectName(QStringLiteral("LabelFree%1").arg(i));
  }
  QWidget* suivi;
  QWidget* saisie;
  QTreeWidget* liste;
  QListWidget* activites;
};

TEST_F(PagesDialogueTest, LOrdreAnteChronologiqueDeplaceLaSaisieAussitot) {
  Fenetres::Enregistrer(QStringLiteral("FormProspect"), [] { return new EcranSocietes; });
  // static_cast, because the class has no Q_OBJECT macro and qobject_cast needs one. The screen is
  // loaded before the dialog so that there is something to move.
  auto* ecran = static_cast<EcranSocietes*>(Fenetres::Charger(QStringLiteral("FormProspect")));
  ASSERT_TRUE(ecran);
  FormParametres* dialogue = Ouvrir(7);
  auto* anteChrono = Controle<QCheckBox>(dialogue, "AnteChrono");
  ASSERT_FALSE(anteChrono->isChecked());
  QTest::mouseClick(anteChrono, Qt::LeftButton, {}, QPoint(8, anteChrono->height() / 2));
  // The setting changes on the click itself, with no apply in between.
  EXPECT_EQ(Principale::Coche(QStringLiteral("AnteChrono")), 1);
  // Newest first puts the entry frame at the top of the pane, and the list starts below it,
  // further down by the height of the frame.
  EXPECT_EQ(ecran->saisie->y(), Twips::VersPixels(350));
  EXPECT_EQ(ecran->liste->y(), Twips::VersPixels(300) + ecran->saisie->height());
  QTest::mouseClick(anteChrono, Qt::LeftButton, {}, QPoint(8, anteChrono->height() / 2));
  EXPECT_EQ(Principale::Coche(QStringLiteral("AnteChrono")), 0);
  // Back in date order the frame returns to the bottom, 500 - 60 less a margin of 50 twips, and
  // the list moves up to the top.
  EXPECT_EQ(ecran->saisie->y(), ecran->suivi->height() - ecran->saisie->height() - Twips::VersPixels(50));
  EXPECT_EQ(ecran->liste->y(), Twips::VersPixels(350));
  // Closing keeps what the handler passed on.
  QTest::mouseClick(anteChrono, Qt::LeftButton, {}, QPoint(8, anteChrono->height() / 2));
  // This button closes the dialog without applying, and the setting must still be 1 afterwards.
  Bouton(dialogue, "BoutonDNL1");
  EXPECT_EQ(Principale::Coche(QStringLiteral("AnteChrono")), 1);
}

TEST_F(PagesDialogueTest, LaListeDuPremierChampEstEcriteUneFoisPuisOuverte) {
  auto lanceur = std::make_shared<LanceurTest>();
  // The recording launcher notes the documents it is asked to open, so no real editor starts.
  DefinirLanceur(lanceur);
  Fenetres::Enregistrer(QStringLiteral("FormProspect"), [] { return new EcranSocietes; });
  auto* ecran = static_cast<EcranSocietes*>(Fenetres::Charger(QStringLiteral("FormProspect")));
  FormParametres* dialogue = Ouvrir(3);
  const QString fichier = Principale::Chemin + QStringLiteral("/PJ/listeFree1.txt");
  Cliquer(Controle<QLabel>(dialogue, "ContenuListeFree"));
  // The first click does three things, checked in turn: it opens the file, empties the pick list
  // on the company screen and writes the old values to the file.
  EXPECT_EQ(lanceur->documents, QStringList{fichier});
  EXPECT_EQ(ecran->activites->count(), 0);
  // The values are separated by CR LF, with none after the last.
  EXPECT_EQ(Fichiers::LireFichier(fichier), QStringLiteral("Bâtiment\r\nL'Édition"));
  // Present: opened unchanged.
  ecran->activites->addItem(QStringLiteral("Autre"));
  // "Autre" was just added to the pick list, so it would turn up in the file if this click wrote
  // it again.
  Cliquer(Controle<QLabel>(dialogue, "ContenuListeFree"));
  EXPECT_EQ(lanceur->documents.size(), 2);
  EXPECT_EQ(Fichiers::LireFichier(fichier), QStringLiteral("Bâtiment\r\nL'Édition"));
  // The captions of the custom fields follow an apply.
  Taper(Controle<QLineEdit>(dialogue, "LibelleFree2"), QStringLiteral("Région « Ouest »"));
  Bouton(dialogue, "BoutonDNL2");
  // The apply reaches the other window: the caption on the company screen changes while that
  // screen stays open.
  EXPECT_EQ(ecran->findChild<QLabel*>(QStringLiteral("LabelFree2"))->text(), QStringLiteral("Région « Ouest »"));
  // Takes the recorder out again, so that it does not stay installed for the tests that follow.
  DefinirLanceur(nullptr);
}

// Adds what the logo tests need: an image file to send and the settings that point the dialog at a
// local FTP peer.
class LogoTest : public PagesDialogueTest {
 protected:
  // The name holds a space, an apostrophe and an accent on purpose. Only the first eight bytes
  // look like a PNG and the rest is filler, so the tests count on the file being sent without
  // being decoded.
  QString Image() {
    const QString chemin = Dossier(QStringLiteral("images")) + QStringLiteral("/logo d'été.png");
    QFile fichier(chemin);
    EXPECT_TRUE(fichier.open(QIODevice::WriteOnly));
    fichier.write(QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(64, 'x'));
    return chemin;
  }
  // Writes the peer's host, account, password and public address into the shared settings. The
  // peer must still be alive when the logo is clicked.
  void Heberger(const PairFtp& pair) {
    Principale::Public.DefinirTexte(QStringLiteral("FtpImagesHote"), pair.Hote());
    Principale::Public.DefinirTexte(QStringLiteral("FtpImagesCompte"), PairFtp::Utilisateur());
    Principale::Public.DefinirTexte(QStringLiteral("FtpImagesMotDePasse"), PairFtp::MotDePasse());
    Principale::Public.DefinirTexte(QStringLiteral("FtpImagesAdresse"), pair.AdressePublique());
  }
};

TEST_F(LogoTest, UnLogoEnvoyeFinitLaSignatureParSaBalise) {
  PairFtp pair(Dossier(QStringLiteral("ftp")), false);
  // Fatal, with the peer's own error text: without a server the rest would fail for an unrelated
  // reason.
  ASSERT_TRUE(pair.Pret()) << pair.Erreur().toStdString();
  Heberger(pair);
  // Stored before the page opens, so the dialog loads it into the signature box.
  Principale::Perso.DefinirTexte(QStringLiteral("MaSignature"), QStringLiteral("<b>Zoé</b>"));
  FormParametres* dialogue = Ouvrir(1);
  const QString image = Image();
  // Replaces the file chooser, which would otherwise wait for a user. The path is captured by
  // value, so the function does not depend on the local variable.
  dialogue->ChoisirImage = [image](const QString&, const QString&) { return std::optional<QString>(image); };
  Cliquer(Controle<QLabel>(dialogue, "InsererLogo"));
  const QString signature = Controle<QPlainTextEdit>(dialogue, "MaSignature")->toPlainText();
  const QStringList deposes = QDir(pair.Racine()).entryList(QDir::Files);
  // Exactly one file must have arrived, and its name is read from the server's folder because the
  // tag has to carry the name given there.
  ASSERT_EQ(deposes.size(), 1);
  // The tag goes on a new line after the existing text, and its source is the public address
  // followed directly by the stored file name.
  EXPECT_EQ(signature, QStringLiteral("<b>Zoé</b>\n<img src=\"") + pair.AdressePublique() + deposes.first() +
                           QStringLiteral("\" Width=150>"));
  EXPECT_EQ(Messages(), QStringList{QStringLiteral("La balise HTML de l'image de votre logo a été rajoutée dans votre signature")});
  // Applied: the stored signature ends with CR LF and the tag.
  Cliquer(Controle<QPushButton>(dialogue, "BoutonDNL2"));
  EXPECT_TRUE(Principale::Texte(QStringLiteral("MaSignature")).endsWith(QStringLiteral("\" Width=150>")));
}

TEST_F(LogoTest, UnEnvoiEchoueOuAnnuleNInsereRien) {
  FormParametres* dialogue = Ouvrir(1);
  auto* signature = Controle<QPlainTextEdit>(dialogue, "MaSignature");
  // Set in the box only; the test never applies, so this text is the reference for all three
  // attempts.
  signature->setPlainText(QStringLiteral("Signature"));
  // Cancelled: nothing, not a word.
  dialogue->ChoisirImage = [](const QString&, const QString&) { return std::optional<QString>(); };
  Cliquer(Controle<QLabel>(dialogue, "InsererLogo"));
  EXPECT_TRUE(Messages().isEmpty());
  // No host configured, then a host that refuses the account.
  const QString image = Image();
  dialogue->ChoisirImage = [image](const QString&, const QString&) { return std::optional<QString>(image); };
  // The peer is created only after this click, so no host is configured yet and the attempt fails
  // with the first of the two messages.
  Cliquer(Controle<QLabel>(dialogue, "InsererLogo"));
  PairFtp pair(Dossier(QStringLiteral("ftp")), false);
  ASSERT_TRUE(pair.Pret()) << pair.Erreur().toStdString();
  Heberger(pair);
  // Has to follow Heberger, which writes the right password; the peer then refuses the login.
  Principale::Public.DefinirTexte(QStringLiteral("FtpImagesMotDePasse"), QStringLiteral("faux"));
  Cliquer(Controle<QLabel>(dialogue, "InsererLogo"));
  // Checked once at the end, it covers the cancelled attempt and both failed ones.
  EXPECT_EQ(signature->toPlainText(), QStringLiteral("Signature"));
  // One message for each failed upload and none for the cancelled choice.
  EXPECT_EQ(Messages().size(), 2);
  EXPECT_FALSE(Messages().contains(QStringLiteral("La balise HTML de l'image de votre logo a été rajoutée dans votre signature")));
}

TEST_F(PagesDialogueTest, LHebergementDesImagesAvertitSansTls) {
  FormParametres* dialogue = Ouvrir(0);
  auto* avertissement = Controle<QLabel>(dialogue, "AvertissementTls");
  auto* tls = Controle<QCheckBox>(dialogue, "FtpImagesTls");
  auto* motDePasse = Controle<QLineEdit>(dialogue, "FtpImagesMotDePasse");
  EXPECT_EQ(motDePasse->echoMode(), QLineEdit::Password);
  // The TLS box starts unticked, so the warning must be there as soon as the page opens.
  EXPECT_TRUE(avertissement->isVisible());
  EXPECT_EQ(avertissement->text(), QStringLiteral("Le mot de passe sera transmis en clair."));
  QTest::mouseClick(tls, Qt::LeftButton, {}, QPoint(8, tls->height() / 2));
  // The warning goes away on the click itself, before anything is applied.
  EXPECT_FALSE(avertissement->isVisible());
  Taper(motDePasse, QStringLiteral("s3cret"));
  Cliquer(Controle<QPushButton>(dialogue, "BoutonDNL2"));
  // Read through the settings, the password comes back in clear; the raw row below must not show
  // it.
  EXPECT_EQ(Principale::Texte(QStringLiteral("FtpImagesMotDePasse")), QStringLiteral("s3cret"));
  EXPECT_EQ(Principale::Coche(QStringLiteral("FtpImagesTls")), 1);
  // Stored protected, never in clear.
  const QString stocke = ParametresDe(QStringLiteral("Systeme"));
  // Proves that the password was stored at all; otherwise the next check would pass on a row that
  // simply lacks it.
  EXPECT_TRUE(stocke.contains(QStringLiteral("FtpImagesMotDePasse=")));
  EXPECT_FALSE(stocke.contains(QStringLiteral("s3cret")));
}

}  // namespace
