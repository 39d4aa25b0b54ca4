/*
 * Drives the campaign screen, from the choice of recipients and a template to the run itself: mass
 * mailing, phoning or printed letters. m_etat holds the campaign in hand and AfficherChamps copies
 * it to the boxes. m_arbre holds the recipients, and m_noeuds holds their tree items at the same
 * positions. A new campaign starts with an empty Num and takes its recipients from the shared
 * filter; it must be stored before it can be run, and its recipients are then read from its
 * entries. m_remplissage is raised while code fills the widgets, so that its own writes are not
 * taken for the user's.
 */
#include "sales/FormMailing.h"

#include "companies/NomsSocietes.h"
#include "core/Arbres.h"
#include "core/Base.h"
#include "core/DeclenchementProcessus.h"
#include "core/BaseDonnees.h"
#include "core/BoitesEcrans.h"
#include "core/ContexteEcrans.h"
#include "core/Droits.h"
#include "core/Fenetres.h"
#include "core/HoteEditeurHtmlWeb.h"
#include "core/Chemins.h"
#include "core/Horloge.h"
#include "core/PageImprimee.h"
#include "core/SortiesTx.h"
#include "core/FusionDocuments.h"
#include "core/Logs.h"
#include "core/JournalEvenements.h"
#include "core/MessageBox.h"
#include "core/MiroirBoites.h"
#include "core/Principale.h"
#include "core/Systeme.h"
#include "core/Traduction.h"
#include "settings/NomsParametres.h"
#include "core/ServicesDossiers.h"
#include "events/ModEvenements.h"
#include "platform/traitementtexte/DocumentTx.h"
#include "platform/traitementtexte/EditeurTx.h"
#include "platform/Twips.h"
#include "reporting/NomsRapports.h"
#include "sales/CampagnesStore.h"
#include "sales/ExecutionCampagne.h"
#include "sales/ListeCampagnes.h"
#include "sales/ModelesCampagne.h"
#include "templates/NomsModeles.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QPrinterInfo>
#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <optional>
#include <utility>

namespace {

// Item role that holds a node's position in m_arbre.Noeuds(), which is also its position in
// m_noeuds. The handlers go from a clicked item back to the model through it.
constexpr int kRoleIndex = Qt::UserRole + 40;
// Background put on the line whose contact card has just been closed, so that the user finds it
// again in the rebuilt tree.
const QColor kFondSurligne{224, 224, 224};

// Places are given in twips and turned into pixels here. The parent owns the widget. The object
// name is not decoration: AfficherChamps, Form_Resize and many handlers find their widgets by it,
// so a renamed widget must be renamed in those lookups too.
template <typename T>
T* Creer(QWidget* parent, const QString& nom, double gauche, double haut, double largeur, double hauteur) {
  auto* w = new T(parent);
  w->setObjectName(nom);
  w->setGeometry(Twips::Rectangle(gauche, haut, largeur, hauteur));
  return w;
}

QLabel* Libelle(QWidget* parent, const QString& nom, const QString& texte, double gauche, double haut, double largeur,
                double hauteur = 300) {
  auto* l = Creer<QLabel>(parent, nom, gauche, haut, largeur, hauteur);
  l->setText(texte);
  return l;
}

// The rectangle is in twips although QRect usually carries pixels. The filled background matters
// because frames of this window overlap: the one on top has to hide what lies beneath. Members
// call it as ::Cadre, since the class has its own Cadre, which hides this one.
QFrame* Cadre(QWidget* parent, const QString& nom, const QRect& twips) {
  auto* cadre = Creer<QFrame>(parent, nom, twips.x(), twips.y(), twips.width(), twips.height());
  cadre->setFrameShape(QFrame::StyledPanel);
  cadre->setAutoFillBackground(true);
  return cadre;
}

// A bold label one point larger than the default font; its 330 twips of height, against 300 for a
// plain label, leave room for that.
QLabel* Titre(QWidget* parent, const QString& nom, const QString& texte, double gauche, double haut, double largeur) {
  QLabel* l = Libelle(parent, nom, texte, gauche, haut, largeur, 330);
  QFont police = l->font();
  police.setBold(true);
  police.setPointSizeF(police.pointSizeF() + 1);
  l->setFont(police);
  return l;
}

// Sizes in twips; one that would come out negative is not applied.
void Hauteur(QWidget* w, int twips) {
  // Form_Resize subtracts fixed margins from the window's size, so a small window gives a negative
  // result: 3000 twips high, less a top of 3225 and a margin of 750, makes -975, and the frame
  // then keeps its last height.
  if (twips >= 0) w->resize(w->width(), Twips::VersPixels(twips));
}
void Largeur(QWidget* w, int twips) {
  if (twips >= 0) w->resize(Twips::VersPixels(twips), w->height());
}
void Haut(QWidget* w, int twips) {
  if (twips >= 0) w->move(w->x(), Twips::VersPixels(twips));
}
// Form_Resize reads positions in pixels and reckons in twips; the short name keeps its sums
// readable.
int T(int pixels) { return Twips::DepuisPixels(pixels); }

// Gives no geometry: the caller must place the tree. Both trees of the window are made here so
// that they scroll and indent alike.
QTreeWidget* NouvelArbre(QWidget* parent, const QString& nom) {
  auto* arbre = new QTreeWidget(parent);
  arbre->setObjectName(nom);
  arbre->setHeaderHidden(true);
  arbre->setColumnCount(1);
  arbre->setRootIsDecorated(true);
  // Long lines are scrolled to, not cut.
  arbre->setTextElideMode(Qt::ElideNone);
  // The single column is also the last one. Left stretching, it would be held to the width of the
  // view and there would be nothing to scroll across to.
  arbre->header()->setStretchLastSection(false);
  arbre->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  arbre->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  return arbre;
}

}  // namespace

// Construire has to come first: the blank preview and ChargerListeCampagnes both work on widgets
// it creates.
FormMailing::FormMailing(QWidget* parent) : QWidget(parent) {
  setWindowTitle(QStringLiteral("Mailing/Phoning"));
  setAutoFillBackground(true);
  Construire();
  // The campaign shown is the model's.
  MiroirBoites::Relier(this, Contexte::Campagne());
  // Start-up: the preview empty, the campaign tree filled, nothing in hand.
  m_webBrowser1->setUrl(QUrl(QStringLiteral("about:blank")));
  ChargerListeCampagnes();
  m_etat.ArretDemande = false;
  // -1 stands for no campaign shown. TreeView1_NodeClick loads a campaign when its number differs
  // from this one, so the first click loads.
  m_etat.CampagneAffichee = -1;
}

// Looks a frame up by its object name, at any depth below the window; the answer is null when no
// widget bears that name.
QWidget* FormMailing::Cadre(const QString& nom) const { return findChild<QWidget*>(nom); }

// The frames are made before their contents because each builder parents its widgets into them.
// The controls of the phoning pane must exist before the first layout, since Form_Resize finds
// them by name and uses them directly.
void FormMailing::Construire() {
  resize(Twips::VersPixels(15465), Twips::VersPixels(9700));
  m_cadre1 = ::Cadre(this, QStringLiteral("NouveauCadre1"), QRect(60, 60, 2115, 9495));
  m_cadre2 = ::Cadre(this, QStringLiteral("NouveauCadre2"), QRect(2220, 60, 5580, 3120));
  m_cadreDestinataire = ::Cadre(this, QStringLiteral("CadreDestinataire"), QRect(2220, 3225, 5580, 5745));
  m_frameControl = ::Cadre(this, QStringLiteral("FrameControl"), QRect(2220, 8940, 5565, 600));
  m_cadrePhoning = ::Cadre(this, QStringLiteral("CadrePhoning"), QRect(7860, 6375, 7545, 3180));
  m_cadreEmail = ::Cadre(this, QStringLiteral("CadreEmail"), QRect(7860, 60, 7545, 6600));
  ConstruireCadreListe();
  ConstruireCadreCampagne();
  ConstruireCadreDestinataires();
  ConstruireCadreEmail();
  ConstruireMenus();

  // The action pictures: store, run, stop.
  const struct {
    const char* nom;
    const char* texte;
    const char* bulle;
  } actions[] = {{"ImageSave", "Enregistrer", "Enregistrer la campagne"},
                 {"ImageStart", "Lancer", "Lancer la campagne"},
                 {"ImageStop", "Arrêter", "Arrêter la campagne"}};
  for (int i = 0; i < 3; ++i) {
    auto* bouton = Creer<QToolButton>(m_frameControl, QLatin1String(actions[i].nom), 150 + i * 1800, 60, 1650, 480);
    // Captions may hold accents and are read as UTF-8. The object names are plain ASCII, for which
    // QLatin1String is enough.
    bouton->setText(QString::fromUtf8(actions[i].texte));
    bouton->setToolTip(QString::fromUtf8(actions[i].bulle));
    bouton->setToolButtonStyle(Qt::ToolButtonTextOnly);
  }
  connect(findChild<QToolButton*>(QStringLiteral("ImageSave")), &QToolButton::clicked, this, &FormMailing::ImageSave_Click);
  connect(findChild<QToolButton*>(QStringLiteral("ImageStart")), &QToolButton::clicked, this, &FormMailing::ImageStart_Click);
  connect(findChild<QToolButton*>(QStringLiteral("ImageStop")), &QToolButton::clicked, this, &FormMailing::ImageStop_Click);
  // Sets the first state of the buttons; it finds them by name, so it has to follow the loop that
  // makes them.
  MontrerActions();

  ConstruireCadrePhoning();

  // The hidden working documents of the postal run.
  for (const char* nom : {"TxHidden", "TxHidden2"}) Creer<QTextEdit>(this, QLatin1String(nom), 0, 0, 300, 300)->hide();
  // As first placed, the two right-hand frames overlap: the e-mail frame ends at 60 + 6600 = 6660
  // while the phoning frame starts at 6375. Raised, the e-mail frame covers the phoning pane
  // except when Form_Resize shortens it.
  m_cadreEmail->raise();
}

// Three entries start a new campaign of their kind; the tree below them opens a stored one.
void FormMailing::ConstruireCadreListe() {
  Titre(m_cadre1, QStringLiteral("TitreCommunication"), QStringLiteral("Communication"), 100, 60, 1900);
  const char* menus[] = {"Mailing", "Phoning", "Courrier"};
  for (int i = 0; i < 3; ++i) {
    auto* entree = Creer<QPushButton>(m_cadre1, QStringLiteral("LibMenu%1").arg(i), 150, 450 + i * 360, 1800, 330);
    entree->setText(QLatin1String(menus[i]));
    entree->setFlat(true);
    entree->setStyleSheet(QStringLiteral("text-align: left; padding-left: 6px;"));
    entree->setCursor(Qt::PointingHandCursor);
  }
  connect(findChild<QPushButton*>(QStringLiteral("LibMenu0")), &QPushButton::clicked, this, &FormMailing::TypeMail);
  connect(findChild<QPushButton*>(QStringLiteral("LibMenu1")), &QPushButton::clicked, this, &FormMailing::TypePhone);
  connect(findChild<QPushButton*>(QStringLiteral("LibMenu2")), &QPushButton::clicked, this, &FormMailing::TypeAdr);
  QLabel* titreListe = Libelle(m_cadre1, QStringLiteral("TitreListe"), QStringLiteral("Liste des campagnes"), 100, 1650, 1950);
  QFont gras = titreListe->font();
  gras.setBold(true);
  // The narrow column: the bold title takes the size that shows it whole.
  while (QFontMetrics(gras).horizontalAdvance(titreListe->text()) > titreListe->width() && gras.pointSizeF() > 6)
    gras.setPointSizeF(gras.pointSizeF() - 0.5);
  titreListe->setFont(gras);
  auto* deplier = Creer<QToolButton>(m_cadre1, QStringLiteral("ImageMenuListe0"), 1725, 1990, 330, 300);
  deplier->setText(QStringLiteral("±"));
  deplier->setToolTip(QStringLiteral("Déplier / replier"));
  connect(deplier, &QToolButton::clicked, this, [this] { ImageMenuListe_Click(0); });
  m_treeView1 = NouvelArbre(m_cadre1, QStringLiteral("TreeView1"));
  // The height is what the frame has left under the tree's top, less 50 twips: 9495 - 2330 - 50 =
  // 7115. Form_Resize keeps the same margin of 50 when the window changes.
  m_treeView1->setGeometry(Twips::Rectangle(60, 2330, 1995, 9495 - 2330 - 50));
  // Its node texts are wider than the column: it scrolls across.
  m_treeView1->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  m_treeView1->header()->setStretchLastSection(false);
  m_treeView1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // The filter sits on the viewport because a tree view gets its mouse events there; set on the
  // tree itself, it would not see the clicks.
  m_treeView1->viewport()->installEventFilter(this);
}

