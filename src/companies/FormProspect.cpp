/*
 * Holds the company screen: the tree on the left, the card in the middle, the follow-up and
 * business panes on the right. A click in the tree leads to AfficherItem, which saves what was
 * typed, fills the card and then loads what surrounds it. Changes announced by Notificateur only
 * ask for a refresh, whose callback re-reads the card, rebuilds the tree or updates its marks.
 * m_carteModifiee links these paths: it must be up while typing is unsaved, and it is tested
 * before the card is filled again. Rebuilds may let window events run, so the screen can disappear
 * during them.
 */
#include "companies/FormProspect.h"

#include "companies/CarteSociete.h"
#include "companies/CommandesListe.h"
#include "companies/ComptageCategories.h"
#include "core/DeclenchementProcessus.h"
#include "companies/FicheSociete.h"
#include "companies/FormContact.h"
#include "core/GrilleCarte.h"
#include "companies/MenusCarte.h"
#include "companies/MenusListe.h"
#include "companies/NomsSocietes.h"
#include "companies/OuverturesWeb.h"
#include "companies/PlaceurListe.h"
#include "companies/RechercheListe.h"
#include "companies/ReglesListe.h"
#include "companies/SelectionArbre.h"
#include "companies/SymbolesArbre.h"
#include "core/Arbres.h"
#include "core/BaseDonnees.h"
#include "core/BoitesEcrans.h"
#include "core/ContexteEcrans.h"
#include "core/Droits.h"
#include "core/Fenetres.h"
#include "core/Fichiers.h"
#include "core/Horloge.h"
#include "core/Importations.h"
#include "core/Impressions.h"
#include "core/MessageBox.h"
#include "core/MiroirBoites.h"
#include "core/Notificateur.h"
#include "core/OutilsFenetres.h"
#include "core/Principale.h"
#include "core/Rafraichissement.h"
#include "core/Traduction.h"
#include "core/TraitementChaines.h"
#include "events/ModEvenements.h"
#include "events/PanneauSuivi.h"
#include "events/VoletAffaires.h"
#include "import/NomsImport.h"
#include "mail/NomsMail.h"
#include "platform/Twips.h"
#include "shell/NomsShell.h"
#include "templates/NomsModeles.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDropEvent>
#include <QEvent>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <optional>

namespace {

// The tree's pane: kLargeurListe from a 1600-pixel screen on, narrowing
// evenly to kLargeurListeMinimale at 1280 pixels, so that there the card's
// boxes keep their room.
constexpr int kLargeurListe = 320;
constexpr int kLargeurListeMinimale = 200;
constexpr int kEcranEtroit = 1280;
constexpr int kEcranLarge = 1600;

// Multiplies before dividing, so whole numbers lose only the last fraction: at 1440 pixels, 160 *
// 120 / 320 adds 60 and the pane is 260 wide. qBound holds the result at 200 below 1280 pixels and
// at 320 above 1600.
int LargeurVoletListe(int largeurEcran) {
  const int ajout = (largeurEcran - kEcranEtroit) * (kLargeurListe - kLargeurListeMinimale) / (kEcranLarge - kEcranEtroit);
  return qBound(kLargeurListeMinimale, kLargeurListeMinimale + ajout, kLargeurListe);
}

const QString kRefusConsultation = QStringLiteral("Vous ne pouvez pas consulter cette société");
// "Enregistrer" on the card of no company saves nothing, and says so.
const QString kCarteVide = QStringLiteral(
    "Rien n'a été enregistré : la fiche n'affiche aucune société. Choisissez une société dans la liste pour la "
    "modifier.");
const QString kRefusDroits = QStringLiteral("Vous n'avez pas les droits suffisants pour effectuer cette action");
const QString kChoisirSociete = QStringLiteral("Veuillez d'abord sélectionner une société");
const QString kEchecEnregistrement = QStringLiteral("La fiche de la société n'a pas pu être enregistrée : ");

// The list starts hidden and is owned by the screen; its object name matters, since other methods
// find it again with findChild.
QListWidget* ListeDeChoix(const QString& nom, QWidget* ecran) {
  auto* liste = new QListWidget(ecran);
  liste->setObjectName(nom);
  liste->setVisible(false);
  return liste;
}

// The tree's image list: 2 a company or a contact, 6 a group, and their
// marked variants.
QList<QIcon> ImagesDeListe(const QStyle& style) {
  return SymbolesArbre::Images(style.standardIcon(QStyle::SP_FileIcon), style.standardIcon(QStyle::SP_DirIcon));
}

}  // namespace

