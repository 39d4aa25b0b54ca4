/*
 * Shows the financial documents of the selected company, records a quick entry and opens the
 * document editor. InitFinance reads the documents into m_documents, and AfficherLignes writes one
 * row per document in the same order, cut to the number of characters the list can hold. A change
 * of the list's width writes the rows again from m_documents without a new read. After a recorded
 * entry the list is not touched directly: the change signal reaches FinanceModifiee, which asks
 * m_rafraichissement to run InitFinance later. The quick entry's controls are placed by
 * DispositionSaisie, which needs Definir before it is measured or shown.
 */
#include "events/PanneauFinance.h"

#include "core/BaseDonnees.h"
#include "core/Dates.h"
#include "core/Droits.h"
#include "core/Fenetres.h"
#include "core/MessageBox.h"
#include "core/Notificateur.h"
#include "core/Principale.h"
#include "core/Rafraichissement.h"
#include "events/ElementsFinanciers.h"
#include "platform/Twips.h"
#include "sales/NomsVentes.h"

#include <algorithm>

#include <QEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Each row carries its document's number under this role, so a double click never has to read it
// back from the text.
constexpr int kRoleNum = Qt::UserRole;

// The style hint makes Qt choose another monospaced font where Courier New is absent.
// PlaceDeLaListe counts characters by the width of "0", which holds only while all glyphs are
// equally wide.
QFont PoliceFixe() {
  QFont police(QStringLiteral("Courier New"));
  police.setStyleHint(QFont::Monospace);
  police.setFixedPitch(true);
  police.setPointSizeF(8.25);
  return police;
}

// The text is escaped because the label reads it as rich text. The "#" target leads nowhere; it is
// there so that a click emits linkActivated.
QLabel* Lien(QWidget* parent, const QString& nom, const QString& texte) {
  auto* lien = new QLabel(u"<a href=\"#\">" + texte.toHtmlEscaped() + u"</a>", parent);
  lien->setObjectName(nom);
  lien->setCursor(Qt::PointingHandCursor);
  return lien;
}

// The quick entry's captions and boxes, placed by hand: on one line where
// the panel is wide enough for the document box and for a whole amount in
// each amount box ("12 345,67"), else the amounts and "Ok" on a second line.
// Its least width is the two-line one, so the panel never takes room from
// the card beside it.
class DispositionSaisie : public QWidget {
 public:
  // The struct is filled by position, so the order of its fields matters: two captions exchanged
  // would still compile. The pointers are not owned through it; the Qt parent deletes the
  // controls.
  struct Elements {
    QLabel* saisie;
    QLabel* document;
    QLabel* totalHT;
    QLabel* ttc;
    QLineEdit* type;
    QToolButton* deroulante;
    QListWidget* listeTypes;
    QLineEdit* ht;
    QLineEdit* ttcBoite;
    QPushButton* valider;
  };

  // The height depends on the width, one line or two, so the policy tells the parent's layout to
  // ask heightForWidth.
  explicit DispositionSaisie(QWidget* parent) : QWidget(parent) {
    QSizePolicy politique(QSizePolicy::Preferred, QSizePolicy::Fixed);
    politique.setHeightForWidth(true);
    setSizePolicy(politique);
  }
  // Must run before any size hint or resize, since Placer follows these pointers and they are null
  // until then. The filter on the type list reports its opening and closing.
  void Definir(const Elements& e) {
    m_e = e;
    m_e.listeTypes->installEventFilter(this);
  }