// The boxes are read-only and carry no logic: AfficherChamps finds them by object name and writes
// them, so a name in this table must match one used there.
void FormMailing::ConstruireCadreCampagne() {
  const struct {
    const char* libelle;
    const char* boite;
  } champs[] = {{"Campagne", "TypeCampagne"},      {"Date", "DateCampagne"}, {"Utilisateur", "Utilisateur"},
                {"Etat", "EtatCampagne"},          {"Nb dest.", "NbDestinataires"},
                {"Réalisé", "NbRealise"},          {"Réf.   CPG", "NumCampagne"}};
  // Rows are 390 twips apart, and the label sits 30 lower than its box. "Etat", at i = 3, gets the
  // label Label13 at 150 + 1170 = 1320 and its box at 1290.
  for (int i = 0; i < 7; ++i) {
    Libelle(m_cadre2, QStringLiteral("Label%1").arg(i + 10), QString::fromUtf8(champs[i].libelle), 120, 150 + i * 390, 1000);
    auto* boite = Creer<QLineEdit>(m_cadre2, QLatin1String(champs[i].boite), 1140, 120 + i * 390, 1960, 330);
    boite->setReadOnly(true);
  }
  // Hidden, but still filled by AfficherChamps under these names.
  for (const char* nom : {"Num", "TypeModele", "Stats"}) Creer<QLineEdit>(m_cadre2, QLatin1String(nom), 0, 0, 300, 300)->hide();
  // A filter window working for this screen writes the kind word.
  connect(findChild<QLineEdit*>(QStringLiteral("TypeCampagne")), &QLineEdit::textChanged, this, [this](const QString& texte) {
    if (!m_remplissage) m_etat.TypeCampagne = texte;
  });
  auto* frame1 = ::Cadre(m_cadre2, QStringLiteral("Frame1"), QRect(3150, 60, 2340, 2960));
  Libelle(frame1, QStringLiteral("LibelleModeles"), QStringLiteral("Modèles"), 90, 60, 2000);
  m_modele = Creer<QListWidget>(frame1, QStringLiteral("Modele"), 60, 400, 2220, 2000);
  auto* gerer = Creer<QPushButton>(frame1, QStringLiteral("GererMessages"), 60, 2480, 2220, 400);
  gerer->setText(QStringLiteral("Modifier les modèles"));
  connect(gerer, &QPushButton::clicked, this, &FormMailing::GererMessages_Click);
  // Choosing a template, or the opening of a stored campaign selecting its
  // template, loads it.
  connect(m_modele, &QListWidget::currentTextChanged, this, [this](const QString& texte) {
    // The name is stored even while m_remplissage is up; it is Modele_Click that tests the flag
    // and then loads nothing. InitListeModeles relies on this by saving the name before it clears
    // the list.
    m_etat.Modele = texte;
    Modele_Click();
  });
}

// The number in each picture button's name is the one it hands to ImageMenuListe_Click: 1 unfolds
// or folds, 2 opens the filter, 7 builds the tree again. The numbers do not follow one another, so
// the position in the table must not be used in their place.
void FormMailing::ConstruireCadreDestinataires() {
  m_libelleListe = Titre(m_cadreDestinataire, QStringLiteral("Label5_0"), QStringLiteral("Destinataires"), 100, 60, 5400);
  auto* tout = Creer<QPushButton>(m_cadreDestinataire, QStringLiteral("ToutCocher"), 60, 430, 1400, 360);
  tout->setText(QStringLiteral("Tout cocher"));
  connect(tout, &QPushButton::clicked, this, &FormMailing::ToutCocher_Click);
  const struct {
    int index;
    const char* texte;
    const char* bulle;
  } images[] = {{1, "±", "Déplier / replier"},
                {2, "Filtre", "Filtrer les actions"},
                {7, "↻", "Réinitialiser / Actualiser cache"}};
  for (int i = 0; i < 3; ++i) {
    auto* image = Creer<QToolButton>(m_cadreDestinataire, QStringLiteral("ImageMenuListe%1").arg(images[i].index),
                                     4350 + i * 400, 40, i == 1 ? 380 : 330, 330);
    image->setText(QString::fromUtf8(images[i].texte));
    image->setToolTip(QString::fromUtf8(images[i].bulle));
    // Copied for the lambda to capture by value: the table is local and is gone by the time a
    // click comes.
    const int index = images[i].index;
    connect(image, &QToolButton::clicked, this, [this, index] { ImageMenuListe_Click(index); });
  }
  findChild<QToolButton*>(QStringLiteral("ImageMenuListe1"))->setGeometry(Twips::Rectangle(4100, 430, 360, 360));
  findChild<QToolButton*>(QStringLiteral("ImageMenuListe2"))->setGeometry(Twips::Rectangle(4500, 430, 600, 360));
  findChild<QToolButton*>(QStringLiteral("ImageMenuListe7"))->setGeometry(Twips::Rectangle(5140, 430, 360, 360));
  m_liste = NouvelArbre(m_cadreDestinataire, QStringLiteral("Liste"));
  m_liste->setGeometry(Twips::Rectangle(60, 850, 5460, 5745 - 850 - 50));
  m_liste->viewport()->installEventFilter(this);
  // itemChanged comes for a text, a colour or a font as much as for a check box. MontrerArbre
  // therefore fills the tree under m_remplissage, or each new node would go through
  // Liste_NodeCheck.
  connect(m_liste, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* noeud, int) {
    if (!m_remplissage) Liste_NodeCheck(noeud);
  });
}

// The HTML browser and the word-processing viewer share one rectangle, and Modele_Click shows
// whichever suits the template. The sender's boxes start hidden because they belong to mailings.
void FormMailing::ConstruireCadreEmail() {
  Libelle(m_cadreEmail, QStringLiteral("LibelleModele"), QStringLiteral("Modèle"), 120, 90, 1500);
  auto* modifier = Creer<QPushButton>(m_cadreEmail, QStringLiteral("ModifierModele"), 6200, 40, 1200, 360);
  modifier->setText(QStringLiteral("Modifier"));
  connect(modifier, &QPushButton::clicked, this, &FormMailing::ModifierModele_Click);
  Libelle(m_cadreEmail, QStringLiteral("LibelleSujet"), QStringLiteral("Sujet"), 120, 500, 700);
  m_sujet = Creer<QLineEdit>(m_cadreEmail, QStringLiteral("Sujet"), 900, 470, 6475, 330);
  m_cadreEmetteur = Creer<QFrame>(m_cadreEmail, QStringLiteral("Shape1_8"), 90, 880, 5400, 390);
  m_cadreEmetteur->setFrameShape(QFrame::Box);
  m_libelleEmetteur = Libelle(m_cadreEmail, QStringLiteral("Label5_4"), QStringLiteral("E-mail d'émetteur"), 150, 930, 1700);
  m_emailEmetteur = Creer<QLineEdit>(m_cadreEmail, QStringLiteral("EmailEmetteur"), 1900, 910, 3500, 330);
  auto* separateur = Creer<QFrame>(m_cadreEmail, QStringLiteral("Shape2_0"), 60, 1350, 7470, 15);
  separateur->setFrameShape(QFrame::HLine);
  // The preview runs no script and reaches nothing outside its own page.
  PreparerMoteurWeb();
  m_webBrowser1 = Creer<QWebEngineView>(m_cadreEmail, QStringLiteral("WebBrowser1"), 30, 1420, 7485, 6600 - 1420 - 30);
  QWebEngineSettings* reglages = m_webBrowser1->settings();
  reglages->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
  // The preview is a file on disk that Modele_Click opens by its local URL, so the rules for local
  // content are the ones that apply to it. Qt lets such a page read other local files unless told
  // otherwise.
  reglages->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
  reglages->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
  reglages->setAttribute(QWebEngineSettings::AutoLoadImages, true);
  // One document serves twice: the viewer displays it, and ImprimerLettresTx takes the letter
  // template from it.
  m_documentTx = new DocumentTx(this);
  m_txViewer = Creer<EditeurTx>(m_cadreEmail, QStringLiteral("TXViewer"), 30, 1420, 7485, 6600 - 1420 - 30);
  m_txViewer->Attacher(m_documentTx);
  m_txViewer->setReadOnly(true);
  m_txViewer->hide();
  MontrerEmetteur(false);
}

// The menus are only built here. TreeView1_NodeClick and Liste_NodeClick open them, and the latter
// first enables the entries that suit the clicked line, which is why the recipient actions are
// kept as members.
void FormMailing::ConstruireMenus() {
  m_menuMailing = new QMenu(this);
  m_menuMailing->setObjectName(QStringLiteral("MenuMailing"));
  QAction* aff = m_menuMailing->addAction(QStringLiteral("Afficher dans Societes"));
  aff->setObjectName(QStringLiteral("MenuComAff"));
  connect(aff, &QAction::triggered, this, &FormMailing::MenuComAff_Click);
  // "Editer Avancement" has no action, as designed.
  m_menuMailing->addAction(QStringLiteral("Editer Avancement"))->setObjectName(QStringLiteral("MenuComEdit"));
  QAction* suppr = m_menuMailing->addAction(QStringLiteral("Supprimer"));
  suppr->setObjectName(QStringLiteral("MenuComSuppr"));
  connect(suppr, &QAction::triggered, this, &FormMailing::MenuComSuppr_Click);

  m_menuContact = new QMenu(this);
  m_menuContact->setObjectName(QStringLiteral("MenuContact"));
  m_menuContactAffEtat = m_menuContact->addAction(QStringLiteral("Afficher l'état"));
  m_menuContactAffEtat->setObjectName(QStringLiteral("MenuContactAffEtat"));
  QFont gras = m_menuContactAffEtat->font();
  gras.setBold(true);
  m_menuContactAffEtat->setFont(gras);
  m_menuContact->setDefaultAction(m_menuContactAffEtat);
  connect(m_menuContactAffEtat, &QAction::triggered, this, &FormMailing::MenuContactAffEtat_Click);
  m_menuContactModif = m_menuContact->addAction(QStringLiteral("Modifier les informations"));
  m_menuContactModif->setObjectName(QStringLiteral("MenuContactModif"));
  connect(m_menuContactModif, &QAction::triggered, this, &FormMailing::MenuContactModif_Click);
  m_menuContactSuppr = m_menuContact->addAction(QStringLiteral("Supprimer de la campagne"));
  m_menuContactSuppr->setObjectName(QStringLiteral("MenuContactSuppr"));
  connect(m_menuContactSuppr, &QAction::triggered, this, &FormMailing::MenuContactSuppr_Click);
  // A mail whose outcome is unknown: the user says what became of it.
  m_menuContactRenvoyer = m_menuContact->addAction(QStringLiteral("Renvoyer"));
  m_menuContactRenvoyer->setObjectName(QStringLiteral("MenuContactRenvoyer"));
  connect(m_menuContactRenvoyer, &QAction::triggered, this, &FormMailing::MenuContactRenvoyer_Click);
  m_menuContactEnvoye = m_menuContact->addAction(QStringLiteral("Marquer comme envoyé"));
  m_menuContactEnvoye->setObjectName(QStringLiteral("MenuContactEnvoye"));
  connect(m_menuContactEnvoye, &QAction::triggered, this, &FormMailing::MenuContactEnvoye_Click);
}

// --- Fields ----------------------------------------------------------------

void FormMailing::AfficherChamps() {
  // Copies one way, from m_etat to the boxes, so code that changes the state calls this
  // afterwards. The flag is a plain on or off and not a count: it is down on return, and a caller
  // that had raised it cannot rely on it still being up.
  m_remplissage = true;
  // A box that already shows the text is left alone: setText would drop its selection and send its
  // cursor to the end. A name without a box is passed over.
  const auto ecrire = [this](const char* nom, const QString& texte) {
    if (auto* boite = findChild<QLineEdit*>(QLatin1String(nom)); boite && boite->text() != texte) boite->setText(texte);
  };
  ecrire("Num", m_etat.Num);
  ecrire("NumCampagne", m_etat.NumCampagne);
  ecrire("TypeCampagne", m_etat.TypeCampagne);
  ecrire("TypeModele", m_etat.TypeModele);
  // The state keeps the date as the database writes it, since queries and keys use it in that
  // form; only the box gets the display form.
  ecrire("DateCampagne", ListeCampagnes::DateAffichee(m_etat.DateCampagne));
  ecrire("Utilisateur", m_etat.Utilisateur);
  ecrire("NbDestinataires", m_etat.NbDestinataires);
  ecrire("NbRealise", m_etat.NbRealise);
  ecrire("EtatCampagne", m_etat.EtatCampagne);
  ecrire("Stats", m_etat.Stats);
  ecrire("NumEvt", m_etat.NumEvt);
  if (m_sujet->text() != m_etat.Sujet) m_sujet->setText(m_etat.Sujet);
  m_remplissage = false;
}

// The done count and the campaign's state change together. The state is worked out from the
// recipient count and the present state, so NbDestinataires must be right before this is called.
void FormMailing::DefinirNbRealise(const QString& texte) {
  const CampagnesStore::EtatCompte compte =
      CampagnesStore::EtatDepuisComptes(texte, m_etat.NbDestinataires, m_etat.EtatCampagne);
  m_etat.NbRealise = compte.nbRealise;
  m_etat.EtatCampagne = compte.etat;
}

// A code without a word of its own leaves TypeCampagne as it was. The preview and the subject are
// emptied before InitListeModeles, because refilling the list may select the campaign's template
// again and load it; emptied afterwards, they would wipe what was just loaded. Form_Resize comes
// last, as the height of the e-mail frame depends on the code.
void FormMailing::DefinirTypeModele(const QString& code) {
  m_etat.TypeModele = code;
  const QString mot = CampagnesStore::MotDeCode(code);
  if (!mot.isEmpty()) m_etat.TypeCampagne = mot;
  m_webBrowser1->setUrl(QUrl(QStringLiteral("about:blank")));
  m_etat.Sujet.clear();
  InitListeModeles();
  Form_Resize();
}

