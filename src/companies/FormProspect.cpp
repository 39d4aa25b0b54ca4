#include "companies/FormProspect.h"

#include "companies/CarteSociete.h"
#include "companies/FormContact.h"

#include "core/Arbres.h"
#include "core/Fenetres.h"
#include "core/MessageBox.h"
#include "core/Principale.h"
#include "import/ImportVCard.h"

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
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int kLargeurListe = 320;

// The tree's image list: 2 a company or a contact, 6 a group.
QList<QIcon> ImagesDeListe(const QStyle& style) {
  QList<QIcon> images(6);
  images[ReglesListe::kImageFeuille - 1] = style.standardIcon(QStyle::SP_FileIcon);
  images[ReglesListe::kImageGroupe - 1] = style.standardIcon(QStyle::SP_DirIcon);
  return images;
}

QLineEdit* BoiteCarte(const QString& nom, QWidget* parent) {
  auto* boite = new QLineEdit(parent);
  boite->setObjectName(nom);
  return boite;
}

}  // namespace

FormProspect::FormProspect(QWidget* parent)
    : QWidget(parent),
      m_liste(new QTreeWidget(this)),
      m_recherche(new QLineEdit(this)),
      m_marqueurFiltre(new QLabel(this)),
      m_nbContacts(new QLabel(this)),
      m_num(BoiteCarte(QStringLiteral("Num"), this)),
      m_categorie(BoiteCarte(QStringLiteral("Categorie"), this)),
      m_frameBaseVide(new QFrame(this)),
      m_listeCategories(new QListWidget(this)),
      m_menuCatItem(new QMenu(this)),
      m_menuProspect(new QMenu(this)),
      m_arbre(*m_liste, ImagesDeListe(*style())),
      m_construction(m_arbre, m_etat, *this) {
  setWindowTitle(QStringLiteral("Sociétés"));
  m_liste->setObjectName(QStringLiteral("Liste"));
  m_liste->setHeaderHidden(true);
  m_liste->setSortingEnabled(false);
  m_liste->setUniformRowHeights(true);
  m_liste->setAcceptDrops(true);
  m_liste->viewport()->setAcceptDrops(true);
  m_liste->viewport()->setMouseTracking(true);
  m_liste->viewport()->installEventFilter(this);
  connect(m_liste, &QTreeWidget::itemExpanded, this, [this] { Liste_Expand(); });

  m_recherche->setObjectName(QStringLiteral("Recherche"));
  m_marqueurFiltre->setObjectName(QStringLiteral("ImageMenuListe6"));
  m_marqueurFiltre->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(16, 16));
  m_marqueurFiltre->setVisible(false);
  m_nbContacts->setObjectName(QStringLiteral("NbContacts"));
  m_frameBaseVide->setObjectName(QStringLiteral("FrameBaseVide"));
  m_listeCategories->setObjectName(QStringLiteral("ListeCategories"));
  m_listeCategories->setVisible(false);
  m_menuCatItem->setObjectName(QStringLiteral("MenuCatItem"));
  m_menuProspect->setObjectName(QStringLiteral("MenuProspect"));
  m_num->setReadOnly(true);

  auto* recherche = new QHBoxLayout;
  recherche->addWidget(m_recherche, 1);
  recherche->addWidget(m_marqueurFiltre);
  auto* gauche = new QVBoxLayout;
  gauche->addLayout(recherche);
  gauche->addWidget(m_liste, 1);
  gauche->addWidget(m_nbContacts);
  auto* volet = new QWidget(this);
  volet->setLayout(gauche);
  volet->setFixedWidth(kLargeurListe);

  InitCarte();
  auto* droite = new QVBoxLayout;
  droite->addWidget(m_carte, 1);
  droite->addWidget(m_frameBaseVide);

  auto* disposition = new QHBoxLayout(this);
  disposition->addWidget(volet);
  disposition->addLayout(droite, 1);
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

void FormProspect::InitSuivi() {}
void FormProspect::ViderListeSuivi() {}
void FormProspect::AfficherSymboles() {}
void FormProspect::ReinitAlertes() {}

int FormProspect::NombreNoeuds() const { return m_arbre.Nombre(); }

void FormProspect::Liste_Expand() {
  if (m_construction.EstEnCours()) return;
  if (!Principale::Coche(QStringLiteral("ModeRapide"))) AfficherSymboles();
}

void FormProspect::Liste_OLEDragDrop(const QString& fichier) {
  if (!ImporterVCard(fichier)) {
    AfficherMessage(QStringLiteral("Erreur lors de l'import de cette carte de visite"), 0);
    return;
  }
  InitListe();
}

bool FormProspect::eventFilter(QObject* objet, QEvent* evenement) {
  if (objet != m_liste->viewport()) return QWidget::eventFilter(objet, evenement);
  switch (evenement->type()) {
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
}

void EnregistrerFenetresSocietes() {
  Fenetres::Enregistrer(QStringLiteral("FormProspect"), [] { return new FormProspect; });
  Fenetres::Enregistrer(QStringLiteral("FormContact"), [] { return new FormContact; });
}