  // The width of a box that shows texte whole.
  static int LargeurBoite(const QLineEdit* boite, const QString& texte) {
    // The style adds its own frame to the contents, so the width is asked of it rather than
    // guessed. The contents are the text, two pixels on each side and the box's text margins.
    QStyleOptionFrame option;
    option.initFrom(boite);
    option.rect = boite->rect();
    option.lineWidth = boite->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, boite);
    const QMargins marges = boite->textMargins();
    const int contenu = boite->fontMetrics().horizontalAdvance(texte) + 2 * 2 + marges.left() + marges.right();
    return boite->style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(contenu, boite->fontMetrics().height()), boite).width();
  }
  int LargeurMontant() const { return LargeurBoite(m_e.ht, QStringLiteral("12 345,67")) + 6; }
  int LargeurDocument() const {
    return LargeurBoite(m_e.type, QString(10, u'x')) + m_e.deroulante->sizeHint().width();
  }
  int LargeurSaisie() const { return m_e.saisie->sizeHint().width(); }
  int LargeurOk() const { return m_e.valider->sizeHint().width(); }
  // With a caption of 40, a document box of 90, amounts of 70 and "Ok" of 30 pixels, one line
  // needs 40 + 6 + 90 + 2 * 76 + 6 + 30 = 324.
  int LargeurUneLigne() const {
    return LargeurSaisie() + kEspace + LargeurDocument() + 2 * (kEspace + LargeurMontant()) + kEspace + LargeurOk();
  }
  // The wider of the two lines decides. With the same sizes the first needs 136 and the second 2 *
  // 70 + 12 + 30 = 182, so the least width is 182.
  int LargeurDeuxLignes() const {
    return qMax(LargeurSaisie() + kEspace + LargeurDocument(), 2 * LargeurMontant() + 2 * kEspace + LargeurOk());
  }
  bool SurUneLigne(int largeur) const { return largeur >= LargeurUneLigne(); }

  // Both hints take their height from Placer without applying anything, so measuring and placing
  // follow the same arithmetic. The two-line width is always below the one-line width, so this
  // height is that of two lines.
  QSize minimumSizeHint() const override { return {LargeurDeuxLignes(), Placer(LargeurDeuxLignes(), false)}; }
  QSize sizeHint() const override { return {LargeurUneLigne(), Placer(LargeurUneLigne(), false)}; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int largeur) const override { return Placer(largeur, false); }

 protected:
  void resizeEvent(QResizeEvent* evenement) override {
    QWidget::resizeEvent(evenement);
    Placer(width(), true);
  }
  // ShowToParent and HideToParent also arrive while the panel itself is hidden, which matches the
  // isVisibleTo test in Placer. updateGeometry makes the outer layout ask for the new height, and
  // the direct Placer call moves the controls even if no resize follows.
  bool eventFilter(QObject* objet, QEvent* evenement) override {
    // The type list opens under the document box and pushes the rest down.
    if (objet == m_e.listeTypes && (evenement->type() == QEvent::ShowToParent || evenement->type() == QEvent::HideToParent)) {
      updateGeometry();
      Placer(width(), true);
    }
    return false;
  }

 private:
  static constexpr int kEspace = 6;

  // Places the controls for the width (when asked to) and answers the
  // height they take.
  int Placer(int largeur, bool appliquer) const {
    const int hautLibelle = m_e.document->sizeHint().height();
    const int hautBoite = std::max({m_e.ht->sizeHint().height(), m_e.deroulante->sizeHint().height(),
                                m_e.valider->sizeHint().height()});
    const int bloc = hautLibelle + hautBoite;
    // isVisibleTo ignores whether the ancestors are shown, so the height is already right before
    // the window appears.
    const bool listeOuverte = m_e.listeTypes->isVisibleTo(this);
    const int hautListe = listeOuverte ? m_e.listeTypes->maximumHeight() : 0;
    const bool uneLigne = SurUneLigne(largeur);
    const int montant = LargeurMontant();
    const int ok = LargeurOk();
    const int saisie = LargeurSaisie();
    const int debutDocument = saisie + kEspace;
    // On one line the document box takes what the rest leaves. With the sizes above and a width of
    // 400, it ends at 400 - 2 * 76 - 6 - 30 = 212; the amounts then start at 218 and 294 and "Ok"
    // at 370.
    const int finDocument = uneLigne ? largeur - 2 * (kEspace + montant) - kEspace - ok : largeur;
    if (appliquer) {
      const int deroulante = m_e.deroulante->sizeHint().width();
      m_e.saisie->setGeometry(0, 0, saisie, bloc);
      m_e.document->setGeometry(debutDocument, 0, finDocument - debutDocument, hautLibelle);
      m_e.type->setGeometry(debutDocument, hautLibelle, finDocument - debutDocument - deroulante, hautBoite);
      m_e.deroulante->setGeometry(finDocument - deroulante, hautLibelle, deroulante, hautBoite);
      if (listeOuverte) m_e.listeTypes->setGeometry(debutDocument, bloc, finDocument - debutDocument, hautListe);
      int x = uneLigne ? finDocument + kEspace : 0;
      // On one line the amounts stay at the top while the list opens beneath the document box; on
      // two lines they move below the open list.
      const int y = uneLigne ? 0 : bloc + (listeOuverte ? hautListe : 0) + kEspace;
      // On their own line the amounts share what "Ok" leaves.
      const int largeurMontant = uneLigne ? montant : (largeur - ok - 2 * kEspace) / 2;
      // At a width of 200 with "Ok" at 30, each amount gets (200 - 30 - 12) / 2 = 79 pixels, at 0
      // and 85, and "Ok" starts at 170.
      for (const auto& [libelle, boite] : {std::pair<QLabel*, QLineEdit*>{m_e.totalHT, m_e.ht}, {m_e.ttc, m_e.ttcBoite}}) {
        libelle->setGeometry(x, y, largeurMontant, hautLibelle);
        boite->setGeometry(x, y + hautLibelle, largeurMontant, hautBoite);
        x += largeurMontant + kEspace;
      }
      m_e.valider->setGeometry(largeur - ok, y + hautLibelle, ok, hautBoite);
    }
    // With captions of 14 and boxes of 22, the height is 36 on one line and 36 + 6 + 36 = 78 on
    // two; an open list adds its own height to either.
    const int premiere = bloc + (listeOuverte ? hautListe : 0);
    return uneLigne ? premiere : premiere + kEspace + bloc;
  }

  Elements m_e{};
};

}  // namespace