void FormMailing::InitListeModeles() {
  // Saved first: clearing the list changes its current item, and the handler connected to it then
  // writes an empty name into m_etat.Modele.
  const QString garde = m_etat.Modele;
  m_remplissage = true;
  m_modele->clear();
  m_remplissage = false;
  std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  m_modele->addItems(ModelesCampagne::Noms(*base, m_etat.TypeModele));
  // MatchFixedString ignores case, so a name stored with other capitals still finds its template.
  // The flag is down again by now, on purpose: selecting the item must reach Modele_Click and load
  // the template. A name no longer in the list is forgotten.
  const QList<QListWidgetItem*> trouves = m_modele->findItems(garde, Qt::MatchFixedString);
  if (!garde.isEmpty() && !trouves.isEmpty()) m_modele->setCurrentItem(trouves.first());
  else m_etat.Modele.clear();
}

void FormMailing::MontrerEmetteur(bool montrer) {
  m_cadreEmetteur->setVisible(montrer);
  m_libelleEmetteur->setVisible(montrer);
  m_emailEmetteur->setVisible(montrer);
}

// The company's address comes first, and the user's own only when the company has none. A sender
// typed earlier is replaced.
void FormMailing::RemplirEmetteur() {
  const QString societe = Principale::Texte(QStringLiteral("EmailSociete"));
  m_emailEmetteur->setText(!societe.isEmpty() ? societe : Principale::Texte(QStringLiteral("MonEmail")));
}

// --- Set-up ------------------------------------------------------------------

void FormMailing::TypeMail() { Nouvelle(CampagnesStore::kMailing, CampagnesStore::kCodeMailing); }
void FormMailing::TypePhone() { Nouvelle(CampagnesStore::kPhoning, CampagnesStore::kCodePhoning); }
void FormMailing::TypeAdr() { Nouvelle(CampagnesStore::kCourrier, CampagnesStore::kCodeCourrier); }

// Starts a campaign that is not stored yet. The empty Num is what says so: InitListe then reads
// the contacts of the filter, ImageSave_Click accepts to store it, and ImageStart_Click refuses to
// run it.
void FormMailing::Nouvelle(const QString& mot, const QString& code) {
  m_etat.NumCampagne.clear();
  m_etat.TypeCampagne = mot;
  m_etat.Utilisateur = Principale::Utilisateur();
  m_etat.DateCampagne = Horloge::MaintenantTexteBase();
  m_etat.NbDestinataires.clear();
  m_etat.NbRealise.clear();
  m_etat.EtatCampagne = QStringLiteral("En création");
  m_etat.Modele.clear();
  m_etat.Stats.clear();
  m_etat.NumEvt = QStringLiteral("-1");
  DefinirTypeModele(code);
  MontrerEmetteur(mot == CampagnesStore::kMailing);
  if (mot == CampagnesStore::kMailing) RemplirEmetteur();
  m_etat.Num.clear();
  m_etat.CampagneAffichee = -1;
  AfficherChamps();

  // Only the first word of the text counts: "12500 contacts" gives 12500. An empty text or a first
  // word that is no number gives 0, which stays below the threshold tested next.
  const double nbContacts = Fenetres::Demander(NomsSocietes::FormProspect::Nom, NomsSocietes::FormProspect::TexteNbContacts)
                                .toString()
                                .trimmed()
                                .section(u' ', 0, 0)
                                .toDouble();
  // With no filter, more than 10000 contacts and the filter window not yet open, the tree is not
  // built: the user is sent to the filter instead. 10000 exactly still builds it.
  if (Principale::Filtre.trimmed().isEmpty() && nbContacts > 10000 &&
      !Fenetres::EstChargee(NomsRapports::FormFiltre::Nom)) {
    // Nothing of a campaign shown before stays in the tree.
    ViderArbre();
    MontrerArbre();
    Fenetres::AuPremierPlan(NomsRapports::FormFiltre::Nom);
    AfficherMessage(QStringLiteral(
                        "Veuillez filtrer la base sur des critères avant d'opérer à la sélection des destinataires"),
                    0);
    PrendreLeFiltre();
    return;
  }
  InitListe();
  // InitListe leaves its error message in the "echec" property. A tree that is empty for that
  // reason has already been explained, so the message about missing recipients is kept for the
  // other case.
  if (m_arbre.EstVide() && m_liste->property("echec").toString().isEmpty())
    AfficherMessage(DestinatairesCampagne::MessageSansDestinataire(code), 0);
}

// --- The recipient tree ----------------------------------------------------------

void FormMailing::ViderArbre() {
  // The model, the item pointers and the widget are emptied together. Clearing the widget deletes
  // its items, and m_noeuds would otherwise keep pointers to them.
  m_remplissage = true;
  m_arbre.Vider();
  m_noeuds.clear();
  m_liste->clear();
  m_remplissage = false;
}

// Rebuilds the widget from m_arbre. Node i of the model becomes m_noeuds[i] and carries i in its
// role; Liste_NodeCheck, the menus and the run all depend on that match, so no node may be skipped
// here.
void FormMailing::MontrerArbre() {
  m_remplissage = true;
  m_liste->setUpdatesEnabled(false);
  m_liste->clear();
  m_noeuds.clear();
  const QList<DestinatairesCampagne::Noeud>& noeuds = m_arbre.Noeuds();
  m_noeuds.reserve(noeuds.size());
  QList<QTreeWidgetItem*> racines;
  for (int i = 0; i < noeuds.size(); ++i) {
    const DestinatairesCampagne::Noeud& n = noeuds.at(i);
    // A parent is looked up among the items already made, so m_arbre must list each parent before
    // its children.
    auto* item = n.parent >= 0 ? new QTreeWidgetItem(m_noeuds.at(n.parent)) : new QTreeWidgetItem;
    item->setText(0, n.texte);
    Arbres::DefinirCle(*item, n.cle);
    item->setData(0, kRoleIndex, i);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, n.coche ? Qt::Checked : Qt::Unchecked);
    if (n.couleur.isValid()) item->setForeground(0, n.couleur);
    if (n.nonConfirme) item->setToolTip(0, QString::fromUtf8(DestinatairesCampagne::kNonConfirme));
    if (n.gras) Arbres::DefinirGras(*item, true);
    if (n.parent < 0) racines << item;
    m_noeuds << item;
  }
  // The roots go in together with their children already attached, in one insertion. Unfolding has
  // to follow, since the unfolded state belongs to the view and not to a loose item.
  m_liste->addTopLevelItems(racines);
  if (m_arbre.Deplie()) m_liste->expandAll();
  m_liste->setUpdatesEnabled(true);
  m_libelleListe->setText(DestinatairesCampagne::Libelle(m_arbre.Taille()));
  m_remplissage = false;
}

// Builds the recipients from one of two sources: the contacts of the shared filter while Num is
// empty, the entries of the stored campaign otherwise. Without a database the tree ends up empty.
// Checks made by hand are lost, as the whole tree is replaced.
void FormMailing::InitListe() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  ViderArbre();
  m_liste->setProperty("echec", QString());
  std::shared_ptr<Base> base = OuvrirBase();
  DestinatairesCampagne::Construction construction;
  if (base && m_etat.Num.trimmed().isEmpty()) {
    // Not loaded: the answer is no value, every contact.
    const bool principaux =
        Fenetres::Demander(NomsRapports::FormFiltre::Nom, NomsRapports::FormFiltre::ContactsPrincipaux).toBool();
    construction = DestinatairesCampagne::DepuisFiltre(*base, Principale::Filtre, principaux, m_etat.TypeModele);
  } else if (base) {
    construction = DestinatairesCampagne::DepuisCampagne(*base, CampagnesStore::ValeurCompte(m_etat.Num),
                                                         m_etat.DateCampagne, m_etat.TypeCampagne);
  }
  m_arbre = construction.arbre;
  MontrerArbre();
  // Restored before any message, or the box would be shown under the wait cursor.
  QApplication::restoreOverrideCursor();
  if (!construction.message.isEmpty()) {
    m_liste->setProperty("echec", construction.message);
    AfficherMessage(construction.message, 0);
  }
  // The two sources feed different counts. A tree from the filter sets the number of recipients; a
  // stored campaign keeps that number and takes instead the done count found while its tree was
  // built, if there is one.
  if (m_arbre.DepuisFiltre()) {
    // Nothing is checked in a new tree: the count says so.
    m_etat.NbDestinataires = QString::number(m_arbre.FeuillesCochees());
  } else if (construction.nbRealise) {
    DefinirNbRealise(QString::number(*construction.nbRealise));
  }
  AfficherChamps();
}

void FormMailing::Liste_NodeCheck(QTreeWidgetItem* noeud) {
  const int index = noeud->data(0, kRoleIndex).toInt();
  const bool coche = noeud->checkState(0) == Qt::Checked;
  // The model takes the check first and answers with the new number of checked recipients; the
  // items below are then brought into line with it.
  const int compte = m_arbre.Cocher(index, coche);
  if (m_arbre.Noeuds().at(index).enfants > 0) {
    // Each setCheckState below raises itemChanged; without the flag, this handler would be entered
    // again for every child.
    m_remplissage = true;
    // Walks the nodes that follow and copies their state, as far as children and grandchildren of
    // the clicked one reach. For node 4, with 5 under 4, 6 under 5 and 7 under 4, it goes through
    // 5, 6 and 7 and stops at 8, whose parent is outside. Node 8 is compared too, but its state
    // has not changed. This needs descendants to stand right after their parent.
    for (int j = index + 1; j < m_arbre.Taille(); ++j) {
      const Qt::CheckState etat = m_arbre.Noeuds().at(j).coche ? Qt::Checked : Qt::Unchecked;
      if (m_noeuds.at(j)->checkState(0) != etat) m_noeuds.at(j)->setCheckState(0, etat);
      const int parent = m_arbre.Noeuds().at(j).parent;
      if (parent != index && (parent < 0 || m_arbre.Noeuds().at(parent).parent != index)) break;
    }
    m_remplissage = false;
  }
  m_etat.NbDestinataires = QString::number(compte);
  AfficherChamps();
}

void FormMailing::ToutCocher_Click() {
  // The model gives the count once for all. The items are then ticked under the flag, which spares
  // a recount and a refresh of the boxes for each of them.
  const int compte = m_arbre.ToutCocher();
  m_remplissage = true;
  for (QTreeWidgetItem* item : m_noeuds) item->setCheckState(0, Qt::Checked);
  m_remplissage = false;
  m_etat.NbDestinataires = QString::number(compte);
  AfficherChamps();
}

void FormMailing::Liste_NodeClick(QTreeWidgetItem* noeud) {
  // The numbers in a key depend on the tree. With " 812n45", a stored campaign means entry 812 of
  // company 45, while a tree from the filter means company 812 and contact 45. The branches below
  // read the key accordingly.
  const QString cle = Arbres::Cle(*noeud);
  m_etat.CleDestinataire = cle;
  if (m_arbre.DepuisFiltre() || m_etat.Num.trimmed().isEmpty()) {
    // The nodes name contacts: only editing the contact is offered.
    if (m_etat.ClicDroit && noeud->childCount() == 0) {
      m_etat.NumSocCourant = DestinatairesCampagne::NombreEnTeteCle(cle);
      // No entry stands behind a line of the filter. -1 makes EntreeDeLaCampagne refuse, so that
      // nothing acts on an entry picked earlier.
      m_etat.NumEvt = QStringLiteral("-1");
      m_menuContactAffEtat->setEnabled(false);
      m_menuContactSuppr->setEnabled(false);
      m_menuContactModif->setEnabled(true);
      m_menuContactRenvoyer->setEnabled(false);
      m_menuContactEnvoye->setEnabled(false);
      m_menuContact->popup(QCursor::pos());
    }
    return;
  }
  if (CampagnesStore::EstMailing(m_etat.TypeCampagne)) {
    const qint64 entree = DestinatairesCampagne::NombreEnTeteCle(cle);
    if (m_etat.ClicDroit) {
      m_etat.NumSocCourant = DestinatairesCampagne::NombreApresN(cle);
      m_etat.NumEvt = QString::number(entree);
      m_menuContactAffEtat->setEnabled(true);
      m_menuContactSuppr->setEnabled(true);
      m_menuContactModif->setEnabled(true);
      // The node's position is tested before it is used, because the tree may have been rebuilt
      // with fewer nodes.
      const int index = noeud->data(0, kRoleIndex).toInt();
      const bool nonConfirme = index < m_arbre.Taille() && m_arbre.Noeuds().at(index).nonConfirme;
      // Settling an unknown outcome by hand is offered only where there is one, and not during a
      // run, which writes the marks itself. popup does not wait for the choice, so
      // NoeudNonConfirme tests both points again when the entry is chosen.
      m_menuContactRenvoyer->setEnabled(nonConfirme && !m_enCours);
      m_menuContactEnvoye->setEnabled(nonConfirme && !m_enCours);
      AfficherChamps();
      m_menuContact->popup(QCursor::pos());
    } else {
      AfficherEtatDestinataire(entree);
    }
  } else if (m_etat.TypeCampagne == CampagnesStore::kPhoning) {
    // The pane lands on the clicked entry (a step back then forward, or
    // forward then back for the first node, lands there too).
    const qint64 entree = DestinatairesCampagne::NombreEnTeteCle(cle);
    std::shared_ptr<Base> base = OuvrirBase();
    if (!base) return;
    const AppelsPhoning::Campagne campagne{CampagnesStore::ValeurCompte(m_etat.NumCampagne), m_etat.DateCampagne};
    // Asking for the entry after entree - 1 gives the clicked one itself if it is still in the
    // campaign: for 812 the search starts from 811. Should 812 be gone, the search would find a
    // later one, say 815, and the comparison leaves the pane as it is.
    if (const std::optional<AppelsPhoning::Entree> e = AppelsPhoning::Suivante(*base, campagne, entree - 1);
        e && e->num == entree)
      MontrerEntree(*e);
  }
}

