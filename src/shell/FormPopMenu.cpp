/*
 * Shows one page of the menu panel at a time: entries, lists, a search or the choice of icons. The
 * constructor builds the pages once, hidden; DefinirNumMenu stores a page number and
 * NumMenu_Change fills that page, sizes and places the panel, puts the shadow window behind it and
 * fades both in. Input reaches the handlers through eventFilter and Qt signals, and most of them
 * end in Decharger, which queues the unloading. A timer counts idle ticks in m_compteurInactivite,
 * which use of the panel sets back, and closes the panel when the count runs out. The number "-1"
 * means that no page is shown.
 */
#include "shell/FormPopMenu.h"

#include "agenda/NomsAgenda.h"
#include "companies/NomsSocietes.h"
#include "core/Arbres.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Chemins.h"
#include "core/ContexteEcrans.h"
#include "core/Fenetres.h"
#include "core/FichierArbre.h"
#include "core/Horloge.h"
#include "core/OutilsFenetres.h"
#include "core/Parametres.h"
#include "core/Principale.h"
#include "core/TraitementChaines.h"
#include "events/ModEvenements.h"
#include "mail/LignesRepliees.h"
#include "mail/NomsMail.h"
#include "platform/Twips.h"
#include "reporting/ImprimerActions.h"
#include "shell/BandeauMenu.h"
#include "shell/DonneesPanneau.h"
#include "shell/EntreesPopMenu.h"
#include "shell/FenetrePrincipale.h"
#include "shell/FondsEcran.h"
#include "shell/ImageBande.h"
#include "shell/ListesPopMenu.h"
#include "shell/NomsShell.h"
#include "shell/OutilsControles.h"
#include "shell/PagesPopMenu.h"
#include "shell/PlacementTwips.h"
#include "shell/ServicesSysteme.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>
#include <QTreeWidget>
#include <limits>

namespace {

const QString kPanneau = NomsShell::FormPopMenu::Nom;
const QString kOmbre = NomsShell::FormBlack::Nom;
// The day of page 12 is kept as the text of its label in this format and parsed back from it, so
// writing and reading must use the same one.
const QString kFormatDate = QStringLiteral("dd/MM/yyyy");
// In milliseconds. With the limit of 30 ticks, a panel left alone closes on the 31st, after about
// 7.75 seconds.
constexpr int kIntervalleTimer = 250;
constexpr int kIntervalleOuverture = 20;
constexpr int kIntervalleFermeture = 10;
// Past this many ticks without use the panel closes (pages 12 and 13 stay).
constexpr int kTicsAvantFermeture = 30;
// Every this many idle ticks the messages page reads its list again while
// a second instance fetches mail.
constexpr int kTicsRelecture = 20;
constexpr qint16 kSaisie = -15;
// Beyond this distance from the main window's right edge the band has no
// room for another icon.
constexpr int kPlaceIcone = 5000;

// Null when the main window is not loaded or is of another class; callers must test it.
FenetrePrincipale* Principal() { return qobject_cast<FenetrePrincipale*>(Fenetres::Instance(NomsShell::Principale::Nom)); }

// Results of 0 or below, such as that of "-1", stand for no page: NumMenu_Change ignores them.
int Page(const QString& numero) { return static_cast<int>(TraitementChaines::ValeurEnTete(numero)); }

// How far the marker's top sits above the entry it marks, in twips: an entry at 195 puts it at
// 165, the place it is built at.
constexpr int kHautMarqueur = 30;
// Both the mails and the calls are read from this one file; the two pages differ in the folders
// they unfold.
const QString kListeMails = QStringLiteral("ListeMails.txt");
const QString kMessagerie = QStringLiteral("Dossiers de messagerie");
const QString kRecus = QStringLiteral("Messages reçus");
const QString kTelephonie = QStringLiteral("Dossiers de téléphonie");
const QString kAppels = QStringLiteral("Appels reçus");
// Height in twips that the quick-entry box of page 1 shrinks to once it holds a text.
constexpr int kHauteurTexteColle = 1035;
constexpr int kRapportsDeplies = 50;

// One clickable entry. Its index is both its place in m_menu and the number handed to
// EntreesPopMenu::Executer, so it must be unique over all pages and below NombreEntrees. The top
// is in twips inside the page's frame.
struct Entree {
  int index;
  const char16_t* libelle;
  int haut;
};

// The lists hold no copy of their elements: these last because the table is initialised in place
// with static storage. A PageEntrees assigned from a braced list at run time would be left with
// dangling lists.
struct PageEntrees {
  int page;
  int largeurMarqueur;
  std::initializer_list<Entree> entrees;
  std::initializer_list<int> separateurs;
};

// The order inside a page matters, since the first entry is shown in bold; the indexes follow no
// order. Page 4 has no row here and so gets no marker, which is why users of m_imageSel test the
// pointer. Page numbers must stay within 1 to 7, the range that ImageSel and Menu_MouseMove
// accept.
const PageEntrees kPagesEntrees[] = {
    {1, 2865,
     {{1, u"Créer une société / un contact", 195},
      {0, u"Intégrer un fichier de contacts", 615},
      {10, u"Intégration au fil de l'eau", 1005},
      {3, u"Autres sources d'intégration", 1410},
      {13, u"Derniers messages reçus", 3570},
      {14, u"Derniers appels reçus", 3900}},
     {495, 1755}},
    {2, 2535,
     {{5, u"Créer un évènement", 195},
      {4, u"Calendrier hebdomadaire", 630},
      {16, u"Imprimer actions du jour", 2655},
      {17, u"Imprimer actions semaine", 3000},
      {7, u"Autres options ...", 3450}},
     {540, 945, 3345}},
    {3, 1980,
     {{9, u"Mailing", 210}, {8, u"Phoning", 570}, {6, u"Courrier postal", 900}, {20, u"Paramètres", 1455}, {23, u"Modèles", 1830}},
     {1290}},
    {5, 2430, {{11, u"Statistiques graphiques ", 210}, {12, u"Reporting personnalisable", 570}}, {}},
    {6, 2430,
     {{19, u"Factures", 210},
      {18, u"Propositions commerciale", 540},
      {21, u"Créer une facture", 990},
      {22, u"Créer une proposition", 1350},
      {24, u"Paramètres", 1890}},
     {855, 1740}},
    {7, 1980, {{27, u"Suivies", 210}, {28, u"Détectées", 570}}, {}},
};

// The order is fixed by the icons of the band: box i stands for icon i + 1, so "Sociétés" at 0
// goes with icon 1.
constexpr const char16_t* kCases[FormPopMenu::NombreCases] = {
    u"Sociétés", u"Calendrier", u"Mailing/Phoning", u"Capture Internet", u"Statistiques",
    u"Finance",  u"Affaires",   u"Modèles",         u"Rapports",
};

const QColor kTitre(68, 102, 153);
const QColor kGris(128, 128, 128);
const QColor kSeparateur(192, 192, 192);
const QColor kMarqueur(225, 225, 225);

QRect R(int gauche, int haut, int largeur, int hauteur) { return Twips::Rectangle(gauche, haut, largeur, hauteur); }

QLabel* Titre(QFrame* page, const QString& nom, const QString& texte, const QRect& place) {
  auto* titre = new QLabel(texte, page);
  titre->setObjectName(nom);
  titre->setFont(Controles::Police(QStringLiteral("Arial"), 11.25));
  Controles::Colorer(titre, QPalette::WindowText, kTitre);
  titre->setGeometry(place);
  return titre;
}

// The object name given here is more than a label: eventFilter chooses the handler of a picture by
// it, so renaming one disconnects its click.
QLabel* Image(QFrame* page, const QString& nom, const QString& fichier, const QRect& place) {
  auto* image = new QLabel(page);
  image->setObjectName(nom);
  image->setPixmap(Controles::Image(fichier));
  image->setAlignment(Qt::AlignCenter);
  image->setGeometry(place);
  image->setCursor(Qt::PointingHandCursor);
  return image;
}

// The trees' image lists: 8 a mail, 12 a call, the folders and messages of
// the inbox's saved tree among the others.
QList<QIcon> ImagesListe() {
  const QIcon dossier(Controles::Image(QStringLiteral("ListeDossier.png")));
  const QIcon document(Controles::Image(QStringLiteral("ListeDocument.png")));
  // Image numbers count from 1 and the list from 0, hence the "- 1" below. The 16 places start as
  // documents, and the folders, the mail and the call then replace theirs.
  QList<QIcon> images(16, document);
  for (int i : {1, 2, 3, 6}) images[i - 1] = dossier;
  images[8 - 1] = QIcon(Controles::Image(QStringLiteral("ListeCourrier.png")));
  images[12 - 1] = QIcon(Controles::Image(QStringLiteral("ListeTelephone.png")));
  return images;
}

QTreeWidget* Arbre(QFrame* page, const QString& nom, const QRect& place, bool etroite, bool images) {
  auto* arbre = new QTreeWidget(page);
  arbre->setObjectName(nom);
  arbre->setHeaderHidden(true);
  arbre->setFrameShape(QFrame::NoFrame);
  arbre->setGeometry(place);
  arbre->setIconSize(QSize(16, 16));
  if (etroite) {
    QFont police = Controles::Police(QStringLiteral("Arial Narrow"), 9.75);
    police.setStretch(QFont::SemiCondensed);
    arbre->setFont(police);
  }
  if (images) Arbres::DefinirImages(*arbre, ImagesListe());
  // Reports moves without a pressed button too, so that passing over a watched tree counts as use
  // of the panel.
  arbre->setMouseTracking(true);
  return arbre;
}


}  // namespace