// Builds the widgets and their connections but does not fill the tree, which waits for the first
// showEvent. The card is made before the panes beside it, because the layout below takes it in and
// the panes read its boxes through the functions they are given.
FormProspect::FormProspect(QWidget* parent)
    : QWidget(parent),
      m_liste(new QTreeWidget(this)),
      m_recherche(new QLineEdit(this)),
      m_marqueurFiltre(new QLabel(this)),
      m_nbContacts(new QLabel(this)),
      m_num(Fenetres::NouvelleBoite(this, QStringLiteral("Num"))),
      m_categorie(Fenetres::NouvelleBoite(this, QStringLiteral("Categorie"))),
      m_frameBaseVide(new QFrame(this)),
      m_listeCategories(new QListWidget(this)),
      m_menuCatItem(new QMenu(this)),
      m_menuProspect(new QMenu(this)),
      m_arbre(*m_liste, ImagesDeListe(*style())),
      m_construction(m_arbre, m_etat, *this),
      m_symboles(std::make_unique<SymbolesArbre>()),
      m_selection(std::make_unique<SelectionArbre>(*this)),
      m_rechercheListe(new RechercheListe(*this)),
      m_menus(new MenusListe(*this, m_marqueurFiltre)) {
  setWindowTitle(QStringLiteral("Sociétés"));
  MiroirBoites::Relier(this, Contexte::Societe());
  m_liste->setObjectName(QStringLiteral("Liste"));
  m_liste->setHeaderHidden(true);
  m_liste->setSortingEnabled(false);
  m_liste->setUniformRowHeights(true);
  m_liste->setAcceptDrops(true);
  m_liste->viewport()->setAcceptDrops(true);
  m_liste->viewport()->setMouseTracking(true);
  // Mouse and drop events of an item view arrive at its viewport, so the filter is placed there
  // and not on the tree.
  m_liste->viewport()->installEventFilter(this);
  m_liste->setExpandsOnDoubleClick(false);
  connect(m_liste, &QTreeWidget::itemExpanded, this, [this] { Liste_Expand(); });

  m_recherche->setObjectName(QStringLiteral("Recherche"));
  m_marqueurFiltre->setObjectName(QStringLiteral("ImageMenuListe6"));
  m_marqueurFiltre->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(16, 16));
  m_marqueurFiltre->setVisible(false);
  m_nbContacts->setObjectName(QStringLiteral("NbContacts"));
  m_nbContacts->setCursor(Qt::PointingHandCursor);
  // A label has no click signal; eventFilter watches for the release of the left button instead.
  m_nbContacts->installEventFilter(this);
  m_frameBaseVide->setObjectName(QStringLiteral("FrameBaseVide"));
  m_listeCategories->setObjectName(QStringLiteral("ListeCategories"));
  m_listeCategories->setVisible(false);
  m_menuCatItem->setObjectName(QStringLiteral("MenuCatItem"));
  m_menuProspect->setObjectName(QStringLiteral("MenuProspect"));
  m_num->setReadOnly(true);

  auto* recherche = new QHBoxLayout;
  recherche->addWidget(m_recherche, 1);
  recherche->addWidget(m_rechercheListe->Loupe());
  auto* tri = new QHBoxLayout;
  tri->addWidget(m_rechercheListe->TriePar(), 1);
  tri->addWidget(m_rechercheListe->Image4());
  auto* gauche = new QVBoxLayout;
  gauche->addLayout(recherche);
  gauche->addLayout(tri);
  gauche->addWidget(m_menus->BarreIcones());
  gauche->addWidget(m_liste, 1);
  gauche->addWidget(m_nbContacts);
  gauche->addWidget(CommandesListe::ImagesVoletListe(*this));
  m_voletListe = new QWidget(this);
  m_voletListe->setLayout(gauche);
  m_voletListe->setFixedWidth(kLargeurListe);

  // From here on m_carte exists; the minimum width and the scroll area below would fail without
  // it.
  InitCarte();
  // The follow-up pane, right of the card, belongs to the events folder.
  m_suivi = new PanneauSuivi(
      SocieteSuivie{[this] { return Num(); },
                    [this] { return BoitesEcrans::Lire(m_carte, QStringLiteral("RaisonSociale")); },
                    [this] { return m_categorie->text(); }, [this] { return m_toutCharger; },
                    [this](bool tout) { m_toutCharger = tout; }},
      this);
  m_affaires = new VoletAffaires(
      SocieteAffaires{[this] { return Num(); },
                      [this] { return BoitesEcrans::Lire(m_carte, QStringLiteral("RaisonSociale")); },
                      [this] {
                        // Looked up at each call, so the address follows the card; a card without
                        // that label gives an empty text.
                        const QLabel* adresse = m_carte->findChild<QLabel*>(QStringLiteral("Resume2"));
                        return adresse ? adresse->text() : QString();
                      },
                      [this] { return NombreNoeuds(); }, [this] { BoutonDNL2_Click(); }},
      this);
  // Both panes must exist before the follow-up pane can be given the hooks of the business pane.
  m_suivi->DefinirCrochets(m_affaires->Crochets());
  connect(m_suivi, &PanneauSuivi::SurvolListe, this, &FormProspect::ReinitBoutons);
  connect(m_suivi, &PanneauSuivi::RechercheModifiee, this, [this] { m_resumeAffiche = -1; });
  connect(m_suivi, &PanneauSuivi::DetailDemande, this, [this] { CommandesListe::ImageListeDeroulante_Click(*this, 4); });
  connect(m_suivi, &PanneauSuivi::ToutAfficherDemande, this, [this] { CommandesListe::ImageToutAfficher_Click(*this); });
  m_affaires->InstallerInfoVide(m_frameBaseVide);
  auto* suiviEtAffaires = new QVBoxLayout;
  suiviEtAffaires->addWidget(m_suivi, 3);
  suiviEtAffaires->addWidget(m_affaires, 2);
  // The card's boxes narrow down to their least width, so that its columns
  // fit beside the follow-up pane; still narrower room (the agenda beside
  // the screen) scrolls it rather than cutting its columns off.
  m_carte->setMinimumWidth(m_carte->minimumSizeHint().width());
  auto* defilementCarte = new QScrollArea(this);
  defilementCarte->setObjectName(QStringLiteral("DefilementCarte"));
  defilementCarte->setFrameShape(QFrame::NoFrame);
  // Lets the card grow with the room available, while its minimum width, set above, makes the
  // horizontal bar appear when room is short.
  defilementCarte->setWidgetResizable(true);
  defilementCarte->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  defilementCarte->setWidget(m_carte);
  auto* carteEtSuivi = new QHBoxLayout;
  carteEtSuivi->addWidget(defilementCarte, 5);
  carteEtSuivi->addLayout(suiviEtAffaires, 2);
  // The frame above the card, hidden once the agenda panel is shown beside
  // the screen.
  m_image17 = new QFrame(this);
  m_image17->setObjectName(QStringLiteral("Image17"));
  m_image17->setFrameShape(QFrame::HLine);
  m_image17->setFixedHeight(3);
  m_image17->setStyleSheet(QStringLiteral("QFrame#Image17 { background: #4D74AD; }"));
  // At the top of the screen: the agenda panel's picture and its caption.
  auto* taches = new QHBoxLayout;
  taches->addStretch(1);
  auto* libelleTaches = new QLabel(QStringLiteral("Liste des tâches"), this);
  libelleTaches->setObjectName(QStringLiteral("LibelleListeTaches"));
  auto* imageTaches = new QToolButton(this);
  imageTaches->setObjectName(QStringLiteral("ImageListeDeroulante10"));
  imageTaches->setIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
  imageTaches->setAutoRaise(true);
  imageTaches->setCursor(Qt::PointingHandCursor);
  connect(imageTaches, &QToolButton::clicked, this, [this] { CommandesListe::ImageListeDeroulante_Click(*this, 10); });
  taches->addWidget(libelleTaches);
  taches->addWidget(imageTaches);
  auto* droite = new QVBoxLayout;
  droite->addLayout(taches);
  droite->addWidget(m_image17);
  droite->addLayout(carteEtSuivi, 1);
  droite->addWidget(m_frameBaseVide);

  auto* disposition = new QHBoxLayout(this);
  disposition->addWidget(m_voletListe);
  disposition->addLayout(droite, 1);
  m_rechercheListe->ChargerSuggestions();
  // What the card shows is the model's company on display.
  MiroirBoites::Relier(this, Contexte::Societe());
  // The notifications do no work themselves: they ask one of three refreshes, whose callbacks
  // update the tree's marks, re-read the card or rebuild the list.
  m_rafraichissementArbre = std::make_unique<Rafraichissement>(RangVue::Arbre, [this] { MarquerJournaux(); });
  connect(&Notificateur::Instance(), &Notificateur::EvenementsModifies, this, &FormProspect::JournalModifie);
  connect(&Notificateur::Instance(), &Notificateur::JournalSignale, this, [this](int numSoc) { JournalModifie(numSoc); });
  m_rafraichissementFiche = std::make_unique<Rafraichissement>(RangVue::Fiche, [this] { RelireFiche(); });
  m_rafraichissementListe = std::make_unique<Rafraichissement>(RangVue::Arbre, [this] { ReconstruireListe(); });
  connect(&Notificateur::Instance(), &Notificateur::SocieteModifiee, this, &FormProspect::SocieteModifiee);
}