void FormMailing::AfficherEtatDestinataire(qint64 numEntree) {
  std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  // Read from the database and not from the tree, so the state shown is that of the moment. An
  // entry that is gone is passed over without a message.
  const ValeurLue detail =
      base->Valeur(QStringLiteral("SELECT Detail FROM Evenements WHERE Num = ?"), {numEntree});
  if (!detail.Trouvee()) return;
  m_etat.Detail = detail.valeur.toString();
  const QString etat = DestinatairesCampagne::PartieEtat(m_etat.Detail);
  if (!etat.isEmpty()) AfficherMessage(etat, 0);
}

// Checks, before an action from the menu, that the entry in hand still exists and that its text
// carries the code of the campaign shown. It refuses an unsaved campaign and a NumEvt of -1
// without any query.
bool FormMailing::EntreeDeLaCampagne() {
  const qint64 num = m_etat.NumEvt.toLongLong();
  const qint64 campagne = CampagnesStore::ValeurCompte(m_etat.Num);
  if (num <= 0 || campagne <= 0) return false;
  std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return false;
  const ValeurLue lu = base->Valeur(QStringLiteral("SELECT Num FROM Evenements WHERE Num = ? AND instr(Detail, ?) > 0"),
                                    {num, CampagnesStore::Code(campagne)});
  return lu.Trouvee();
}

void FormMailing::MenuContactAffEtat_Click() {
  if (!EntreeDeLaCampagne()) return;
  AfficherEtatDestinataire(m_etat.NumEvt.toLongLong());
}

void FormMailing::MenuContactModif_Click() {
  QTreeWidgetItem* noeud = m_liste->currentItem();
  if (!noeud) return;
  const bool entrees = !m_arbre.DepuisFiltre();
  if (entrees && !EntreeDeLaCampagne()) return;
  const int index = noeud->data(0, kRoleIndex).toInt();
  // The contact of the line: its "[n]", else the number of its key.
  qint64 numContact = DestinatairesCampagne::ContactDeLigne(noeud->text(0));
  // The key holds the contact's number only in a tree built from the filter. In a stored campaign
  // the number after the "n" is the company's, so it must not be used here.
  if (numContact == 0 && !entrees) numContact = DestinatairesCampagne::NombreApresN(Arbres::Cle(*noeud));
  std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  // The contact must also belong to the company in hand. If it does not, or is gone, the company's
  // card is opened instead.
  const ValeurLue contact = base->Valeur(QStringLiteral("SELECT Num FROM Contacts WHERE Num = ? AND NumSoc = ?"),
                                         {numContact, m_etat.NumSocCourant});
  if (!contact.Trouvee()) {
    Fenetres::AuPremierPlan(NomsSocietes::FormProspect::Nom);
    Fenetres::Appeler(NomsSocietes::FormProspect::Nom, NomsSocietes::FormProspect::AfficherItem, int(m_etat.NumSocCourant));
    return;
  }
  QWidget* fiche = Fenetres::AuPremierPlan(NomsSocietes::FormContact::Nom);
  if (!fiche) return;
  BoitesEcrans::Ecrire(fiche, QString::fromLatin1(NomsSocietes::FormContact::Num), QString::number(numContact));
  // Once the card is closed the tree shows what was changed in it.
  if (m_ficheContact == fiche) return;
  // The connection is made once for each open card: choosing the entry again while the card is up
  // returns above, or its closing would rebuild the tree several times.
  m_ficheContact = fiche;
  connect(fiche, &QObject::destroyed, this, [this, index] { ApresFicheContact(index); });
}

// The tree is rebuilt first, so the item known when the card was opened no longer exists; its
// position is used instead. The tree may have become shorter, hence the range test.
void FormMailing::ApresFicheContact(int index) {
  InitListe();
  if (index < 0 || index >= m_noeuds.size()) return;
  QTreeWidgetItem* noeud = m_noeuds.at(index);
  m_liste->scrollToItem(noeud);
  noeud->setBackground(0, kFondSurligne);
}

// Deletes the entry of one recipient, not the contact. The question comes before the database is
// opened, and a deletion that fails leaves the tree and the entry in hand as they were.
void FormMailing::MenuContactSuppr_Click() {
  if (m_arbre.DepuisFiltre() || !EntreeDeLaCampagne()) return;
  if (AfficherMessage(QStringLiteral("Confirmez-vous la suppression de ce contact pour cette campagne ?"), 1) != 1) return;
  std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  if (!JournalEvenements::Supprimer(*base, m_etat.NumEvt.toLongLong())) return;
  m_etat.NumEvt = QStringLiteral("-1");
  InitListe();
}

// The current line if its outcome is unknown and the user may settle it, else null. The line and
// NumEvt belong together because a right click sets both: eventFilter makes the line current and
// Liste_NodeClick stores its entry.
QTreeWidgetItem* FormMailing::NoeudNonConfirme() {
  QTreeWidgetItem* noeud = m_liste->currentItem();
  if (!noeud || m_enCours || m_arbre.DepuisFiltre() || !EntreeDeLaCampagne()) return nullptr;
  const int index = noeud->data(0, kRoleIndex).toInt();
  if (index >= m_arbre.Taille() || !m_arbre.Noeuds().at(index).nonConfirme) return nullptr;
  return noeud;
}

// The check is set without raising m_remplissage, so that Liste_NodeCheck runs and the model and
// the recipient count follow. Nothing is sent or stored at this point.
void FormMailing::MenuContactRenvoyer_Click() {
  // Ticked again: the next run sends it.
  if (QTreeWidgetItem* noeud = NoeudNonConfirme()) noeud->setCheckState(0, Qt::Checked);
}


// --- Storing and deleting ---------------------------------------------------------

void FormMailing::ImageSave_Click() {
  // A campaign is stored once; a number in Num means that this has been done.
  if (!m_etat.Num.trimmed().isEmpty()) {
    AfficherMessage(QStringLiteral("Cette campagne est déjà enregistrée"), 0);
    return;
  }
  std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  CampagnesStore::NouvelleCampagne campagne{m_etat.TypeCampagne, m_etat.TypeModele, m_etat.NbDestinataires,
                                            m_etat.Modele,       m_etat.Stats,      Principale::Utilisateur(), {}};
  // Only contacts of a tree built from the filter become entries.
  if (m_arbre.DepuisFiltre())
    for (const DestinatairesCampagne::Noeud& n : m_arbre.Noeuds())
      if (n.genre == DestinatairesCampagne::Genre::Contact && n.enfants == 0 && n.coche)
        campagne.feuilles.append({n.cle, n.texte});
  QApplication::restoreOverrideCursor();
  const CampagnesStore::Issue issue = CampagnesStore::CreerCampagne(*base, campagne);
  // On failure Num stays empty and the tree keeps its checks, so the user can try again.
  if (!issue.num) return;
  m_etat.NumCampagne = QString::number(*issue.num);
  // The order counts: ChargerCampagne sets Num, and by it InitListe then reads the entries just
  // created rather than the filter.
  ChargerListeCampagnes();
  ChargerCampagne(*issue.num);
  AfficherChamps();
  InitListe();
  // Noted so that a click on the new campaign in the tree does not load it a second time.
  m_etat.CampagneAffichee = *issue.num;
}

void FormMailing::MenuComSuppr_Click() { SupprimerCampagne(); }

// After the deletion the screen goes back to no campaign. The fields are emptied only once the
// database has accepted, so a refusal leaves the campaign on screen.
void FormMailing::SupprimerCampagne() {
  if (m_etat.Num.trimmed().isEmpty()) {
    AfficherMessage(QStringLiteral("Aucune campagne sélectionée"), 0);
    return;
  }
  if (AfficherMessage(QStringLiteral("Confirmez-vous la suppression de cette campagne ?"), 1) != 1) return;
  std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  if (!CampagnesStore::SupprimerCampagne(*base, CampagnesStore::ValeurCompte(m_etat.Num))) return;
  ChargerListeCampagnes();
  m_etat.Utilisateur.clear();
  m_etat.DateCampagne.clear();
  m_etat.NbDestinataires.clear();
  DefinirNbRealise(QString());
  // Cleared after DefinirNbRealise, which works out a state of its own from the counts and would
  // fill this field again.
  m_etat.EtatCampagne.clear();
  ViderArbre();
  MontrerArbre();
  m_webBrowser1->setUrl(QUrl(QStringLiteral("about:blank")));
  m_etat.Sujet.clear();
  m_etat.Num.clear();
  m_etat.TypeCampagne.clear();
  m_etat.CampagneAffichee = -1;
  AfficherChamps();
}

// --- The campaign tree ---------------------------------------------------------

void FormMailing::ChargerListeCampagnes() {
  // Repainting is held back while the tree is filled, and must be allowed again on the way out;
  // there is no early return in between for that reason to be broken by.
  m_treeView1->setUpdatesEnabled(false);
  m_treeView1->clear();
  std::shared_ptr<Base> base = OuvrirBase();
  QString erreur;
  const std::optional<QList<ListeCampagnes::Ligne>> lignes =
      base ? ListeCampagnes::Lire(*base, &erreur) : std::optional<QList<ListeCampagnes::Ligne>>();
  // Holds the items in the order of the nodes, so that n.parent can be used as an index into it; a
  // parent therefore has to come before its children.
  QList<QTreeWidgetItem*> items;
  for (const ListeCampagnes::Noeud& n : ListeCampagnes::Construire(lignes.value_or(QList<ListeCampagnes::Ligne>{}))) {
    auto* item = n.parent >= 0 ? new QTreeWidgetItem(items.at(n.parent)) : new QTreeWidgetItem;
    item->setText(0, n.texte);
    item->setToolTip(0, n.texte);
    Arbres::DefinirCle(*item, n.cle);
    // Only the day nodes are put into the tree themselves. The others hang from their parent, and
    // come into view with it.
    if (n.genre == ListeCampagnes::Genre::Jour) {
      Arbres::DefinirGras(*item, true);
      item->setForeground(0, ListeCampagnes::kCouleurJour);
      m_treeView1->addTopLevelItem(item);
    } else if (n.genre == ListeCampagnes::Genre::Modele) {
      item->setForeground(0, ListeCampagnes::kCouleurModele);
    }
    items << item;
  }
  m_treeView1->expandAll();
  m_treeView1->setUpdatesEnabled(true);
  m_treeView1->show();
  // Told last, once the tree can repaint: a box opened earlier would stand before a frozen tree. A
  // failed reading shows an empty tree and this message; a database that did not open gives none
  // here.
  if (base && !lignes && !erreur.isEmpty()) AfficherMessage(erreur, 0);
}

// Num is set before the row is read, and the answer is true whether or not the row is found. The
// recipients are not loaded: the caller follows with AfficherChamps and InitListe.
bool FormMailing::ChargerCampagne(qint64 numero) {
  ViderArbre();
  MontrerArbre();
  m_etat.Num = QString::number(numero);
  // Nothing of the campaign shown before stays in the phoning pane.
  ViderPhoning();
  std::shared_ptr<Base> base = OuvrirBase();
  if (base) {
    Enregistrements r = base->OuvrirEnregistrements(
        QStringLiteral("SELECT Num, DateCampagne, Utilisateur, NbDestinataires, NbRealise, TypeModele, Modele, Stats "
                       "FROM Campagnes WHERE Num = ?"),
        {numero});
    if (r.EstOuvert() && !r.EstFin()) {
      // A column without a value leaves its field as it was.
      const auto prendre = [&r](const char* colonne, QString& champ) {
        if (!r.EstNul(QLatin1String(colonne))) champ = r.Texte(QLatin1String(colonne));
      };
      prendre("DateCampagne", m_etat.DateCampagne);
      prendre("Utilisateur", m_etat.Utilisateur);
      prendre("NbDestinataires", m_etat.NbDestinataires);
      // The done count and the code wait in local variables because their setters need the other
      // fields. DefinirTypeModele selects the template named in m_etat.Modele again, and
      // DefinirNbRealise compares with NbDestinataires, so both run after those have been read.
      // The query is closed before, as DefinirTypeModele opens the database itself to list the
      // templates.
      QString realise = m_etat.NbRealise;
      prendre("NbRealise", realise);
      QString code = m_etat.TypeModele;
      prendre("TypeModele", code);
      prendre("Modele", m_etat.Modele);
      prendre("Stats", m_etat.Stats);
      r.Fermer();
      DefinirTypeModele(code);
      DefinirNbRealise(realise);
    }
  }
  m_etat.NumCampagne = m_etat.Num;
  FermerConnexion();
  return true;
}