FormPopMenu::FormPopMenu(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), m_menuEvt(new QMenu(this)), m_timer1(new QTimer(this)) {
  setWindowTitle(QStringLiteral("Menu"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFont(Controles::Police(QStringLiteral("Arial"), 8.25));
  setMouseTracking(true);
  // Must come before the date is written: it creates the label m_dateJour.
  ConstruirePages();
  m_dateJour->setText(Horloge::Aujourdhui().toString(kFormatDate));

  m_menuEvt->setObjectName(QStringLiteral("MenuEvt"));
  QAction* detail = m_menuEvt->addAction(QStringLiteral("Détail"), this, &FormPopMenu::MenuEvtAff_Click);
  detail->setObjectName(QStringLiteral("MenuEvtAff"));
  m_menuEvt->addAction(QStringLiteral("Société"), this, &FormPopMenu::MenuEvtSoc_Click)->setObjectName(QStringLiteral("MenuEvtSoc"));
  m_menuEvt->addSeparator();
  m_menuEvt->addAction(QStringLiteral("Marquer réalisé"), this, &FormPopMenu::MenuEvtFait_Click)
      ->setObjectName(QStringLiteral("MenuEvtFait"));
  m_menuEvt->addAction(QStringLiteral("Supprimer"), this, &FormPopMenu::MenuEvtSuppr_Click)
      ->setObjectName(QStringLiteral("MenuEvtSuppr"));
  m_menuEvt->setDefaultAction(detail);

  m_timer1->setInterval(kIntervalleTimer);
  connect(m_timer1, &QTimer::timeout, this, &FormPopMenu::Timer1_Timer);
  // Runs from construction until closeEvent, whether a page is shown or not.
  m_timer1->start();
}

FormPopMenu::~FormPopMenu() = default;

QCheckBox* FormPopMenu::MenuPrincipal(int index) const {
  return index >= 0 && index < NombreCases ? m_menuPrincipal[index] : nullptr;
}

// Pages are numbered from 1, so place 0 of m_frameMenu holds no frame; a number out of range gives
// null.
QFrame* FormPopMenu::FrameMenu(int page) const { return page >= 1 && page <= NombrePages ? m_frameMenu[page] : nullptr; }

QLabel* FormPopMenu::Menu(int index) const { return index >= 0 && index < NombreEntrees ? m_menu[index] : nullptr; }

QLabel* FormPopMenu::ImageSel(int page) const { return page >= 1 && page <= 7 ? m_imageSel[page] : nullptr; }

// The frame takes its size from PagesPopMenu and stays hidden until NumMenu_Change shows it. It is
// watched as well, so that moves over its empty parts reset the idle count.
QFrame* FormPopMenu::NouvellePage(int page) {
  auto* frame = new QFrame(this);
  frame->setObjectName(QStringLiteral("FrameMenu_%1").arg(page));
  frame->setAutoFillBackground(true);
  Controles::Colorer(frame, QPalette::Window, Qt::white);
  frame->resize(Twips::VersPixels(PagesPopMenu::TailleFrame(page).width()),
                Twips::VersPixels(PagesPopMenu::TailleFrame(page).height()));
  frame->hide();
  frame->setMouseTracking(true);
  frame->installEventFilter(this);
  m_frameMenu[page] = frame;
  return frame;
}

void FormPopMenu::Surveiller(QWidget* controle) { controle->installEventFilter(this); }

// The frames come first because the three builders after them fetch their parents from
// m_frameMenu.
void FormPopMenu::ConstruirePages() {
  for (int page = 1; page <= NombrePages; ++page) NouvellePage(page);
  ConstruireEntrees();
  ConstruirePagesListes();
  ConstruireChoixIcones();
}

// For each page of the table: the marker, the separators, then the entries. The quick-entry boxes
// of pages 1 and 2 are added at the end, in the gaps left between entries.
void FormPopMenu::ConstruireEntrees() {
  for (const PageEntrees& page : kPagesEntrees) {
    QFrame* frame = m_frameMenu[page.page];
    auto* marqueur = new QLabel(frame);
    marqueur->setObjectName(QStringLiteral("ImageSel_%1").arg(page.page));
    marqueur->setAutoFillBackground(true);
    Controles::Colorer(marqueur, QPalette::Window, kMarqueur);
    marqueur->setGeometry(R(90, 165, page.largeurMarqueur, 300));
    m_imageSel[page.page] = marqueur;
    for (int haut : page.separateurs) {
      auto* trait = new QFrame(frame);
      trait->setAutoFillBackground(true);
      Controles::Colorer(trait, QPalette::Window, kSeparateur);
      trait->setGeometry(0, Twips::VersPixels(haut), frame->width(), 1);
    }
    bool premiere = true;
    for (const Entree& entree : page.entrees) {
      auto* libelle = new QLabel(QString::fromUtf16(entree.libelle), frame);
      libelle->setObjectName(QStringLiteral("Menu_%1").arg(entree.index));
      QFont police = Controles::Police(QStringLiteral("Arial"), 9);
      police.setBold(premiere);
      premiere = false;
      libelle->setFont(police);
      Controles::Colorer(libelle, QPalette::WindowText, QColor(32, 32, 32));
      // The label lies inside the marker: on page 1 the marker runs from 90 to 2955 twips and the
      // text from 150 to 2925.
      libelle->setGeometry(R(150, entree.haut, page.largeurMarqueur - 90, 225));
      libelle->setCursor(Qt::PointingHandCursor);
      libelle->setMouseTracking(true);
      // This property is how eventFilter recognises an entry and learns which one it is; a widget
      // without it is not treated as an entry.
      libelle->setProperty("index", entree.index);
      Surveiller(libelle);
      m_menu[entree.index] = libelle;
    }
  }
  const QFont grise = Controles::Police(QStringLiteral("Arial"), 8.25);
  auto* label1 = Controles::NouveauLibelle(m_frameMenu[1], QStringLiteral("Label1"), kGris, Qt::AlignLeft | Qt::AlignVCenter, grise);
  label1->setText(QStringLiteral(" Intégration rapide par copier/coller"));
  label1->setGeometry(R(105, 1830, 2805, 225));
  m_text1 = new QPlainTextEdit(m_frameMenu[1]);
  m_text1->setObjectName(QStringLiteral("Text1"));
  m_text1->setGeometry(R(105, 2085, 2805, 1395));
  auto* label4 = Controles::NouveauLibelle(m_frameMenu[2], QStringLiteral("Label4"), kGris, Qt::AlignLeft | Qt::AlignVCenter, grise);
  label4->setText(QStringLiteral(" Saisie rapide évènement/action"));
  label4->setGeometry(R(105, 1005, 2490, 225));
  m_text2 = new QPlainTextEdit(m_frameMenu[2]);
  m_text2->setObjectName(QStringLiteral("Text2"));
  m_text2->setGeometry(R(105, 1245, 2490, 1290));
  // Connected for Text1 alone; Text2 resets the idle count from its key presses instead.
  connect(m_text1, &QPlainTextEdit::textChanged, this, &FormPopMenu::Text1_Change);
  for (QPlainTextEdit* boite : {m_text1, m_text2}) {
    boite->setFont(grise);
    Surveiller(boite);
  }
  for (int page = 1; page <= 7; ++page) {
    // Puts the marker under its siblings, so that it slides behind the entries without hiding
    // their text.
    if (m_imageSel[page]) m_imageSel[page]->lower();
  }
}

// Builds pages 4, 8, 9, 11, 12 and 13, whose lists are filled later, when NumMenu_Change opens
// them.
void FormPopMenu::ConstruirePagesListes() {
  QFrame* page4 = m_frameMenu[4];
  const QFont police4 = Controles::Police(QStringLiteral("Arial"), 9);
  auto* label2 = Controles::NouveauLibelle(page4, QStringLiteral("Label2"), QColor(64, 64, 64), Qt::AlignLeft, police4);
  label2->setText(QStringLiteral("Recherche de la société"));
  label2->setGeometry(R(135, 210, 2800, 240));
  m_recherche = new QLineEdit(page4);
  m_recherche->setObjectName(QStringLiteral("Recherche"));
  m_recherche->setGeometry(R(105, 480, 2835, 315));
  Surveiller(m_recherche);
  connect(m_recherche, &QLineEdit::textChanged, this, &FormPopMenu::Recherche_Change);
  auto* label3 = Controles::NouveauLibelle(page4, QStringLiteral("Label3"), QColor(64, 64, 64), Qt::AlignLeft, police4);
  label3->setText(QStringLiteral("Dans le site"));
  label3->setGeometry(R(165, 825, 2700, 240));
  m_listeSites = new QListWidget(page4);
  m_listeSites->setObjectName(QStringLiteral("ListeSites"));
  m_listeSites->setGeometry(R(120, 1110, 2820, 1500));
  // Recherche_Change enables it once the search text has three characters.
  m_listeSites->setEnabled(false);
  connect(m_listeSites, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { ListeSites_Click(m_listeSites->row(item)); });

  m_listeModeles = Arbre(m_frameMenu[8], QStringLiteral("ListeModeles"), R(60, 165, 3885, 4620), false, false);
  Titre(m_frameMenu[9], QStringLiteral("Label8"), QStringLiteral("RAPPORTS"), R(135, 195, 3570, 300));
  m_listeRapports = Arbre(m_frameMenu[9], QStringLiteral("ListeRapports"), R(90, 525, 4950, 4275), false, true);

  QFrame* page11 = m_frameMenu[11];
  Titre(page11, QStringLiteral("Label6"), QStringLiteral("DERNIERS APPELS"), R(90, 165, 3570, 300));
  m_listeAppels = Arbre(page11, QStringLiteral("ListeAppels"), R(75, 495, 5010, 4470), true, true);
  // The digit after the underscore is read back by eventFilter and passed to Image1_Click, where 0
  // means the mails and another value the calls.
  auto* boite1 = Image(page11, QStringLiteral("Image1_1"), QStringLiteral("PanneauBoite.png"), R(4410, 150, 300, 300));
  auto* fermer0 = Image(page11, QStringLiteral("Image2_0"), QStringLiteral("PanneauFermer.png"), R(4785, 210, 225, 240));

  QFrame* page12 = m_frameMenu[12];
  Titre(page12, QStringLiteral("Label7"), QStringLiteral("ACTIONS DU JOUR"), R(105, 180, 2145, 300));
  auto* precedent = Image(page12, QStringLiteral("JourPrécédent"), QStringLiteral("PanneauPrecedent.png"), R(2385, 210, 120, 195));
  // Holds the chosen day: the arrows, the printing and the loading of the list all read its text.
  m_dateJour = new QLabel(page12);
  m_dateJour->setObjectName(QStringLiteral("DateJour"));
  m_dateJour->setFont(Controles::Police(QStringLiteral("Arial"), 9.75));
  m_dateJour->setAlignment(Qt::AlignCenter);
  Controles::Colorer(m_dateJour, QPalette::WindowText, kGris);
  // Between the two arrows, centred where the design centres it: the date
  // needs more room in the fonts that stand for Arial here.
  m_dateJour->setGeometry(R(2520, 195, 1125, 240));
  auto* suivant = Image(page12, QStringLiteral("JourSuivant"), QStringLiteral("PanneauSuivant.png"), R(3660, 210, 120, 195));
  auto* imprimer = Image(page12, QStringLiteral("Imprimer"), QStringLiteral("PanneauImprimer.png"), R(3990, 180, 240, 225));
  auto* fermer2 = Image(page12, QStringLiteral("Image2_2"), QStringLiteral("PanneauFermer.png"), R(4320, 180, 225, 240));
  m_listeActions = Arbre(page12, QStringLiteral("ListeActions"), R(60, 510, 4530, 5220), true, true);

  QFrame* page13 = m_frameMenu[13];
  auto* actualiser = Image(page13, QStringLiteral("Actualiser"), QStringLiteral("PanneauActualiser.png"), R(120, 195, 285, 240));
  actualiser->setToolTip(QStringLiteral("Envoyer/reçevoir"));
  Titre(page13, QStringLiteral("Label5"), QStringLiteral("DERNIERS MESSAGES"), R(570, 180, 3570, 300));
  auto* boite0 = Image(page13, QStringLiteral("Image1_0"), QStringLiteral("PanneauBoite.png"), R(4440, 150, 300, 300));
  auto* fermer1 = Image(page13, QStringLiteral("Image2_1"), QStringLiteral("PanneauFermer.png"), R(4800, 195, 225, 240));
  m_listeMails = Arbre(page13, QStringLiteral("ListeMails"), R(120, 510, 4950, 4455), true, true);
  // The inbox's own rows: its day rules keep their date, nothing is cut.
  LignesRepliees::Appliquer(m_listeMails);

  for (QWidget* controle : {static_cast<QWidget*>(boite0), static_cast<QWidget*>(boite1), static_cast<QWidget*>(fermer0),
                            static_cast<QWidget*>(fermer1), static_cast<QWidget*>(fermer2), static_cast<QWidget*>(precedent),
                            static_cast<QWidget*>(suivant), static_cast<QWidget*>(imprimer), static_cast<QWidget*>(actualiser)}) {
    controle->setMouseTracking(true);
    Surveiller(controle);
  }
  // Both objects are needed: the focus events arrive at the tree itself, the mouse events at its
  // viewport.
  for (QTreeWidget* arbre : {m_listeMails, m_listeAppels, m_listeActions}) {
    Surveiller(arbre);
    Surveiller(arbre->viewport());
  }
  connect(m_listeMails, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* noeud) { ListeMails_NodeClick(noeud); });
  connect(m_listeAppels, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* noeud) { ListeAppels_NodeClick(noeud); });
  connect(m_listeActions, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* noeud) { ListeActions_NodeClick(noeud); });
  connect(m_listeModeles, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* noeud) { ListeModeles_NodeClick(noeud); });
  connect(m_listeRapports, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* noeud) { ListeRapports_NodeClick(noeud); });
}