// The list is refreshed for any company, since its name or group may have changed. The card is
// re-read only for its own company, or whatever it shows when the number is 0.
void FormProspect::SocieteModifiee(int numSoc) {
  m_rafraichissementListe->Demander();
  // What the re-read saves of the typing is read by that same re-read.
  if (m_relectureEnCours) return;
  if (numSoc == 0 || numSoc == Num().toInt()) m_rafraichissementFiche->Demander();
}

// The card shows its company as it now is: what was typed meanwhile is kept
// first, as when another company is shown; a company gone empties the card.
void FormProspect::RelireFiche() {
  const int num = Num().toInt();
  // An empty card has no company to read again, and FicheRelue is not sent.
  if (num <= 0) return;
  std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  {
    // Saving the typing announces the company as modified, which comes back to SocieteModifiee;
    // the flag stops that from asking for a second re-read. It covers the save alone and is
    // lowered on every way out of the block.
    const QScopedValueRollback relecture(m_relectureEnCours, true);
    if (!GarderCeQuiEstTape(*base, num)) return;
  }
  // When the company is gone or may no longer be consulted, nothing around the card is loaded, but
  // FicheRelue is still sent.
  if (MontrerSociete(*base, num)) AfficherAutourDeLaCarte(*base);
  Q_EMIT FicheRelue(num);
}

void FormProspect::ReconstruireListe() {
  Fichiers::ViderCache();
  InitListe();
  Q_EMIT ListeReconstruite();
}

void FormProspect::JournalModifie(int numSoc) {
  if (numSoc <= 0) return;
  // Each company is kept once however often it is reported, until MarquerJournaux takes the whole
  // list.
  if (!m_journauxModifies.contains(numSoc)) m_journauxModifies << numSoc;
  m_rafraichissementArbre->Demander();
}

void FormProspect::MarquerJournaux() {
  // The list is taken and emptied in one step, so a company reported from here on goes into a
  // fresh list for the next refresh.
  const QList<int> societes = std::exchange(m_journauxModifies, {});
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  const QDateTime maintenant = Horloge::Maintenant();
  for (const int numSoc : societes) {
    QTreeWidgetItem* noeud = Arbres::NoeudDeCle(*m_liste, u's' + QString::number(numSoc));
    // A company the tree does not show and that has no planned mark has
    // nothing to change (the companies an import adds: thousands a run).
    if (!noeud && !m_symboles->AUneAlerte(numSoc)) continue;
    const std::optional<bool> planifiee = SymbolesArbre::APlanifiee(*base, numSoc, maintenant);
    // Without an answer from the database, nothing is known of the company and its marks stay as
    // they are.
    if (!planifiee) continue;
    if (!*planifiee) m_symboles->SupprAlerte(numSoc);
    if (!noeud) continue;
    const int image = Arbres::Image(*noeud);
    // One picture stands for two facts, a planned event and a message. The message part is read
    // from the present picture so that changing the event part does not erase it.
    const bool message = image == SymbolesArbre::kImageMessage || image == SymbolesArbre::kImageEvenementEtMessage;
    QTreeWidgetItem* groupe = noeud->parent();
    // A planned event marks the company and its group: a company that had the message picture gets
    // the combined one, another the event picture. The group needs no look at its other companies
    // in this direction.
    if (*planifiee) {
      Arbres::DefinirImage(*m_liste, *noeud, message ? SymbolesArbre::kImageEvenementEtMessage : SymbolesArbre::kImageEvenement);
      if (groupe) Arbres::DefinirImage(*m_liste, *groupe, SymbolesArbre::kImageGroupeEvenement);
      continue;
    }
    // Nothing is planned and no event mark is shown, so there is nothing to take away; a message
    // mark alone is left in place.
    if (image != SymbolesArbre::kImageEvenement && image != SymbolesArbre::kImageEvenementEtMessage) continue;
    // The combined picture falls back to the message one, and the event picture to that of a plain
    // company.
    Arbres::DefinirImage(*m_liste, *noeud, message ? SymbolesArbre::kImageMessage : ReglesListe::kImageFeuille);
    // The group keeps its mark while another of its companies has one.
    if (!groupe || Arbres::Image(*groupe) != SymbolesArbre::kImageGroupeEvenement) continue;
    bool autre = false;
    for (int i = 0; i < groupe->childCount() && !autre; ++i) {
      const int voisine = Arbres::Image(*groupe->child(i));
      autre = voisine == SymbolesArbre::kImageEvenement || voisine == SymbolesArbre::kImageEvenementEtMessage;
    }
    if (!autre) Arbres::DefinirImage(*m_liste, *groupe, ReglesListe::kImageGroupe);
  }
}

// LaisserPasser holds its own share of this flag, and can therefore still read it after the screen
// is destroyed.
FormProspect::~FormProspect() { *m_vivant = false; }

QString FormProspect::Num() const { return m_num->text(); }
void FormProspect::DefinirNum(const QString& num) { m_num->setText(num); }

// Hands over to m_construction, which was given the tree, the state and this screen, and calls
// back the methods of EcranListe on the way.
void FormProspect::InitListe() { m_construction.Executer(); }

void FormProspect::ReinitBoutons() { m_carte->ReinitBoutons(); }

void FormProspect::MasquerImage17() { m_image17->hide(); }

bool FormProspect::CarteADefiler() {
  // The pane's width follows the screen's: set it before laying out, as
  // the resize that is coming would.
  m_voletListe->setFixedWidth(LargeurVoletListe(width()));
  // Applies the layout now instead of at the next event, so that the width read below takes the
  // new pane width into account.
  if (QLayout* disposition = layout()) disposition->activate();
  const auto* defilement = findChild<QScrollArea*>(QStringLiteral("DefilementCarte"));
  // True when the visible part is narrower than the least width fixed in the constructor, so the
  // card would have to scroll sideways.
  return defilement && defilement->width() < m_carte->minimumWidth();
}

void FormProspect::DefinirContact(int numContact) { m_carte->NumContact()->setText(QString::number(numContact)); }

void FormProspect::resizeEvent(QResizeEvent* evenement) {
  QWidget::resizeEvent(evenement);
  m_voletListe->setFixedWidth(LargeurVoletListe(width()));
}

void FormProspect::showEvent(QShowEvent* evenement) {
  QWidget::showEvent(evenement);
  // Only the first display builds the tree; hiding and showing the screen again keeps it as it is.
  if (std::exchange(m_dejaMontre, true)) return;
  InitListe();
}

