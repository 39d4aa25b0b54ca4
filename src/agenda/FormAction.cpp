/*
 * Runs the window that shows, creates and edits one journal action: a free text, and the date,
 * time, duration, nature, company and assignee that go with it. With the reading switch on, a text
 * change flows through TexteAction_Change and LireTexte into the boxes; with it off, the user
 * fills date, time and duration by hand. The Num box decides what a save does (empty inserts,
 * filled updates), and m_modifie decides whether a stored row is written at all. Writing a box in
 * code can fire further handlers, so the order of assignments matters.
 */
#include "agenda/FormAction.h"

#include "agenda/EnregistrementAction.h"
#include "agenda/FormListeActions.h"
#include "agenda/LectureAction.h"
#include "agenda/NomsAgenda.h"
#include "agenda/PropositionsSocietes.h"
#include "companies/NomsSocietes.h"
#include "core/Arbres.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/BoitesEcrans.h"
#include "core/ContexteEcrans.h"
#include "core/Dates.h"
#include "core/Droits.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/Impressions.h"
#include "core/MessageBox.h"
#include "core/MiroirBoites.h"
#include "core/OutilsFenetres.h"
#include "core/Principale.h"
#include "core/TraitementChaines.h"
#include "events/ConventionsEvenements.h"
#include "events/ModEvenements.h"
#include "mail/NomsMail.h"
#include "platform/Twips.h"
#include "settings/NomsParametres.h"
#include "sync/GCalModule.h"
#include "sync/ModOutlook.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

const QString kProspect = NomsSocietes::FormProspect::Nom;
// Both texts serve twice: as the tooltip of a switch picture and, read back from that tooltip
// after a click, as the message in m_infos.
const QString kActivee = QStringLiteral("Analyse sémantique activée");
const QString kDesactivee = QStringLiteral("Analyse sémantique désactivée");
// The position in this array is also the button id in m_groupeNature, so Nature() returns it and
// SelectionnerNature() takes it. Reordering the captions alone would attach them to other
// CalendrierMois constants.
const QString kNatures[5] = {QStringLiteral("Information"), QStringLiteral("Action programmée individuelle"),
                             QStringLiteral("Evènement collectif"), QStringLiteral("Affectation - Planning"),
                             QStringLiteral("Tâche à réaliser")};
const QColor kBleuCadre(77, 116, 173);
// Day cells: 300 x 270 twips, 330 apart.
constexpr int kCase = 330;

// A text that Dates::LireDate cannot read gives an invalid QDateTime rather than an error, so a
// caller that needs the instant tests isValid().
QDateTime LireInstant(const QString& texte) {
  const std::optional<QDateTime> date = Dates::LireDate(texte.trimmed());
  return date ? *date : QDateTime();
}

namespace EA = EnregistrementAction;

// These must stay equal to the object names given in Construire(): Boite() looks boxes up by name,
// and a name it does not know gives null.
const QString kDuree = QStringLiteral("Durée");
const QString kPeriodicite = QStringLiteral("Periodicite");
const QString kDateFin = QStringLiteral("DateFin");

}  // namespace

// Builds the widgets first, because everything after Construire() writes into them, then puts the
// editor in the state of a new action: empty number, current month, reading on, only the save icon
// visible. AfficherItem() later turns that state into the one of a stored row.
FormAction::FormAction(QWidget* parent) : QWidget(parent) {
  setObjectName(NomsAgenda::FormAction::Nom);
  setWindowTitle(QStringLiteral("Evènement / Action"));
  setWindowFlag(Qt::Window);
  setFixedSize(Twips::VersPixels(10000), Twips::VersPixels(7500));
  // The action shown is the model's action being edited; each box joins it
  // as it is built, before the editor's own handlers.
  MiroirBoites::Relier(this, Contexte::Action());
  Construire();
  MiroirBoites::Relier(this, Contexte::Action());
  // Set-up: centred over the main window, then filled.
  Centrer();
  // -1 means that no icon shows its hover picture, so the first IconeMenu_MouseMove() has none to
  // restore.
  m_iconeSurvolee = -1;
  m_modifie = false;
  // Shared state outside the editor: set here to today at midnight, moved by Jour_Click() and
  // reset in closeEvent().
  Dates::DateReference = QDateTime(Horloge::Aujourdhui(), QTime(0, 0));
  // Emptied so that the same-month test in DessinerMois() cannot match and the first drawing takes
  // place.
  m_moisAffiche.clear();
  m_anneeAffichee.clear();
  DessinerMois(Horloge::Aujourdhui());
  // An empty number marks an action that is not stored yet: EnregistrerAction() inserts it,
  // SupprimerAction() ignores it and RealiserAction() marks nothing.
  Boite(NomsAgenda::FormAction::Num)->clear();
  for (const QString& utilisateur : Principale::ListeUtilisateurs) m_listeUtilisateurs->addItem(utilisateur);
  // Added after the named users. EnregistrerModifiee() treats this assignee like the login when it
  // exports to Outlook.
  m_listeUtilisateurs->addItem(Evenements::kTous);
  for (const QString& type : ReglesAction::TypesActions(Principale::TypesAct)) m_listeActions->addItem(type);
  // Icon 1, the save, is the one left visible. AfficherItem() shows 3 and 4 once a row is loaded,
  // and AppliquerCommandes() decides on 2 and 5.
  for (int i : {4, 5, 3, 2}) m_icones[i]->hide();
  for (int i = 1; i <= 5; ++i) ChargerIcone(i, false);
}

// Finds a line edit by its object name among the controls registered in m_controles. An unknown
// name, or one whose control is not a line edit (the text area, a day cell), gives null. Many
// callers dereference the result at once, so a new box has to be registered in Construire() before
// it is used.
QLineEdit* FormAction::Boite(const QString& nom) const { return qobject_cast<QLineEdit*>(m_controles.value(nom)); }