// A campaign already shown is not loaded again, which keeps the checks the user has made.
// Otherwise the campaign, its counts and its tree are loaded in that order, and the menu of a
// right click opens last, so that it applies to the campaign just loaded.
void FormMailing::TreeView1_NodeClick(QTreeWidgetItem* noeud) {
  const std::optional<qint64> numero = ListeCampagnes::CampagneDeCle(Arbres::Cle(*noeud));
  // A day node loads nothing: only its menu opens.
  if (numero && *numero != m_etat.CampagneAffichee) {
    ChargerCampagne(*numero);
    if (m_etat.TypeModele == CampagnesStore::kCodeMailing) {
      MontrerEmetteur(true);
      RemplirEmetteur();
    } else {
      MontrerEmetteur(false);
    }
    // The stored counts choose the first state: 40 done of 40 gives "Réalisée", 12 of 40 gives "En
    // cours", and 45 of 40 is brought back to 40. The done count then restarts from 0, and
    // InitListe puts in the number it finds, if it has one.
    const qint64 realise = CampagnesStore::ValeurCompte(m_etat.NbRealise);
    const qint64 destinataires = CampagnesStore::ValeurCompte(m_etat.NbDestinataires);
    if (realise == destinataires) m_etat.EtatCampagne = QStringLiteral("Réalisée");
    else if (realise < destinataires) m_etat.EtatCampagne = QStringLiteral("En cours");
    else DefinirNbRealise(m_etat.NbDestinataires);
    DefinirNbRealise(QStringLiteral("0"));
    AfficherChamps();
    InitListe();
    m_etat.CampagneAffichee = *numero;
    // Loading has put NumEvt at -1, so the next entry is the campaign's first. It must follow
    // InitListe, because MontrerEntree highlights the entry among the nodes of the tree.
    if (m_etat.TypeModele == CampagnesStore::kCodePhoning) DestinataireSuivant();
  }
  if (m_etat.ClicDroit) m_menuMailing->popup(QCursor::pos());
}

// Opens a campaign by its number, without a click. It loads even the one already shown and leaves
// the sender's boxes alone. The counts follow the same rule as in TreeView1_NodeClick, so a change
// to one belongs in the other.
void FormMailing::AfficherCampagne(int numero) {
  ChargerCampagne(numero);
  const qint64 realise = CampagnesStore::ValeurCompte(m_etat.NbRealise);
  const qint64 destinataires = CampagnesStore::ValeurCompte(m_etat.NbDestinataires);
  if (realise == destinataires) m_etat.EtatCampagne = QStringLiteral("Réalisée");
  else if (realise < destinataires) m_etat.EtatCampagne = QStringLiteral("En cours");
  else DefinirNbRealise(m_etat.NbDestinataires);
  DefinirNbRealise(QStringLiteral("0"));
  AfficherChamps();
  InitListe();
  m_etat.CampagneAffichee = numero;
  if (m_etat.TypeModele == CampagnesStore::kCodePhoning) DestinataireSuivant();
}

// Replaces the filter shared by the whole program, the same one InitListe uses for a campaign not
// yet stored. It is set before the list of companies is asked to refresh.
void FormMailing::MenuComAff_Click() {
  if (m_etat.NumCampagne.trimmed().isEmpty()) return;
  Principale::Filtre =
      ListeCampagnes::FiltreAfficherDansSocietes(CampagnesStore::ValeurCompte(m_etat.NumCampagne), m_etat.DateCampagne);
  Fenetres::AuPremierPlan(NomsSocietes::FormProspect::Nom);
  Fenetres::Appeler(NomsSocietes::FormProspect::Nom, NomsSocietes::FormProspect::InitListe);
}

// Adds one contact to a stored mailing; for another kind of campaign, or one not stored, it does
// nothing. The recipient count grows only once the entry has been created, and InitListe then
// reads the tree again with the new line in it.
void FormMailing::AjouterContactManuel(int numContact) {
  if (m_etat.Num.trimmed().isEmpty() || !CampagnesStore::EstMailing(m_etat.TypeCampagne)) return;
  std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  Enregistrements r = base->OuvrirEnregistrements(
      QStringLiteral("SELECT NumSoc, Prenom, Nom, Email FROM Contacts WHERE Num = ?"), {numContact});
  if (!r.EstOuvert() || r.EstFin()) return;
  CampagnesStore::ContactManuel contact{r.Entier(0), numContact, r.Texte(1), r.Texte(2), r.Texte(3)};
  r.Fermer();
  const CampagnesStore::Issue issue = CampagnesStore::AjouterContactManuel(
      *base, CampagnesStore::ValeurCompte(m_etat.Num), m_etat.TypeCampagne, m_etat.DateCampagne, contact);
  if (!issue.num) return;
  m_etat.NbDestinataires = QString::number(CampagnesStore::ValeurCompte(m_etat.NbDestinataires) + 1);
  ChargerListeCampagnes();
  InitListe();
}

// --- Pictures, events, layout ---------------------------------------------------

void FormMailing::ImageMenuListe_Click(int index) {
  if (index == 0 || index == 1) {
    QTreeWidget* arbre = index == 0 ? m_treeView1 : m_liste;
    if (arbre->topLevelItemCount() == 0) return;
    // The first root decides for the whole tree: unfolded, everything folds, and the other way
    // round. The empty tree is excluded above because it has no first root to ask.
    const bool deplie = arbre->topLevelItem(0)->isExpanded();
    if (deplie) arbre->collapseAll();
    else arbre->expandAll();
  } else if (index == 2) {
    Fenetres::AuPremierPlan(NomsRapports::FormFiltre::Nom);
    PrendreLeFiltre();
  } else if (index == 7) {
    InitListe();
  }
}

// Turns mouse events of the two trees into node clicks: the press notes which button it was, the
// release finds the node and calls its handler. The event still goes on to the tree, which handles
// selection and check boxes as usual.
bool FormMailing::eventFilter(QObject* objet, QEvent* evenement) {
  const bool campagnes = objet == m_treeView1->viewport();
  const bool destinataires = objet == m_liste->viewport();
  if ((campagnes || destinataires) && evenement->type() == QEvent::MouseButtonPress) {
    m_etat.ClicDroit = static_cast<QMouseEvent*>(evenement)->button() == Qt::RightButton;
  } else if ((campagnes || destinataires) && evenement->type() == QEvent::MouseButtonRelease) {
    auto* souris = static_cast<QMouseEvent*>(evenement);
    QTreeWidget* arbre = campagnes ? m_treeView1 : m_liste;
    QTreeWidgetItem* noeud = arbre->itemAt(souris->position().toPoint());
    if (noeud) {
      // A click on the check box is a check, not a node click.
      const QRect zone = arbre->visualItemRect(noeud);
      // The box is taken to fill the first 22 pixels of the line: with a line starting at x = 100,
      // a left click at 115 is a check and one at 122 is a node click. Only the recipient tree has
      // boxes, and a right click there still opens the menu.
      const bool surCase = destinataires && souris->position().x() < zone.left() + 22 &&
                           souris->button() == Qt::LeftButton;
      // The menu actions work on the tree's current item, so the line under a right click has to
      // become it.
      if (souris->button() == Qt::RightButton) arbre->setCurrentItem(noeud);
      if (!surCase) {
        // Queued so that the tree finishes with the release first: the handler may rebuild the
        // tree and delete the very item being clicked. In the lambda, noeud is the tree, tested in
        // case it is gone by then, and item is the node.
        QMetaObject::invokeMethod(
            this, [this, campagnes, noeud = QPointer<QTreeWidget>(arbre), item = noeud] {
              if (!noeud) return;
              if (campagnes) TreeView1_NodeClick(item);
              else Liste_NodeClick(item);
            },
            Qt::QueuedConnection);
      }
    }
  }
  return QWidget::eventFilter(objet, evenement);
}

void FormMailing::changeEvent(QEvent* evenement) {
  QWidget::changeEvent(evenement);
  // The event comes both when the window gains and when it loses the foreground; isActiveWindow
  // keeps the first case.
  if (evenement->type() == QEvent::ActivationChange && isActiveWindow()) Form_Activate();
}

void FormMailing::Form_Activate() {
  // While the filter window is open, coming back to this one brings the filter forward again and
  // ties it to the recipients once more.
  if (!Fenetres::FormChargee(NomsRapports::FormFiltre::Nom)) return;
  Fenetres::AuPremierPlan(NomsRapports::FormFiltre::Nom);
  PrendreLeFiltre();
}

void FormMailing::PrendreLeFiltre() {
  // The filter window works for the recipients from now on.
  Fenetres::Appeler(NomsRapports::FormFiltre::Nom, NomsRapports::FormFiltre::DefinirListe, QStringLiteral("1"));
}

void FormMailing::resizeEvent(QResizeEvent* evenement) {
  QWidget::resizeEvent(evenement);
  Form_Resize();
}

void FormMailing::Form_Resize() {
  // Called by a resize or by DefinirTypeModele, and does nothing before the frames exist. All sums
  // are in twips and read sizes back from the widgets, so each frame has to be sized before what
  // it contains.
  if (!m_cadreEmail) return;
  const int h = T(height());
  const int w = T(width());
  const auto haut = [](QWidget* x) { return T(x->y()); };
  const auto gauche = [](QWidget* x) { return T(x->x()); };
  const auto hauteur = [](QWidget* x) { return T(x->height()); };
  const auto largeur = [](QWidget* x) { return T(x->width()); };
  // For a window 9700 high the frame gets 9700 - 3225 - 750 = 5725 and ends at 8950. The action
  // bar, placed at 9700 - 715 = 8985, then sits just under it.
  Hauteur(m_cadreDestinataire, h - haut(m_cadreDestinataire) - 750);
  Hauteur(m_liste, hauteur(m_cadreDestinataire) - haut(m_liste) - 50);
  Haut(m_frameControl, h - 715);
  Hauteur(m_cadreEmail, h - haut(m_cadreEmail) - 70);
  Haut(m_cadrePhoning, h - hauteur(m_cadrePhoning) - 100);
  Largeur(m_cadrePhoning, w - gauche(m_cadrePhoning) - 275);
  Hauteur(m_cadre1, h - haut(m_cadre1) - 100);
  Hauteur(m_treeView1, hauteur(m_cadre1) - haut(m_treeView1) - 50);
  auto* detail = m_cadrePhoning->findChild<QWidget*>(QStringLiteral("Detail"));
  auto* cadreDetail = m_cadrePhoning->findChild<QWidget*>(QStringLiteral("CadreDetail0"));
  auto* saisie = m_cadrePhoning->findChild<QWidget*>(QStringLiteral("TexteSaisi"));
  auto* cadreSaisie = m_cadrePhoning->findChild<QWidget*>(QStringLiteral("Shape1_0"));
  // The box drawn round a field starts 15 twips to its left and is 30 wider, which leaves 15 on
  // either side; the field is sized first so that the box can follow it.
  Largeur(detail, largeur(m_cadrePhoning) - gauche(detail) - 150);
  Largeur(cadreDetail, largeur(detail) + 30);
  Largeur(saisie, largeur(m_cadrePhoning) - gauche(saisie) - 150);
  Largeur(cadreSaisie, largeur(saisie) + 30);
  // Code 3 shares the height with the phoning pane. In a window 9700 high, the e-mail frame
  // shrinks to 9700 - 60 - 200 - 3180 = 6260 and ends at 6320, above the pane at 6420. For the
  // other codes it keeps 9570 and, being on top, covers the pane, which is not hidden in any other
  // way.
  if (CampagnesStore::ValeurCompte(m_etat.TypeModele) == 3)
    Hauteur(m_cadreEmail, h - haut(m_cadreEmail) - 200 - hauteur(m_cadrePhoning));
  Largeur(m_cadreEmail, w - gauche(m_cadreEmail) - 275);
  auto* separateur = m_cadreEmail->findChild<QWidget*>(QStringLiteral("Shape2_0"));
  Largeur(separateur, largeur(m_cadreEmail) - gauche(separateur) - 15);
  Largeur(m_sujet, largeur(m_cadreEmail) - gauche(m_sujet) - 170);
  Largeur(m_webBrowser1, largeur(m_cadreEmail) - 60);
  Hauteur(m_webBrowser1, hauteur(m_cadreEmail) - haut(m_webBrowser1) - 30);
  // The viewer lies over the browser; one of them shows the template.
  m_txViewer->resize(m_webBrowser1->size());
}

// --- Templates ---------------------------------------------------------------------

void FormMailing::Modele_Click() {
  // Loads the selected template, shows it, and notes its name and kind for the run. MontrerEntree
  // calls it for each contact as well, to merge the phoning script again. While the list is being
  // refilled there is nothing to load.
  if (m_remplissage) return;
  const QString nom = m_modele->currentItem() ? m_modele->currentItem()->text() : QString();
  if (nom.isEmpty()) return;
  std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const std::optional<ModelesCampagne::Modele> modele = ModelesCampagne::Charger(*base, nom);
  if (!modele) {
    // A template that cannot be loaded leaves no choice behind, and ExecuterCourrier prints
    // nothing in that case.
    m_etat.ModeleChoisi.clear();
    m_etat.TypeModeleChoisi = -1;
    QApplication::restoreOverrideCursor();
    return;
  }
  m_etat.ModeleChoisi = modele->nom;
  m_etat.TypeModeleChoisi = modele->type;
  m_etat.Sujet = modele->sujet;
  m_sujet->setText(m_etat.Sujet);
  if (ModelesCampagne::EstTraitementTexte(modele->type)) {
    m_webBrowser1->hide();
    m_txViewer->show();
    m_txViewer->raise();
    m_documentTx->LoadFromMemory(modele->contenu.toUtf8(), Tx::FormatRtf, false);
  } else if (ModelesCampagne::EstHtml(modele->type)) {
    m_webBrowser1->show();
    m_txViewer->hide();
    // Taken again from the stored template each time. The merge below puts the contact's names
    // into this text, so merging the result once more for the next contact would find the first
    // one's names in it.
    m_etat.TexteModele = modele->contenu;
    if (m_etat.TypeCampagne == CampagnesStore::kPhoning)
      m_etat.TexteModele = ModelesCampagne::FusionnerScript(m_etat.TexteModele, m_etat.PrenomCourant, m_etat.NomCourant,
                                                            m_etat.NumSocCourant);
    // An empty path means that no preview could be written; the browser then keeps the page it
    // had, while the text itself is still in m_etat.
    const QString page = ModelesCampagne::EcrireApercu(m_etat.TexteModele);
    if (!page.isEmpty()) m_webBrowser1->setUrl(QUrl::fromLocalFile(page));
    if (ModelesCampagne::AvertirCadres(m_etat.TexteModele, m_etat.TypeModele)) {
      // Override cursors stack up, so each way out must restore exactly once; this one does so
      // before the message and returns, to miss the restore at the end.
      QApplication::restoreOverrideCursor();
      AfficherMessage(ModelesCampagne::kAvertissementCadres, 0);
      return;
    }
  }
  QApplication::restoreOverrideCursor();
}