void FormProspect::InitSuivi() { m_suivi->InitSuivi(); }
void FormProspect::ViderListeSuivi() { m_suivi->ViderListeSuivi(); }
void FormProspect::ValiderSaisie_Click() { m_suivi->ValiderSaisie_Click(); }

// The first two numbers are ignored: the company and the contact come from the card. The leading
// "::" reaches the free function of the same name, as the bare name would mean this method.
void FormProspect::InscrireCollectif(int, int numEvenement) {
  const int carte = m_carte->CarteChoisie();
  // Covers both no chosen contact card and a choice beyond the contacts now loaded, before at() is
  // used with it.
  if (carte < 0 || carte >= m_carte->Contacts().size()) {
    AfficherMessage(QStringLiteral("Veuillez sélectionner un contact"), 0);
    return;
  }
  ::InscrireCollectif(numEvenement, Num().toInt(), m_carte->Contacts().at(carte).NomAffiche(),
                      BoitesEcrans::Lire(this, QStringLiteral("RaisonSociale")));
}

void FormProspect::InitFinance() { m_affaires->InitFinance(); }
void FormProspect::BoutonFinance_Click() { m_affaires->BoutonFinance_Click(); }
void FormProspect::AfficherCadreFinance() { m_affaires->BoutonFinance_Click(); }
void FormProspect::Opportunites_Click() { m_affaires->Opportunites_Click(); }

void FormProspect::BoutonDNL2_Click() {
  // The two frames are shown if the card has them, then the finance button is triggered as by a
  // click.
  for (const char* volet : {"CadreLiens", "CadreAutres"})
    if (QWidget* cadre = m_carte->findChild<QWidget*>(QString::fromLatin1(volet))) cadre->show();
  m_affaires->BoutonFinance_Click();
}
void FormProspect::ChargerFiltres() { m_menus->ChargerFiltres(); }

int FormProspect::NombreNoeuds() const { return m_arbre.Nombre(); }

QStringList FormProspect::Categories() const {
  QStringList noms;
  for (int i = 0; i < m_listeCategories->count(); ++i) noms << m_listeCategories->item(i)->text();
  return noms;
}

void FormProspect::ViderRecherche() { m_recherche->clear(); }

bool FormProspect::TrieeParCategorie() const {
  // The sort is recognised by its displayed caption, so the comparison goes through LibelleTri and
  // not through the key "Categorie" itself.
  return m_rechercheListe->TriePar()->text() == RechercheListe::LibelleTri(QStringLiteral("Categorie"));
}

void FormProspect::MasquerCorbeille() { DefinirAfficherCorbeille(0); }

void FormProspect::Liste_Expand() {
  // A rebuild may open groups itself; reacting to each of them would mark a tree that is still
  // being filled.
  if (m_construction.EstEnCours()) return;
  if (!Principale::Coche(QStringLiteral("ModeRapide"))) AfficherSymboles();
}

void FormProspect::Liste_OLEDragDrop(const QString& fichier) {
  if (!Importations::ImporterVCard(fichier)) {
    AfficherMessage(QStringLiteral("Erreur lors de l'import de cette carte de visite"), 0);
    return;
  }
  // Rebuilt after a successful import only, so that the tree takes in what the visiting card
  // added.
  InitListe();
}

// A press runs the tree's mouse-down; its release over the same node is the
// click on that node, unless it fell on the node's fold marker.
bool FormProspect::FiltrerListe(QEvent* evenement) {
  const auto* souris = static_cast<QMouseEvent*>(evenement);
  const QPoint position = souris->position().toPoint();
  QTreeWidgetItem* noeud = m_liste->itemAt(position);
  if (evenement->type() == QEvent::MouseButtonPress) {
    // The key is remembered and not the node: the tree may be rebuilt between press and release,
    // which would leave a pointer to a deleted node. A press on empty space stores an empty key.
    m_clePressee = noeud ? ArbreSocietes::Cle(*noeud) : QString();
    m_selection->Liste_MouseDown(souris->button(), SelectionArbre::EtatTouches(souris->modifiers()), position);
    // Answering false lets the tree handle the same press itself, for its own selection and
    // folding.
    return false;
  }
  // The key is consumed here, so one press can give at most one click. The release counts only
  // over a node with the same key.
  const QString cle = std::exchange(m_clePressee, QString());
  if (!noeud || cle.isEmpty() || ArbreSocietes::Cle(*noeud) != cle) return false;
  // The node's rectangle starts after the indentation, where the fold marker is drawn; a release
  // to the left of it only folds or unfolds.
  if (position.x() < m_liste->visualItemRect(noeud).x()) return false;
  m_selection->Liste_NodeClick(noeud);
  return false;
}

bool FormProspect::eventFilter(QObject* objet, QEvent* evenement) {
  if (objet == m_nbContacts && evenement->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(evenement)->button() == Qt::LeftButton) {
    ComptageCategories::NbContacts_Click(*this);
    return true;
  }
  if (objet != m_liste->viewport()) return QWidget::eventFilter(objet, evenement);
  switch (evenement->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
      return FiltrerListe(evenement);
    case QEvent::MouseMove:
      // Moves arrive even with no button held, because the constructor turned mouse tracking on
      // for the viewport.
      FermerBoutons();
      break;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      // Drag-enter and drag-move events both derive from QDropEvent, so one cast serves the two.
      // Answering true keeps the tree from applying its own drop rules afterwards.
      auto* glisse = static_cast<QDropEvent*>(evenement);
      if (glisse->mimeData()->hasUrls()) {
        glisse->acceptProposedAction();
        return true;
      }
      break;
    }
    case QEvent::Drop: {
      auto* depose = static_cast<QDropEvent*>(evenement);
      const QList<QUrl> fichiers = depose->mimeData()->urls();
      if (fichiers.isEmpty()) break;
      depose->acceptProposedAction();
      // Only the first of the dropped files is imported; the others are ignored.
      Liste_OLEDragDrop(fichiers.first().toLocalFile());
      return true;
    }
    default:
      break;
  }
  return QWidget::eventFilter(objet, evenement);
}

// ---------------------------------------------------------------- the screen's side of a rebuild

QString FormProspect::TexteRecherche() const { return m_recherche->text(); }
void FormProspect::DefinirTexteRecherche(const QString& texte) { m_recherche->setText(texte); }
QString FormProspect::NumCarte() const { return m_num->text(); }
QString FormProspect::CategorieCarte() const { return m_categorie->text(); }

void FormProspect::AfficherCompteur(const QString& texte) {
  // The text also goes to the shared company model, and is painted at once because a running
  // rebuild does not return to the event loop. AfficherSymboles later reads the number at the head
  // of this label, so the text must keep beginning with it.
  m_nbContacts->setText(texte);
  Contexte::Societe().DefinirLibelle(QStringLiteral("NbContacts"), texte);
  m_nbContacts->repaint();
}