// The boxes use clicked rather than toggled: NumMenu_Change sets their state with setChecked,
// which does not emit clicked, so opening the page is not taken for a change by the user.
void FormPopMenu::ConstruireChoixIcones() {
  QFrame* page10 = m_frameMenu[10];
  // One top per box, in twips; its length is tied to NombreCases, as is that of kCases.
  constexpr int kHauts[NombreCases] = {240, 600, 960, 1320, 1680, 2040, 2400, 2745, 3090};
  for (int i = 0; i < NombreCases; ++i) {
    auto* caseMenu = new QCheckBox(QString::fromUtf16(kCases[i]), page10);
    caseMenu->setObjectName(QStringLiteral("MenuPrincipal%1").arg(i));
    caseMenu->setFont(Controles::Police(QStringLiteral("Arial"), 9.75));
    Controles::Colorer(caseMenu, QPalette::WindowText, QColor(64, 64, 64));
    caseMenu->setGeometry(R(240, kHauts[i], 1815, 270));
    // The choice is read once the box has changed.
    connect(caseMenu, &QCheckBox::clicked, this, &FormPopMenu::MenuPrincipal_MouseUp);
    m_menuPrincipal[i] = caseMenu;
  }
}

void FormPopMenu::DefinirNumMenu(const QString& numero) {
  m_numMenu = numero;
  // Run even when the number is unchanged, so opening the same page again reloads and replaces it.
  NumMenu_Change();
}