// Places the controls at fixed positions in a window of 10000 x 7500 twips. The names given here
// are a contract: Boite(), eventFilter() and AppliquerCouleur() find controls by them. Creation
// order counts too, since Qt draws a later sibling above an earlier one, which is how the action
// list and the trip box lie over the text area.
void FormAction::Construire() {
  auto boite = [this](const QString& nom, const QRect& r) {
    auto* b = new QLineEdit(this);
    b->setObjectName(nom);
    b->setGeometry(r);
    MiroirBoites::Ajouter(b, Contexte::Action());
    m_controles.insert(nom, b);
    return b;
  };
  auto libelle = [this](const QString& texte, const QRect& r, QWidget* dans = nullptr) {
    auto* l = new QLabel(texte, dans ? dans : this);
    l->setGeometry(r);
    return l;
  };
  auto zone = [this](const QString& nom, const QString& texte, const QRect& r, QWidget* dans = nullptr) {
    auto* z = new ZoneCliquable(dans ? dans : this, nom);
    z->setText(texte);
    z->setGeometry(r);
    z->setAlignment(Qt::AlignCenter);
    m_controles.insert(nom, z);
    return z;
  };
  // Unlike a zone, a list is not put in m_controles, so AppliquerCouleur() would not find it by
  // name.
  auto liste = [this](const QString& nom, const QRect& r, QWidget* dans = nullptr) {
    auto* l = new QListWidget(dans ? dans : this);
    l->setObjectName(nom);
    l->setGeometry(r);
    return l;
  };

  // Hidden boxes.
  boite(NomsAgenda::FormAction::Num, Twips::Rectangle(0, 0, 10, 10))->hide();
  boite(NomsAgenda::FormAction::NumSoc, Twips::Rectangle(0, 0, 10, 10))->hide();
  // -1 stands for no company; EnregistrerNouvelle() and SupprimerChaine() test for this very
  // value.
  Boite(NomsAgenda::FormAction::NumSoc)->setText(QStringLiteral("-1"));

  // Top band.
  libelle(QStringLiteral("Créé le"), Twips::Rectangle(120, 60, 700, 270));
  m_creeLe = libelle(QString(), Twips::Rectangle(820, 60, 2600, 270));
  m_creeLe->setObjectName(QStringLiteral("CreeLe"));
  auto* image2 = zone(QStringLiteral("Image2"), QStringLiteral("⚙"), Twips::Rectangle(9450, 30, 330, 330));
  image2->setToolTip(QStringLiteral("Paramètres des actions programmées"));
  image2->setCursor(Qt::PointingHandCursor);
  connect(image2, &ZoneCliquable::Clique, this, &FormAction::Image2_Click);

  // Type line.
  boite(NomsAgenda::FormAction::TypedAction, Twips::Rectangle(120, 400, 5800, 300));
  auto* image1 = zone(QStringLiteral("Image10"), QStringLiteral("▼"), Twips::Rectangle(5920, 400, 300, 300));
  image1->setCursor(Qt::PointingHandCursor);
  connect(image1, &ZoneCliquable::Clique, this, &FormAction::Image1_Click);

  // Text area.
  libelle(QStringLiteral("Saisie naturelle"), Twips::Rectangle(120, 800, 1800, 270));
  m_infos = libelle(QString(), Twips::Rectangle(2000, 800, 3600, 270));
  m_infos->setObjectName(QStringLiteral("Infos"));
  // The ON and OFF pictures share one rectangle and take turns. Which of them is hidden is itself
  // the state of the reading, with no separate flag; the editor starts with OFF hidden, so with
  // the reading on.
  m_image5 = zone(QStringLiteral("Image5"), QStringLiteral("ON"), Twips::Rectangle(5650, 760, 570, 300));
  m_image5->setToolTip(kActivee);
  m_image5->DefinirCouleurs(Qt::white, QColor(0x3a, 0x9a, 0x3a));
  m_image4 = zone(QStringLiteral("Image4"), QStringLiteral("OFF"), Twips::Rectangle(5650, 760, 570, 300));
  m_image4->setToolTip(kDesactivee);
  m_image4->DefinirCouleurs(Qt::white, QColor(0x99, 0x99, 0x99));
  m_image4->hide();
  connect(m_image4, &ZoneCliquable::Clique, this, &FormAction::Image4_Click);
  connect(m_image5, &ZoneCliquable::Clique, this, &FormAction::Image5_Click);
  m_texteAction = new QPlainTextEdit(this);
  m_texteAction->setObjectName(NomsAgenda::FormAction::TexteAction);
  m_texteAction->setGeometry(Twips::Rectangle(120, 1100, 6100, 3600));
  m_texteAction->setFont(QFont(QStringLiteral("Verdana"), 10));
  m_texteAction->setToolTip(QStringLiteral("Saisir ici en langage naturel votre action information ou évènement"));
  m_controles.insert(NomsAgenda::FormAction::TexteAction, m_texteAction);
  connect(m_texteAction, &QPlainTextEdit::textChanged, this, &FormAction::TexteAction_Change);
  // Keys reach the text editor itself while mouse presses reach its viewport, so both need the
  // filter for eventFilter() to notice typing and clicks.
  m_texteAction->installEventFilter(this);
  m_texteAction->viewport()->installEventFilter(this);
  m_exterieur = new QCheckBox(QStringLiteral("Déplacement extérieur"), this);
  m_exterieur->setObjectName(QStringLiteral("Exterieur"));
  m_exterieur->setGeometry(Twips::Rectangle(3500, 4380, 2650, 300));
  m_exterieur->hide();
  // Lies over the upper part of the text area. Image1_Click() toggles it; a click in the text or
  // the choice of an entry hides it.
  m_listeActions = liste(QStringLiteral("ListeActions"), Twips::Rectangle(120, 700, 6100, 2500));
  m_listeActions->hide();
  connect(m_listeActions, &QListWidget::itemClicked, this, &FormAction::ListeActions_Click);

  // Right column: the month picker, then the fields.
  auto* cadre = new QFrame(this);
  cadre->setObjectName(QStringLiteral("CadreBleu1"));
  cadre->setGeometry(Twips::Rectangle(6500, 400, 3350, 2800));
  cadre->setStyleSheet(QStringLiteral("#CadreBleu1 { background: #4D74AD; border-radius: 6px; }"));
  ConstruirePicker(cadre);

  // Captions and box names run in parallel: entry i sits at y = 3300 + i * 330, so the time (i =
  // 1) is at 3630 and the end date (i = 4) at 4620.
  const char* champs[] = {"Date", "Heure", "Durée", "Période", "Date fin"};
  const QString boites[] = {NomsAgenda::FormAction::JourJ, NomsAgenda::FormAction::Heure, QStringLiteral("Durée"),
                            QStringLiteral("Periodicite"), QStringLiteral("DateFin")};
  for (int i = 0; i < 5; ++i) {
    const int y = 3300 + i * 330;
    auto* legende = zone(QStringLiteral("Label2") + QString::number(i), QString::fromUtf8(champs[i]), Twips::Rectangle(6500, y, 900, 300));
    legende->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(legende, &ZoneCliquable::Clique, this, &FormAction::Label2_Click);
    // The time box is narrower, ending at 7450 + 900 = 8350, which leaves room for the HH:MM hint
    // that starts at 8420.
    boite(boites[i], Twips::Rectangle(7450, y, i == 1 ? 900 : 1500, 300))->installEventFilter(this);
  }
  libelle(QStringLiteral("HH:MM"), Twips::Rectangle(8420, 3300 + 330, 900, 300));
  connect(Boite(NomsAgenda::FormAction::JourJ), &QLineEdit::textChanged, this, &FormAction::JourJ_Change);
  // Covers the period and end date rows: it starts at 3300 + 3 * 330 = 4290 and, 630 high, ends at
  // 4920, where the end date box ends too (4620 + 300).
  m_masquePeriode = new QFrame(this);
  m_masquePeriode->setObjectName(QStringLiteral("MasquePeriode"));
  m_masquePeriode->setGeometry(Twips::Rectangle(6500, 3300 + 3 * 330, 3350, 630));
  m_masquePeriode->setAutoFillBackground(true);
  m_masquePeriode->hide();
  m_listeDuree = liste(QStringLiteral("ListeDurée"), Twips::Rectangle(7450, 3300 + 3 * 330, 1500, 2300));
  m_listeDuree->addItems(ReglesAction::Durees());
  m_listeDuree->hide();
  m_listeDuree->installEventFilter(this);
  connect(m_listeDuree, &QListWidget::itemClicked, this, &FormAction::ListeDuree_Click);

  // Lower band.
  auto* nature = new QGroupBox(QStringLiteral("Nature de l'évènement"), this);
  nature->setGeometry(Twips::Rectangle(120, 5000, 3450, 1750));
  m_groupeNature = new QButtonGroup(this);
  for (int i = 0; i < 5; ++i) {
    auto* option = new OptionNature(kNatures[i], nature);
    option->setObjectName(QStringLiteral("NatureEvenement") + QString::number(i));
    option->setGeometry(Twips::Rectangle(120, 280 + i * 285, 3250, 285));
    if (i == 2) option->setToolTip(QStringLiteral("Formation, Colloque, Séminaire, etc."));
    m_groupeNature->addButton(option, i);
    m_natures[i] = option;
    // Registered so that LireNature() can highlight the option it picks through Peindre().
    m_controles.insert(option->objectName(), option);
    connect(option, &OptionNature::Relache, this, [this, i] { NatureEvenement_MouseUp(i); });
  }
  auto* concernant = new QGroupBox(QStringLiteral("Concernant"), this);
  concernant->setGeometry(Twips::Rectangle(3650, 5000, 3300, 1750));
  m_nomRecherche = libelle(QString(), Twips::Rectangle(120, 260, 3000, 250), concernant);
  m_nomRecherche->setObjectName(QStringLiteral("NomRecherche"));
  auto* societe = new QLineEdit(concernant);
  societe->setObjectName(NomsAgenda::FormAction::Societe);
  societe->setGeometry(Twips::Rectangle(120, 520, 2450, 300));
  societe->installEventFilter(this);
  m_controles.insert(NomsAgenda::FormAction::Societe, societe);
  auto* image3 = zone(QStringLiteral("Image3"), QStringLiteral("➜"), Twips::Rectangle(2600, 520, 300, 300), concernant);
  image3->setToolTip(QStringLiteral("Afficher la société"));
  image3->setCursor(Qt::PointingHandCursor);
  connect(image3, &ZoneCliquable::Clique, this, &FormAction::Image3_Click);
  auto* actualiser = zone(QStringLiteral("ActualiserSoc"), QStringLiteral("⟳"), Twips::Rectangle(2920, 520, 300, 300), concernant);
  actualiser->setToolTip(QStringLiteral("Réinitialiser / Actualiser cache"));
  actualiser->setCursor(Qt::PointingHandCursor);
  connect(actualiser, &ZoneCliquable::Clique, this, &FormAction::ActualiserSoc_Click);
  m_listeSoc = liste(QStringLiteral("ListeSoc"), Twips::Rectangle(120, 860, 3100, 800), concernant);
  connect(m_listeSoc, &QListWidget::itemClicked, this, &FormAction::ListeSoc_Click);

  auto* affecte = new QGroupBox(QStringLiteral("Utilisateur"), this);
  affecte->setGeometry(Twips::Rectangle(7030, 5000, 2820, 1750));
  libelle(QStringLiteral("Affecté à"), Twips::Rectangle(120, 300, 900, 270), affecte);
  auto* utilisateur = new QLineEdit(affecte);
  utilisateur->setObjectName(NomsAgenda::FormAction::Utilisateur);
  utilisateur->setGeometry(Twips::Rectangle(1000, 280, 1700, 300));
  utilisateur->installEventFilter(this);
  m_controles.insert(NomsAgenda::FormAction::Utilisateur, utilisateur);
  m_listeUtilisateurs = liste(QStringLiteral("ListeUtilisateurs"), Twips::Rectangle(120, 640, 2580, 1020), affecte);
  connect(m_listeUtilisateurs, &QListWidget::itemClicked, this, &FormAction::ListeUtilisateurs_Click);

  // Command bar: 3, 4, 5, 2 and 1 from left to right.
  const int ordre[] = {3, 4, 5, 2, 1};
  // Indexed by icon number, not by position: the leftmost icon (k = 0) has number 3 and takes the
  // delete tooltip, the rightmost has number 1 and takes the save. Entry 0 is a filler because the
  // numbers start at 1.
  const char* bulles[] = {"", "Enregistrer", "Envoyer un e-mail", "Supprimer", "Imprimer", "Marquer comme réalisée"};
  for (int k = 0; k < 5; ++k) {
    const int i = ordre[k];
    // The left edges run from 6800 to 6800 + 4 * 620 = 9280; with a width of 560 the last icon
    // ends at 9840, inside the 10000 of the window.
    auto* icone = zone(QStringLiteral("IconeMenu") + QString::number(i), QString(), Twips::Rectangle(6800 + k * 620, 6880, 560, 480));
    icone->setToolTip(QString::fromUtf8(bulles[i]));
    // Without mouse tracking Qt reports moves only while a button is held down.
    icone->setMouseTracking(true);
    icone->setCursor(Qt::PointingHandCursor);
    m_icones[i] = icone;
    connect(icone, &ZoneCliquable::Clique, this, [this, i] { IconeMenu_Click(i); });
    connect(icone, &ZoneCliquable::Survole, this, [this, i] { IconeMenu_MouseMove(i); });
  }

  // Drives the fade started by Peindre(), ten steps a second. It runs from construction on,
  // whether or not something is highlighted.
  m_timer1 = new QTimer(this);
  m_timer1->setObjectName(QStringLiteral("Timer1"));
  m_timer1->setInterval(100);
  connect(m_timer1, &QTimer::timeout, this, &FormAction::Timer1_Timer);
  m_timer1->start();
}