void FormProspect::MasquerBaseVide() { m_frameBaseVide->setVisible(false); }
void FormProspect::MarquerFiltre(bool actif) { m_marqueurFiltre->setVisible(actif); }

void FormProspect::Sablier(bool actif) {
  if (actif)
    setCursor(Qt::WaitCursor);
  else
    unsetCursor();
}

bool FormProspect::LaisserPasser() {
  // The events let through may destroy the screen. The flag is held by a local copy of the shared
  // pointer, so after processEvents nothing is read through this; a caller that gets false must
  // not touch the members either.
  const std::shared_ptr<bool> vivant = m_vivant;
  QApplication::processEvents();
  return *vivant;
}

// Whether the pick list and the category menu already show the state's
// categories, as a rebuild of them would make them.
bool FormProspect::CategoriesDejaMontrees() const {
  const QStringList& categories = m_etat.ListeCategories;
  const QStringList& menu = m_etat.MenuCatItem;
  // Sizes are compared before texts, so the loop never asks for an item beyond the end of the
  // list.
  if (m_listeCategories->count() != categories.size()) return false;
  for (int i = 0; i < categories.size(); ++i)
    if (m_listeCategories->item(i)->text() != categories.at(i)) return false;
  const QList<QAction*> actions = m_menuCatItem->actions();
  // The menu has two entries more than the categories, a separator and MenuNewCat: three
  // categories must give five actions. The test also keeps the accesses below within the list.
  if (actions.size() != menu.size() + 2) return false;
  for (int i = 0; i < menu.size(); ++i)
    if (actions.at(i)->isSeparator() || actions.at(i)->text() != menu.at(i)) return false;
  return actions.at(menu.size())->isSeparator() && actions.at(menu.size() + 1)->objectName() == u"MenuNewCat";
}

void FormProspect::CategoriesChangees() {
  // Each search ends here with the categories the tree had already shown:
  // the list and the menu, hundreds of entries in a large base, are made
  // again only when they would change.
  if (CategoriesDejaMontrees()) return;
  m_listeCategories->clear();
  m_listeCategories->addItems(m_etat.ListeCategories);
  // Clearing the menu also removes its separator and MenuNewCat, so TerminerMenuCategories has to
  // come after the categories are added.
  m_menuCatItem->clear();
  for (const QString& categorie : std::as_const(m_etat.MenuCatItem)) m_menuCatItem->addAction(categorie);
  m_menus->TerminerMenuCategories();
}

// ---------------------------------------------------------------- the card

void FormProspect::InitCarte() {
  // The card comes first: the steps after it name its labels, attach lists to its boxes and
  // connect its signals.
  m_carte = new CarteSociete(m_num, m_categorie, this);
  MenusCarte::Construire(*this);
  NommerChampsLibres();
  PreparerListesDeChoix();
  RelierCarte();
}

// The captions of the free fields, as the settings name them.
void FormProspect::NommerChampsLibres() {
  for (int i = 0; i < 6; ++i) {
    // Reads LibelleFree0 to LibelleFree5; an empty setting leaves the caption the card already
    // has.
    const QString libelle = Principale::Texte(QStringLiteral("LibelleFree") + QString::number(i));
    if (!libelle.isEmpty()) m_carte->LabelFree(i)->setText(libelle);
  }
}

// The pick lists of the card's boxes: placed under their box, each choice
// written into it.
void FormProspect::PreparerListesDeChoix() {
  struct Choix {
    QListWidget* liste;
    const char* colonne;
  };
  const QList<Choix> listes{
      {m_listeCategories, "Categorie"},
      {ListeDeChoix(QStringLiteral("ListeUtilisateurs"), this), "NomContact"},
      {ListeDeChoix(QStringLiteral("ListeStatutsJuridiques"), this), "StatutJuridique"},
      {ListeDeChoix(QStringLiteral("ListeUtil"), this), "Proprietaire"},
      {ListeDeChoix(QStringLiteral("ListeActivites"), this), "Free1"},
  };
  for (const Choix& choix : listes) {
    const QString colonne = QString::fromLatin1(choix.colonne);
    QWidget* boite = m_carte->Boite(colonne);
    // A column without a box on this card gets no placer, yet its list is still created and
    // connected.
    if (boite) new PlaceurListe(choix.liste, boite);
    QListWidget* liste = choix.liste;
    connect(liste, &QListWidget::itemClicked, this, [this, liste, colonne](QListWidgetItem* entree) {
      liste->setVisible(false);
      if (colonne.isEmpty() || !entree) return;
      m_carte->DefinirTexte(colonne, entree->text());
      if (colonne == u"NomContact") {
        // The entries of this list carry the contact's number under UserRole and the e-mail under
        // UserRole + 1, as AfficherCartesContact stored them. A contact without e-mail leaves the
        // card's address as it is.
        const QString email = entree->data(Qt::UserRole + 1).toString();
        if (!email.isEmpty()) m_carte->DefinirTexte(QStringLiteral("Email"), email);
        m_carte->NumContact()->setText(entree->data(Qt::UserRole).toString());
      }
      // Marks the choice as unsaved typing, so that it is saved before another company is shown.
      m_carteModifiee = true;
      // A category picked for the company on the card raises its processes
      // (a later save of the same category runs none again: the engine runs a
      // rule once per company within two days).
      if (colonne == u"Categorie" && Num().toLongLong() > 0)
        DeclencherProcessus(Declencheur::ChangementCategorie, {Num().toLongLong()});
    });
  }
  // This list is not tied to a box of the card like those above: it is only created and filled
  // with the zones.
  QListWidget* grille = ListeDeChoix(QStringLiteral("Dept"), this);
  grille->addItems(GrilleCarte::Zones());
  findChild<QListWidget*>(QStringLiteral("ListeStatutsJuridiques"))
      ->addItems({"SA", "SAS", "SASU", "SARL", "EURL", "EI", "SNC", "SCI", "SCOP", "Association", "Auto-entrepreneur",
                  "Profession libérale", "Administration"});
}