void FormPopMenu::OuvrirPage(int page) { DefinirNumMenu(QString::number(page)); }

// Opens the page held in m_numMenu. The order counts: the pages above 10 are filled before the
// panel is measured, since the height of page 12 depends on its rows, while pages 4, 8, 9 and 10
// are filled once the geometry is set. The shadow is raised before the panel so that it ends up
// behind.
void FormPopMenu::NumMenu_Change() {
  const int n = Page(m_numMenu);
  // Menu_Click writes "-1" here to say that no page is open; the panel is then left as it is.
  if (n <= 0) return;
  const QRect principale = RectanglePrincipale();
  QFrame* frame = FrameMenu(n);
  if (n > 10) {
    Principale::PrecIndex = QStringLiteral("-1");
    if (n == 13) ChargerMails();
    if (n == 11) ChargerAppels();
    if (n == 12) {
      ChargerActionsJour(m_listeActions);
      // Three actions or fewer give the short frame, four or more keep the height the frame has.
      if (m_listeActions->topLevelItemCount() < 4) frame->resize(frame->width(), Twips::VersPixels(PagesPopMenu::HauteurActionsCourte));
    }
  }
  // Pages 1 to 10 drop out under the icon that opened them.
  int gauche = Placement::Gauche(this);
  if (n <= 10) {
    FenetrePrincipale* fenetre = Principal();
    const ImageBande* icone = fenetre ? fenetre->Bandeau().IconeMenu(n) : nullptr;
    // Without a main window or a visible icon, the panel opens 50 twips from the left edge of the
    // main rectangle.
    gauche = icone && icone->isVisible() ? Twips::DepuisPixels(icone->mapToGlobal(QPoint(0, 0)).x()) : principale.x() + 50;
  }
  // For a number that has no frame, the window's present size plus the margins stands in for the
  // frame's.
  const QSize tailleFrame = frame ? QSize(Placement::Largeur(frame), Placement::Hauteur(frame))
                                  : QSize(Placement::Largeur(this) + PagesPopMenu::MargeGauche,
                                          Placement::Hauteur(this) + PagesPopMenu::MargeHaut);
  const QRect panneau = PagesPopMenu::Panneau(n, principale, tailleFrame, gauche);
  if (frame) {
    // Place 0 of the array is null, hence the first half of the test.
    for (QFrame* autre : m_frameMenu) {
      if (autre && autre != frame) autre->hide();
    }
    // The negative position pushes the frame's left and top margins outside the window, which cuts
    // them off.
    frame->move(Twips::VersPixels(-PagesPopMenu::MargeGauche), Twips::VersPixels(-PagesPopMenu::MargeHaut));
    frame->show();
    frame->raise();
  }
  setGeometry(Twips::Rectangle(panneau.x(), panneau.y(), panneau.width(), panneau.height()));
  if (n == 9) ChargerRapports();
  if (n == 4) ChargerLiens();
  if (n == 8) ChargerModeles();
  if (n == 10) {
    FenetrePrincipale* fenetre = Principal();
    // Without a main window all the boxes are unchecked.
    for (int i = 1; i <= NombreCases; ++i) m_menuPrincipal[i - 1]->setChecked(fenetre && fenetre->Bandeau().IconeAffichee(i));
    // Near the right end, boxes that are checked stay enabled and the others are disabled: an icon
    // can be removed but not added. With a main window 15000 twips wide, this starts when the
    // panel opens more than 10000 from its left edge. Box 0 is left out of the loop and stays as
    // it is.
    if (panneau.x() - principale.x() > principale.width() - kPlaceIcone) {
      for (int i = 1; i < NombreCases; ++i) m_menuPrincipal[i]->setEnabled(m_menuPrincipal[i]->isChecked());
    }
  }
  m_compteurInactivite = 0;
  PlacerOmbre();
  QWidget* ombre = Fenetres::Instance(kOmbre);
  // Nearly invisible before show(), like the shadow, so that neither flashes before the fade
  // brings up both together.
  Fenetres::RendreTransparent(this, 1);
  show();
  raise();
  update();
  Fondus::Executer({this, ombre}, Fondus::OuverturePanneau(), kIntervalleOuverture);
}