// Lays out six weeks of seven days, centred in the 3350 wide frame: the grid is 7 * 330 = 2310
// wide and so starts at (3350 - 2310) / 2 = 520. The cells are created without captions or
// colours; DessinerMois() supplies those.
void FormAction::ConstruirePicker(QWidget* cadre) {
  const int largeurGrille = 7 * kCase;
  const int gauche = (3350 - largeurGrille) / 2;
  auto* precedent = new ZoneCliquable(cadre, QStringLiteral("Label50"));
  precedent->setText(QStringLiteral("◀"));
  precedent->setGeometry(Twips::Rectangle(gauche, 100, 300, 300));
  auto* suivant = new ZoneCliquable(cadre, QStringLiteral("Label51"));
  suivant->setText(QStringLiteral("▶"));
  suivant->setGeometry(Twips::Rectangle(gauche + largeurGrille - 300, 100, 300, 300));
  for (ZoneCliquable* fleche : {precedent, suivant}) {
    fleche->setAlignment(Qt::AlignCenter);
    fleche->DefinirCouleurs(Qt::white, QColor());
    fleche->setCursor(Qt::PointingHandCursor);
  }
  connect(precedent, &ZoneCliquable::Clique, this, [this] { Label5_Click(0); });
  connect(suivant, &ZoneCliquable::Clique, this, [this] { Label5_Click(1); });
  m_moisCal1 = new QLabel(cadre);
  m_moisCal1->setObjectName(NomsAgenda::FormListeActions::MoisCal1);
  // The label takes what the two 300 wide arrows leave of the grid's width: 2310 - 600 = 1710,
  // starting at 820.
  m_moisCal1->setGeometry(Twips::Rectangle(gauche + 300, 100, largeurGrille - 600, 300));
  m_moisCal1->setAlignment(Qt::AlignCenter);
  m_moisCal1->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
  const char* jours = "LMMJVSD";
  for (int c = 0; c < 7; ++c) {
    auto* entete = new QLabel(QString(QChar::fromLatin1(jours[c])), cadre);
    entete->setObjectName(c == 0 ? QStringLiteral("Label12") : QString());
    entete->setGeometry(Twips::Rectangle(gauche + c * kCase, 430, 300, 270));
    entete->setAlignment(Qt::AlignCenter);
    entete->setStyleSheet(QStringLiteral("color: white;"));
  }
  QFont petite = font();
  petite.setPointSizeF(petite.pointSizeF() * 0.85);
  for (int i = 0; i < 42; ++i) {
    // The index at the end of the cell's name is parsed back by AppliquerCouleur() to find the
    // matching entry of m_cases.
    auto* jour = new ZoneCliquable(cadre, NomsAgenda::Element(NomsAgenda::FormListeActions::Jour, i));
    // i % 7 gives the column and i / 7 the week: cell 16 is in column 2 of row 2, so at x = 520 +
    // 660 = 1180 and y = 720 + 660 = 1380.
    jour->setGeometry(Twips::Rectangle(gauche + (i % 7) * kCase, 720 + (i / 7) * kCase, 300, 270));
    jour->setAlignment(Qt::AlignCenter);
    jour->setFont(petite);
    jour->setCursor(Qt::PointingHandCursor);
    m_jours[i] = jour;
    m_controles.insert(jour->objectName(), jour);
    // The press is what marks the action as modified. Jour_Click() does not do it itself and
    // relies on this connection for the chosen day to be saved.
    connect(jour, &ZoneCliquable::Presse, this, [this] { m_modifie = true; });
    connect(jour, &ZoneCliquable::Clique, this, [this, i] { Jour_Click(i); });
  }
}

// Centres the editor over a visible main window and leaves its position alone when there is none;
// with several, the last in Qt's list wins. For a main window 1000 wide at x = 200 and an editor
// 600 wide, x = 500 - 300 + 200 = 400.
void FormAction::Centrer() {
  const QMainWindow* principale = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* m = qobject_cast<QMainWindow*>(w); m && m->isVisible()) principale = m;
  if (!principale) return;
  const QRect p = principale->frameGeometry();
  move(p.width() / 2 - width() / 2 + p.left(), p.height() / 2 - height() / 2 + p.top());
}

// isHidden() tells whether the picture itself was hidden. isVisible() would also be false while
// the editor is not on screen yet, and a text written before it is shown would then go unread.
bool FormAction::InterpretationActive() const { return !m_image5->isHidden(); }

// Gives -1 while no option is checked, a value SelectionnerNature() ignores.
int FormAction::Nature() const { return m_groupeNature->checkedId(); }

void FormAction::SelectionnerNature(int index) {
  if (index < 0 || index > 4) return;
  m_natures[index]->setChecked(true);
}

// --- Display of one action --------------------------------------------------

void FormAction::PreparerNouvelle(const QString& numSoc, const QString& societe, const QString& texte) {
  namespace A = NomsAgenda::FormAction;
  // Num is not touched here: the action counts as new because the constructor left that box empty.
  BoitesEcrans::Ecrire(this, A::NumSoc, numSoc);
  BoitesEcrans::Ecrire(this, A::Societe, societe);
  BoitesEcrans::Ecrire(this, A::TexteAction, texte);
}