// What the card's buttons and boxes ask of the screen.
void FormProspect::RelierCarte() {
  connect(m_carte, &CarteSociete::Modifiee, this, [this] { m_carteModifiee = true; });
  connect(m_carte, &CarteSociete::Enregistrer, this, &FormProspect::Valider_Click);
  connect(m_carte, &CarteSociete::Nouveau, this, &FormProspect::NouveauProspect_Click);
  connect(m_carte, &CarteSociete::ListeDeroulante, this,
          [this](int index) { CommandesListe::ImageListeDeroulante_Click(*this, index); });
  // value() returns a default contact for an index outside the list, where at() would stop the
  // program.
  connect(m_carte, &CarteSociete::ContactChoisi, this, [this](int index) {
    m_carte->NumContact()->setText(QString::number(m_carte->Contacts().value(index).num));
  });
  connect(m_carte, &CarteSociete::ContactOuvert, this, [this](int index) {
    if (index < 0 || index >= m_carte->Contacts().size()) return;
    FormContact::Ouvrir(Num(), QString::number(m_carte->Contacts().at(index).num));
  });
  // A new contact needs a company to belong to, hence the test on the number before the test on
  // the right. The empty contact number passed to Ouvrir is what starts a new one.
  connect(m_carte, &CarteSociete::NouveauContact, this, [this] {
    if (Num().toLongLong() <= 0) {
      AfficherMessage(kChoisirSociete, 0);
      return;
    }
    if (!Habilitation(Droit::CreationContacts)) {
      AfficherMessage(kRefusDroits, 0);
      return;
    }
    FormContact::Ouvrir(Num(), QString());
  });
  connect(m_carte, &CarteSociete::AppelerContact, this, [this] {
    const int index = m_carte->CarteChoisie();
    if (index < 0) return;
    const ContactCarte& contact = m_carte->Contacts().at(index);
    FormContact::OuvrirAppel(contact.NomAffiche(), contact.telephone, contact.mobile);
  });
  connect(m_carte, &CarteSociete::OuvrirPlan, this, [this] {
    OuverturesWeb::Ouvrir(OuverturesWeb::AdressePlan(m_carte->Texte(QStringLiteral("Adresse1")),
                                                     m_carte->Texte(QStringLiteral("CP")),
                                                     m_carte->Texte(QStringLiteral("Ville"))));
  });
  connect(m_carte, &CarteSociete::Organigramme, this, [this] {
    if (Num().toLongLong() <= 0) {
      AfficherMessage(kChoisirSociete, 0);
      return;
    }
    m_carte->NumContact()->setText(QStringLiteral("-1"));
    namespace G = NomsModeles::FormGenerDoc;
    // The window must be open before it is called; the company and the model are then prepared
    // before the model is rendered.
    if (!Fenetres::AuPremierPlan(G::Nom)) return;
    Fenetres::Appeler(G::Nom, G::PreparerGeneration,
                      QVariantMap{{G::NumSoc, Num()}, {G::NomModeleChoisi, QStringLiteral("Organigramme")}});
    Fenetres::Appeler(G::Nom, G::RendreModele, false);
  });
  connect(m_carte, &CarteSociete::OuvrirSite, this, [this] {
    QString site = m_carte->Texte(QStringLiteral("SiteWeb")).trimmed();
    if (site.isEmpty()) return;
    if (!site.contains(QStringLiteral("://"))) site.prepend(QStringLiteral("http://"));
    OuverturesWeb::Ouvrir(site);
  });
  connect(m_carte, &CarteSociete::OuvrirLien, this, [this](const QString& lien) {
    const int choisi = m_carte->CarteChoisie();
    // Without a chosen contact card the first contact is used; a company without contacts gives a
    // default contact.
    const ContactCarte contact = m_carte->Contacts().value(choisi < 0 ? 0 : choisi);
    QHash<QString, QString> valeurs{{QStringLiteral("nom"), contact.nom}, {QStringLiteral("prenom"), contact.prenom}};
    // The keywords are the column names in lower case, so "RaisonSociale" is replaced under
    // "raisonsociale".
    for (const char* colonne : {"RaisonSociale", "Adresse1", "Adresse2", "CP", "Ville", "SiteWeb", "IP"})
      valeurs.insert(QString::fromLatin1(colonne).toLower(), m_carte->Texte(QString::fromLatin1(colonne)));
    OuverturesWeb::Ouvrir(OuverturesWeb::RemplacerMotsCles(lien, valeurs));
  });
}

// Shows a company chosen in the tree. The order is fixed: save the typing of the old company, fill
// the card, load what surrounds it, then open the menu if the click was a right one. A failed step
// ends the display there.
void FormProspect::AfficherItem(int num) {
  m_toutCharger = false;
  if (Fenetres::FormChargee(NomsMail::FormAppelTel::Nom)) Fenetres::Appeler(NomsMail::FormAppelTel::Nom, NomsMail::FormAppelTel::Ok_Click);

  const qint64 montree = Num().toLongLong();
  // A right click on the company already shown only opens the menu: nothing is saved or read
  // again, and the typing stays on the card.
  if (m_clicDroit && num > 0 && num == montree) {
    PoserMenuProspect();
    return;
  }
  std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  // Must come before MontrerSociete, which overwrites the boxes. The number was read earlier, so
  // it is still that of the company being left.
  if (!GarderCeQuiEstTape(*base, montree)) return;
  if (!MontrerSociete(*base, num)) return;
  AfficherAutourDeLaCarte(*base);
  // Comes last because the menu's entries depend on the contacts that the line above has just
  // loaded.
  PoserMenuProspect();
}

// While ClicDroit is set, pops the company menu up at the pointer, its
// entries enabled by what the card and its contacts hold.
void FormProspect::PoserMenuProspect() {
  // The flag is lowered as it is read, so one right click opens the menu once and a left click
  // passes through without effect.
  if (!std::exchange(m_clicDroit, false)) return;
  // With several companies selected, the card speaks for one of them only, so its empty boxes do
  // not disable entries.
  const bool plusieurs = !m_selectionMultiple.trimmed().isEmpty();
  bool emailContact = false, telephoneContact = false;
  for (const ContactCarte& contact : m_carte->Contacts()) {
    emailContact = emailContact || !contact.email.isEmpty();
    telephoneContact = telephoneContact || !contact.telephone.isEmpty() || !contact.mobile.isEmpty();
  }
  const QHash<QString, bool> actifs{
      {QStringLiteral("MenuProspectMail"), !m_carte->Texte(QStringLiteral("Email")).isEmpty() || emailContact},
      {QStringLiteral("MenuProspectTel"), !m_carte->Texte(QStringLiteral("Telephone")).isEmpty() || telephoneContact},
      {QStringLiteral("MenuContactFAX"), !m_carte->Texte(QStringLiteral("Fax")).isEmpty()},
      {QStringLiteral("MenuContactCourrier"), !m_carte->Texte(QStringLiteral("Adresse1")).isEmpty() ||
                                                  !m_carte->Texte(QStringLiteral("CP")).isEmpty()},
  };
  // Entries are matched by object name; one that is not in the table keeps the state it had.
  for (QAction* entree : m_menuProspect->actions()) {
    const auto actif = actifs.constFind(entree->objectName());
    if (actif != actifs.cend()) entree->setEnabled(plusieurs || actif.value());
  }
  // popup returns at once, unlike exec, so the display of the company does not wait for the user's
  // choice.
  m_menuProspect->popup(QCursor::pos());
}

