/*
 * Shows the sale stages as a grid of text boxes and moves text between that grid and
 * EditeurEtapes. The rows have two sources: the shared stage text, read by ChargerEtapes when the
 * window is built, and the catalogue selection, read at each mouse release over the list. Both
 * paths end in MontrerLignes and then PlacerCache, which hides the rows after the last filled one.
 * The boxes are the only store of what the user types: Appliquer reads them back through Lignes
 * and hands them to EditeurEtapes.
 */
#include "sales/FormAffaireItems.h"

#include "core/OutilsFenetres.h"

#include "core/Fenetres.h"
#include "core/MessageBox.h"
#include "core/Principale.h"
#include "platform/Twips.h"
#include "sales/EtapesVente.h"
#include "sales/NomsVentes.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>

namespace {

// The design's positions, in twips.
constexpr int kHautPremiereLigne = 660;
// Row i starts at 660 + 420 * i, so the eighth row starts at 3600 and its box, 315 high, ends at
// 3915, inside the 4260 of the frame.
constexpr int kPasLignes = 420;
constexpr int kHauteurCadreLignes = 4260;
// Both arrays are indexed by Colonne. The success box ends at 5760 + 600 = 6360, which leaves room
// for its "%" label from 6390 to 6590 before the next column at 6660.
constexpr std::array<int, 6> kGauches = {1260, 5100, 5760, 6660, 7260, 8760};
constexpr std::array<int, 6> kLargeurs = {3780, 600, 600, 540, 1440, 2700};

void Placer(QWidget* w, int gauche, int haut, int largeur, int hauteur) {
  w->setGeometry(Twips::Rectangle(gauche, haut, largeur, hauteur));
}

}  // namespace

FormAffaireItems::FormAffaireItems(QWidget* parent) : QWidget(parent, Qt::Window) {
  setWindowTitle(EditeurEtapes::kTitre);
  resize(Twips::VersPixels(19200), Twips::VersPixels(6900));

  auto* label1 = new QLabel(QStringLiteral("Opportunités d'affaires"), this);
  label1->setObjectName(QStringLiteral("Label1"));
  label1->setStyleSheet(QStringLiteral("font-size: 13pt; font-weight: bold; color: rgb(68, 102, 153);"));
  Placer(label1, 120, 60, 6000, 390);
  auto* label2 = new QLabel(QStringLiteral("Définition du processus générique des ventes."), this);
  label2->setObjectName(QStringLiteral("Label2"));
  Placer(label2, 120, 450, 8000, 255);

  m_cadreLignes = new QFrame(this);
  m_cadreLignes->setObjectName(QStringLiteral("NouveauCadre2"));
  m_cadreLignes->setFrameShape(QFrame::StyledPanel);
  Placer(m_cadreLignes, 120, 780, 11580, kHauteurCadreLignes);
  auto* entonnoir = new QLabel(QStringLiteral("Entonoir des ventes"), m_cadreLignes);
  entonnoir->setStyleSheet(QStringLiteral("font-weight: bold;"));
  Placer(entonnoir, 120, 60, 3000, 255);
  const QStringList entetes = {QString(), QStringLiteral("Poids"), QStringLiteral("Réussite"), QStringLiteral("J+"),
                               QStringLiteral("Acteur"), QStringLiteral("Détect. auto")};
  for (int c = 1; c < NbColonnes; ++c) Placer(new QLabel(entetes[c], m_cadreLignes), kGauches[c], 360, kLargeurs[c] + 200, 255);
  for (int i = 0; i < EditeurEtapes::kLignes; ++i) {
    const int haut = kHautPremiereLigne + i * kPasLignes;
    Placer(new QLabel(QStringLiteral("Etape No %1").arg(i + 1), m_cadreLignes), 120, haut + 30, 1100, 255);
    // The names must keep the order of Colonne, because c indexes the names, the positions and
    // m_boites alike.
    static const char* const kNoms[] = {"LibEtape", "Poids", "Reussite", "Jplus", "Auteur", "Detect"};
    for (int c = 0; c < NbColonnes; ++c) {
      auto* boite = new QLineEdit(m_cadreLignes);
      boite->setObjectName(QStringLiteral("%1%2").arg(QString::fromLatin1(kNoms[c])).arg(i));
      Placer(boite, kGauches[c], haut, kLargeurs[c], 315);
      // textEdited comes from typing and not from setText, so the correction made by
      // RefuserSeparateurs and the filling by MontrerLignes do not call this again.
      connect(boite, &QLineEdit::textEdited, this, [this, boite, c] { RefuserSeparateurs(boite, c == Detect); });
      m_boites[i][c] = boite;
    }
    Placer(new QLabel(QStringLiteral("%"), m_cadreLignes), kGauches[Reussite] + kLargeurs[Reussite] + 30, haut + 30, 200, 255);
  }
  // Covers the rows below the last filled one.
  m_cache = new QFrame(m_cadreLignes);
  m_cache->setObjectName(QStringLiteral("Cache"));
  m_cache->setAutoFillBackground(true);
  m_cache->setStyleSheet(QStringLiteral("#Cache { background-color: rgb(236, 240, 248); }"));

  auto* cadreCatalogue = new QFrame(this);
  cadreCatalogue->setObjectName(QStringLiteral("NouveauCadre1"));
  cadreCatalogue->setFrameShape(QFrame::StyledPanel);
  Placer(cadreCatalogue, 11820, 780, 7260, kHauteurCadreLignes + 1200);
  auto* disponibles = new QLabel(QStringLiteral("Etapes disponibles"), cadreCatalogue);
  disponibles->setStyleSheet(QStringLiteral("font-weight: bold;"));
  Placer(disponibles, 120, 60, 3000, 255);
  m_list1 = new QListWidget(cadreCatalogue);
  m_list1->setObjectName(QStringLiteral("List1"));
  m_list1->setSelectionMode(QAbstractItemView::MultiSelection);
  for (const QString& entree : EditeurEtapes::Catalogue()) {
    // The list shows the tabs as columns: the actor and the label.
    auto* ligne = new QListWidgetItem(entree.section(u'\t', 0, 0).trimmed() + QStringLiteral("  —  ") +
                                          EditeurEtapes::LibelleCatalogue(entree),
                                      m_list1);
    ligne->setToolTip(entree.section(u'\t', 0, 0).trimmed());
  }
  Placer(m_list1, 60, 360, 7140, kHauteurCadreLignes + 1200 - 420);
  // An item view receives its mouse events on the viewport, so a filter on the list itself would
  // miss the release.
  m_list1->viewport()->installEventFilter(this);

  m_appliquer = new QPushButton(QStringLiteral("Appliquer"), this);
  m_appliquer->setObjectName(QStringLiteral("BoutonDNL1"));
  Placer(m_appliquer, 9900, 5220, 1800, 420);
  connect(m_appliquer, &QPushButton::clicked, this, &FormAffaireItems::Appliquer);
  // Comes last because it writes to the boxes, the list and the cover, which must all exist by
  // then.
  ChargerEtapes();
}