void FormAction::DefinirUtilisateur(const QString& utilisateur) {
  BoitesEcrans::Ecrire(this, NomsAgenda::FormAction::Utilisateur, utilisateur);
}

void FormAction::DefinirSociete(const QString& numSoc, const QString& societe) {
  BoitesEcrans::Ecrire(this, NomsAgenda::FormAction::NumSoc, numSoc);
  // A number of 0 or below, such as the -1 of no company, leaves the name box as it stands.
  if (numSoc.toLongLong() > 0) BoitesEcrans::Ecrire(this, NomsAgenda::FormAction::Societe, societe);
}

// Fills the editor from one row of Evenements, and unloads it when the base does not open or the
// row is not found. The reading is switched off before the text is touched; otherwise setting the
// text would run LireTexte(), which fills date, time and nature from the text. The second argument
// is not used.
void FormAction::AfficherItem(int num, int) {
  m_image5->hide();
  m_image4->show();
  m_texteAction->clear();
  const std::shared_ptr<Base> base = OuvrirBase();
  Enregistrements ligne;
  if (base) ligne = base->OuvrirEnregistrements(QStringLiteral("SELECT * FROM Evenements WHERE Num = ?"), {num});
  if (!base || ligne.EstFin()) {
    Decharger();
    return;
  }
  QLineEdit* societe = Boite(NomsAgenda::FormAction::Societe);
  Boite(NomsAgenda::FormAction::Num)->setText(ligne.Texte(QStringLiteral("Num")));
  Boite(NomsAgenda::FormAction::NumSoc)->setText(ligne.Texte(QStringLiteral("NumSoc")));
  // Kept because EnregistrerModifiee() compares it with the assignee at save time to tell whether
  // the action changes hands.
  m_utilisateurInitial = ligne.Texte(QStringLiteral("Utilisateur"));
  const QString numSoc = ligne.Texte(QStringLiteral("NumSoc"));
  const SocieteAffichee& carte = Contexte::Societe();
  // When the open company card has the row's number, its name is taken and the query is spared. If
  // neither the card nor the base gives a name, the box keeps its content.
  if (carte.Charge() && !numSoc.isEmpty() && carte.Texte(QStringLiteral("Num")) == numSoc) {
    societe->setText(carte.RaisonSociale());
  } else if (const std::optional<QString> nom = PropositionsSocietes::RaisonSociale(*base, numSoc.toLongLong())) {
    societe->setText(*nom);
  }
  // The Outlook tag is taken out of the shown text and kept in m_lienOutlook, from where the save
  // puts it back through DetailStocke(). Without this copy the next save would drop the tag from
  // the row.
  const ReglesAction::TexteAffiche affiche = ReglesAction::DepuisDetail(ligne.Texte(QStringLiteral("Detail")));
  m_texteAction->setPlainText(affiche.texte);
  m_lienOutlook = affiche.lienOutlook;
  const QDateTime creation = Evenements::DepuisTexteBase(ligne.Texte(QStringLiteral("DateCreationEvt")));
  // Has to be set before the date box: JourJ_Change() compares the date with this label and leaves
  // the nature alone while it is empty. A creation at midnight is shown as a day only, one at
  // 14:05:09 with its time.
  m_creeLe->setText(!creation.isValid()         ? QString()
                    : creation.time() == QTime(0, 0) ? Evenements::TexteJour(creation)
                                                     : creation.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
  const QDateTime date = Evenements::DepuisTexteBase(ligne.Texte(QStringLiteral("DateEvenement")));
  if (date.isValid()) {
    Boite(NomsAgenda::FormAction::JourJ)->setText(Evenements::TexteJour(date));
    // Midnight counts as no time given. This matches the save, which takes an empty time box as
    // 00:00.
    if (date.time() != QTime(0, 0)) Boite(NomsAgenda::FormAction::Heure)->setText(date.toString(QStringLiteral("HH:mm")));
  }
  Boite(NomsAgenda::FormAction::Utilisateur)->setText(ligne.Texte(QStringLiteral("Utilisateur")));
  const QString texte = m_texteAction->toPlainText();
  m_texteDateInitiale = InterpreterDate(texte) + u' ' + InterpreterHeure(texte);
  m_dateInitiale = date;
  m_societeInitiale = societe->text();
  // As long as this stays false, a save closes the editor without writing the row.
  m_modifie = false;
  Boite(NomsAgenda::FormAction::TypedAction)->setText(TypeEvenement(texte));
  // With the reading off these boxes belong to the user; Image4_Click() disables them again.
  for (const QString& nom : {QString(NomsAgenda::FormAction::JourJ), QString(NomsAgenda::FormAction::Heure), QStringLiteral("Durée")}) {
    Boite(nom)->setEnabled(true);
    Boite(nom)->setReadOnly(false);
  }
  ligne.Fermer();
  FermerBase();
  // Comes after the date box is filled, because JourJ_Change() may have chosen the nature that is
  // tested here.
  AppliquerCommandes(ReglesAction::CommandesVisibles(num, Nature() == CalendrierMois::kInformation, texte));
  m_icones[3]->show();
  m_icones[4]->show();
  Principale::NumEvt = QString::number(num);
}

// Handles the two icons whose visibility follows the text and the nature. Delete and print are
// shown by AfficherItem() once a row is loaded.
void FormAction::AppliquerCommandes(const ReglesAction::Commandes& commandes) {
  m_icones[5]->setVisible(commandes.marquer);
  m_icones[2]->setVisible(commandes.email);
}

// --- Month picker -------------------------------------------------------------

void FormAction::DessinerMois(const QDate& date) {
  if (!date.isValid()) return;
  // Both parts are compared, since the same month of two years differs only by the year. Leaving
  // early also spares the highlight of a day just clicked, which a redraw would drop.
  if (date.toString(QStringLiteral("MM")) == m_moisAffiche && date.toString(QStringLiteral("yyyy")) == m_anneeAffichee) return;
  const QString legende = CalendrierMois::Legende(date);
  m_moisCal1->setText(legende);
  // The agenda panel showing the same month lends its cells, colours and
  // bold days included.
  const auto* panneau = Fenetres::FormChargee(NomsAgenda::FormListeActions::Nom)
                            ? qobject_cast<const FormListeActions*>(Fenetres::Instance(NomsAgenda::FormListeActions::Nom))
                            : nullptr;
  const std::optional<CasesMois> siennes = panneau ? panneau->CasesAffichees(legende) : std::nullopt;
  m_cases = siennes ? *siennes : CalendrierMois::CasesDuMois(date);
  // Drops the fades still running on the 42 cells; the next timer tick would otherwise paint
  // colours of the former month over the new one.
  for (int i = 0; i < 42; ++i) m_surbrillance.Oublier(NomsAgenda::Element(NomsAgenda::FormListeActions::Jour, i));
  m_moisAffiche = date.toString(QStringLiteral("MM"));
  m_anneeAffichee = date.toString(QStringLiteral("yyyy"));
  AfficherCases();
}

void FormAction::AfficherCases() {
  for (int i = 0; i < 42; ++i) {
    const CaseJour& c = m_cases[i];
    ZoneCliquable* jour = m_jours[i];
    jour->setText(c.legende);
    jour->DefinirCouleurs(QColor::fromRgb(c.texte), QColor::fromRgb(c.fond));
    // Starts from the cell's own font so that the reduced size set in ConstruirePicker() survives
    // and only the weight changes.
    QFont police = jour->font();
    police.setBold(c.gras);
    jour->setFont(police);
    jour->setToolTip(QString());
  }
}

void FormAction::Jour_Click(int index) {
  // The date is worked out from the cell's caption and the month label. A cell that yields none
  // leaves the date box as it is, and the steps below then use the date already there.
  if (index < 0 || index > 41) return;
  QLineEdit* jourJ = Boite(NomsAgenda::FormAction::JourJ);
  if (const std::optional<QDate> date = CalendrierMois::DateDeCase(m_cases[index].legende, m_moisCal1->text()))
    jourJ->setText(Evenements::TexteJour(*date));
  const std::optional<QDate> choisi = ReglesAction::LireJour(jourJ->text());
  if (choisi) Dates::DateReference = QDateTime(*choisi, QTime(0, 0));
  // The save files an information under its creation date, so the day just picked would be lost if
  // the nature stayed at information.
  if (Nature() == CalendrierMois::kInformation) SelectionnerNature(CalendrierMois::kActionIndividuelle);
  Peindre(NomsAgenda::Element(NomsAgenda::FormListeActions::Jour, index));
  if (choisi) DessinerMois(*choisi);
}

void FormAction::Label5_Click(int index) {
  // The month to step from is derived from what the picker shows, not from the date box, so
  // browsing months leaves the action's date alone.
  const QDate base = CalendrierMois::DateDeBase(m_cases, m_moisCal1->text(), Horloge::Aujourdhui());
  DessinerMois(index == 1 ? Dates::AvancerMois(base) : Dates::ReculerMois(base));
}

// Runs whoever changes the box: the user, the picker, the loading or the reading. A text that is
// no date, such as one half typed, changes nothing. A readable date moves the picker, while the
// undated day hides the box; emptying the box shows it again.
void FormAction::JourJ_Change() {
  QLineEdit* jourJ = Boite(NomsAgenda::FormAction::JourJ);
  if (jourJ->text().isEmpty()) {
    jourJ->show();
    return;
  }
  const std::optional<QDate> date = ReglesAction::LireJour(jourJ->text());
  if (!date) return;
  const bool sansDate = Evenements::EstSansDate(*date);
  jourJ->setVisible(!sansDate);
  // Only the undated day is kept off the picker: later dates are drawn too.
  if (!sansDate) DessinerMois(*date);
  // No creation label means a new action, whose nature is left to the reading and to the user.
  if (m_creeLe->text().isEmpty()) return;
  const int nature = CalendrierMois::NatureSelonDate(Nature(), *date, Boite(NomsAgenda::FormAction::Heure)->text(),
                                                     LireInstant(m_creeLe->text()));
  if (nature != Nature()) SelectionnerNature(nature);
}

void FormAction::Label2_Click() { Peindre(NomsAgenda::FormAction::JourJ); }

// --- Pictures around the text -------------------------------------------------

void FormAction::Image1_Click() { m_listeActions->setVisible(m_listeActions->isHidden()); }

void FormAction::Image2_Click() {
  Fenetres::AuPremierPlan(NomsParametres::FormParametres::Nom);
  Fenetres::Appeler(NomsParametres::FormParametres::Nom, NomsParametres::FormParametres::AfficherParam, 7);
}

void FormAction::Image3_Click() {
  // An empty name box is taken as no company, whatever the number box holds.
  if (Boite(NomsAgenda::FormAction::Societe)->text().isEmpty()) return;
  Fenetres::AuPremierPlan(kProspect);
  Fenetres::Appeler(kProspect, NomsSocietes::FormProspect::AfficherItem, Boite(NomsAgenda::FormAction::NumSoc)->text().toInt());
}

// Turns the reading on. The boxes it fills are disabled, and the action counts as modified because
// the reading can change the date, time and nature to be saved.
void FormAction::Image4_Click() {
  m_image5->show();
  m_image4->hide();
  m_infos->setText(m_image5->toolTip());
  for (const QString& nom : {QString(NomsAgenda::FormAction::JourJ), QString(NomsAgenda::FormAction::Heure), QStringLiteral("Durée")})
    Boite(nom)->setEnabled(false);
  m_masquePeriode->hide();
  m_modifie = true;
  // Called directly, because the switch does not alter the text and textChanged would not fire.
  TexteAction_Change();
}

// Turns the reading off. The values read so far stay in their boxes and can now be edited;
// m_modifie is left alone since nothing has changed yet.
void FormAction::Image5_Click() {
  m_image5->hide();
  m_image4->show();
  m_infos->setText(m_image4->toolTip());
  for (const QString& nom : {QString(NomsAgenda::FormAction::JourJ), QString(NomsAgenda::FormAction::Heure), QStringLiteral("Durée")}) {
    Boite(nom)->setEnabled(true);
    Boite(nom)->setReadOnly(false);
  }
  m_masquePeriode->show();
  // Brought above the period and end date boxes it covers.
  m_masquePeriode->raise();
}

void FormAction::ActualiserSoc_Click() { ChercherSocietes(); }

// --- Company, assignee, duration and nature ----------------------------------

void FormAction::RemplirListeSoc(const QList<PropositionSociete>& propositions) {
  // The reading searches again on every key: a list that would come back
  // the same is not rebuilt (thousands of contacts share a first name).
  if (m_listeSoc->count() == propositions.size() && propositions == m_propositions) return;
  m_listeSoc->clear();
  for (const PropositionSociete& p : propositions) {
    auto* entree = new QListWidgetItem(p.texte, m_listeSoc);
    // The company number travels with the entry; ListeSoc_Click() and EnregistrerNouvelle() read
    // it back from there.
    entree->setData(Qt::UserRole, p.num);
  }
  m_propositions = propositions;
}

// Searches with the open card's company and the name last found in the text, not with what is
// typed in the company box, which is the part of Societe_KeyUp().
void FormAction::ChercherSocietes() {
  // Emptied first, so no old entry stays if the base does not open. m_propositions still holds the
  // former proposals, and the count test in RemplirListeSoc() makes up for it: with 0 entries
  // shown against 12 found, the list is rebuilt even if the same 12 come back.
  m_listeSoc->clear();
  Fenetres::Sablier sablier(*this);
  const SocieteAffichee& carte = Contexte::Societe();
  const qint64 numCarte = carte.Num();
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  RemplirListeSoc(PropositionsSocietes::PourCarteEtNom(*base, numCarte, carte.RaisonSociale(),
                                                       m_nomRecherche->text()));
}

// Proposes companies for the typed name. A blank box, a base that does not open or a search
// without an answer leaves the current proposals in place, whereas an answer with an empty list
// clears them.
void FormAction::Societe_KeyUp() {
  const QString saisie = Boite(NomsAgenda::FormAction::Societe)->text();
  if (saisie.trimmed().isEmpty()) return;
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  if (const auto propositions = PropositionsSocietes::PourSaisie(*base, saisie)) RemplirListeSoc(*propositions);
}

// Takes over the chosen proposal. The entry's text is not relied on as the company's name: for a
// number above 0 the name is read again from the base. An entry with 0 or less stores that number
// and clears the name box.
void FormAction::ListeSoc_Click(QListWidgetItem* entree) {
  if (!entree) return;
  QLineEdit* societe = Boite(NomsAgenda::FormAction::Societe);
  QLineEdit* numSoc = Boite(NomsAgenda::FormAction::NumSoc);
  const qint64 num = entree->data(Qt::UserRole).toLongLong();
  // Provisional for a number above 0: it remains only when the base cannot be opened to confirm
  // the name.
  societe->setText(entree->text());
  numSoc->setText(QString::number(num));
  if (num > 0) {
    const std::shared_ptr<Base> base = OuvrirBase();
    const std::optional<QString> nom = base ? PropositionsSocietes::RaisonSociale(*base, num) : std::nullopt;
    if (nom) {
      societe->setText(*nom);
    } else if (base) {
      // Deleted meanwhile on another workstation: the action keeps no company
      // rather than the number of a row that is gone.
      societe->clear();
      numSoc->setText(QStringLiteral("-1"));
    }
  } else {
    societe->clear();
  }
  m_modifie = true;
}

void FormAction::ListeUtilisateurs_Click(QListWidgetItem* entree) {
  if (!entree) return;
  Boite(NomsAgenda::FormAction::Utilisateur)->setText(entree->text());
  m_modifie = true;
}

// Puts the duration in the box and in the text alike, so that both agree. The new text fires
// TexteAction_Change(), which clears the box again for a type that starts with "Avis".
void FormAction::ListeDuree_Click(QListWidgetItem* entree) {
  if (!entree) return;
  Boite(QStringLiteral("Durée"))->setText(entree->text());
  m_listeDuree->hide();
  m_texteAction->setPlainText(ReglesAction::AvecDuree(m_texteAction->toPlainText(), entree->text()));
}

// Moves the date to suit the nature: an information is dated today, a task gets the undated text,
// and the other natures keep their date. Writing the box also fires JourJ_Change(), which hides it
// for the undated day.
void FormAction::NatureEvenement_MouseUp(int index) {
  m_modifie = true;
  QLineEdit* jourJ = Boite(NomsAgenda::FormAction::JourJ);
  if (index == CalendrierMois::kInformation) {
    jourJ->setText(Dates::DateDuJour());
    Peindre(NomsAgenda::FormAction::JourJ);
  } else if (index == CalendrierMois::kTache) {
    jourJ->setText(Evenements::kTexteSansDate);
    Peindre(NomsAgenda::FormAction::JourJ);
  }
}

// --- Highlight fade -----------------------------------------------------------

void FormAction::Peindre(const QString& nom) {
  // Starts the fade and shows its first colour at once instead of waiting for the next tick;
  // Timer1_Timer() applies the colours that follow.
  m_surbrillance.Peindre(nom);
  AppliquerCouleur(nom, m_surbrillance.Couleur(nom));
}

void FormAction::Timer1_Timer() {
  for (const auto& [nom, couleur] : m_surbrillance.Tic()) AppliquerCouleur(nom, couleur);
}

// Colours a control according to its kind: a zone has its own background, a radio button uses the
// Window role and must be told to fill it, and the remaining boxes use Base. A name without a
// registered control is ignored.
void FormAction::AppliquerCouleur(const QString& nom, const QColor& couleur) {
  QWidget* controle = m_controles.value(nom);
  if (!controle) return;
  if (auto* zone = qobject_cast<ZoneCliquable*>(controle)) {
    zone->DefinirFond(couleur);
    if (nom.startsWith(NomsAgenda::FormListeActions::Jour)) {
      // The size of a literal counts its terminating zero, hence the - 1: what follows the prefix
      // is the cell's index.
      const int index = nom.mid(qsizetype(std::size(NomsAgenda::FormListeActions::Jour) - 1)).toInt();
      // Keeps the cell data in step with the screen, since AfficherCases() and DateDeBase() work
      // from m_cases. The mask removes the alpha byte that rgb() sets, so 0xFF4D74AD is kept as
      // 0x4D74AD.
      if (index >= 0 && index < 42) m_cases[index].fond = couleur.rgb() & 0xFFFFFF;
    }
    return;
  }
  QPalette p = controle->palette();
  p.setColor(qobject_cast<QRadioButton*>(controle) ? QPalette::Window : QPalette::Base, couleur);
  controle->setPalette(p);
  if (qobject_cast<QRadioButton*>(controle)) controle->setAutoFillBackground(true);
}

// --- Command bar ------------------------------------------------------------

QString FormAction::FichierIcone(int index, bool survolee) {
  // Icon 3 under the mouse gives MenuAction3H.bmp at a ratio of "1" and MenuAction3H-120.bmp at
  // any other.
  const QString fin = Principale::RatioDPI == u"1" ? QStringLiteral(".bmp") : QStringLiteral("-120.bmp");
  return Principale::CheminInitial + QStringLiteral("/Images/MenuAction") + QString::number(index) +
         (survolee ? QStringLiteral("H") : QString()) + fin;
}

void FormAction::ChargerIcone(int index, bool survolee) {
  if (index < 1 || index > 5) return;
  const QString fichier = FichierIcone(index, survolee);
  const QPixmap image(fichier);
  // A file that is missing or unreadable leaves the icon's former picture in place.
  if (image.isNull()) return;
  m_icones[index]->setPixmap(image);
  m_icones[index]->setProperty("Image", fichier);
}

void FormAction::IconeMenu_MouseMove(int index) {
  // Moves within the same icon stop here, so its file is not loaded again each time. When another
  // icon is reached, the former one gets its plain picture back, which keeps a single icon
  // highlighted.
  if (index == m_iconeSurvolee) return;
  if (m_iconeSurvolee != -1) ChargerIcone(m_iconeSurvolee, false);
  ChargerIcone(index, true);
  m_iconeSurvolee = index;
}

void FormAction::IconeMenu_Click(int index) {
  switch (index) {
    case 2:
      EnvoyerMail();
      break;
    case 4:
      Impressions::Evenement(Boite(NomsAgenda::FormAction::Num)->text().toInt());
      break;
    case 1:
      EnregistrerAction();
      break;
    case 3:
      SupprimerAction();
      break;
    case 5:
      RealiserAction();
      break;
    default:
      break;
  }
}

void FormAction::EnvoyerMail() {
  // Opens the composer for the action's company, loads that company's card when another is open,
  // and takes the recipient from the card. The editor is then unloaded without saving, even if the
  // composer did not stay open.
  const QString numSoc = Boite(NomsAgenda::FormAction::NumSoc)->text();
  Principale::NumEvt = Boite(NomsAgenda::FormAction::Num)->text();
  Fenetres::AuPremierPlan(NomsMail::FormEnvoiMail::Nom);
  // The composer may have closed itself during its own set-up: then there is
  // nothing to fill.
  if (Fenetres::EstChargee(NomsMail::FormEnvoiMail::Nom)) {
    Fenetres::Appeler(NomsMail::FormEnvoiMail::Nom, NomsMail::FormEnvoiMail::Rattacher, numSoc, QString());
    if (Contexte::Societe().Texte(QStringLiteral("Num")) != numSoc) {
      Fenetres::AuPremierPlan(kProspect);
      Fenetres::Appeler(kProspect, NomsSocietes::FormProspect::AfficherItem, numSoc.toInt());
    }
    // Pending events are handled before the contact and address are read from the card, which may
    // have just been asked to change company.
    QApplication::processEvents();
    const SocieteAffichee& carte = Contexte::Societe();
    // The contact box is left as it is.
    Fenetres::Appeler(NomsMail::FormEnvoiMail::Nom, NomsMail::FormEnvoiMail::Adresser, numSoc, QString(),
                      QString(carte.NomContact().trimmed() + u'<' + carte.Email().trimmed() + u'>'));
  }
  Decharger();
}

// --- Events of the controls ---------------------------------------------------

bool FormAction::eventFilter(QObject* objet, QEvent* evenement) {
  // Watches for input by the user, one of the sources of m_modifie; text set by the code sends no
  // key or mouse event here and leaves the flag alone. The event is passed on to the base class
  // whatever was done with it, so the control still receives it.
  const QEvent::Type genre = evenement->type();
  const QString nom = objet->objectName();
  if (objet == m_texteAction || objet == m_texteAction->viewport()) {
    if (genre == QEvent::KeyPress) m_modifie = true;
    if (genre == QEvent::MouseButtonPress) {
      m_listeActions->hide();
      // A right click counts as a change because the context menu can paste or cut without any
      // key.
      if (static_cast<QMouseEvent*>(evenement)->button() == Qt::RightButton) m_modifie = true;
    }
  } else if (objet == m_listeDuree) {
    // The list closes as soon as the focus goes elsewhere, which works only because it is given
    // the focus when it opens.
    if (genre == QEvent::FocusOut) m_listeDuree->hide();
  } else if (nom == NomsAgenda::FormAction::JourJ) {
    if (genre == QEvent::KeyPress) {
      m_modifie = true;
      m_texteDateInitiale.clear();
    }
  } else if (nom == NomsAgenda::FormAction::Heure) {
    if (genre == QEvent::KeyRelease) m_modifie = true;
  } else if (nom == QStringLiteral("Durée")) {
    // The filter also sees presses on a disabled box, hence the test: while Image4_Click() keeps
    // the box disabled, the list does not open.
    if (genre == QEvent::MouseButtonPress && static_cast<QWidget*>(objet)->isEnabled()) {
      m_listeDuree->show();
      // The list starts at the same height as the period mask, which Image5_Click() may have
      // brought to the top.
      m_listeDuree->raise();
      m_listeDuree->setFocus();
    }
  } else if (nom == NomsAgenda::FormAction::Societe) {
    // Searches on the release of the key, when the box already holds the new character; at the
    // press it would still hold the old text.
    if (genre == QEvent::KeyRelease) Societe_KeyUp();
  } else if (nom == NomsAgenda::FormAction::Utilisateur) {
    if (genre == QEvent::MouseButtonPress) m_modifie = true;
  }
  return QWidget::eventFilter(objet, evenement);
}

// Goes through Fenetres when the editor registered there is this one, and simply closes an editor
// that is not. Callers do nothing more with the editor after this call.
void FormAction::Decharger() {
  if (Fenetres::Instance(NomsAgenda::FormAction::Nom) == this) {
    Fenetres::Decharger(NomsAgenda::FormAction::Nom);
    return;
  }
  close();
}

void FormAction::closeEvent(QCloseEvent* evenement) {
  // The month steps start again from today once the editor is gone.
  Dates::DateReference = QDateTime();
  QWidget::closeEvent(evenement);
}

// The action editor's writing commands: the save of a new or changed action
// with the calendars and views that follow it, the delete (a process chain
// at once), and the mark-done. Each ends by unloading the editor, except
// where the user must correct something first.

void FormAction::EnregistrerAction() {
  const QString texte = m_texteAction->toPlainText();
  if (EA::NatureManquante(texte)) {
    AfficherMessage(EA::kNatureManquante, 0);
    return;
  }
  // A filled number leads to an update, and only when m_modifie is set: an untouched stored action
  // just closes. EnregistrerModifiee() returns false when the user has to stay in the editor,
  // which skips the Decharger() below.
  const QString num = Boite(NomsAgenda::FormAction::Num)->text();
  if (num.isEmpty() && !texte.isEmpty()) {
    EnregistrerNouvelle(texte);
  } else if (!num.isEmpty() && m_modifie && !EnregistrerModifiee()) {
    // The row is not written: the editor stays for the user to correct.
    return;
  }
  Decharger();
}

void FormAction::EnregistrerNouvelle(const QString& texte) {
  QLineEdit* numSoc = Boite(NomsAgenda::FormAction::NumSoc);
  // With no company chosen and exactly one proposed, that one is taken: a single entry with number
  // 412 turns -1 into 412. With several proposals the choice is open, and -1 is passed on.
  if (numSoc->text() == u"-1" && m_listeSoc->count() == 1) {
    Boite(NomsAgenda::FormAction::Societe)->setText(m_listeSoc->item(0)->text());
    numSoc->setText(QString::number(m_listeSoc->item(0)->data(Qt::UserRole).toLongLong()));
  }
  // The store reads the time and the nature from the text itself.
  AjouterEvenement(EA::AvecCRLF(texte), numSoc->text().toInt(), Boite(NomsAgenda::FormAction::JourJ)->text());
  hide();
}

// First checks what can be refused, then writes the row, then brings the calendars into line. That
// order matters: the Outlook and Google calls receive at most the event's number, not its fields,
// so the row has to be up to date before them. False means the row was not written and the editor
// stays; true lets the caller unload it.
bool FormAction::EnregistrerModifiee() {
  // Changing an event needs the right to create and update events: refused
  // here, before the calendars are touched, the editor keeps what was typed.
  if (!DroitAccorde(Droit::CreationEvenements)) return false;
  QLineEdit* jourJ = Boite(NomsAgenda::FormAction::JourJ);
  QLineEdit* heure = Boite(NomsAgenda::FormAction::Heure);
  // A time or date the row cannot take is refused before anything changes.
  const QString heureNormalisee = EA::NormaliserHeure(heure->text());
  // With the normalising above, "9h" is read as 9:00 and an empty box as midnight, while "25:00"
  // gives nullopt and is refused.
  const std::optional<QTime> temps = EA::HeureEnregistree(heureNormalisee);
  if (!temps) {
    AfficherMessage(EA::kHeureInvalide, 0);
    return false;
  }
  // An empty date box stands for today; the box itself is filled only once the checks have passed.
  const QString jourTexte = jourJ->text().isEmpty() ? Dates::DateDuJour() : jourJ->text();
  const std::optional<QDate> jour = ReglesAction::LireJour(jourTexte);
  if (!jour) {
    AfficherMessage(EA::kDateInvalide, 0);
    return false;
  }

  // Hidden while the save runs, and shown again if the row cannot be written so that the user can
  // retry.
  hide();
  heure->setText(heureNormalisee);
  if (jourJ->text() != jourTexte) jourJ->setText(jourTexte);
  const QString login = Principale::Utilisateur();
  const QString assigne = Boite(NomsAgenda::FormAction::Utilisateur)->text();
  QString texte = m_texteAction->toPlainText();
  texte.replace(u'"', u'\'');
  // Done while the line breaks are still those of the text box; DetailStocke() turns them into CR
  // LF further down.
  texte = EA::AvecEnTete(texte, assigne, login);
  {
    // The save works on the fields it has checked: no reading of the text
    // meanwhile.
    const QSignalBlocker bloque(m_texteAction);
    m_texteAction->setPlainText(texte);
  }

  const qint64 num = Boite(NomsAgenda::FormAction::Num)->text().toLongLong();
  const qint64 numSoc = Boite(NomsAgenda::FormAction::NumSoc)->text().toLongLong();
  const bool information = Nature() == CalendrierMois::kInformation;
  const EA::LigneAction ligne{.num = num,
                              .numSoc = numSoc,
                              .detail = EA::DetailStocke(texte, m_lienOutlook),
                              .utilisateur = assigne,
                              .information = information,
                              .dateEvenement = QDateTime(*jour, *temps)};
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base || !EA::EcrireAction(*base, ligne)) {
    show();
    AfficherMessage(EA::kEchecMiseAJour, 0);
    return false;
  }
  const QDateTime creation = LireInstant(m_creeLe->text());
  // The row of an information carries its creation date, so the box is brought back to it.
  // jourAction is read from the box just below and would otherwise hold the typed day.
  if (information && creation.isValid()) jourJ->setText(Evenements::TexteJour(creation));
  FermerBase();

  const QDate jourAction = ReglesAction::LireJour(jourJ->text()).value_or(*jour);
  // Only an action that lies after its creation goes to the calendars: created at 10:00, it counts
  // when set for 14:00 the same day but not for 09:00.
  const bool planifiee = EA::Planifiee(creation, jourAction, *temps);

  if (Principale::Coche(QStringLiteral("MAJOutlook")) == 1 && planifiee) {
    // An action that was not the login's and is now assigned to another named user matches neither
    // branch, and Outlook is left alone.
    if (m_utilisateurInitial == login && assigne != m_utilisateurInitial) {
      // Given to someone else: the appointment leaves this user's calendar,
      // and the text its link.
      ExporterEvtOutlook(int(num), true, false);
      texte = EA::SansLienOutlook(texte);
      {
        const QSignalBlocker bloque(m_texteAction);
        m_texteAction->setPlainText(texte);
      }
      // Otherwise the editor would still hold the tag of the appointment that has just left the
      // calendar.
      m_lienOutlook.clear();
      // The base was closed after the row was written, hence the new opening. Only the text is
      // rewritten, as the other fields are already stored.
      if (const std::shared_ptr<Base> encore = OuvrirBase()) (void)EA::EcrireTexte(*encore, num, EA::AvecCRLF(texte));
    } else if (assigne == login || assigne == Evenements::kTous) {
      ExporterEvtOutlook(int(num), false, false);
    }
  }
  // The row is written: one synchronisation pushes it; the copies of the
  // other calendars go only when the action changes hands.
  if (Principale::Coche(QStringLiteral("UseGoogleAccount")) == 1 && planifiee) {
    if (assigne != m_utilisateurInitial) SupprimerEvtGoogle(QString::number(num));
    // Without an account name, or for an action on the undated day, no synchronisation is started
    // here.
    if (!Principale::Texte(QStringLiteral("GoogleAccount")).isEmpty() && !Evenements::EstSansDate(jourAction)) SynchroAgendaGoogle();
  }
  QApplication::processEvents();
  SuivreEnregistrement(texte, planifiee);
  return true;
}