// What the user typed on the card is kept before anything else is shown;
// false when it cannot be saved: the card stays as it is for the user to mend.
bool FormProspect::GarderCeQuiEstTape(Base& base, qint64 montree) {
  QString erreur;
  switch (FicheSociete::AvantDAfficher(base, m_carteModifiee, montree, &erreur)) {
    case FicheSociete::Avant::Garder:
      AfficherMessage(kEchecEnregistrement + erreur, 0);
      // The right click is forgotten along with the display, otherwise the menu would open at a
      // later, unrelated one.
      m_clicDroit = false;
      return false;
    case FicheSociete::Avant::Oublier:
      // The company no longer exists, so its typing has nowhere to go and must not hold up the
      // next display.
      m_carteModifiee = false;
      break;
    case FicheSociete::Avant::Enregistrer:
      EnregistrerCarte();
      // EnregistrerCarte returns nothing; a flag still up tells that the save failed. Typing given
      // up for want of the right lowers the flag too and lets the display go on.
      if (m_carteModifiee) {
        m_clicDroit = false;
        return false;
      }
      break;
    case FicheSociete::Avant::Rien:
      break;
  }
  return true;
}

// Fills the card with the company, when it exists and the user may consult
// it; an unknown one empties the card and rebuilds the tree. False when the
// card shows no company.
bool FormProspect::MontrerSociete(Base& base, int num) {
  Enregistrements ligne;
  if (num > 0) ligne = base.OuvrirEnregistrements(QStringLiteral("SELECT * FROM Societes WHERE Num = ?"), {num});
  // The number is tested first, so a record set that was never opened is not asked whether it is
  // at its end.
  if (num <= 0 || ligne.EstFin()) {
    ligne.Fermer();
    m_clicDroit = false;
    m_carte->Vider();
    m_num->clear();
    m_carteModifiee = false;
    Fichiers::ViderCache();
    // The tree may still list a company that has just proved to be missing, hence the rebuild.
    InitListe();
    return false;
  }
  // Refused before any box is filled, so the card goes on showing what it showed. The row is
  // closed before the message, which waits for the user.
  if (!FicheSociete::PeutConsulter(ligne.Texte(QStringLiteral("Proprietaire")), ligne.Texte(QStringLiteral("Categorie")))) {
    ligne.Fermer();
    m_clicDroit = false;
    AfficherMessage(kRefusConsultation, 0);
    return false;
  }

  m_carte->Remplir(ligne);
  m_num->setText(QString::number(num));
  m_carte->NumContact()->setText(ligne.Texte(QStringLiteral("NumContact")));
  ligne.Fermer();
  // Lowered once the boxes are filled, since they now hold what the database holds.
  m_carteModifiee = false;
  if (m_clicEnCours) LaisserPasser();
  return true;
}

// The contact cards, the links, the follow-up and the finance of the company
// shown.
void FormProspect::AfficherAutourDeLaCarte(Base& base) {
  // AfficherCartesContact does nothing when asked for the position it already has; -1 matches no
  // real position and forces the contacts of the new company to be read.
  m_positionCartes = -1;
  AfficherCartesContact(0);
  m_carte->AfficherLiens(FicheSociete::LiensInternet(base));
  if (Fenetres::FormChargee(NomsSocietes::FormContact::Nom)) m_clicEnCours = false;

  // The finance panel first: the follow-up load then brings the process
  // panel forward when a process task of the company is still to be run.
  MenusCarte::AppelerSiPresente(this, "BoutonFinance_Click");
  InitSuivi();
}

void FormProspect::AfficherCartesContact(int position) {
  // The position only serves to skip a repeated call: the query below reads all the contacts of
  // the company whatever its value.
  if (position == m_positionCartes) return;
  m_positionCartes = position;
  QList<ContactCarte> contacts;
  const qint64 num = Num().toLongLong();
  // Without a company the query is skipped and the empty list goes on, which clears both the pick
  // list and the contact cards.
  if (num > 0) {
    if (std::shared_ptr<Base> base = OuvrirBase()) {
      Enregistrements lignes = base->OuvrirEnregistrements(
          QStringLiteral("SELECT Num, Titre, Nom, Prenom, Fonction, Service, Email, Telephone, Mobile FROM Contacts "
                         "WHERE NumSoc = ? ORDER BY Num"),
          {num});
      for (; !lignes.EstFin(); lignes.Suivant()) contacts << ContactCarte::Lire(lignes);
    }
  }
  auto* liste = findChild<QListWidget*>(QStringLiteral("ListeUtilisateurs"));
  liste->clear();
  for (const ContactCarte& contact : std::as_const(contacts)) {
    auto* entree = new QListWidgetItem(contact.NomAffiche(), liste);
    // The roles are a contract with PreparerListesDeChoix, which reads back the number and the
    // e-mail when an entry is picked.
    entree->setData(Qt::UserRole, QString::number(contact.num));
    entree->setData(Qt::UserRole + 1, contact.email);
    if (!contact.email.isEmpty()) entree->setToolTip(contact.email);
  }
  m_carte->AfficherContacts(contacts);
}

void FormProspect::ReafficherContacts() {
  // The position has not changed when a contact has, so it is reset to get past the test for a
  // repeated call.
  m_positionCartes = -1;
  AfficherCartesContact(0);
}

// Saves the changed boxes of the card. The outcome is left in m_carteModifiee: down when the save
// succeeded or the typing was given up, still up when the database could not be opened or the save
// was refused.
void FormProspect::EnregistrerCarte() {
  const qint64 num = Num().toLongLong();
  if (num <= 0) {
    m_carteModifiee = false;
    return;
  }
  // Without the right nothing typed is kept: the card shows the saved
  // company again at the next display.
  if (!DroitAccorde(Droit::CreationContacts)) {
    m_carteModifiee = false;
    return;
  }
  std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  QList<FicheSociete::Modification> modifications;
  // The label goes along with each text so that a refusal can name the box as the user sees it.
  for (const auto& [colonne, texte] : m_carte->Modifications()) modifications.append({colonne, texte, m_carte->Libelle(colonne)});
  // What the save means for the automatic processes: a category that
  // changed, a client date where the card had none (the company becomes a
  // client).
  bool categorieChangee = false;
  bool devientClient = false;
  for (const FicheSociete::Modification& m : modifications) {
    if (m.colonne == u"Categorie") categorieChangee = true;
    // Compares what the card showed with what was typed: going from empty to a date makes the
    // company a client, while correcting an existing date or clearing it does not.
    if (m.colonne == u"DateClient" && m_carte->Montre(m.colonne).trimmed().isEmpty() && !m.texte.trimmed().isEmpty())
      devientClient = true;
  }
  const FicheSociete::Resultat resultat = FicheSociete::Enregistrer(*base, num, modifications);
  if (!resultat.ok) {
    AfficherMessage(resultat.message, 0);
    // Only a refused text names a column; a failed write leaves it empty and the focus where it
    // was.
    if (!resultat.colonne.isEmpty())
      if (QWidget* boite = m_carte->Boite(resultat.colonne)) boite->setFocus();
    return;
  }
  // Reached only after a successful save: the card is told first, then the flag is lowered.
  m_carte->Confirmer();
  m_carteModifiee = false;
  if (!modifications.isEmpty()) Fichiers::ViderCache();
  // This hold on the connection is released before the processes are started, and they start only
  // once the company is saved.
  base.reset();
  if (categorieChangee) DeclencherProcessus(Declencheur::ChangementCategorie, {num});
  if (devientClient) DeclencherProcessus(Declencheur::AnniversaireClient, {num, 0});
}

