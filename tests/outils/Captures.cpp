// Offscreen pictures of the message box in each style, of each control and
// of the main window at two screen sizes, for a person to look at:
// outil_captures <folder>.

#include "PosteCaptures.h"
#include "core/BaseDonnees.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/Lanceur.h"
#include "core/Principale.h"
#include "core/Schema.h"
#include "platform/Environnement.h"
#include "shell/Accueil.h"
#include "shell/BoutonDNL.h"
#include "shell/CadreBlanc.h"
#include "shell/CadreBleu.h"
#include "shell/CadreEvt.h"
#include "shell/Demarrage.h"
#include "shell/FormAccueil.h"
#include "shell/FenetrePrincipale.h"
#include "shell/ServicesSysteme.h"
#include "shell/FormMsgBox.h"
#include "shell/FormBasDePage.h"
#include "shell/FormNewPop.h"
#include "shell/Attente.h"
#include "shell/MenuSysteme.h"
#include "shell/NouveauCadre.h"
#include "shell/UCVcard.h"

#include <QApplication>
#include <QScreen>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <cstdio>

namespace {

// A write of the scenes that the database refuses is said, not passed over.
void Exiger(bool ok) {
  // The run goes on after a refusal and the exit code stays 0, so only this line on the error
  // output tells that a picture lacks its row.
  if (!ok) std::fprintf(stderr, "écriture refusée par la base\n");
}


// Set once in main before the first capture. The functions that write pictures add the slash and
// the extension themselves.
QString g_dossier;

// Shows the widget and leaves it shown; the caller keeps ownership. The pointer must not be null,
// and nom is given without folder or extension.
void Enregistrer(QWidget* widget, const QString& nom) {
  widget->show();
  // Delivers the events queued by show(), so the picture has the final layout.
  QCoreApplication::processEvents();
  const QString chemin = g_dossier + u'/' + nom + QStringLiteral(".png");
  if (!widget->grab().save(chemin)) std::fprintf(stderr, "non écrit : %s\n", qPrintable(chemin));
}

// A new box for each picture, so nothing set for one style carries over to the next.
void CapturerMessage(const QString& texte, int style, const QString& nom) {
  FormMsgBox boite;
  boite.Preparer(texte, style);
  Enregistrer(&boite, nom);
}

// Joins with CR LF and leaves none at the end: 2 gives "Ligne 1\r\nLigne 2", and 0 gives an empty
// text.
QString Lignes(int nombre) {
  QStringList lignes;
  for (int i = 1; i <= nombre; ++i) lignes << QStringLiteral("Ligne %1").arg(i);
  return lignes.join(QStringLiteral("\r\n"));
}

void CapturerMessages() {
  const QString question = QStringLiteral("Confirmez-vous la suppression de ces sociétés ?");
  // One question in the eight styles, from message-style-0 to message-style-7, so the pictures
  // differ by the style alone.
  for (int style : {0, 1, 2, 3, 4, 5, 6, 7}) CapturerMessage(question, style, QStringLiteral("message-style-%1").arg(style));
  CapturerMessage(QStringLiteral("Attention : la base de données est en lecture seule !"), 0,
                  QStringLiteral("message-attention"));
  CapturerMessage(QStringLiteral("Voulez-vous vraiment quitter ?\r\nLes modifications seront perdues !"), 4,
                  QStringLiteral("message-deux-images"));
  // Three neighbouring heights in the same style, to compare how the box grows from one line to
  // the next.
  for (int nombre : {4, 5, 6}) CapturerMessage(Lignes(nombre), 3, QStringLiteral("message-%1-lignes").arg(nombre));
  // One long line that wraps, with a path of accents and apostrophes: shown whole.
  CapturerMessage(QStringLiteral("La base de données /home/zoé/Documents/L'Atelier « Réuni »/Brennix/Brennix.dat est utilisée "
                                 "par un autre poste dans un mode (WAL) qui ne convient pas à un dossier partagé : elle est "
                                 "ouverte en lecture seule. Fermez CRM Brennix sur les autres postes puis relancez-le."),
                  0, QStringLiteral("message-ligne-longue"));
  // Taller than the screen: the box keeps to it and the text scrolls.
  QStringList societes;
  for (int i = 1; i <= 80; ++i) societes << QStringLiteral("Société « L'Atelier n°%1 » : adresse à vérifier.").arg(i);
  CapturerMessage(societes.join(QStringLiteral("\r\n")), 1, QStringLiteral("message-defilant"));
}

// Puts four buttons of one row in different states by sending them mouse events, since offscreen
// there is no pointer to move over them.
void CapturerBoutons() {
  QWidget hote;
  hote.setAutoFillBackground(true);
  auto* disposition = new QHBoxLayout(&hote);
  const QString libelles[] = {QStringLiteral("Normal"), QStringLiteral("Éclairé"), QStringLiteral("Fondu"),
                              QStringLiteral("Enfoncé")};
  BoutonDNL* boutons[4];
  // The host is the parent of the buttons and of the layout, so they are freed with it when the
  // function returns.
  for (int i = 0; i < 4; ++i) {
    boutons[i] = new BoutonDNL(&hote);
    boutons[i]->DefinirLibelle(libelles[i]);
    boutons[i]->setMinimumWidth(101);
    disposition->addWidget(boutons[i]);
  }
  // Shown and laid out before the events are sent, because their position is computed from the
  // real size of each label.
  hote.show();
  QCoreApplication::processEvents();
  // Sends at the centre of the target. sendEvent returns once the event is handled, which is why
  // the event can live on the stack.
  auto envoyer = [](QWidget* cible, QEvent::Type type) {
    const QPointF point(cible->width() / 2.0, cible->height() / 2.0);
    QMouseEvent evenement(type, point, cible->mapToGlobal(point), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(cible, &evenement);
  };
  // The events go to the inner label, not to the button around it. Button 0 receives none and
  // stays as a reference.
  envoyer(boutons[1]->Label1(), QEvent::MouseMove);
  envoyer(boutons[2]->Label1(), QEvent::MouseMove);
  // One step made by hand after the same move as button 1, so the two pictured side by side differ
  // by that step.
  boutons[2]->Tic();
  envoyer(boutons[3]->Label1(), QEvent::MouseButtonPress);
  Enregistrer(&hote, QStringLiteral("boutons"));
}

// Each frame is a top-level widget of its own and gives one picture.
void CapturerCadres() {
  NouveauCadre nouveau;
  nouveau.resize(300, 150);
  // The title has no layout to place it, hence the move() below; the frame owns it.
  auto* titre = new QLabel(QStringLiteral("Coordonnées"), &nouveau);
  titre->setStyleSheet(QStringLiteral("color: white"));
  titre->move(8, 4);
  Enregistrer(&nouveau, QStringLiteral("nouveau-cadre"));

  CadreBleu bleu;
  bleu.DefinirText(QStringLiteral("Opportunités"));
  Enregistrer(&bleu, QStringLiteral("cadre-bleu"));

  CadreBlanc blanc;
  blanc.resize(400, 267);
  Enregistrer(&blanc, QStringLiteral("cadre-blanc"));

  UCVcard carte;
  carte.DefinirText(QStringLiteral("Jeanne Martin"));
  carte.resize(251, 200);
  Enregistrer(&carte, QStringLiteral("carte-visite"));
}

// Draws the boxes on one host with different colour codes, text lengths and sizes, so that
// wrapping and clipping can be compared in one picture.
void CapturerEvenements() {
  QWidget hote;
  hote.resize(520, 110);
  hote.setAutoFillBackground(true);
  struct Cas {
    const char* code;
    const char* texte;
    QRect place;
  };
  // The case of a code counts: "B" and "b" are two entries. The last box starts at y 25 while the
  // third ends at 5 + 30 = 35, so they overlap over 10 pixels, and the later one is drawn on top.
  const Cas cas[] = {
      {"R", "Relancer M. Durand", QRect(5, 5, 158, 30)},
      {"V", "RDV au siège de Lambert SA", QRect(170, 5, 158, 30)},
      {"B", "Appel fournisseur", QRect(335, 5, 158, 30)},
      {"j", "Réunion chez le client, préparation du devis", QRect(5, 40, 158, 60)},
      {"g", "Note", QRect(170, 40, 80, 20)},
      {"b", "Planning : visite sur site", QRect(335, 25, 158, 82)},
  };
  // Creation order sets the stacking of siblings, so reordering the table changes which box covers
  // the other.
  for (const Cas& c : cas) {
    auto* boite = new CadreEvt(&hote);
    boite->DefinirText(QString::fromUtf8(c.texte));
    boite->DefinirBackColor(QString::fromLatin1(c.code));
    boite->setGeometry(c.place);
  }
  Enregistrer(&hote, QStringLiteral("cadres-evenements"));
}

void CapturerDemarrage() {
  // Cleared before Charger, so both splash windows load with no publisher site set.
  Principale::SiteEditeur.clear();
  Accueil splash;
  splash.Charger();
  splash.DefinirInfo(QStringLiteral("Chargement des données (1)"));
  Enregistrer(&splash, QStringLiteral("demarrage"));
  // The ratio is a text with a decimal comma. 1.25 times the usual 96 dots per inch makes the 120
  // of the picture's name. It is set before the second window loads.
  Principale::RatioDPI = QStringLiteral("1,25");
  Accueil sansImage;
  sansImage.Charger();
  Enregistrer(&sansImage, QStringLiteral("demarrage-120"));
  // The ratio is shared by the whole program, so it is put back before the later scenes.
  Principale::RatioDPI = QStringLiteral("1");
}

// The home screen over a database of a few events: the guide, then the day
// summary once the company screen lists more entries.
void CapturerEcranDAccueil() {
  // The folder is deleted when the function returns, so the windows and the connection that use
  // the base must be closed before that.
  QTemporaryDir dossier;
  Principale::Chemin = dossier.path();
  Principale::CheminInitial = Environnement::CheminInitial();
  Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("jdupont"));
  if (!Schema::CreerBaseVide(dossier.path() + QStringLiteral("/Brennix.dat"))) return;
  auto base = OuvrirBase();
  const QDateTime maintenant = Horloge::Maintenant();
  // Adds one event of company 1, with its due date and its creation date bound as texts in the
  // database's format.
  auto evenement = [&](const QDateTime& date, const QDateTime& creation) {
    Exiger(base->Executer(QStringLiteral("INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail) "
                                  "VALUES (1, ?, ?, 'jdupont', 'Rappeler')"),
                   {Horloge::TexteBase(date), Horloge::TexteBase(creation)}));
  };
  // Two events due today at 16:00, created three days ago.
  for (int i = 0; i < 2; ++i) evenement(QDateTime(Horloge::Aujourdhui(), QTime(16, 0)), maintenant.addDays(-3));
  // Events for each of the last four weeks, the most recent first: 6 + 4 + 3 + 2 = 15 rows.
  const int parSemaine[] = {6, 4, 3, 2};
  // i % 5 keeps the offset between 1 and 5 days. In week 0 the six events fall 1, 2, 3, 4, 5 and
  // again 1 day ago; in week 3 they fall 22 and 23 days ago. A creation 40 days back precedes them
  // all.
  for (int semaine = 0; semaine < 4; ++semaine)
    for (int i = 0; i < parSemaine[semaine]; ++i) evenement(maintenant.addDays(-7 * semaine - 1 - i % 5), maintenant.addDays(-40));

  // Windows are asked for by name below, so they must be registered first.
  Demarrage::EnregistrerFenetres();
  QWidget* societes = Fenetres::Charger(QStringLiteral("FormProspect"));
  // The list given as parent takes ownership of the item.
  new QTreeWidgetItem(societes->findChild<QTreeWidget*>(QStringLiteral("Liste")), {QStringLiteral("CLIENTS")});
  Principale::EcranEnCours = QStringLiteral("1");
  Enregistrer(Fenetres::AuPremierPlan(QStringLiteral("FormAccueil")), QStringLiteral("accueil-guide"));
  // Unloaded so that the screen is opened afresh once the count of contacts has changed.
  Fenetres::Decharger(QStringLiteral("FormAccueil"));
  societes->findChild<QLabel*>(QStringLiteral("NbContacts"))->setText(QStringLiteral(" 25 occurrences"));
  Enregistrer(Fenetres::AuPremierPlan(QStringLiteral("FormAccueil")), QStringLiteral("accueil-resume"));
  // Windows first, then the connection, while the temporary folder still exists.
  Fenetres::DechargerTout();
  FermerConnexion();
}

// The main window of a fresh workstation, as a screen of that size shows it
// maximised (less a caption bar), then with the agenda panel, the quick
// panel's choice of icons and the calendar.
void CapturerFenetrePrincipale(FenetrePrincipale& fenetre, QSize ecran) {
  // Suffix of the file names, such as 1280x800, which keeps the two series apart.
  const QString taille = QStringLiteral("%1x%2").arg(ecran.width()).arg(ecran.height());
  // A maximised window would not keep the size given next, so it goes back to normal first.
  fenetre.showNormal();
  // For a screen of 1280 by 800 the window is 1280 by 770.
  fenetre.resize(ecran.width(), ecran.height() - 30);
  QCoreApplication::processEvents();
  Principale::Perso.DefinirTexte(QStringLiteral("ChoixMenus"), QStringLiteral("1111111111"));
  fenetre.AfficherMenu();
  fenetre.IconeMenu_Click(1);
  Enregistrer(&fenetre, QStringLiteral("principale-") + taille);
  // Retailler comes after the panel is brought up, so the main window is laid out with the panel
  // present.
  Fenetres::AuPremierPlan(QStringLiteral("FormListeActions"));
  fenetre.Retailler();
  fenetre.IconeMenu_MouseMove(4, 0, 0, 10, 10);
  Enregistrer(&fenetre, QStringLiteral("principale-agenda-") + taille);
  fenetre.IconeMenu_Click(10);
  Enregistrer(&fenetre, QStringLiteral("principale-choix-") + taille);
  fenetre.IconeMenu_MouseMove(2, 0, 0, 10, 10);
  fenetre.IconeMenu_Click(2);
  Enregistrer(&fenetre, QStringLiteral("principale-calendrier-") + taille);
  // The function runs once for each size, and the next run must start without the agenda panel.
  Fenetres::Decharger(QStringLiteral("FormListeActions"));
}

// The whole screen as a person sees it, windows stacked (under a real
// display server; offscreen it shows nothing).
void EnregistrerEcran(const QString& nom) {
  QCoreApplication::processEvents();
  // Window 0 stands for the whole screen. Without a primary screen no file is written.
  if (QScreen* ecran = QGuiApplication::primaryScreen()) ecran->grabWindow(0).save(g_dossier + u'/' + nom + QStringLiteral(".png"));
}

// The bottom bar with a feed line, the system menu with its settings
// sub-menu, and the toast of a due event and of a mail.
void CapturerBasEtMenus(FenetrePrincipale& fenetre) {
  // The cast gives null when the bar is not loaded or is of another class, and this scene is then
  // skipped.
  if (auto* bas = qobject_cast<FormBasDePage*>(Fenetres::Instance(QStringLiteral("FormBasDePage")))) {
    bas->EcrireLog(QStringLiteral("Nouveau client (Lambert SA)"));
    bas->AfficherInfo(QStringLiteral("Chargement des actions du jour"));
    bas->ImageBDP_MouseMove(2);
    Enregistrer(Fenetres::Enveloppe(QStringLiteral("FormBasDePage")), QStringLiteral("bas-de-page"));
  }
  if (auto* menu = qobject_cast<MenuSysteme*>(Fenetres::AuPremierPlan(QStringLiteral("MenuSysteme")))) {
    Attente::Patienter(400);
    menu->TexteMenu_MouseMove(10);
    Enregistrer(menu, QStringLiteral("menu-systeme"));
    // Looked up only after the hover on entry 10; if no sub-menu is loaded by then, its picture is
    // left out.
    if (QWidget* sousMenu = Fenetres::Instance(QStringLiteral("MenuSysteme2"))) {
      // A move with no button held, which is a plain hover.
      QMouseEvent survol(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
      if (QWidget* entree = sousMenu->findChild<QWidget*>(QStringLiteral("Parametre9"))) QCoreApplication::sendEvent(entree, &survol);
      Enregistrer(sousMenu, QStringLiteral("menu-parametres"));
    }
    // Taken before the menu is unloaded, so that it is still on the screen.
    EnregistrerEcran(QStringLiteral("ecran-menu-systeme"));
    Fenetres::Decharger(QStringLiteral("MenuSysteme"));
  }
  if (auto base = OuvrirBase()) {
    // The company comes first because the event and the message below refer to its number, 900.
    Exiger(base->Executer(QStringLiteral("INSERT INTO Societes (Num, RaisonSociale) VALUES (900, 'Lambert SA')")));
    Exiger(base->Executer(QStringLiteral("INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail) "
                                  "VALUES (900, '2024-03-05 10:30:00', '2024-03-01 09:00:00', 'jdupont', "
                                  "'Rappeler M. Lambert pour le devis de la nouvelle chaudière')")));
    // Read straight after its own insert: the next insert would change the last number.
    const QString evenement = QString::number(base->DernierNum());
    Exiger(base->Executer(QStringLiteral("INSERT INTO Messages (NumSoc, DateHeure, nomExpediteur, Contenu) "
                                  "VALUES (900, '2024-03-05 10:00:00', 'Paul Lambert', 'Bonjour, voici le bon de commande signé.')")));
    const QString mail = QString::number(base->DernierNum());
    if (auto* pop = qobject_cast<FormNewPop*>(Fenetres::Charger(QStringLiteral("FormNewPop")))) {
      pop->DefinirNumEvt(evenement);
      Enregistrer(pop, QStringLiteral("toast-evenement"));
      EnregistrerEcran(QStringLiteral("ecran-toast"));
    }
    // The first toast is unloaded before the form is loaded again, so the mail does not appear in
    // a window already filled with the event.
    Fenetres::Decharger(QStringLiteral("FormNewPop"));
    if (auto* pop = qobject_cast<FormNewPop*>(Fenetres::Charger(QStringLiteral("FormNewPop")))) {
      pop->DefinirNumMess(mail);
      Enregistrer(pop, QStringLiteral("toast-mail"));
    }
    Fenetres::Decharger(QStringLiteral("FormNewPop"));
  }
  fenetre.Retailler();
}

void CapturerFenetresPrincipales() {
  // Declared first so that the workstation's folder outlives the windows, which are unloaded at
  // the end of the function.
  QTemporaryDir poste;
  PreparerPosteCaptures(poste);
  FenetrePrincipale* fenetre = DemarrerFenetrePrincipale();
  Fenetres::Decharger(QStringLiteral("FormAccueil"));
  // The same window serves both sizes, so the scenes that follow find it at the last one, 1920 by
  // 1050.
  for (const QSize ecran : {QSize(1280, 800), QSize(1920, 1080)}) CapturerFenetrePrincipale(*fenetre, ecran);
  CapturerBasEtMenus(*fenetre);
  Fenetres::DechargerTout();
}

}  // namespace

int main(int argc, char* argv[]) {
  // Qt reads this variable when the application is built, so it must be set before. A value
  // already present is kept, which lets the program run under a real display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  // Tested after the application is built, because QApplication removes from argc and argv the
  // options it recognises.
  if (argc != 2) {
    std::fprintf(stderr, "usage : outil_captures <dossier>\n");
    return 2;
  }
  g_dossier = QString::fromLocal8Bit(argv[1]);
  // Creates missing parents too, and an existing folder is no error.
  QDir().mkpath(g_dossier);
  CapturerMessages();
  CapturerBoutons();
  CapturerCadres();
  CapturerEvenements();
  qputenv("SESSIONNAME", "RDP-Tcp#0");  // shown at once, without fades
  CapturerDemarrage();
  CapturerEcranDAccueil();
  CapturerFenetresPrincipales();
  return 0;
}