// After the save: the follow-up, the agenda panel, the calendar and the
// tree's marks refresh themselves on the journal writer's signal; what is
// left here is the editor's own part and the recurring entries.
void FormAction::SuivreEnregistrement(const QString& texte, bool) {
  // An unreadable date becomes a null QDate, which compares as earlier than today, so the
  // recurring entries are not reloaded for it.
  const QDate jour = ReglesAction::LireJour(Boite(NomsAgenda::FormAction::JourJ)->text()).value_or(QDate());
  if (Boite(NomsAgenda::FormAction::Societe)->text().isEmpty()) {
    hide();
    QApplication::processEvents();
  }
  const QString cle = TraitementChaines::NormaliserTexte(texte);
  // The search runs on the normalised text, hence the capitals. The day must be strictly after
  // today: a weekly entry dated tomorrow reloads the recurring ones, the same text dated today
  // does not.
  if (jour > Horloge::Aujourdhui() && (cle.contains(QStringLiteral("TOUS LES")) || cle.contains(QStringLiteral("CHAQUE"))))
    ChargerRecurrents(true);
}

// Deletes one row, or a whole chain when the text carries a process tag: "automatique (PRC12)"
// gives "(PRC12)" and leads to SupprimerChaine(), which asks for confirmation itself. An action
// without a number is not stored, so nothing happens.
void FormAction::SupprimerAction() {
  const QString num = Boite(NomsAgenda::FormAction::Num)->text();
  if (num.isEmpty()) return;
  if (!Habilitation(Droit::SuppressionEvenements)) {
    AfficherMessage(EA::kSansAutorisation, 0);
    return;
  }
  const QString texte = m_texteAction->toPlainText();
  // A chain is deleted only by a tag that names its process: an empty one
  // would take every row of the company; such an action goes alone.
  const QString etiquette = EA::EtiquetteProcessus(texte);
  if (!etiquette.isEmpty()) {
    SupprimerChaine(etiquette);
    return;
  }
  // The text tells the store whether the recurring events must be rebuilt.
  (void)SupprimerEvenement(num.toInt(), Boite(NomsAgenda::FormAction::NumSoc)->text().toInt(),
                           Boite(NomsAgenda::FormAction::JourJ)->text(), texte);
  Decharger();
}