// Loads the shadow window and lays it out from the panel's own geometry, so the panel must have
// its final place and size by now. When the window cannot be had, the panel goes on without a
// shadow.
void FormPopMenu::PlacerOmbre() {
  QWidget* ombre = Fenetres::Charger(kOmbre);
  if (!ombre) return;
  const QRect place = PagesPopMenu::Ombre(QRect(Placement::Gauche(this), Placement::Haut(this), Placement::Largeur(this),
                                                Placement::Hauteur(this)));
  ombre->setGeometry(Twips::Rectangle(place.x(), place.y(), place.width(), place.height()));
  Fenetres::RendreTransparent(ombre, 1);
  ombre->show();
  ombre->raise();
}

void FormPopMenu::Decharger() {
  // The panel goes once the handler that asked for it has returned.
  const QPointer<FormPopMenu> moi(this);
  // Many callers are handlers of the panel's own widgets, which would be destroyed under them by a
  // direct unloading. When the queued call runs, the pointer and the registered instance are both
  // checked: a second request finds nothing left to do, and a newer panel is not closed in place
  // of this one.
  QMetaObject::invokeMethod(
      qApp,
      [moi] {
        if (moi && Fenetres::Instance(kPanneau) == moi.data()) Fenetres::Decharger(kPanneau);
      },
      Qt::QueuedConnection);
}

