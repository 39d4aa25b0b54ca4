/*
 * Turns raw mouse, key and focus events of the controls above the company tree into handler calls,
 * most of which end in the screen's InitListe, which rebuilds the tree. The constructor creates
 * the widgets and installs this object as their event filter; eventFilter then picks the handler.
 * Suggestions follow a path of their own: ChargerSuggestions copies the names into the list, and
 * Recherche_KeyUp uses the position given by m_suggestions as a row of that list. The two must
 * therefore be refilled together and in the same order.
 */
#include "companies/RechercheListe.h"

#include "companies/FormProspect.h"
#include "core/Fenetres.h"
#include "core/Fichiers.h"
#include "core/ImagesInstallees.h"
#include "platform/Twips.h"
#include "reporting/NomsRapports.h"
#include "shell/NomsShell.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QStyle>
#include <QTreeWidget>

namespace {

RechercheListe::EntreeTri Entree(const char* libelle, const char* cle) {
  return {QString::fromUtf8(libelle), QString::fromUtf8(cle)};
}

// The style's standard icon is a first picture; the constructor replaces that of Loupe by an image
// file.
QLabel* Image(QWidget* parent, const QString& nom, QStyle::StandardPixmap dessin) {
  auto* image = new QLabel(parent);
  image->setObjectName(nom);
  image->setPixmap(parent->style()->standardIcon(dessin).pixmap(16, 16));
  image->setCursor(Qt::PointingHandCursor);
  return image;
}

QListWidget* ListeFlottante(QWidget* parent, const QString& nom) {
  auto* liste = new QListWidget(parent);
  liste->setObjectName(nom);
  liste->setVisible(false);
  liste->setFrameShape(QFrame::Box);
  liste->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // One entry a line of 200 twips, as the heights given to the lists count.
  QFont police = liste->font();
  police.setPixelSize(11);
  liste->setFont(police);
  liste->setStyleSheet(QStringLiteral("QListWidget::item { height: %1px; padding: 0px; }")
                           .arg(Twips::VersPixels(SuggestionsRecherche::kHauteurEntree)));
  return liste;
}

// The main window's hourglass for the length of a rebuild.
struct SablierPrincipal {
  // Qt keeps override cursors on a stack, so each push needs its own pop. The destructor gives it
  // on whichever way the scope is left.
  SablierPrincipal() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~SablierPrincipal() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

const QList<RechercheListe::EntreeTri>& RechercheListe::EntreesTri() {
  // The keys must keep their exact spelling, accents included: ModeDuRegroupement compares
  // "Categorie", "Societe", "Nom" and "Région" as they stand and takes any other key as
  // ParColonne. The order here is the order of the rows in ListeTri.
  static const QList<EntreeTri> entrees{
      Entree("Catégorie", "Categorie"),         Entree("Société", "Societe"),
      Entree("Contact", "Nom"),                 Entree("Région", "Région"),
      Entree("Pays", "Pays"),                   Entree("Utilisateur", "Proprietaire"),
      Entree("Contact principal", "NomContact"), Entree("Code APE", "APE"),
      Entree("Date création", "DateCreation"),  Entree("Date client", "DateClient"),
      Entree("Maison mère", "MaisonMere"),      Entree("Statut Juridique", "StatutJuridique"),
  };
  return entrees;
}

QString RechercheListe::LibelleTri(const QString& cle) {
  for (const EntreeTri& entree : EntreesTri()) {
    if (entree.cle == cle) return entree.libelle;
  }
  return cle;
}

// The screen is the parent of this object and of the widgets made here, so they go with it. Its
// search box must exist before this constructor runs, because the event filter is installed on it
// below.
RechercheListe::RechercheListe(FormProspect& ecran)
    : QObject(&ecran),
      m_ecran(ecran),
      m_loupe(Image(&ecran, QStringLiteral("Loupe"), QStyle::SP_FileDialogContentsView)),
      m_sugest(ListeFlottante(&ecran, QStringLiteral("Sugest"))),
      m_listeTri(ListeFlottante(&ecran, QStringLiteral("ListeTri"))),
      m_triePar(new QLineEdit(&ecran)),
      m_image4(Image(&ecran, QStringLiteral("Image4"), QStyle::SP_ArrowDown)) {
  m_loupe->setPixmap(Controles::Image(QStringLiteral("Loupe.png")));
  m_triePar->setObjectName(QStringLiteral("TriePar"));
  m_triePar->setReadOnly(true);
  // This sets the caption alone; no grouping is passed to the screen before ListeTri_Click.
  m_triePar->setText(LibelleTri(QStringLiteral("Categorie")));
  for (const EntreeTri& entree : EntreesTri()) {
    auto* item = new QListWidgetItem(entree.libelle, m_listeTri);
    item->setData(Qt::UserRole, entree.cle);
  }
  // Lets the view measure one row for all of them, which holds because the style sheet gives the
  // rows a single height.
  m_sugest->setUniformItemSizes(true);

  for (QObject* objet : {static_cast<QObject*>(ecran.Recherche()), static_cast<QObject*>(m_loupe),
                         static_cast<QObject*>(m_image4), static_cast<QObject*>(m_listeTri)})
    objet->installEventFilter(this);
  connect(m_sugest, &QListWidget::itemClicked, this, [this](QListWidgetItem* entree) {
    Sugest_Click(m_sugest->row(entree));
  });
  connect(m_listeTri, &QListWidget::itemClicked, this, [this](QListWidgetItem* entree) {
    ListeTri_Click(m_listeTri->row(entree));
  });
}

void RechercheListe::ChargerSuggestions() {
  m_suggestions.ChargerCache();
  // The old rows go first, so that row n of the list is again name n of m_suggestions.
  m_sugest->clear();
  m_sugest->addItems(m_suggestions.Noms());
}

// The events are watched and not consumed: the base class returns false, and the widget still
// handles its own keys, clicks and focus.
bool RechercheListe::eventFilter(QObject* objet, QEvent* evenement) {
  const QEvent::Type genre = evenement->type();
  if (objet == m_ecran.Recherche()) {
    if (genre == QEvent::FocusIn) Recherche_GotFocus();
    if (genre == QEvent::KeyRelease) {
      const auto* touche = static_cast<QKeyEvent*>(evenement);
      // Auto-repeat releases are skipped, so a key held down counts once, when it is let go. The
      // keypad's Enter is turned into Return because Recherche_KeyUp tests for Return alone.
      if (!touche->isAutoRepeat()) Recherche_KeyUp(touche->key() == Qt::Key_Enter ? Qt::Key_Return : touche->key());
    }
  } else if (objet == m_loupe || objet == m_image4) {
    const bool gauche = genre == QEvent::MouseButtonRelease || genre == QEvent::MouseButtonDblClick
                            ? static_cast<QMouseEvent*>(evenement)->button() == Qt::LeftButton
                            : false;
    // The release that ends a double-click is no further click.
    if (gauche && genre == QEvent::MouseButtonRelease && !std::exchange(m_finDoubleClic, false))
      objet == m_loupe ? Loupe_Click() : Image4_Click();
    if (gauche && genre == QEvent::MouseButtonDblClick) {
      // Set for Image4 too, although it has no double-click action: otherwise the second release
      // would close the list that the first one opened.
      m_finDoubleClic = true;
      if (objet == m_loupe) Loupe_DblClick();
    }
  } else if (objet == m_listeTri && genre == QEvent::FocusOut) {
    ListeTri_LostFocus();
  }
  return QObject::eventFilter(objet, evenement);
}

void RechercheListe::Recherche_GotFocus() {
  // Done on entering the box, so that the names are up to date before the first key asks for a
  // proposal.
  if (m_suggestions.CacheChange()) ChargerSuggestions();
  Fenetres::Appeler(NomsShell::FormBasDePage::Nom, NomsShell::FormBasDePage::RendreHauteur);
}

void RechercheListe::MasquerSuggestions() { m_sugest->setVisible(false); }

void RechercheListe::Recherche_KeyUp(int touche) {
  // Hidden first, so that a list left from the previous key does not remain when the new text is
  // empty or has no proposal.
  MasquerSuggestions();
  QLineEdit* recherche = m_ecran.Recherche();
  if (touche == Qt::Key_Return) {
    SablierPrincipal sablier;
    QString texte = recherche->text();
    texte.remove(QStringLiteral("\r\n"));
    texte.remove(u'\n');
    texte.remove(u'\r');
    recherche->setText(texte);
    // Draws the cleaned text at once; a mere update would wait for the event loop while InitListe
    // runs in this same call.
    recherche->repaint();
    m_ecran.InitListe();
    return;
  }
  if (recherche->text().isEmpty()) return;
  const SuggestionsRecherche::Proposition proposition = m_suggestions.Proposer(recherche->text());
  if (proposition.position < 0) return;
  // Scrolled before the visibility test, so the list stands on the matching name even when the
  // proposal is not shown.
  if (QListWidgetItem* premiere = m_sugest->item(proposition.position))
    m_sugest->scrollToItem(premiere, QAbstractItemView::PositionAtTop);
  if (!proposition.Visible()) return;
  m_hauteurSugest = proposition.HauteurTwips();
  PlacerSous(m_sugest, recherche, m_hauteurSugest);
  // PlacerSous has just changed the height, so the entry has to be brought to the top again for
  // the new size.
  if (QListWidgetItem* premiere = m_sugest->item(proposition.position))
    m_sugest->scrollToItem(premiere, QAbstractItemView::PositionAtTop);
}

void RechercheListe::PlacerSous(QWidget* liste, QWidget* boite, int hauteurTwips) {
  // The lists are direct children of the screen, so a point in the screen's coordinates serves for
  // setGeometry as it is. The box must lie inside the screen for mapTo to work.
  const QPoint coin = boite->mapTo(&m_ecran, QPoint(0, boite->height()));
  liste->setGeometry(coin.x(), coin.y(), boite->width(), Twips::VersPixels(hauteurTwips));
  liste->setVisible(true);
  liste->raise();
}

void RechercheListe::Sugest_Click(int index) {
  const QListWidgetItem* entree = m_sugest->item(index);
  if (!entree) return;
  m_ecran.Recherche()->setText(entree->text());
  Loupe_Click();
  // Two nodes mean a group with a single entry, which is opened directly. The key of that entry is
  // "s123" or "s123 45": without its first letter and cut at the blank, both give 123. A key such
  // as "zero" fails the conversion, and nothing is opened.
  if (m_ecran.NombreNoeuds() != 2) return;
  const QString cle = ArbreSocietes::Cle(*m_ecran.Arbre().Ordre().at(1));
  bool ok = false;
  const int num = cle.mid(1).section(u' ', 0, 0).toInt(&ok);
  if (ok) m_ecran.AfficherItem(num);
}

void RechercheListe::Loupe_Click() {
  MasquerSuggestions();
  m_loupe->setCursor(Qt::WaitCursor);
  m_ecran.InitListe();
  m_loupe->setCursor(Qt::PointingHandCursor);
}

void RechercheListe::Loupe_DblClick() {
  // The cache is emptied before the rebuild. On a double-click, this comes after the rebuild
  // already run by the first release.
  Fichiers::ViderCache();
  m_ecran.InitListe();
}

void RechercheListe::ListeTri_Click(int index) {
  const QListWidgetItem* entree = m_listeTri->item(index);
  if (!entree) return;
  m_triePar->setText(entree->text());
  // The key is set before InitListe, so that the rebuild groups by the new choice.
  m_ecran.DefinirRegroupement(entree->data(Qt::UserRole).toString());
  m_listeTri->setVisible(false);
  m_ecran.InitListe();
}

void RechercheListe::ListeTri_LostFocus() { m_listeTri->setVisible(false); }

void RechercheListe::Image4_Click() {
  Fenetres::Decharger(NomsRapports::FormFiltre::Nom);
  if (m_listeTri->isVisible()) {
    m_listeTri->setVisible(false);
    return;
  }
  // One row more than the entries: the 12 entries get the height of 13 rows.
  PlacerSous(m_listeTri, m_triePar, SuggestionsRecherche::kHauteurEntree * (m_listeTri->count() + 1));
  // Without the focus the list would get no FocusOut, and ListeTri_LostFocus could not close it
  // when the user goes elsewhere.
  m_listeTri->setFocus();
}