// Deletes the company's rows that hold the tag once the user agrees. A refusal or a base that does
// not open unloads the editor with nothing deleted; a failed deletion shows it again with a
// message.
void FormAction::SupprimerChaine(const QString& etiquette) {
  if (AfficherMessage(EA::kConfirmation, 1) != Reponse::Ok) {
    Decharger();
    return;
  }
  hide();
  const qint64 num = Boite(NomsAgenda::FormAction::Num)->text().toLongLong();
  const qint64 numSoc = Boite(NomsAgenda::FormAction::NumSoc)->text().toLongLong();
  std::shared_ptr<Base> base = OuvrirBase();
  if (!base) {
    Decharger();
    return;
  }
  // Each row of the chain leaves the external calendars with it.
  if (!EA::SupprimerChaine(*base, numSoc, etiquette)) {
    show();
    AfficherMessage(EA::kEchecMiseAJour, 0);
    return;
  }
  QApplication::processEvents();
  // Without a company nothing shows the chain: the editor stays loaded,
  // hidden, for the next opener.
  if (numSoc == -1) return;
  // The views follow on the writer's signal.
  ChargerRecurrents(true);
  Decharger();
}

void FormAction::RealiserAction() {
  // An empty number box reads as 0, so an action that is not stored yet skips the marking and the
  // editor just closes.
  const qint64 num = Boite(NomsAgenda::FormAction::Num)->text().toLongLong();
  // Only the stored row is marked: the editor's unsaved changes stay unsaved.
  if (num > 0)
    (void)MarquerRealise(int(num), Boite(NomsAgenda::FormAction::NumSoc)->text().toInt(), Boite(NomsAgenda::FormAction::JourJ)->text(),
                         m_texteAction->toPlainText());
  Decharger();
}