void FormMailing::ModifierModele_Click() {
  // The same right as "Modifier les modèles" beside it.
  if (!Habilitation(Droit::Modeles)) {
    AfficherMessage(QStringLiteral("Vous n'avez pas les habilitations suffisantes pour accéder à cette fonction"), 0);
    return;
  }
  Fenetres::AuPremierPlan(NomsModeles::FormNewModeles::Nom);
  Principale::DefinirEcranEnCours(QStringLiteral("8"));
}

// Opens the template window on the selected template, or on none when the list has no selection.
void FormMailing::GererMessages_Click() {
  if (!Habilitation(Droit::Modeles)) {
    AfficherMessage(QStringLiteral("Vous n'avez pas les habilitations suffisantes pour accéder à cette fonction"), 0);
    return;
  }
  Fenetres::AuPremierPlan(NomsModeles::FormNewModeles::Nom);
  Fenetres::Appeler(NomsModeles::FormNewModeles::Nom, NomsModeles::FormNewModeles::SelectModele,
                    m_modele->currentItem() ? m_modele->currentItem()->text() : QString());
}

// --- Phoning -------------------------------------------------------------------------

void FormMailing::ConstruireCadrePhoning() {
  Titre(m_cadrePhoning, QStringLiteral("TitrePhoning"), QStringLiteral("Phoning"), 100, 60, 3000);
  // Six lines: the company, two address lines, the town, the recipient and its number.
  m_societe = Libelle(m_cadrePhoning, QStringLiteral("Societe"), QString(), 150, 400, 2550, 1630);
  m_societe->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  m_societe->setWordWrap(true);
  // Names and addresses come from the database. In its default mode a label would render a text
  // that looks like HTML instead of showing it as written.
  m_societe->setTextFormat(Qt::PlainText);
  const struct {
    const char* nom;
    const char* texte;
    int gauche, haut, largeur;
  } boutons[] = {{"Precedent", "Prec.", 150, 2080, 800},
                 {"Suivant", "Suiv", 1000, 2080, 800},
                 {"Appeler", "Appeler", 1850, 2080, 850},
                 {"ConsulterFiche", "Consulter la fiche société", 150, 2410, 2550}};
  for (const auto& b : boutons)
    Creer<QPushButton>(m_cadrePhoning, QLatin1String(b.nom), b.gauche, b.haut, b.largeur, 330)->setText(QString::fromUtf8(b.texte));
  connect(findChild<QPushButton*>(QStringLiteral("Precedent")), &QPushButton::clicked, this, &FormMailing::Precedent_Click);
  connect(findChild<QPushButton*>(QStringLiteral("Suivant")), &QPushButton::clicked, this, &FormMailing::Suivant_Click);
  connect(findChild<QPushButton*>(QStringLiteral("Appeler")), &QPushButton::clicked, this, &FormMailing::Appeler_Click);
  connect(findChild<QPushButton*>(QStringLiteral("ConsulterFiche")), &QPushButton::clicked, this,
          &FormMailing::ConsulterFiche_Click);
  Creer<QFrame>(m_cadrePhoning, QStringLiteral("CadreDetail0"), 2785, 385, 4625, 1030)->setFrameShape(QFrame::Box);
  auto* detail = Creer<QTextEdit>(m_cadrePhoning, QStringLiteral("Detail"), 2800, 400, 4595, 1000);
  detail->setReadOnly(true);
  Libelle(m_cadrePhoning, QStringLiteral("LibelleResultat"), QStringLiteral("Résultat de l'appel téléphonique"), 2800, 1460, 4500, 260);
  // Three buttons to a row: i = 4 falls in column 1 of row 1, at 2800 + 1560 = 4360 and 1720 + 350
  // = 2070. The position in kResultats is handed on to BoutonResultat_Click, which takes both the
  // text and the colour of the result from it.
  for (int i = 0; i < AppelsPhoning::kResultats.size(); ++i) {
    auto* bouton = Creer<QPushButton>(m_cadrePhoning, QStringLiteral("BoutonResultat%1").arg(i), 2800 + (i % 3) * 1560,
                                      1720 + (i / 3) * 350, 1500, 320);
    bouton->setText(AppelsPhoning::kResultats.at(i));
    connect(bouton, &QPushButton::clicked, this, [this, i] { BoutonResultat_Click(i); });
  }
  Libelle(m_cadrePhoning, QStringLiteral("LibelleSaisie"), QStringLiteral("Saisie"), 150, 2760, 650, 200);
  Libelle(m_cadrePhoning, QStringLiteral("LibelleRapide"), QStringLiteral("rapide"), 150, 2930, 650, 200);
  Creer<QFrame>(m_cadrePhoning, QStringLiteral("Shape1_0"), 835, 2765, 6575, 360)->setFrameShape(QFrame::Box);
  auto* saisie = Creer<QLineEdit>(m_cadrePhoning, QStringLiteral("TexteSaisi"), 850, 2780, 6545, 330);
  connect(saisie, &QLineEdit::returnPressed, this, &FormMailing::TexteSaisi_Entree);
  auto* numEvt = Creer<QLineEdit>(m_cadrePhoning, QStringLiteral("NumEvt"), 0, 0, 600, 300);
  numEvt->setText(m_etat.NumEvt);
  numEvt->hide();
}

// Puts NumEvt back to -1 so that the walk through the entries starts from the first.
// ChargerCampagne calls this before it loads the template, and the script is thus not merged with
// the last contact of another campaign.
void FormMailing::ViderPhoning() {
  m_etat.NumEvt = QStringLiteral("-1");
  m_etat.Detail.clear();
  m_etat.NumeroCourant.clear();
  m_etat.NomCourant.clear();
  m_etat.PrenomCourant.clear();
  m_notes.clear();
  if (m_societe) m_societe->clear();
  AfficherDetail();
}

void FormMailing::AfficherDetail() {
  if (auto* detail = m_cadrePhoning->findChild<QTextEdit*>(QStringLiteral("Detail")); detail && detail->toPlainText() != m_etat.Detail)
    detail->setPlainText(m_etat.Detail);
}

void FormMailing::DestinataireSuivant() { Marcher(true); }
void FormMailing::DestinatairePrecedent() { Marcher(false); }

// Steps from the entry in NumEvt to its neighbour in the same campaign. At either end there is no
// entry, and the pane stays on the one it has. A reading error is told, and a campaign without a
// valid number or date is left alone.
void FormMailing::Marcher(bool enAvant) {
  const AppelsPhoning::Campagne campagne{CampagnesStore::ValeurCompte(m_etat.NumCampagne), m_etat.DateCampagne};
  if (!campagne.Valide()) return;
  std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  QString erreur;
  const qint64 position = m_etat.NumEvt.toLongLong();
  const std::optional<AppelsPhoning::Entree> entree = enAvant ? AppelsPhoning::Suivante(*base, campagne, position, &erreur)
                                                              : AppelsPhoning::Precedente(*base, campagne, position, &erreur);
  if (!erreur.isEmpty()) AfficherMessage(erreur, 0);
  if (entree) MontrerEntree(*entree);
}

void FormMailing::MontrerEntree(const AppelsPhoning::Entree& entree) {
  std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  m_etat.NumSocCourant = entree.numSoc;
  m_etat.NumEvt = QString::number(entree.num);
  // The closing "n" ends the number: for entry 81 the prefix " 81n" does not match the key "
  // 812n45".
  const QString prefixe = u' ' + m_etat.NumEvt + u'n';
  for (QTreeWidgetItem* noeud : m_noeuds) {
    const QString cle = Arbres::Cle(*noeud);
    if (cle.startsWith(prefixe)) {
      noeud->setBackground(0, AppelsPhoning::kFondEnCours);
      m_etat.CleDestinataire = cle;
      m_liste->scrollToItem(noeud);
    } else {
      // Every other line goes back to white, which removes the highlight of the entry shown
      // before.
      noeud->setBackground(0, Qt::white);
    }
  }
  const AppelsPhoning::Affichage affichage = AppelsPhoning::Afficher(*base, entree);
  m_etat.Detail = affichage.detail;
  m_etat.NumeroCourant = affichage.numero;
  m_etat.PrenomCourant = affichage.prenom;
  m_etat.NomCourant = affichage.nom;
  // Notes wait here for the result of the call they were typed in, so they must not pass to the
  // next entry.
  m_notes.clear();
  m_societe->setText(affichage.societe);
  AfficherDetail();
  AfficherChamps();
  // The script merged for the contact now in hand.
  Modele_Click();
}

// The quick-entry box is emptied before the move, so that a text typed for one contact is not
// entered for another.
void FormMailing::Suivant_Click() {
  m_cadrePhoning->findChild<QLineEdit*>(QStringLiteral("TexteSaisi"))->clear();
  DestinataireSuivant();
}

void FormMailing::Precedent_Click() {
  m_cadrePhoning->findChild<QLineEdit*>(QStringLiteral("TexteSaisi"))->clear();
  DestinatairePrecedent();
}

void FormMailing::Appeler_Click() { Telephonie::Numeroter(m_etat.NumeroCourant); }

// Stores the result of the call with the notes typed since the entry was shown. On failure the
// notes are kept and a second click can store them; on success they are forgotten, so that another
// result does not write them twice.
void FormMailing::BoutonResultat_Click(int index) {
  const qint64 numEvt = m_etat.NumEvt.toLongLong();
  if (numEvt <= 0) return;
  std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  const QString ligne = AppelsPhoning::LigneResultat(Horloge::Maintenant(), Principale::Utilisateur(), index);
  if (!AppelsPhoning::EnregistrerResultat(*base, numEvt, m_notes, ligne)) {
    AfficherMessage(QStringLiteral("Problème lors de la mise à jour."), 0);
    return;
  }
  m_notes.clear();
  // The text on screen is brought up to date here without reading the entry again. The replacement
  // acts on the first result only, as the initial state is no longer in the text afterwards.
  m_etat.Detail.replace(QStringLiteral("Etat : Initialisé"), QStringLiteral("Etat : Appelé"));
  m_etat.Detail += QStringLiteral("\r\n") + ligne;
  AfficherDetail();
  if (CampagnesStore::ValeurCompte(m_etat.CleDestinataire) > 0)
    if (QTreeWidgetItem* noeud = Arbres::NoeudDeCle(*m_liste, m_etat.CleDestinataire))
      noeud->setForeground(0, AppelsPhoning::CouleurResultat(index));
}

// Stores a quick note for the company in hand. Texts of one or two characters are ignored, and the
// date and time come from the text itself. The note is written at once, and its line also waits in
// m_notes for the result of the call.
void FormMailing::TexteSaisi_Entree() {
  auto* saisie = m_cadrePhoning->findChild<QLineEdit*>(QStringLiteral("TexteSaisi"));
  const QString texte = saisie->text();
  if (texte.size() <= 2) return;
  if (m_etat.NumSocCourant <= 0) {
    AfficherMessage(QStringLiteral("Veuillez d'abord sélectionner un contact"), 0);
    return;
  }
  std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  const QString date = InterpreterDate(texte);
  const QString heure = InterpreterHeure(texte);
  if (!AppelsPhoning::EcrireNote(*base, m_etat.NumSocCourant, texte, date, heure, Principale::Utilisateur())) {
    // The note stays in the box.
    AfficherMessage(QStringLiteral("Problème lors de la mise à jour."), 0);
    return;
  }
  const QString ligne = AppelsPhoning::LigneNote(texte, date, heure);
  m_etat.Detail += ligne;
  m_notes << ligne;
  AfficherDetail();
  saisie->clear();
  ContexteDeclenchement contexte;
  contexte.numSoc = m_etat.NumSocCourant;
  // The processes get a copy of the text with each apostrophe turned into a blank: "l'appel" is
  // passed as "l appel". The stored note keeps its apostrophes.
  DeclencherProcessus(Declencheur::SaisieRapide, contexte, QString(texte).replace(u'\'', u' '));
}

void FormMailing::ConsulterFiche_Click() {
  if (m_etat.NumSocCourant <= 0) {
    AfficherMessage(QStringLiteral("Veuillez d'abord sélectionner un contact"), 0);
    return;
  }
  Fenetres::AuPremierPlan(NomsSocietes::FormProspect::Nom);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  Fenetres::Appeler(NomsSocietes::FormProspect::Nom, NomsSocietes::FormProspect::AfficherItem, int(m_etat.NumSocCourant));
  QApplication::restoreOverrideCursor();
}

// --- The run ---------------------------------------------------------------------------

void FormMailing::MontrerActions() {
  // Start dimmed during a run, stop live only then.
  findChild<QToolButton*>(QStringLiteral("ImageStart"))->setEnabled(!m_enCours);
  findChild<QToolButton*>(QStringLiteral("ImageStop"))->setEnabled(m_enCours);
}