PanneauFinance::PanneauFinance(SocieteAffaires societe, QWidget* parent)
    : QGroupBox(QStringLiteral("Eléments financiers"), parent),
      m_societe(std::move(societe)),
      m_type(new QLineEdit(this)),
      m_deroulante(new QToolButton(this)),
      m_listeTypes(new QListWidget(this)),
      m_ht(new QLineEdit(this)),
      m_ttc(new QLineEdit(this)),
      m_valider(new QPushButton(QStringLiteral("Ok"), this)),
      m_entete(new QLabel(Finances::kEnteteLarge, this)),
      m_liste(new QListWidget(this)),
      m_nouvel(Lien(this, QStringLiteral("NouvelElementFinancier"), QStringLiteral("Nouvel élément financier..."))) {
  setObjectName(QStringLiteral("CadreFinance"));
  m_type->setObjectName(QStringLiteral("TypeDocument"));
  m_deroulante->setObjectName(QStringLiteral("ImageListeDeroulante7"));
  m_deroulante->setArrowType(Qt::DownArrow);
  m_deroulante->setAutoRaise(true);
  m_listeTypes->setObjectName(QStringLiteral("ListeTypeDoc"));
  m_listeTypes->addItems(Finances::kTypesDocument);
  // Five rows and the frame. The items must be added first, because an empty list has no row to
  // measure. Placer uses this maximum as the height of the open list.
  m_listeTypes->setMaximumHeight(m_listeTypes->sizeHintForRow(0) * 5 + 2 * m_listeTypes->frameWidth());
  m_listeTypes->hide();
  m_ht->setObjectName(QStringLiteral("TotalHT"));
  m_ttc->setObjectName(QStringLiteral("TotalTTC"));
  m_valider->setObjectName(QStringLiteral("ValiderFinance"));
  m_entete->setObjectName(QStringLiteral("EnteteFinance"));
  m_liste->setObjectName(QStringLiteral("ListeFinance"));
  const QFont fixe = PoliceFixe();
  // The header's blanks were laid out for the panel's ordinary font, not
  // for the list's fixed pitch.
  m_liste->setFont(fixe);
  m_liste->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // The room of a row does not change when the list grows past its height.
  m_liste->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  m_liste->setUniformItemSizes(true);
  // The viewport is watched rather than the list because its width, without frame and scroll bar,
  // is what the rows have to fit.
  m_liste->viewport()->installEventFilter(this);
  // The list shows the eleven newest documents, as InitFinance scrolls it;
  // its rows are written for its width, so it needs no room for a sideways
  // scroll bar.
  m_liste->setFixedHeight(QFontMetrics(fixe).lineSpacing() * Finances::kLignesVisibles + 2 * m_liste->frameWidth());
  // The header's width follows the panel's, never the other way round.
  m_entete->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  m_entete->setMinimumWidth(1);

  auto* saisie = new DispositionSaisie(this);
  saisie->setObjectName(QStringLiteral("SaisieFinance"));
  // The boxes were created as children of the panel; DispositionSaisie places them in its own
  // coordinates, so they must become its children.
  for (QWidget* w : std::initializer_list<QWidget*>{m_type, m_deroulante, m_listeTypes, m_ht, m_ttc, m_valider})
    w->setParent(saisie);
  // Moved into the entry, the type list stays closed until its picture opens it.
  m_listeTypes->hide();
  saisie->Definir({new QLabel(QStringLiteral("Saisie\nrapide"), saisie), new QLabel(QStringLiteral("Document :"), saisie),
                   new QLabel(QStringLiteral("Total HT"), saisie), new QLabel(QStringLiteral("TTC"), saisie), m_type,
                   m_deroulante, m_listeTypes, m_ht, m_ttc, m_valider});
  auto* disposition = new QVBoxLayout(this);
  disposition->addWidget(saisie);
  disposition->addWidget(m_entete);
  disposition->addWidget(m_liste);
  disposition->addWidget(m_nouvel);
  disposition->addStretch(1);

  connect(m_deroulante, &QToolButton::clicked, this, &PanneauFinance::ImageListeDeroulante_Click);
  connect(m_listeTypes, &QListWidget::itemClicked, this, &PanneauFinance::ListeTypeDoc_Click);
  connect(m_liste, &QListWidget::itemDoubleClicked, this, &PanneauFinance::ListeFinance_DblClick);
  connect(m_nouvel, &QLabel::linkActivated, this, &PanneauFinance::NouvelElementFinancier_Click);
  connect(m_valider, &QPushButton::clicked, this, &PanneauFinance::ValiderFinance_Click);
  // Enter in either amount box is the "Ok" button.
  connect(m_ht, &QLineEdit::returnPressed, this, &PanneauFinance::ValiderFinance_Click);
  connect(m_ttc, &QLineEdit::returnPressed, this, &PanneauFinance::ValiderFinance_Click);
  // Rafraichi goes out after InitFinance, so a listener that looks at the list finds the new rows.
  // A direct call of InitFinance does not emit it.
  m_rafraichissement = std::make_unique<Rafraichissement>(RangVue::Finance, [this] {
    InitFinance();
    Q_EMIT Rafraichi();
  });
  connect(&Notificateur::Instance(), &Notificateur::FinanceModifiee, this, &PanneauFinance::FinanceModifiee);
}