// The block runs once, whatever the number of close events. The choice of icons is saved here and
// not at each click, so several changes cost one save. The shadow is unloaded after the fade
// because it takes part in it.
void FormPopMenu::closeEvent(QCloseEvent* evenement) {
  if (!m_ferme) {
    m_ferme = true;
    m_timer1->stop();
    if (m_choixModifies) EnregistrerParametres();
    Fondus::FondreEnSortant({this, Fenetres::Instance(kOmbre)}, Fondus::FermeturePanneau(), kIntervalleFermeture);
    Fenetres::Decharger(kOmbre);
  }
  QWidget::closeEvent(evenement);
}

void FormPopMenu::mouseMoveEvent(QMouseEvent* evenement) {
  m_compteurInactivite = 0;
  QWidget::mouseMoveEvent(evenement);
}

// Every watched widget comes through here. Entries are recognised by their "index" property,
// pictures by their name, lists and text boxes by their pointer. Returning true keeps the event
// from the widget; the other paths let it through.
bool FormPopMenu::eventFilter(QObject* objet, QEvent* evenement) {
  const QString nom = objet->objectName();
  switch (evenement->type()) {
    case QEvent::MouseMove:
      if (objet->property("index").isValid()) Menu_MouseMove(objet->property("index").toInt());
      // The trees of pages 8 and 9 and the list of page 4 are not watched.
      m_compteurInactivite = 0;
      break;
    case QEvent::MouseButtonPress:
      // Remembered at the press because ListeActions_NodeClick, called at the release for either
      // button, needs to know which one it was.
      if (objet == m_listeActions->viewport())
        m_clicDroit = static_cast<QMouseEvent*>(evenement)->button() == Qt::RightButton;
      break;
    case QEvent::MouseButtonRelease: {
      const auto* souris = static_cast<QMouseEvent*>(evenement);
      // The list's own click answers the left button only.
      if (objet == m_listeActions->viewport() && souris->button() == Qt::RightButton) {
        // A right click goes through the same handler as a left one, which then sees m_clicDroit
        // and opens the context menu. A click below the last row has no item and does nothing.
        if (QTreeWidgetItem* noeud = m_listeActions->itemAt(souris->position().toPoint())) ListeActions_NodeClick(noeud);
        break;
      }
      if (souris->button() != Qt::LeftButton) break;
      if (objet->property("index").isValid()) {
        Menu_Click(objet->property("index").toInt());
        // The entry has been handled and the page number is now "-1": the label does not need the
        // release any more.
        return true;
      }
      // The prefix is seven characters long, so "Image1_1" gives 1.
      if (nom.startsWith(u"Image1_")) Image1_Click(nom.mid(7).toInt());
      else if (nom.startsWith(u"Image2_")) Image2_Click(nom.mid(7).toInt());
      else if (nom == u"JourPrécédent") JourPrecedent_Click();
      else if (nom == u"JourSuivant") JourSuivant_Click();
      else if (nom == u"Imprimer") Imprimer_Click();
      else if (nom == u"Actualiser") Actualiser_Click();
      break;
    }
    case QEvent::FocusIn:
      if (objet == m_text1 || objet == m_text2 || objet == m_recherche) m_compteurInactivite = kSaisie;
      // A smaller bonus than for typing: from -10 it takes 41 ticks, about 10 seconds, to pass the
      // limit.
      if (objet == m_listeMails) m_compteurInactivite = -10;
      break;
    case QEvent::KeyPress: {
      const int touche = static_cast<QKeyEvent*>(evenement)->key();
      const bool entree = touche == Qt::Key_Return || touche == Qt::Key_Enter;
      if (objet == m_text2) {
        // Both Enter keys become 13, the code the KeyDown handlers test. Other keys are passed
        // too, because each one restarts the idle count.
        Text2_KeyDown(entree ? 13 : touche);
        // Swallowed so that the key sends the text without also adding a line break to it.
        if (entree) return true;
      }
      if (objet == m_text1 && entree) {
        Text1_KeyDown(13);
        return true;
      }
      break;
    }
    default:
      break;
  }
  return QWidget::eventFilter(objet, evenement);
}

// One tick, every 250 ms: the idle count goes up, or back to 0 while the pointer is over the
// visible panel. It stops at the largest 16-bit value, since pages 12 and 13 can stay open for any
// length of time.
void FormPopMenu::Timer1_Timer() {
  // After an entry was chosen the panel stays hidden, so the count goes on rising and the last
  // test of this method unloads it.
  if (m_numMenu == u"-1") hide();
  // A pointer resting over the panel is a user about to click one of its
  // controls: the panel never goes from under it (the click would reach the
  // screen below).
  if (isVisible() && rect().contains(mapFromGlobal(QCursor::pos()))) m_compteurInactivite = 0;
  else if (m_compteurInactivite < std::numeric_limits<qint16>::max()) ++m_compteurInactivite;
  const int n = Page(m_numMenu);
  // The count must be above 0 because 0 is itself a multiple of 20 and would reread the list while
  // the pointer rests on the panel. Otherwise a reading comes every 20 ticks, that is every 5
  // seconds.
  if (n == 13 && m_compteurInactivite > 0 && m_compteurInactivite % kTicsRelecture == 0) {
    // The service is a function that may be unset, in which case nothing is reread. A count of two
    // means this program and one more.
    const auto& instances = ServicesSysteme::Courants().nombreInstances;
    if (instances && (instances(QStringLiteral("Brennix")) >= 2 || instances(QStringLiteral("Dunlith V5")) >= 2)) DeplierMails();
  }
  if (m_compteurInactivite > kTicsAvantFermeture && n != 12 && n != 13) Decharger();
}