// The window goes on handling events during a mailing, so a second start is refused by the flag
// and not only by the dimmed button.
void FormMailing::ImageStart_Click() {
  if (m_enCours) return;
  if (m_etat.Num.trimmed().isEmpty()) {
    AfficherMessage(QStringLiteral("Vous devez d'abord enregistrer la campagne"), 0);
    return;
  }
  // A stop asked for earlier would otherwise end the new run on its first turn.
  m_etat.ArretDemande = false;
  ExecuterCampagne();
}

// Only raises a flag. The mailing reads it between two mails and once more just before a mail is
// handed over; a mail already past that point is finished.
void FormMailing::ImageStop_Click() { m_etat.ArretDemande = true; }

namespace {

// Each outcome of a run is its own commit, noted before the next mail goes
// (a crash never sends one twice). A rollback journal kept from commit to
// commit, its header zeroed and synced to commit, keeps every commit as
// durable as a deleted or truncated one, while the file system neither makes
// and removes a file nor changes its size at each mail: the syncs then write
// data only. Only a base in the default rollback journal is switched, and
// only for the run (going back to the default removes the kept journal);
// another mode (a file left in WAL) is never touched.
class JournalConserve {
 public:
  explicit JournalConserve(Base& base) : m_base(base) {
    const ValeurLue actuel = m_base.Valeur(QStringLiteral("PRAGMA journal_mode"));
    if (!actuel.Trouvee() || actuel.valeur.toString().toLower() != u"delete") return;
    const ValeurLue choisi = m_base.Valeur(QStringLiteral("PRAGMA journal_mode=PERSIST"));
    // SQLite answers with the mode really in force, which may still be the former one. Only a
    // change that took place is undone at the end.
    m_change = choisi.Trouvee() && choisi.valeur.toString().toLower() == u"persist";
  }
  ~JournalConserve() {
    if (m_change) (void)m_base.Valeur(QStringLiteral("PRAGMA journal_mode=DELETE"));
  }
  // A copy would switch the journal back when it is destroyed, while the run still goes on.
  JournalConserve(const JournalConserve&) = delete;
  JournalConserve& operator=(const JournalConserve&) = delete;

 private:
  // Must outlive this object, whose destructor still queries it; ExecuterCampagne opens the
  // database before creating the journal switch.
  Base& m_base;
  bool m_change = false;
};

}  // namespace

// Asks for confirmation, then runs the campaign by its code: a mailing sends, phoning moves to the
// next entry, a postal campaign prints.
void FormMailing::ExecuterCampagne() {
  const bool mailing = m_etat.TypeModele == CampagnesStore::kCodeMailing;
  // Only the SMTP channel sends a mass mailing; the desktop's client and
  // Outlook have no back-end for it here.
  if (mailing && Principale::Texte(QStringLiteral("TypeEnvoi")).trimmed() != u"2") {
    if (AfficherMessage(QStringLiteral("Pour l'envoi en masse d'emails, vous devez modifier le mode d'envoi. Souhaitez-vous "
                                       "le faire maintenant ?"),
                        1) == 1) {
      Fenetres::AuPremierPlan(NomsParametres::FormParametres::Nom);
      Fenetres::Appeler(NomsParametres::FormParametres::Nom, NomsParametres::FormParametres::AfficherParam, 9);
    }
    return;
  }
  // The translation table trims its texts: the blank before the kind is put back.
  if (AfficherMessage(Traduire(QStringLiteral("Confirmez vous l'exécution ou la réexécution de cette campagne")) + u' ' +
                          m_etat.TypeCampagne + QStringLiteral(" aux destinataires cochés ?"),
                      1) != 1)
    return;
  std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  if (mailing) {
    const JournalConserve journal(*base);
    ExecuterMailing(*base);
    // This return ends the journal switch while the database is still open. It also skips the
    // refresh below: ExecuterMailing refreshes the campaign tree itself where it has stored a
    // count.
    return;
  }
  if (m_etat.TypeModele == CampagnesStore::kCodePhoning) DestinataireSuivant();
  if (m_etat.TypeModele == CampagnesStore::kCodeCourrier) ExecuterCourrier();
  ChargerListeCampagnes();
}

// --- The postal run --------------------------------------------------------------------

QList<ExecutionCampagne::NoeudCourrier> FormMailing::NoeudsCourrier() const {
  // A snapshot of text, check and leaf flag for each node, leaving PageCourrier with no need of
  // the widget.
  QList<ExecutionCampagne::NoeudCourrier> noeuds;
  noeuds.reserve(m_noeuds.size());
  for (const QTreeWidgetItem* noeud : m_noeuds)
    noeuds.append({noeud->text(0), noeud->checkState(0) == Qt::Checked, noeud->childCount() == 0});
  return noeuds;
}

void FormMailing::ExecuterCourrier() {
  // No template, or one of another kind: nothing comes out.
  if (m_etat.ModeleChoisi.isEmpty()) return;
  // TypeModeleChoisi is the kind of the template loaded by Modele_Click, not the campaign's own
  // code in TypeModele. Kinds 1 and 2 become one page built from the template's text; 4 and 5
  // become one print job per letter.
  switch (m_etat.TypeModeleChoisi) {
    case 1:
    case 2:
      ImprimerPageCourrier();
      break;
    case 4:
    case 5:
      ImprimerLettresTx();
      break;
    default:
      break;
  }
}

void FormMailing::ImprimerPageCourrier() {
  const QString dossier = Chemins::DossierTemporairePrive();
  if (dossier.isEmpty()) {
    AfficherMessage(PageImprimee::kMessageEcriture + QStringLiteral("TempQuorvel.html"), 0);
    return;
  }
  const QString fichier = QDir(dossier).filePath(QStringLiteral("TempQuorvel.html"));
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // All the letters go into one page. The two name fields are passed by address, so they may hold
  // other names once this returns.
  const QStringList lignes = ExecutionCampagne::PageCourrier(m_etat.TexteModele, NoeudsCourrier(), Horloge::Aujourdhui(),
                                                             &m_etat.PrenomCourant, &m_etat.NomCourant);
  // The page of an earlier run is removed first, so that a failed writing does not leave old
  // letters under this name.
  QFile::remove(fichier);
  if (!PageImprimee::Ecrire(fichier, lignes)) {
    QApplication::restoreOverrideCursor();
    AfficherMessage(PageImprimee::kMessageEcriture + fichier, 0);
    return;
  }
  QApplication::restoreOverrideCursor();
  // The preview opens once the page is ready, or says it was not.
  PageImprimee::MontrerApercu(fichier, this);
}

// Prints one job per ticked recipient, on the default printer and without a dialog.
void FormMailing::ImprimerLettresTx() {
  const QPrinterInfo defaut = QPrinterInfo::defaultPrinter();
  if (defaut.isNull()) {
    AfficherMessage(QStringLiteral("Aucune imprimante par défaut n'est définie : le document n'a pas été imprimé."), 0);
    return;
  }
  QPrinter imprimante(defaut, QPrinter::HighResolution);
  // The template is taken once, in RTF, from the document on display. Each letter is then built in
  // a document of its own, so merging does not alter the one the user sees.
  const std::optional<QByteArray> modele = m_documentTx->SaveToMemoryBuffer(Tx::FormatRtf);
  if (!modele) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const QDate jour = Horloge::Aujourdhui();
  // The count is read again before each node, as designed.
  for (int i = 0; i < m_noeuds.size(); ++i) {
    const QTreeWidgetItem* noeud = m_noeuds.at(i);
    if (!ExecutionCampagne::EstLettre({noeud->text(0), noeud->checkState(0) == Qt::Checked, noeud->childCount() == 0}))
      continue;
    // The first name of the previous letter goes in and the new one comes out, so the letters must
    // be handled in tree order.
    const ExecutionCampagne::DestinataireCourrier destinataire =
        ExecutionCampagne::LireCourrier(noeud->text(0), m_etat.PrenomCourant);
    m_etat.PrenomCourant = destinataire.prenom;
    m_etat.NomCourant = destinataire.nom;
    DocumentTx lettre;
    // An unreadable letter is logged and skipped, and the others still go out. A refused print,
    // below, ends the run instead; letters already handed to the printer stay printed.
    if (!ExecutionCampagne::PreparerLettreTx(*modele, destinataire, jour, lettre)) {
      Logs::LogErreur(QStringLiteral("ExecuterCampagne"), 0, QStringLiteral("Lettre illisible : ") + noeud->text(0));
      continue;
    }
    // One job of all the letter's pages.
    if (!SortiesTx::Imprimer(lettre, imprimante, m_etat.ModeleChoisi + u' ' + destinataire.nom)) {
      QApplication::restoreOverrideCursor();
      Logs::LogErreur(QStringLiteral("ExecuterCampagne"), 0, QStringLiteral("Impression refusée : ") + noeud->text(0));
      AfficherMessage(QStringLiteral("L'imprimante ne répond pas."), 0);
      return;
    }
  }
  QApplication::restoreOverrideCursor();
}

// One mail of the run, merged for its recipient.
struct FormMailing::MailCampagne {
  int index = 0;  // its node
  // This and the next two fields are kept for comparison: ExecuterMailing uses a mail merged ahead
  // only if all three still match the screen.
  QString ligne;  // the node's text when it was merged
  QString modele;       // the template's text it was merged from
  QString sujetModele;  // and the subject box's
  QString adresse;
  QString prenom;
  QString nom;
  QString sujet;
  QString corps;
  QString texte;  // the body as plain text
};

// The outcome of one mail of the run, noted in the journal while the next mail
// is in transfer.
struct FormMailing::IssueEnvoi {
  int index = 0;  // its node
  // Number of its row in Evenements, where NoterIssue writes the outcome.
  qint64 entree = 0;
  QString adresse;
  QDateTime instant;
  bool envoye = false;
};

// Merges a mail without touching the screen or the state, which lets ExecuterMailing call it for
// the next recipient while the present mail is still on its way. The plain text is made from the
// merged body, so both versions carry the same words.
FormMailing::MailCampagne FormMailing::PreparerMail(int index, const QString& prenomPrecedent) const {
  MailCampagne mail;
  mail.index = index;
  mail.ligne = m_noeuds.at(index)->text(0);
  mail.modele = m_etat.TexteModele;
  mail.sujetModele = m_sujet->text();
  mail.adresse = ExecutionCampagne::Adresse(mail.ligne);
  const qint64 contact = ExecutionCampagne::Contact(mail.ligne);
  std::tie(mail.prenom, mail.nom) = ExecutionCampagne::Noms(mail.ligne, prenomPrecedent);
  mail.corps = ExecutionCampagne::Fusionner(ExecutionCampagne::Corps(m_etat.TexteModele), contact, mail.nom, mail.adresse);
  mail.sujet = FusionDocuments::FusionnerTexte(m_sujet->text(), -1, qint32(contact), 0);
  mail.texte = Systeme::HtmlVersTexte(mail.corps);
  return mail;
}

// Read again for each mail, so a sender changed in the box during a run applies to the mails that
// follow.
QString FormMailing::EmetteurCourant() const {
  return ExecutionCampagne::AdresseExpediteur(m_emailEmetteur->text(), Principale::Texte(QStringLiteral("EmailSociete")),
                                              Principale::Texte(QStringLiteral("MonEmail")));
}

QString FormMailing::ExpediteurCourant(const QString& emetteur) const {
  return ExecutionCampagne::Expediteur(Principale::Texte(QStringLiteral("RaisonSociale")), emetteur);
}

// A tick is not enough: the line must also show an address, which passes over group lines that are
// ticked along with their children.
bool FormMailing::EstDestinataire(int index) const {
  const QTreeWidgetItem* noeud = m_noeuds.at(index);
  return noeud->text(0).contains(u'@') && noeud->checkState(0) == Qt::Checked;
}

namespace {
// How long the outcomes' notices to the other views wait at most during a run.
constexpr qint64 kIntervalleNotices = 250;
}  // namespace

// Reads the entry's text, puts the outcome in it and writes it back. False means that the entry is
// gone or could not be written; the mailing then stops, because an outcome that is not on file
// would be unknown to the next run.
bool FormMailing::NoterIssue(Base& base, const IssueEnvoi& issue) {
  // The outcome takes the place of the entry's mark "being sent".
  const ValeurLue detail = base.Valeur(QStringLiteral("SELECT Detail FROM Evenements WHERE Num = ?"), {issue.entree});
  if (!detail.Trouvee() ||
      !JournalEvenements::RemplacerTexte(
          base, issue.entree,
          ExecutionCampagne::AvecIssue(detail.valeur.toString(), ExecutionCampagne::LigneIssue(issue.instant, issue.envoye)))) {
    Logs::LogErreur(QStringLiteral("ExecuterCampagne"), 0,
                    QStringLiteral("Issue non notée de l'entrée ") + QString::number(issue.entree));
    return false;
  }
  return true;
}

// During a run this is called only for an outcome already stored, so the colours and the count on
// screen do not run ahead of the database.
void FormMailing::MontrerIssue(const IssueEnvoi& issue) {
  // A colour is no check: the recipients' count stays.
  m_remplissage = true;
  // Events are handled during the run and the tree may have become shorter since the mail left.
  if (issue.index < m_noeuds.size())
    m_noeuds.at(issue.index)->setForeground(0, issue.envoye ? QColor(192, 192, 192) : QColor(255, 16, 16));
  m_remplissage = false;
  // Only a mail sent is done; a failure stays to be done.
  if (issue.envoye) {
    ++m_envoyes;
    DefinirNbRealise(QString::number(CampagnesStore::ValeurCompte(m_etat.NbRealise) + 1));
  } else {
    ++m_echecs;
  }
  AfficherChamps();
}