// Defined here because the header only declares Rafraichissement, and the unique_ptr needs the
// complete type to delete it.
PanneauFinance::~PanneauFinance() = default;

// With company 42 on screen, a change for 42 or 0 asks for a refresh and one for 43 is ignored. An
// empty or non-numeric number counts as 0, no company, and nothing is refreshed.
void PanneauFinance::FinanceModifiee(int numSoc) {
  const int affichee = m_societe.num ? m_societe.num().toInt() : 0;
  // 0: a change whose company the writer did not know.
  if (affichee > 0 && (numSoc == 0 || numSoc == affichee)) m_rafraichissement->Demander();
}

// Everything is emptied first, so each early return, for no company, no result or no documents,
// leaves a blank list instead of the previous company's rows.
void PanneauFinance::InitFinance() {
  m_liste->clear();
  m_documents.clear();
  m_placeAffichee = -1;
  const QString num = m_societe.num();
  if (num.isEmpty()) return;
  const std::optional<QList<Finances::Document>> documents = Finances::LireDocumentsPartages(num.toLongLong());
  if (!documents) return;
  if (documents->isEmpty()) return;
  m_documents = *documents;
  AfficherLignes();
  // This has to follow AfficherLignes, which rebuilds the rows and restores the scroll position it
  // found.
  const int haut = Finances::PremiereLigneVisible(m_liste->count());
  if (haut > 0) m_liste->scrollToItem(m_liste->item(haut), QAbstractItemView::PositionAtTop);
}

// Writes from m_documents alone. The place is remembered so that eventFilter can tell whether a
// later width needs other texts.
void PanneauFinance::AfficherLignes() {
  const int place = PlaceDeLaListe();
  m_placeAffichee = place;
  const Finances::Lignes lignes =
      Finances::LignesQuiTiennent(m_documents, Finances::EstLarge(Twips::DepuisPixels(width())), place);
  // clear() loses the scroll position and the current row, so both are kept here for the rows
  // about to be rebuilt.
  const int premiere = m_liste->verticalScrollBar()->value();
  const int courante = m_liste->currentRow();
  m_liste->setUpdatesEnabled(false);
  m_liste->clear();
  for (qsizetype i = 0; i < m_documents.size(); ++i) {
    auto* ligne = new QListWidgetItem(lignes.textes.at(i), m_liste);
    ligne->setData(kRoleNum, qint32(m_documents.at(i).num));
  }
  m_liste->setUpdatesEnabled(true);
  m_entete->setText(Finances::Entete(lignes.large));
  // Selecting a row can scroll the list to it, so the scroll position is put back afterwards.
  if (courante >= 0) m_liste->setCurrentRow(courante);
  m_liste->verticalScrollBar()->setValue(premiere);
}

int PanneauFinance::PlaceDeLaListe() const {
  // The characters of the fixed-pitch font that a row shows side by side,
  // within the margins the style leaves around a row's text.
  const int marges = 2 * (m_liste->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_liste) + 1) + 2;
  // With a viewport of 400 pixels, margins of 8 and characters of 7, 392 / 7 gives 56, less one is
  // 55. A font without width gives 0 instead of a division by zero.
  const qreal caractere = QFontMetricsF(m_liste->font()).horizontalAdvance(u'0');
  // One character less: the item's own rounding of its width.
  return caractere > 0 ? qMax(0, int((m_liste->viewport()->width() - marges) / caractere) - 1) : 0;
}