void FormPopMenu::JourPrecedent_Click() {
  const QDate jour = QDate::fromString(m_dateJour->text(), kFormatDate);
  // A label that does not hold a valid day is left as it is, and the list is still reloaded.
  if (jour.isValid()) m_dateJour->setText(jour.addDays(-1).toString(kFormatDate));
  ChargerActionsJour(m_listeActions);
}

void FormPopMenu::JourSuivant_Click() {
  const QDate jour = QDate::fromString(m_dateJour->text(), kFormatDate);
  if (jour.isValid()) m_dateJour->setText(jour.addDays(1).toString(kFormatDate));
  ChargerActionsJour(m_listeActions);
}

void FormPopMenu::Imprimer_Click() { ImprimerActions(1, m_dateJour->text(), QString()); }

// The three closing pictures do the same thing, so their number is ignored.
void FormPopMenu::Image2_Click(int) { Decharger(); }

// Brings the mail window forward and unfolds in it the folder that matches the page: index 0 for
// the mails, 1 for the calls. The panel closes even if that window could not be had.
void FormPopMenu::Image1_Click(int index) {
  QWidget* messagerie = Fenetres::AuPremierPlan(NomsMail::FormMessagerie::Nom);
  if (messagerie) {
    QWidget* fenetre = Fenetres::Enveloppe(NomsMail::FormMessagerie::Nom);
    // Clears the minimised flag alone, so a maximised window comes back maximised.
    fenetre->setWindowState(fenetre->windowState() & ~Qt::WindowMinimized);
    const QStringList dossiers = index == 0
                                     ? QStringList{QStringLiteral("Dossiers de messagerie"), QStringLiteral("Messages reçus")}
                                     : QStringList{QStringLiteral("Dossiers de téléphonie"), QStringLiteral("Appels reçus")};
    Fenetres::Appeler(NomsMail::FormMessagerie::Nom, NomsMail::FormMessagerie::DeplierDossiers, dossiers);
  }
  Decharger();
}

// The panel and its shadow leave the screen before the entry runs, so that they do not cover what
// it opens. The panel is not unloaded here: with the number "-1" it stays hidden until the timer's
// idle limit removes it.
void FormPopMenu::Menu_Click(int index) {
  hide();
  Fenetres::Decharger(NomsShell::FormBlack::Nom);
  EntreesPopMenu::Executer(index);
  QCoreApplication::processEvents();
  Fenetres::Decharger(NomsShell::FormVide::Nom);
  DefinirNumMenu(QStringLiteral("-1"));
}

// Slides the marker of the current page to the entry under the pointer; its x does not change. The
// limit of 8 comes from the pages that can have a marker, 1 to 7.
void FormPopMenu::Menu_MouseMove(int index) {
  const int n = m_numMenu.toInt();
  QLabel* entree = Menu(index);
  if (n > 0 && n < 8 && m_imageSel[n] && entree)
    m_imageSel[n]->move(m_imageSel[n]->x(), entree->y() - Twips::VersPixels(kHautMarqueur));
  m_compteurInactivite = 0;
}

// Rereads the saved tree from its file and unfolds the inbox. The timer calls it as well as the
// opening of the page, so it must give the same result when repeated.
void FormPopMenu::DeplierMails() {
  Arbres::ChargerArbre(*m_listeMails, kListeMails);
  m_listeMails->show();
  Arbres::DeplierCles(*m_listeMails, {kMessagerie, kRecus});
}

// The saved list is shown at once, however old, and a refresh is started after that if needed.
// With no file there is nothing to compare and no refresh is started.
void FormPopMenu::ChargerMails() {
  DeplierMails();
  const QFileInfo fichier(Chemins::FichierTemporaire(kListeMails));
  if (!fichier.exists()) return;
  // The first 14 characters run up to the colon after the hour. The comparison is thus by clock
  // hour, not by age: a file written at 10:59 is refreshed at 11:00, one written at 10:01 is not
  // at 10:59.
  const QString format = QStringLiteral("dd/MM/yyyy HH:mm:ss");
  // Written in another hour than this one: the background round refreshes it.
  if (fichier.lastModified().toString(format).left(14) != Horloge::Maintenant().toString(format).left(14)) Actualiser_Click();
}

// Same file as the mails, with the telephone folders unfolded; no check of its age is made here.
void FormPopMenu::ChargerAppels() {
  Arbres::ChargerArbre(*m_listeAppels, kListeMails);
  m_listeAppels->show();
  Arbres::DeplierCles(*m_listeAppels, {kTelephonie, kAppels});
}

void FormPopMenu::Actualiser_Click() { ListesPopMenu::LancerProcessus(); }

// Shared by the mails and the calls. Keys that do not start with "s" are passed over without
// closing anything, so a click on such a row leaves the panel open. The mails page is hidden
// before the message opens, the calls page stays until it has; the panel is unloaded only when
// OuvrirMessage reports success.
void FormPopMenu::OuvrirMessage(QTreeWidgetItem* noeud, bool listeMessages) {
  if (!noeud) return;
  const QString cle = Arbres::Cle(*noeud);
  if (!cle.startsWith(u's')) return;
  const int numero = ListesPopMenu::NumeroDeCle(cle);
  if (listeMessages && numero > 0) hide();
  if (ListesPopMenu::OuvrirMessage(numero)) Decharger();
}

void FormPopMenu::ListeMails_NodeClick(QTreeWidgetItem* noeud) { OuvrirMessage(noeud, true); }

void FormPopMenu::ListeAppels_NodeClick(QTreeWidgetItem* noeud) { OuvrirMessage(noeud, false); }

void FormPopMenu::ListeActions_NodeClick(QTreeWidgetItem* noeud) {
  if (!noeud) return;
  // Kept in a member because the context menu returns at once and its actions run later, when the
  // clicked row is no longer at hand.
  m_numEvtSel = ListesPopMenu::NumeroDeCle(Arbres::Cle(*noeud));
  if (m_clicDroit) {
    m_menuEvt->popup(QCursor::pos());
    // The panel must stay loaded here: the menu and the actions it will call belong to it.
    return;
  }
  Fenetres::AuPremierPlan(NomsAgenda::FormAction::Nom);
  Fenetres::Appeler(NomsAgenda::FormAction::Nom, NomsAgenda::FormAction::AfficherItem, m_numEvtSel, true);
  Decharger();
}