void FormMailing::MenuContactEnvoye_Click() {
  QTreeWidgetItem* noeud = NoeudNonConfirme();
  if (!noeud) return;
  std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  const IssueEnvoi issue{noeud->data(0, kRoleIndex).toInt(), m_etat.NumEvt.toLongLong(), QString(),
                         Horloge::Maintenant(), true};
  if (!NoterIssue(*base, issue)) {
    AfficherMessage(TexteEchecEcriture(base->DerniereErreur()), 0);
    return;
  }
  // Builds the tree first: it counts the done entries again, this one included, and the update
  // below stores that count.
  InitListe();
  if (!base->Executer(QStringLiteral("UPDATE Campagnes SET DtMAJ = ?, NbRealise = ? WHERE Num = ?"),
                      {Horloge::MaintenantTexteBase(), CampagnesStore::ValeurCompte(m_etat.NbRealise),
                       CampagnesStore::ValeurCompte(m_etat.NumCampagne)}))
    AfficherMessage(TexteEchecEcriture(base->DerniereErreur()), 0);
}

// Adds the mark to the entry before the mail leaves; NoterIssue later puts the outcome in its
// place. On false the mail must not be sent, as nothing would tell the next run that it had left.
bool FormMailing::MarquerEnCours(Base& base, qint64 entree) {
  if (!JournalEvenements::AjouterLigne(base, entree, ExecutionCampagne::LigneEnCours(Horloge::Maintenant()))) {
    Logs::LogErreur(QStringLiteral("ExecuterCampagne"), 0,
                    QStringLiteral("Envoi non marqué de l'entrée ") + QString::number(entree));
    return false;
  }
  return true;
}

// Sends to the ticked recipients one after the other. An outcome passes through three steps:
// attente while it is not yet stored, aMontrer once stored but not yet on screen, then
// MontrerIssue. One that cannot be stored goes to nonNotee and ends the run.
void FormMailing::ExecuterMailing(Base& base) {
  if (!Courriel::EnvoiDisponible()) {
    AfficherMessage(QStringLiteral("L'envoi des e-mails n'est pas disponible."), 0);
    return;
  }
  // Without a writable database neither the marks nor the outcomes could be kept, so nothing is
  // sent at all.
  if (base.EstLectureSeule()) {
    AfficherMessage(QStringLiteral("La base de données ne peut pas être ouverte en écriture : la campagne n'est pas lancée."), 0);
    return;
  }
  m_enCours = true;
  m_envoyes = 0;
  m_echecs = 0;
  MontrerActions();
  // However the run ends, no message built ahead outlives it.
  const auto oublier = qScopeGuard([] { Courriel::PreparerEmail(QString(), QString(), QString(), QString()); });
  // The other views learn of the outcomes a few times a second, not after
  // every mail (their refreshes would run between two mails), and of the
  // last ones before the run's end is shown.
  JournalEvenements::NoticesGroupees notices;
  QElapsedTimer depuisNotices;
  depuisNotices.start();
  // Restarting the clock here makes the interval run from the last release, whoever asked for it.
  const auto relacherNotices = [&] {
    notices.Relacher();
    depuisNotices.restart();
  };
  const qint64 numCampagne = CampagnesStore::ValeurCompte(m_etat.NumCampagne);
  // A failure here is only told: the outcome of each mail is already in its own entry.
  const auto ecrireCompte = [&] {
    if (!base.Executer(QStringLiteral("UPDATE Campagnes SET DtMAJ = ?, NbRealise = ? WHERE Num = ?"),
                       {Horloge::MaintenantTexteBase(), CampagnesStore::ValeurCompte(m_etat.NbRealise), numCampagne}))
      AfficherMessage(TexteEchecEcriture(base.DerniereErreur()), 0);
  };
  const auto finir = [this, &relacherNotices] {
    relacherNotices();
    m_enCours = false;
    MontrerActions();
  };
  // Each outcome is in the file before the next mail is handed over: it is
  // noted while that next mail travels, and the mail's end waits for it.
  // In the same commit the next mail's entry is marked "being sent", so
  // that a mail whose end reached the server is never sent again by a run
  // that finds no outcome for it (the program ended meanwhile). Its marks
  // on screen follow once the mail may go.
  std::optional<IssueEnvoi> attente;
  std::optional<IssueEnvoi> nonNotee;
  std::optional<IssueEnvoi> aMontrer;
  // Tells a mail held back for want of its mark from one held back by a stop: retenu is true for
  // both, but only the first calls for a message.
  bool nonMarque = false;
  // The outcome is taken out before it is shown, so it cannot be counted twice.
  const auto montrerNotee = [&] {
    if (aMontrer) MontrerIssue(*std::exchange(aMontrer, std::nullopt));
  };
  // For an outcome that no following mail will note at its gate. aMontrer has room for one only,
  // so the one before is shown first, or its colour and its count would be lost.
  const auto noterAttente = [&] {
    if (!attente) return;
    const IssueEnvoi issue = *std::exchange(attente, std::nullopt);
    montrerNotee();
    if (NoterIssue(base, issue))
      aMontrer = issue;
    else
      nonNotee = issue;
  };
  // The gate of the mail of entree: the outcome before it noted and the
  // mail marked, in one commit. False holds the mail back.
  const auto passerPorte = [&](qint64 entree) {
    // Nothing waits before the first mail, nor when the last outcome has already been noted; the
    // mark is then written alone.
    if (!attente) {
      nonMarque = !MarquerEnCours(base, entree);
      return !nonMarque;
    }
    const IssueEnvoi issue = *std::exchange(attente, std::nullopt);
    montrerNotee();
    Transaction transaction(base);
    if (!NoterIssue(base, issue)) {
      nonNotee = issue;
      return false;
    }
    // Even if the mark fails, the transaction is validated: the mail before has left and its
    // outcome must be kept. Only the present mail is then held back.
    const bool marque = MarquerEnCours(base, entree);
    if (!transaction.Valider()) {
      nonNotee = issue;
      return false;
    }
    aMontrer = issue;
    nonMarque = !marque;
    return marque;
  };
  const auto arreterNonNotee = [&] {
    relacherNotices();
    // Sent, but not noted: a second run would send it again.
    AfficherMessage(QStringLiteral("L'envoi à ") + nonNotee->adresse +
                        QStringLiteral(" a eu lieu mais n'a pas pu être noté dans la base : la campagne est arrêtée."),
                    0);
    finir();
  };
  const int nombre = int(m_noeuds.size());
  QString prenom;
  // The next recipient's mail, merged while the mail before it travelled.
  std::optional<MailCampagne> suivant;
  // With three mails A, B and C: A's outcome waits in attente once A is sent. B's gate stores it
  // in the same commit as B's mark. While B finishes, A is coloured and counted and C is merged
  // ahead. B's outcome then waits for C's gate, and C's is noted after the loop.
  for (int i = 0; i < nombre; ++i) {
    // One recipient a turn: the window keeps running and the stop is read.
    QApplication::processEvents();
    if (m_etat.ArretDemande) {
      // The last mail has left but its outcome still waits for a gate that will not come, so it is
      // noted before the run ends.
      noterAttente();
      montrerNotee();
      if (nonNotee) return arreterNonNotee();
      FermerConnexion();
      finir();
      return;
    }
    // nombre was read at the start, and the events just handled may have rebuilt the tree with
    // fewer nodes.
    if (i >= m_noeuds.size()) break;
    // Tested at each turn, so a recipient unticked during the run is left out.
    if (!EstDestinataire(i)) continue;
    QTreeWidgetItem* noeud = m_noeuds.at(i);
    m_liste->scrollToItem(noeud);
    const qint64 entree = DestinatairesCampagne::NombreEnTeteCle(Arbres::Cle(*noeud));
    // A merge made ahead serves only while its node, the template and the
    // subject are unchanged.
    const bool fusionValable = suivant && suivant->index == i && suivant->ligne == noeud->text(0) &&
                               suivant->modele == m_etat.TexteModele && suivant->sujetModele == m_sujet->text();
    // A merge made ahead that no longer fits is dropped and the mail is merged again, with the
    // first name of the mail before it.
    const MailCampagne mail = fusionValable ? *std::exchange(suivant, std::nullopt) : PreparerMail(i, prenom);
    suivant.reset();
    prenom = mail.prenom;
    m_etat.PrenomCourant = mail.prenom;
    m_etat.NomCourant = mail.nom;
    const QString emetteur = EmetteurCourant();
    m_emailEmetteur->setText(emetteur);
    bool retenu = false;
    std::optional<std::pair<QString, QString>> injoignable;
    SuiviRemise suivi;
    // Called before the mail is handed to the server; false keeps it from leaving. A stop is
    // looked at here too, as it may have been asked for while the mail was being prepared, and the
    // waiting outcome is noted in that case as well.
    suivi.avantRemise = [&] {
      if (m_etat.ArretDemande) {
        noterAttente();
        retenu = true;
        return false;
      }
      retenu = !passerPorte(entree);
      return !retenu;
    };
    // Uses the time in which the mail finishes: shows the outcome noted at its gate, lets the
    // notices go when 250 ms have passed, and merges the next mail.
    suivi.pendantFin = [&] {
      montrerNotee();
      if (depuisNotices.elapsed() >= kIntervalleNotices) relacherNotices();
      // Looks for the next ticked address and stops at the first. Both limits are needed, since
      // the tree may have shrunk since the run began.
      for (int j = i + 1; j < std::min(nombre, int(m_noeuds.size())); ++j) {
        if (!EstDestinataire(j)) continue;
        suivant = PreparerMail(j, mail.prenom);
        // Its message built too, used only if the send gets the same texts.
        Courriel::PreparerEmail(ExpediteurCourant(EmetteurCourant()), suivant->adresse, suivant->sujet,
                                suivant->corps);
        break;
      }
    };
    suivi.serveurInjoignable = [&](const QString& serveur, const QString& cause) {
      injoignable = std::pair(serveur, cause);
    };
    const bool envoye =
        Courriel::EnvoyerEmail(ExpediteurCourant(emetteur), mail.adresse, mail.sujet, mail.texte, mail.corps, suivi);
    // A send that failed before its transfer did not come to the gate.
    noterAttente();
    montrerNotee();
    // Tested before retenu: when the gate could not note the outcome before it, both are set, and
    // the mail already sent without a record is the one the user has to hear about.
    if (nonNotee) return arreterNonNotee();
    if (retenu || (!envoye && injoignable)) {
      // Stopped at the gate, or no server to take it: this mail went
      // nowhere and stays ticked.
      if (!envoye && injoignable) {
        // Its mark goes: nothing of it reached a recipient.
        const ValeurLue detail = base.Valeur(QStringLiteral("SELECT Detail FROM Evenements WHERE Num = ?"), {entree});
        if (detail.Trouvee() && ExecutionCampagne::EstEnCours(detail.valeur.toString())) {
          QString texte = detail.valeur.toString();
          // Cuts the last line, which is the mark: "A\r\nB" becomes "A". A text without a line
          // break gives -1, raised to 0, and ends up empty.
          texte.truncate(std::max<qsizetype>(0, texte.lastIndexOf(QStringLiteral("\r\n"))));
          (void)JournalEvenements::RemplacerTexte(base, entree, texte);
        }
      }
      // A stop stores no count; a server out of reach ends the run.
      if (!retenu) ecrireCompte();
      else FermerConnexion();
      finir();
      if (nonMarque)
        AfficherMessage(QStringLiteral("L'envoi à ") + mail.adresse +
                            QStringLiteral(" n'a pas pu être noté dans la base avant son départ : la campagne est arrêtée."),
                        0);
      else if (!envoye && injoignable)
        AfficherMessage(QStringLiteral("Le serveur SMTP ") + injoignable->first + QStringLiteral(" ne peut pas être joint (") +
                            injoignable->second + QStringLiteral(") : la campagne est arrêtée. ") + BilanEnvoi(),
                        0);
      if (!retenu) ChargerListeCampagnes();
      return;
    }
    // Done under the flag and then in the model directly. Through Liste_NodeCheck, NbDestinataires
    // would become the number of boxes still ticked, and a campaign of 40 would show 39 after its
    // first mail. A failed mail loses its tick too.
    m_remplissage = true;
    noeud->setCheckState(0, Qt::Unchecked);
    m_remplissage = false;
    m_arbre.Cocher(i, false);
    // Not written yet: the next mail's gate stores it, or the steps after the loop if this was the
    // last one.
    attente = IssueEnvoi{i, entree, mail.adresse, Horloge::Maintenant(), envoye};
  }
  // The last mail has no successor to note its outcome, and the count stored below must include
  // it.
  noterAttente();
  montrerNotee();
  if (nonNotee) return arreterNonNotee();
  ecrireCompte();
  finir();
  ChargerListeCampagnes();
  AfficherMessage(QStringLiteral("Envoi terminé : ") + BilanEnvoi(), 0);
}

// The plural starts at two, as French has it: 0 and 1 give "envoyé", 3 sent and 1 failed give "3
// envoyés, 1 en échec".
QString FormMailing::BilanEnvoi() const {
  return QString::number(m_envoyes) + (m_envoyes > 1 ? QStringLiteral(" envoyés, ") : QStringLiteral(" envoyé, ")) +
         QString::number(m_echecs) + QStringLiteral(" en échec");
}