bool PanneauFinance::eventFilter(QObject* objet, QEvent* evenement) {
  // A list made wider or narrower writes its rows again for its new width.
  if (objet == m_liste->viewport() && evenement->type() == QEvent::Resize && !m_documents.isEmpty()) {
    // Comparing characters, not pixels, spares a rewrite for small changes: in that example 403
    // pixels still give 55. The vertical bar is always shown, so new rows do not alter the
    // viewport's width and start another round.
    if (PlaceDeLaListe() != m_placeAffichee) AfficherLignes();
  }
  return QGroupBox::eventFilter(objet, evenement);
}

// The current row can be unselected, and then nothing opens. The number goes to the editor as
// text, after the window has been unloaded and brought forward again.
void PanneauFinance::ListeFinance_DblClick() {
  const QListWidgetItem* ligne = m_liste->currentItem();
  if (!ligne || !ligne->isSelected()) return;
  const QString numero = QString::number(ligne->data(kRoleNum).toInt());
  Fenetres::Decharger(NomsVentes::FormDetailFinance::Nom);
  Fenetres::AuPremierPlan(NomsVentes::FormDetailFinance::Nom);
  Fenetres::Appeler(NomsVentes::FormDetailFinance::Nom, NomsVentes::FormDetailFinance::OuvrirDocument, numero);
}

// Showing or hiding the list is enough: DispositionSaisie sees the event and moves the other
// controls.
void PanneauFinance::ImageListeDeroulante_Click() { m_listeTypes->setVisible(!m_listeTypes->isVisible()); }

// The choice is copied into an ordinary text box. Without a current item the box keeps its text,
// but the list closes all the same.
void PanneauFinance::ListeTypeDoc_Click() {
  if (const QListWidgetItem* choisi = m_listeTypes->currentItem()) m_type->setText(choisi->text());
  m_listeTypes->hide();
}

// The company is checked before the right to create, so with neither the user is told to select a
// company. The address callback may be unset, and the editor then receives an empty address.
void PanneauFinance::NouvelElementFinancier_Click() {
  if (m_societe.num().isEmpty()) {
    AfficherMessage(QStringLiteral("Veuillez sélectionner une société"), 0);
    return;
  }
  if (!Habilitation(Droit::CreationEvenements)) {
    AfficherMessage(Finances::kTexteDroits, 0);
    return;
  }
  Fenetres::Decharger(NomsVentes::FormDetailFinance::Nom);
  Fenetres::AuPremierPlan(NomsVentes::FormDetailFinance::Nom);
  Fenetres::Appeler(NomsVentes::FormDetailFinance::Nom, NomsVentes::FormDetailFinance::NouveauDocument,
                    m_societe.raisonSociale(), m_societe.adresse ? m_societe.adresse() : QString());
}

// The boxes are handed over as typed, and Enregistrer decides whether they are acceptable. Every
// outcome but Enregistree returns before the boxes are cleared, so the user can correct the entry
// and try again. Without a database nothing happens.
void PanneauFinance::ValiderFinance_Click() {
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  Finances::SaisieRapide saisie{m_type->text(), m_ht->text(), m_ttc->text(), m_societe.num().toLongLong(),
                                m_societe.raisonSociale()};
  const Finances::ResultatSaisie resultat = Finances::Enregistrer(*base, saisie);
  switch (resultat.issue) {
    case Finances::IssueSaisie::SansEffet:
      return;
    case Finances::IssueSaisie::MontantManquant:
      AfficherMessage(Finances::kTexteMontantManquant, 0);
      return;
    case Finances::IssueSaisie::DroitsInsuffisants:
      AfficherMessage(Finances::kTexteDroits, 0);
      return;
    case Finances::IssueSaisie::MontantIncorrect:
      AfficherMessage(Finances::kTexteMontantIncorrect, 0);
      return;
    case Finances::IssueSaisie::EchecEcriture:
      AfficherMessage(QStringLiteral("L'élément financier n'a pas pu être enregistré.\r\n") + resultat.erreur, 0);
      return;
    case Finances::IssueSaisie::Enregistree:
      break;
  }
  // The list and the follow-up show the new document and its journal line
  // on the writers' signals.
  m_ht->clear();
  m_ttc->clear();
  m_type->clear();
  // Reached only after a successful write. The boxes are already empty, so the entry is announced
  // from saisie.
  Finances::Annoncer(saisie);
}