// The action editor's live reading of its free text: on every change, while
// the switch is on, the date, time, duration, type, recurrence, outside
// trip, assignee and nature follow the text, and the name it speaks of is
// proposed among the companies.

void FormAction::TexteAction_Change() {
  // Also reached when the code replaces the text, unless the signals are blocked as in
  // EnregistrerModifiee().
  if (InterpretationActive()) LireTexte(m_texteAction->toPlainText());
  // A type starting with "Avis" carries no duration. This has to follow the reading, which may
  // have just filled the box.
  if (Boite(NomsAgenda::FormAction::TypedAction)->text().left(4) == u"Avis") Boite(kDuree)->clear();
  AppliquerCommandes(ReglesAction::CommandesVisibles(Boite(NomsAgenda::FormAction::Num)->text().toLongLong(),
                                                     Nature() == CalendrierMois::kInformation, m_texteAction->toPlainText()));
}

// Writes a box and highlights it, but only when the value differs. Without that test each
// keystroke in the text would restart the highlight of boxes that did not change.
void FormAction::Poser(const QString& nom, const QString& valeur) {
  QLineEdit* boite = Boite(nom);
  if (!boite || boite->text() == valeur) return;
  boite->setText(valeur);
  Peindre(nom);
}

void FormAction::LireTexte(const QString& texte) {
  // A re-planning by drag and drop wrote its marker: the date and time stay
  // those the calendar gave.
  if (!texte.contains(QStringLiteral("Planification modifiée"))) {
    // The date and time are placed before the nature is read, because LireNature() takes them from
    // the boxes.
    Poser(NomsAgenda::FormAction::JourJ, InterpreterDate(texte));
    // The reader gives the current time for a text that names none: the
    // box then keeps the time it holds.
    const QString heure = InterpreterHeure(texte);
    QLineEdit* boite = Boite(NomsAgenda::FormAction::Heure);
    // Say the box holds 14:00, it is 10:42 and the text names no time: the reader answers 10:42,
    // which equals the clock, so 14:00 stays.
    if (heure != boite->text() && heure != Horloge::Maintenant().toString(QStringLiteral("HH:mm"))) {
      boite->setText(heure);
      Peindre(NomsAgenda::FormAction::Heure);
    }
  }
  const std::optional<int> duree = InterpreterDuree(texte);
  // A text without a duration leaves the box as it is instead of emptying it.
  if (duree) Poser(kDuree, LectureAction::LibelleDuree(*duree));
  Poser(NomsAgenda::FormAction::TypedAction, TypeEvenement(texte));
  const QString type = Boite(NomsAgenda::FormAction::TypedAction)->text();
  m_exterieur->setVisible(!type.contains(QStringLiteral("Contact")) && Nature() != CalendrierMois::kInformation);
  m_exterieur->setChecked(LectureAction::Exterieur(texte));
  Poser(kPeriodicite, LectureAction::Periodicite(texte));
  QLineEdit* utilisateur = Boite(NomsAgenda::FormAction::Utilisateur);
  // Only an empty box gets the login; an assignee already chosen survives later readings.
  if (utilisateur->text().isEmpty()) utilisateur->setText(Principale::Utilisateur());
  // Comes after the date, time and type boxes are filled, since it judges by their content. A
  // missing duration is passed as 0.
  LireNature(duree.value_or(0));
  // The part of the text about the end goes through the same date reader as the whole text.
  // Without such a part the end date box keeps its value.
  if (const std::optional<QString> fin = LectureAction::PieceFin(texte)) Poser(kDateFin, InterpreterDate(*fin));
  ChercherNomDansTexte(texte);
}