void FormPopMenu::ChargerModeles() { ListesPopMenu::RemplirModeles(*m_listeModeles); }

void FormPopMenu::ListeModeles_NodeClick(QTreeWidgetItem* noeud) {
  if (noeud) ListesPopMenu::OuvrirModele(noeud->text(0));
}

// Unfolds the first 50 items in tree order, children included, and leaves the rest folded.
void FormPopMenu::ChargerRapports() {
  Arbres::ChargerArbre(*m_listeRapports, QStringLiteral("ListeRapports.txt"));
  QCoreApplication::processEvents();
  int index = 0;
  for (QTreeWidgetItemIterator it(m_listeRapports); *it && index < kRapportsDeplies; ++it, ++index) (*it)->setExpanded(true);
}

void FormPopMenu::ListeRapports_NodeClick(QTreeWidgetItem* noeud) {
  if (noeud) ListesPopMenu::OuvrirRapport(noeud->text(0));
}

// Writing the company's name sets off Recherche_Change, so a name of three characters or more
// makes the list of sites usable without typing.
void FormPopMenu::ChargerLiens() {
  m_recherche->setText(Contexte::Societe().RaisonSociale());
  ListesPopMenu::RemplirLiens(*m_listeSites);
}

void FormPopMenu::ListeSites_Click(int ligne) {
  const QListWidgetItem* item = m_listeSites->item(ligne);
  // The address is built from the site's row and the text in the search box as it stands at the
  // click, not from the company it was first filled with.
  if (item) ListesPopMenu::OuvrirLien(ListesPopMenu::AdresseDuLien(item->text(), m_recherche->text()));
}

// Enter sends the whole text to the company entry and closes the panel; other keys are ignored.
void FormPopMenu::Text1_KeyDown(int touche) {
  if (touche != 13) return;
  EntreesPopMenu::SaisirSociete(m_text1->toPlainText());
  Decharger();
}

void FormPopMenu::Text2_KeyDown(int touche) {
  // Set for every key, before the test, so that the panel does not close on someone still writing.
  m_compteurInactivite = -15;
  if (touche != 13) return;
  ListesPopMenu::SaisirAction(m_text2->toPlainText());
  Decharger();
}

void FormPopMenu::Text1_Change() {
  // The box shrinks as soon as the text reaches eight characters; deleting characters does not
  // enlarge it again.
  if (m_text1->toPlainText().size() >= 8) m_text1->resize(m_text1->width(), Twips::VersPixels(kHauteurTexteColle));
  m_compteurInactivite = -15;
}

void FormPopMenu::Recherche_Change() { m_listeSites->setEnabled(m_recherche->text().size() >= 3); }

// Fills the tree for the day written in the label, and counts as use of the panel, so that
// changing the day or marking an action restarts the idle delay.
void FormPopMenu::ChargerActionsJour(QTreeWidget* arbre) {
  if (!arbre) return;
  ListesPopMenu::RemplirActionsJour(*arbre, QDate::fromString(m_dateJour->text(), kFormatDate));
  m_compteurInactivite = 0;
}

// Opens the same screen as a left click on the row, but leaves the panel in place.
void FormPopMenu::MenuEvtAff_Click() {
  Fenetres::AuPremierPlan(NomsAgenda::FormAction::Nom);
  Fenetres::Appeler(NomsAgenda::FormAction::Nom, NomsAgenda::FormAction::AfficherItem, m_numEvtSel, true);
}

// Without a database the value stays invalid and no company is opened; the panel closes in each
// case.
void FormPopMenu::MenuEvtSoc_Click() {
  const std::shared_ptr<Base> base = OuvrirBase();
  const QVariant societe = base ? DonneesPanneau::SocieteDeLEvenement(*base, m_numEvtSel) : QVariant();
  // An action deleted meanwhile has no company to show.
  if (societe.isValid() && !societe.isNull()) {
    Fenetres::AuPremierPlan(NomsSocietes::FormProspect::Nom);
    Fenetres::Appeler(NomsSocietes::FormProspect::Nom, NomsSocietes::FormProspect::AfficherItem, societe.toInt());
  }
  Decharger();
}

void FormPopMenu::MenuEvtFait_Click() {
  MarquerRealise(m_numEvtSel, -1, QString(), QString());
  // The list is read again from scratch, so that the row shows its new state.
  ChargerActionsJour(m_listeActions);
}

void FormPopMenu::MenuEvtSuppr_Click() {
  SupprimerEvenement(m_numEvtSel, -1, QString(), QString());
  ChargerActionsJour(m_listeActions);
}

// One character per box in order, then a closing "1" that depends on no box. With the first and
// third of the nine boxes checked the result is "1010000001", ten characters.
QString FormPopMenu::Masque(const std::array<bool, NombreCases>& coches) {
  QString masque;
  for (bool coche : coches) masque += coche ? u'1' : u'0';
  return masque + u'1';
}

// Applies a choice at once: the mask goes into the personal settings and the main window is asked
// to show its menu again. The flag set at the end makes closeEvent save the settings.
void FormPopMenu::MenuPrincipal_MouseUp() {
  m_compteurInactivite = 0;
  std::array<bool, NombreCases> coches{};
  for (int i = 0; i < NombreCases; ++i) coches[i] = m_menuPrincipal[i]->isChecked();
  Principale::Perso.DefinirTexte(QStringLiteral("ChoixMenus"), Masque(coches));
  Fenetres::Appeler(NomsShell::Principale::Nom, NomsShell::Principale::AfficherMenu);
  m_choixModifies = true;
}

// Registers how the panel is made. The main window is looked up when the panel is created, not at
// registration, so it need not exist yet when this runs.
void EnregistrerFenetresMenus() {
  Fenetres::Enregistrer(kPanneau, [] { return new FormPopMenu(Fenetres::Instance(NomsShell::Principale::Nom)); });
}