void FormAffaireItems::showEvent(QShowEvent* evenement) {
  QWidget::showEvent(evenement);
  // Only the first show centres the window; later ones leave it where the user moved it.
  if (m_place) return;
  m_place = true;
  // Centred on the main window, which is no parent of this window of its own.
  Fenetres::CentrerSurPrincipale(this);
}

EditeurEtapes::Lignes FormAffaireItems::Lignes() const {
  EditeurEtapes::Lignes lignes;
  for (int i = 0; i < EditeurEtapes::kLignes; ++i) {
    const auto& b = m_boites[i];
    // The values are given by position, so they must follow the field order of
    // EditeurEtapes::Ligne.
    lignes[i] = {b[Libelle]->text(), b[Poids]->text(), b[Reussite]->text(), b[Jplus]->text(), b[Auteur]->text(), b[Detect]->text()};
  }
  return lignes;
}

void FormAffaireItems::MontrerLignes(const EditeurEtapes::Lignes& lignes) {
  for (int i = 0; i < EditeurEtapes::kLignes; ++i) {
    const EditeurEtapes::Ligne& l = lignes[i];
    const QString valeurs[] = {l.libelle, l.poids, l.reussite, l.jplus, l.auteur, l.detect};
    for (int c = 0; c < NbColonnes; ++c) {
      m_boites[i][c]->setText(valeurs[c]);
      // A text longer than its box shows from its start.
      m_boites[i][c]->setCursorPosition(0);
    }
  }
}

void FormAffaireItems::PlacerCache(int derniereRemplie) {
  // With row 2 as the last filled one, the cover starts at 660 + 840 + 420 = 1920 and is 2240
  // high. A value of -1 means no filled row, and the cover starts at the first one.
  const int haut = derniereRemplie >= 0 ? kHautPremiereLigne + derniereRemplie * kPasLignes + 420 : kHautPremiereLigne;
  const int hauteur = kHauteurCadreLignes - haut - 100;
  if (hauteur <= 0) {
    m_cache->hide();
    return;
  }
  Placer(m_cache, 60, haut, 11460, hauteur);
  m_cache->show();
  m_cache->raise();
}

void FormAffaireItems::ChargerEtapes() {
  const EditeurEtapes::Chargement c = EditeurEtapes::Charger(Principale::Public.Texte(EtapesVente::kCle));
  MontrerLignes(c.lignes);
  // Bounded by both sizes, since the list and the stored selection may differ in length.
  for (int j = 0; j < m_list1->count() && j < c.selection.size(); ++j) m_list1->item(j)->setSelected(c.selection[j]);
  PlacerCache(c.derniereRemplie);
}

void FormAffaireItems::Appliquer() {
  // When EditeurEtapes refuses the rows, the deals screen is not told to redraw.
  if (!EditeurEtapes::Appliquer(Lignes())) return;
  const QString deals = QString::fromLatin1(NomsVentes::FormAffaires::Nom);
  if (Fenetres::EstChargee(deals)) Fenetres::Appeler(deals, NomsVentes::FormAffaires::InitEtapes);
}

void FormAffaireItems::RefuserSeparateurs(QLineEdit* boite, bool motsCles) {
  QString texte = boite->text();
  // The bar is refused in all columns, the semicolon everywhere but in the keyword column: "a|b;c"
  // becomes "ab;c" there and "abc" elsewhere.
  const bool refuse = texte.contains(u'|') || (!motsCles && texte.contains(u';'));
  if (!refuse) return;
  texte.remove(u'|');
  if (!motsCles) texte.remove(u';');
  boite->setText(texte);
  AfficherMessage(EditeurEtapes::kTexteSeparateurs);
}

bool FormAffaireItems::eventFilter(QObject* objet, QEvent* evenement) {
  // Only a mouse release over the catalogue rebuilds the rows.
  if (objet == m_list1->viewport() && evenement->type() == QEvent::MouseButtonRelease) {
    QList<bool> selection;
    for (int j = 0; j < m_list1->count(); ++j) selection << m_list1->item(j)->isSelected();
    const EditeurEtapes::Reconstruction r = EditeurEtapes::DepuisCatalogue(selection);
    MontrerLignes(r.lignes);
    // nombre is a count and PlacerCache wants an index: three rows give 2, and an empty selection
    // gives -1, which covers the whole grid.
    PlacerCache(r.nombre - 1);
  }
  return QWidget::eventFilter(objet, evenement);
}