void FormProspect::Valider_Click() {
  const int num = Num().toInt();
  if (num <= 0) {
    AfficherMessage(kCarteVide, 0);
    return;
  }
  // The flag is raised even if no box was changed, so a save that fails leaves the card marked as
  // unsaved and what was typed is not overwritten by the next display.
  m_carteModifiee = true;
  EnregistrerCarte();
}

void FormProspect::NouveauProspect_Click() {
  if (!Habilitation(Droit::CreationContacts)) {
    AfficherMessage(kRefusDroits, 0);
    return;
  }
  // Nothing is created on this screen: the button opens the import assistant.
  Fenetres::AuPremierPlan(NomsImport::FormAssistImportSoc::Nom);
}

void FormProspect::MenuModifier_Click() {
  if (Num().toLongLong() <= 0) return;
  auto* nom = qobject_cast<QLineEdit*>(m_carte->Boite(QStringLiteral("RaisonSociale")));
  m_carte->setVisible(true);
  nom->setFocus();
  nom->selectAll();
}

void FormProspect::MenuImprimerProspect_Click() {
  const int num = Num().toInt();
  if (num <= 0) {
    AfficherMessage(kChoisirSociete, 0);
    return;
  }
  // The print is given only the company number, so the typing must be in the database before it
  // starts.
  if (m_carteModifiee) EnregistrerCarte();
  Impressions::DossierSociete(num);
}

void FormProspect::closeEvent(QCloseEvent* evenement) {
  if (m_carteModifiee) EnregistrerCarte();
  QWidget::closeEvent(evenement);
}

void FormProspect::FermerBoutons() {
  QFrame* cadre = m_carte->FrameBoutons();
  // The frame is put away by placing it above the visible area, so a position of 0 or less means
  // it is already hidden. This early exit matters because each mouse move over the tree comes
  // here.
  if (cadre->y() <= 0) return;
  cadre->move(cadre->x(), Twips::VersPixels(-2000));
  const QSize taille(Twips::VersPixels(3780), Twips::VersPixels(1725));
  // The contact cards return to their normal size together with the frame; they are recognised by
  // the start of their object name.
  for (QFrame* carte : m_carte->findChildren<QFrame*>()) {
    if (carte->objectName().startsWith(u"ImageVCard")) carte->setFixedSize(taille);
  }
}

// ---------------------------------------------------------------- the tree's marks

void FormProspect::AfficherSymboles() {
  // Letting events run may have closed the screen, in which case no member may be used any more.
  if (!LaisserPasser()) return;
  const int joursMails = int(TraitementChaines::ValeurEnTete(Principale::Texte(QStringLiteral("JoursMails"))));
  int joursAlertes = int(TraitementChaines::ValeurEnTete(Principale::Texte(QStringLiteral("JoursAlertes"))));
  // In fast mode the alert period is limited to 30 days and the limit is written back to the
  // settings: 90 becomes 30 there too, and stays so after fast mode is turned off.
  if (Principale::Coche(QStringLiteral("ModeRapide")) && joursAlertes > 30) {
    joursAlertes = 30;
    Principale::Perso.DefinirTexte(QStringLiteral("JoursAlertes"), QStringLiteral("30"));
  }
  if (Fenetres::FormChargee(NomsShell::Accueil::Nom))
    Fenetres::Appeler(NomsShell::Accueil::Nom, NomsShell::Accueil::DefinirInfo,
                      QString(Traduire(QStringLiteral("Chargement des données")) + QStringLiteral(" (4d)")));
  // DoitRemplir judges from the search on display and the number at the head of the counter
  // whether the marks must be read again. If the database does not open, the marks already held
  // are used.
  if (m_symboles->DoitRemplir(m_etat.RechercheMontree(), ReglesListe::NombreEnTete(m_nbContacts->text()))) {
    if (std::shared_ptr<Base> base = OuvrirBase())
      m_symboles->Remplir(*base, joursAlertes, joursMails, Horloge::Maintenant());
  }
  // Done at every call, even without a new read, because a rebuilt tree has fresh nodes that need
  // their marks put back.
  m_symboles->Marquer(m_arbre, m_etat.ModeListe);
}

void FormProspect::ReinitAlertes() { m_symboles->ReinitAlertes(); }
void FormProspect::SupprAlerte(int num) { m_symboles->SupprAlerte(num); }
void FormProspect::AjoutAlerte(int num) { m_symboles->AjoutAlerte(num); }

// Registers a maker for each window under its name; the window is built by that function, and code
// such as FormContact::Ouvrir reaches it by name alone.
void EnregistrerFenetresSocietes() {
  Fenetres::Enregistrer(NomsSocietes::FormProspect::Nom, [] { return new FormProspect; });
  Fenetres::Enregistrer(NomsSocietes::FormContact::Nom, [] { return new FormContact; });
}

void FormProspect::FocaliserRecherche() { m_recherche->setFocus(); }

// Only the top level is looked at: a tree holding a group is not empty, even when that group has
// no companies in it.
bool FormProspect::ListeVide() const { return m_liste->topLevelItemCount() == 0; }

QString FormProspect::TexteNbContacts() const { return m_nbContacts->text(); }

QString FormProspect::RechercheSaisie() const { return m_recherche->text(); }

void FormProspect::PreparerAccueil() {
  // The frames are searched by name among the children at each call, and one that is absent is
  // passed over.
  if (auto* autres = findChild<QWidget*>(QStringLiteral("CadreAutres"))) autres->setVisible(true);
  for (const char* nom : {"CadreFinance", "CadreLiens", "CadreOpportunites"}) {
    if (auto* cadre = findChild<QWidget*>(QString::fromLatin1(nom))) cadre->setVisible(false);
  }
}

void FormProspect::MontrerBaseVide() { m_frameBaseVide->setVisible(true); }

void FormProspect::EstomperInfoVide(int niveau) {
  auto* info = findChild<QLabel*>(QStringLiteral("InfoVide"));
  if (!info) return;
  QPalette palette = info->palette();
  // The same level for red, green and blue gives a grey, from 0 for black to 255 for white; QColor
  // takes no value outside that range. Only the text colour of the palette changes.
  palette.setColor(QPalette::WindowText, QColor(niveau, niveau, niveau));
  info->setPalette(palette);
}
