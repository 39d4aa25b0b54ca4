#include "companies/FormProspect.h"

#include "companies/CarteSociete.h"
#include "companies/CommandesListe.h"
#include "companies/ComptageCategories.h"
#include "companies/FormContact.h"
#include "companies/MenusListe.h"
#include "companies/NomsSocietes.h"
#include "companies/RechercheListe.h"
#include "companies/SelectionArbre.h"
#include "companies/SymbolesArbre.h"
#include "core/Arbres.h"
#include "core/BoitesEcrans.h"
#include "core/ContexteEcrans.h"
#include "core/Fenetres.h"
#include "core/Importations.h"
#include "core/MessageBox.h"
#include "core/MiroirBoites.h"
#include "core/OutilsFenetres.h"
#include "core/Principale.h"
#include "events/ModEvenements.h"
#include "events/PanneauSuivi.h"
#include "events/VoletAffaires.h"

#include <QApplication>
#include <QDropEvent>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyle>
#include <QTreeWidget>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int kLargeurListe = 320;

// The tree's image list: 2 a company or a contact, 6 a group, and their
// marked variants.
QList<QIcon> ImagesDeListe(const QStyle& style) {
  return SymbolesArbre::Images(style.standardIcon(QStyle::SP_FileIcon), style.standardIcon(QStyle::SP_DirIcon));
}

}  // namespace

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
  m_liste->viewport()->installEventFilter(this);
  m_liste->setExpandsOnDoubleClick(false);
  connect(m_liste, &QTreeWidget::itemExpanded, this, [this] { Liste_Expand(); });

  m_recherche->setObjectName(QStringLiteral("Recherche"));
  m_marqueurFiltre->setObjectName(QStringLiteral("ImageMenuListe6"));
  m_marqueurFiltre->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(16, 16));
  m_marqueurFiltre->setVisible(false);
  m_nbContacts->setObjectName(QStringLiteral("NbContacts"));
  m_nbContacts->setCursor(Qt::PointingHandCursor);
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
  auto* volet = new QWidget(this);
  volet->setLayout(gauche);
  volet->setFixedWidth(kLargeurListe);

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
                        const QLabel* adresse = m_carte->findChild<QLabel*>(QStringLiteral("Resume2"));
                        return adresse ? adresse->text() : QString();
                      },
                      [this] { return NombreNoeuds(); }, [this] { InitSuivi(); }, [this] { BoutonDNL2_Click(); }},
      this);
  m_suivi->DefinirCrochets(m_affaires->Crochets());
  m_affaires->InstallerInfoVide(m_frameBaseVide);
  auto* suiviEtAffaires = new QVBoxLayout;
  suiviEtAffaires->addWidget(m_suivi, 3);
  suiviEtAffaires->addWidget(m_affaires, 2);
  // The card keeps the width its boxes need: narrower room (the agenda
  // beside the screen) scrolls it rather than squeezing its boxes.
  m_carte->setMinimumWidth(m_carte->sizeHint().width());
  auto* defilementCarte = new QScrollArea(this);
  defilementCarte->setObjectName(QStringLiteral("DefilementCarte"));
  defilementCarte->setFrameShape(QFrame::NoFrame);
  defilementCarte->setWidgetResizable(true);
  defilementCarte->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  defilementCarte->setWidget(m_carte);
  auto* carteEtSuivi = new QHBoxLayout;
  carteEtSuivi->addWidget(defilementCarte, 5);
  carteEtSuivi->addLayout(suiviEtAffaires, 2);
  auto* droite = new QVBoxLayout;
  droite->addLayout(carteEtSuivi, 1);
  droite->addWidget(m_frameBaseVide);

  auto* disposition = new QHBoxLayout(this);
  disposition->addWidget(volet);
  disposition->addLayout(droite, 1);
  m_rechercheListe->ChargerSuggestions();
  // What the card shows is the model's company on display.
  MiroirBoites::Relier(this, Contexte::Societe());
}

FormProspect::~FormProspect() { *m_vivant = false; }

QString FormProspect::Num() const { return m_num->text(); }
void FormProspect::DefinirNum(const QString& num) { m_num->setText(num); }

void FormProspect::InitListe() { m_construction.Executer(); }

void FormProspect::showEvent(QShowEvent* evenement) {
  QWidget::showEvent(evenement);
  if (std::exchange(m_dejaMontre, true)) return;
  InitListe();
}

void FormProspect::InitSuivi() { m_suivi->InitSuivi(); }
void FormProspect::ViderListeSuivi() { m_suivi->ViderListeSuivi(); }
void FormProspect::ValiderSaisie_Click() { m_suivi->ValiderSaisie_Click(); }

void FormProspect::InscrireCollectif(int, int numEvenement) {
  const int carte = m_carte->CarteChoisie();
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
  for (const char* volet : {"CadreLiens", "CadreAutres"})
    if (QWidget* cadre = m_carte->findChild<QWidget*>(QString::fromLatin1(volet))) cadre->show();
  m_affaires->BoutonFinance_Click();
}
void FormProspect::ChargerFiltres() { m_menus->ChargerFiltres(); }

int FormProspect::NombreNoeuds() const { return m_arbre.Nombre(); }

void FormProspect::Liste_Expand() {
  if (m_construction.EstEnCours()) return;
  if (!Principale::Coche(QStringLiteral("ModeRapide"))) AfficherSymboles();
}

void FormProspect::Liste_OLEDragDrop(const QString& fichier) {
  if (!Importations::ImporterVCard(fichier)) {
    AfficherMessage(QStringLiteral("Erreur lors de l'import de cette carte de visite"), 0);
    return;
  }
  InitListe();
}

// A press runs the tree's mouse-down; its release over the same node is the
// click on that node, unless it fell on the node's fold marker.
bool FormProspect::FiltrerListe(QEvent* evenement) {
  const auto* souris = static_cast<QMouseEvent*>(evenement);
  const QPoint position = souris->position().toPoint();
  QTreeWidgetItem* noeud = m_liste->itemAt(position);
  if (evenement->type() == QEvent::MouseButtonPress) {
    m_clePressee = noeud ? ArbreSocietes::Cle(*noeud) : QString();
    m_selection->Liste_MouseDown(souris->button(), SelectionArbre::EtatTouches(souris->modifiers()), position);
    return false;
  }
  const QString cle = std::exchange(m_clePressee, QString());
  if (!noeud || cle.isEmpty() || ArbreSocietes::Cle(*noeud) != cle) return false;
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
      FermerBoutons();
      break;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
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
  const std::shared_ptr<bool> vivant = m_vivant;
  QApplication::processEvents();
  return *vivant;
}

void FormProspect::CategoriesChangees() {
  m_listeCategories->clear();
  m_listeCategories->addItems(m_etat.ListeCategories);
  m_menuCatItem->clear();
  for (const QString& categorie : std::as_const(m_etat.MenuCatItem)) m_menuCatItem->addAction(categorie);
  m_menus->TerminerMenuCategories();
}

void EnregistrerFenetresSocietes() {
  Fenetres::Enregistrer(NomsSocietes::FormProspect::Nom, [] { return new FormProspect; });
  Fenetres::Enregistrer(NomsSocietes::FormContact::Nom, [] { return new FormContact; });
}