// Gathers the boxes and the current nature into one state and lets NatureLue() judge it against
// the present time. No answer keeps the nature that is checked; an answer is checked and
// highlighted.
void FormAction::LireNature(qint64 duree) {
  const LectureAction::EtatNature etat{.duree = duree,
                                       .jourJ = Boite(NomsAgenda::FormAction::JourJ)->text(),
                                       .heure = Boite(NomsAgenda::FormAction::Heure)->text(),
                                       .type = Boite(NomsAgenda::FormAction::TypedAction)->text(),
                                       .nature = Nature()};
  const std::optional<int> option = LectureAction::NatureLue(etat, Horloge::Maintenant());
  if (!option) return;
  SelectionnerNature(*option);
  Peindre(m_natures[*option]->objectName());
}

void FormAction::ChercherNomDansTexte(const QString& texte) {
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  const LectureAction::NomTrouve trouve = LectureAction::ChercherNom(*base, texte);
  // Without a candidate name the former proposals stay. With one, the list follows the search even
  // if it found no company, and the name is kept in m_nomRecherche, which ChercherSocietes() uses
  // for its refresh.
  if (!trouve.candidat) return;
  m_nomRecherche->setText(trouve.motCherche);
  RemplirListeSoc(trouve.propositions);
}

void FormAction::ListeActions_Click(QListWidgetItem* entree) {
  if (!entree) return;
  m_texteAction->setPlainText(LectureAction::AvecTypeAction(m_texteAction->toPlainText(), Principale::TypesAct, entree->text()));
  // Replacing the whole text puts the cursor back at its start, so it is moved to the end for the
  // user to go on typing.
  m_texteAction->moveCursor(QTextCursor::End);
  Boite(NomsAgenda::FormAction::TypedAction)->setText(entree->text());
  m_listeActions->hide();
  // The time box keeps its time: the reading below replaces it only by a
  // time the text names.
  m_modifie = true;
  // setPlainText() above may already have run this handler, but before the type box was filled.
  // This second pass applies the "Avis" rule to the chosen type even with the reading off.
  TexteAction_Change();
}
