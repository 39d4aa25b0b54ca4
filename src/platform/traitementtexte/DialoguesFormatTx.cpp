/*
 * Builds the formatting dialogs over one DocumentTx. Each constructor reads the format at the
 * cursor or the table there into its fields, then passes their layout to Disposer, which adds the
 * buttons. Appliquer goes the other way: it builds a format from the fields, or starts from the
 * table's own, and writes it to the document. Cursor edits work on a local QTextCursor that is
 * handed back with DefinirCurseur. Lengths are pixels in the document and millimetres on screen,
 * so both directions must use kPixelsParMillimetre.
 */
#include "platform/traitementtexte/DialoguesFormatTx.h"

#include "platform/traitementtexte/DocumentTx.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextList>
#include <QTextTable>
#include <QVBoxLayout>

namespace {

// The text's lengths are in screen pixels of 15 twips; the dialogs show
// millimetres.
constexpr double kPixelsParMillimetre = Tx::TwipsParMillimetre / 15.0;

// The box rounds to one decimal: 40 pixels, at about 3.78 pixels a millimetre, show as 10.6 mm.
// The range is set before the value, since the default maximum of a spin box would cut larger
// ones. The box has no parent until the layout that receives it is installed on the dialog.
QDoubleSpinBox* Millimetres(double pixels, double minimum = 0) {
  auto* boite = new QDoubleSpinBox;
  boite->setRange(minimum, 500);
  boite->setDecimals(1);
  boite->setSuffix(QStringLiteral(" mm"));
  boite->setValue(pixels / kPixelsParMillimetre);
  return boite;
}

// The label is UTF-8 text and must be turned into a QString with fromUtf8, because it holds
// accents and bullets.
struct StyleListe {
  const char* libelle;
  QTextListFormat::Style style;
};
// The position in this table is also the index in the combo box of DialogueListeTx, both when
// reading and when applying. Entry 0 must stay the "no list" choice: Appliquer treats it apart and
// its style is never given to a list.
constexpr StyleListe kStylesListe[] = {
    {"Aucune", QTextListFormat::ListStyleUndefined},
    {"Puces •", QTextListFormat::ListDisc},
    {"Puces ○", QTextListFormat::ListCircle},
    {"Puces ▪", QTextListFormat::ListSquare},
    {"Numéros 1, 2, 3", QTextListFormat::ListDecimal},
    {"Lettres a, b, c", QTextListFormat::ListLowerAlpha},
    {"Lettres A, B, C", QTextListFormat::ListUpperAlpha},
    {"Chiffres romains i, ii, iii", QTextListFormat::ListLowerRoman},
    {"Chiffres romains I, II, III", QTextListFormat::ListUpperRoman},
};

// The symbols offered: typography, currencies, arrows, mathematics.
const QString& Symboles() {
  // The grid of DialogueSymboleTx takes this text one UTF-16 unit at a time, so each symbol must
  // fit in a single unit; a character beyond U+FFFF would be split over two cells. The static
  // string keeps the returned reference valid.
  static const QString symboles = QString::fromUtf8(
      "«»‹›“”‘’„…–—•·°§¶†‡©®™€£¥¢$¤‰%µ±×÷≈≠≤≥∞√∑∏∂∆∫¼½¾¹²³←↑→↓↔⇒⇔☎✉✓✗★☆♦♣♠♥"
      "ÀÂÄÇÉÈÊËÎÏÔÖÙÛÜŸàâäçéèêëîïôöùûüÿŒœÆæßñÑ");
  return symboles;
}

}  // namespace

// Only a reference to the document is kept, so the document must outlive the dialog.
DialogueFormatTx::DialogueFormatTx(DocumentTx& document, const QString& titre, QWidget* parent)
    : QDialog(parent), m_document(document) {
  setWindowTitle(titre);
}

// Called once, at the end of each derived constructor: it installs the dialog's layout, which
// makes the dialog the parent of the field widgets and so their owner. OK only closes the dialog
// with an accepted result; it does not call Appliquer.
void DialogueFormatTx::Disposer(QLayout* champs) {
  auto* boutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  boutons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
  connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* disposition = new QVBoxLayout(this);
  disposition->addLayout(champs);
  disposition->addWidget(boutons);
}

// --- Characters ------------------------------------------------------------

DialogueCaracteresTx::DialogueCaracteresTx(DocumentTx& document, QWidget* parent)
    : DialogueFormatTx(document, QStringLiteral("Caractères"), parent),
      m_police(new QFontComboBox),
      m_taille(new QDoubleSpinBox),
      m_gras(new QCheckBox(QStringLiteral("Gras"))),
      m_italique(new QCheckBox(QStringLiteral("Italique"))),
      m_souligne(new QCheckBox(QStringLiteral("Souligné"))) {
  // For a selection of mixed looks this is the format at the cursor's own position, not a summary
  // of the whole selection.
  const QTextCharFormat format = document.Curseur().charFormat();
  const QFont police = format.font();
  m_police->setCurrentFont(police);
  m_taille->setRange(1, 400);
  m_taille->setDecimals(1);
  m_taille->setValue(Tx::TailleEffective(format, document.DocumentActif()->defaultFont()));
  m_gras->setChecked(police.bold());
  m_italique->setChecked(police.italic());
  m_souligne->setChecked(police.underline());
  auto* champs = new QFormLayout;
  champs->addRow(QStringLiteral("Police :"), m_police);
  champs->addRow(QStringLiteral("Taille :"), m_taille);
  champs->addRow(QString(), m_gras);
  champs->addRow(QString(), m_italique);
  champs->addRow(QString(), m_souligne);
  Disposer(champs);
}

void DialogueCaracteresTx::Appliquer() {
  // Starts from an empty format, so the merge touches only the five properties set here and leaves
  // others, such as the colour, as they were. All five are written, which makes a mixed selection
  // uniform in them.
  QTextCharFormat format;
  format.setFontFamilies({m_police->currentFont().family()});
  format.setFontPointSize(m_taille->value());
  format.setFontWeight(m_gras->isChecked() ? QFont::Bold : QFont::Normal);
  format.setFontItalic(m_italique->isChecked());
  format.setFontUnderline(m_souligne->isChecked());
  QTextCursor curseur = m_document.Curseur();
  // The marks of a merge field are kept: only the look is merged.
  if (curseur.hasSelection()) curseur.mergeCharFormat(format);
  else curseur.mergeBlockCharFormat(format);
  m_document.DefinirCurseur(curseur);
}

// --- Paragraphs --------------------------------------------------------------

DialogueParagrapheTx::DialogueParagrapheTx(DocumentTx& document, QWidget* parent)
    : DialogueFormatTx(document, QStringLiteral("Paragraphes"), parent), m_alignement(new QComboBox) {
  const QTextBlockFormat format = document.Curseur().blockFormat();
  m_alignement->addItems({QStringLiteral("Gauche"), QStringLiteral("Centré"), QStringLiteral("Droite"),
                          QStringLiteral("Justifié")});
  // The mask drops the vertical bits, which share the same flags value.
  const Qt::Alignment horizontal = format.alignment() & Qt::AlignHorizontal_Mask;
  // The indexes follow the order of the items above and of kAlignements in Appliquer: centred text
  // gives 1, which is turned back into AlignHCenter. Left, or no horizontal flag at all, falls
  // through to 0.
  m_alignement->setCurrentIndex(horizontal & Qt::AlignHCenter ? 1
                                : horizontal & Qt::AlignRight ? 2
                                : horizontal & Qt::AlignJustify ? 3
                                                                : 0);
  // The order of m_mesures is shared by the labels below, by Appliquer and by callers of
  // Retrait(k); all must change together.
  m_mesures[0] = Millimetres(format.leftMargin());
  m_mesures[1] = Millimetres(format.rightMargin());
  // A first line may start to the left of the paragraph, as in a hanging indent, hence the
  // negative minimum that the other measures do not have.
  m_mesures[2] = Millimetres(format.textIndent(), -500);
  m_mesures[3] = Millimetres(format.topMargin());
  m_mesures[4] = Millimetres(format.bottomMargin());
  auto* champs = new QFormLayout;
  champs->addRow(QStringLiteral("Alignement :"), m_alignement);
  const char* libelles[] = {"Retrait à gauche :", "Retrait à droite :", "Première ligne :", "Espace avant :",
                            "Espace après :"};
  for (int k = 0; k < 5; ++k) champs->addRow(QString::fromUtf8(libelles[k]), m_mesures[k]);
  Disposer(champs);
}

void DialogueParagrapheTx::Appliquer() {
  static constexpr Qt::Alignment kAlignements[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
  QTextBlockFormat format;
  // A combo box without a current item returns -1, which the clamp turns into left alignment
  // instead of reading outside the array.
  format.setAlignment(kAlignements[std::clamp(m_alignement->currentIndex(), 0, 3)]);
  // The reverse of Millimetres: 10 mm become about 37.8 pixels.
  format.setLeftMargin(m_mesures[0]->value() * kPixelsParMillimetre);
  format.setRightMargin(m_mesures[1]->value() * kPixelsParMillimetre);
  format.setTextIndent(m_mesures[2]->value() * kPixelsParMillimetre);
  format.setTopMargin(m_mesures[3]->value() * kPixelsParMillimetre);
  format.setBottomMargin(m_mesures[4]->value() * kPixelsParMillimetre);
  QTextCursor curseur = m_document.Curseur();
  // Merging reaches every paragraph touched by the selection, or the cursor's own without one, and
  // keeps block properties not set above, such as tab stops.
  curseur.mergeBlockFormat(format);
  m_document.DefinirCurseur(curseur);
}

// --- Bullets and numbering ---------------------------------------------------------

DialogueListeTx::DialogueListeTx(DocumentTx& document, QWidget* parent)
    : DialogueFormatTx(document, QStringLiteral("Puces et numérotation"), parent), m_style(new QComboBox) {
  for (const StyleListe& s : kStylesListe) m_style->addItem(QString::fromUtf8(s.libelle));
  // currentList is null outside a list, which leaves the combo box on "Aucune". The search starts
  // at 1 because entry 0 is not a real style.
  if (const QTextList* liste = document.Curseur().currentList()) {
    for (int k = 1; k < m_style->count(); ++k)
      if (kStylesListe[k].style == liste->format().style()) m_style->setCurrentIndex(k);
  }
  auto* champs = new QFormLayout;
  champs->addRow(QStringLiteral("Style :"), m_style);
  Disposer(champs);
}

void DialogueListeTx::Appliquer() {
  QTextCursor curseur = m_document.Curseur();
  const int k = std::clamp(m_style->currentIndex(), 0, static_cast<int>(std::size(kStylesListe)) - 1);
  // Groups the changes to all the paragraphs into one undo step.
  curseur.beginEditBlock();
  if (k == 0) {
    // Out of the list: each paragraph of the selection keeps its text.
    QTextCursor parcours(curseur.document());
    // A second cursor does the walking, so that the selection of curseur still gives the bounds
    // and is handed back intact.
    parcours.setPosition(curseur.selectionStart());
    while (true) {
      if (QTextList* liste = parcours.currentList()) {
        liste->remove(parcours.block());
        // Read after the removal on purpose: the format no longer refers to the list, so writing
        // it back does not put the paragraph in again. QTextList::remove adds the list's indent to
        // the paragraph, which the zero cancels.
        QTextBlockFormat format = parcours.blockFormat();
        format.setIndent(0);
        parcours.setBlockFormat(format);
      }
      // The length counts the paragraph separator. A block at 0 of length 10 is the last one for a
      // selection ending at 9; one ending at 10 already reaches the start of the next paragraph,
      // which is treated too.
      if (parcours.block().position() + parcours.block().length() > curseur.selectionEnd()) break;
      // Fails on the last paragraph of the document, which ends the walk.
      if (!parcours.movePosition(QTextCursor::NextBlock)) break;
    }
  } else if (QTextList* liste = curseur.currentList()) {
    // The format belongs to the list, so all its paragraphs change, including those outside the
    // selection; its indent is kept.
    QTextListFormat format = liste->format();
    format.setStyle(kStylesListe[k].style);
    liste->setFormat(format);
  } else {
    // Outside a list, the selected paragraphs become the items of a new one.
    QTextListFormat format;
    format.setStyle(kStylesListe[k].style);
    format.setIndent(1);
    curseur.createList(format);
  }
  curseur.endEditBlock();
  m_document.DefinirCurseur(curseur);
}

// --- Tab stops ---------------------------------------------------------------

DialogueTabulationsTx::DialogueTabulationsTx(DocumentTx& document, QWidget* parent)
    : DialogueFormatTx(document, QStringLiteral("Tabulations"), parent),
      m_positions(new QListWidget),
      m_nouvelle(Millimetres(0)) {
  for (const QTextOption::Tab& tab : document.Curseur().blockFormat().tabPositions())
    m_positions->addItem(QString::number(tab.position / kPixelsParMillimetre, 'f', 1));
  auto* ajouter = new QPushButton(QStringLiteral("Ajouter"));
  auto* retirer = new QPushButton(QStringLiteral("Supprimer"));
  connect(ajouter, &QPushButton::clicked, this, &DialogueTabulationsTx::Ajouter);
  connect(retirer, &QPushButton::clicked, this, &DialogueTabulationsTx::Retirer);
  auto* ligne = new QHBoxLayout;
  ligne->addWidget(m_nouvelle);
  ligne->addWidget(ajouter);
  ligne->addWidget(retirer);
  auto* champs = new QVBoxLayout;
  champs->addWidget(m_positions);
  champs->addLayout(ligne);
  Disposer(champs);
}

void DialogueTabulationsTx::Ajouter() {
  const QString valeur = QString::number(m_nouvelle->value(), 'f', 1);
  // Duplicates are found by comparing texts, which works because every entry is written with
  // exactly one decimal.
  if (m_positions->findItems(valeur, Qt::MatchExactly).isEmpty()) m_positions->addItem(valeur);
}

// Deleting an item takes it out of its QListWidget; without a current item this deletes a null
// pointer, which does nothing.
void DialogueTabulationsTx::Retirer() { delete m_positions->currentItem(); }

void DialogueTabulationsTx::Appliquer() {
  QList<double> positions;
  for (int k = 0; k < m_positions->count(); ++k) positions << m_positions->item(k)->text().toDouble();
  // New stops are appended at the end of the list, so order is restored here, on numbers: as
  // texts, "100.0" would come before "20.0".
  std::sort(positions.begin(), positions.end());
  QList<QTextOption::Tab> tabs;
  for (double mm : positions) tabs << QTextOption::Tab(mm * kPixelsParMillimetre, QTextOption::LeftTab);
  QTextBlockFormat format;
  // The property holds the whole set of stops, so the merge replaces the former set rather than
  // adding to it.
  format.setTabPositions(tabs);
  QTextCursor curseur = m_document.Curseur();
  curseur.mergeBlockFormat(format);
  m_document.DefinirCurseur(curseur);
}

// --- Symbols -----------------------------------------------------------------

DialogueSymboleTx::DialogueSymboleTx(DocumentTx& document, QWidget* parent)
    : DialogueFormatTx(document, QStringLiteral("Symbole"), parent), m_grille(new QTableWidget) {
  constexpr int kColonnes = 16;
  const QString& symboles = Symboles();
  m_grille->setColumnCount(kColonnes);
  // Rounds up so that a partly filled last row exists: 33 symbols would need (33 + 15) / 16 = 3
  // rows.
  m_grille->setRowCount(static_cast<int>((symboles.size() + kColonnes - 1) / kColonnes));
  m_grille->horizontalHeader()->hide();
  m_grille->verticalHeader()->hide();
  m_grille->horizontalHeader()->setDefaultSectionSize(28);
  m_grille->verticalHeader()->setDefaultSectionSize(28);
  m_grille->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_grille->setSelectionMode(QAbstractItemView::SingleSelection);
  for (int k = 0; k < symboles.size(); ++k) {
    auto* element = new QTableWidgetItem(QString(symboles.at(k)));
    element->setTextAlignment(Qt::AlignCenter);
    // Symbol 20 lands in row 1, column 4. The cells left over after the last symbol get no item.
    m_grille->setItem(k / kColonnes, k % kColonnes, element);
  }
  // A double click is the same as choosing the symbol and pressing OK.
  connect(m_grille, &QTableWidget::itemDoubleClicked, this, &QDialog::accept);
  auto* champs = new QVBoxLayout;
  champs->addWidget(m_grille);
  Disposer(champs);
  resize(28 * kColonnes + 40, 300);
}

void DialogueSymboleTx::Appliquer() {
  const QTableWidgetItem* element = m_grille->currentItem();
  // The item is null when nothing was chosen or the current cell is one of the unfilled ones at
  // the end.
  if (!element || element->text().isEmpty()) return;
  // Not into a merge field: SetSelText keeps the field whole.
  if (m_document.ChampAutourDe(m_document.SelStart())) return;
  m_document.SetSelText(element->text());
}

// --- Tables ------------------------------------------------------------------

DialogueInsertionTableauTx::DialogueInsertionTableauTx(DocumentTx& document, QWidget* parent)
    : DialogueFormatTx(document, QStringLiteral("Insérer un tableau"), parent),
      m_lignes(new QSpinBox),
      m_colonnes(new QSpinBox) {
  // The spin boxes keep the values within these bounds, so Appliquer passes them on without a
  // check.
  m_lignes->setRange(1, 500);
  m_lignes->setValue(2);
  m_colonnes->setRange(1, 63);
  m_colonnes->setValue(2);
  auto* champs = new QFormLayout;
  champs->addRow(QStringLiteral("Nombre de lignes :"), m_lignes);
  champs->addRow(QStringLiteral("Nombre de colonnes :"), m_colonnes);
  Disposer(champs);
}

void DialogueInsertionTableauTx::Appliquer() { m_document.TableInsert(m_lignes->value(), m_colonnes->value()); }

DialogueProprietesTableauTx::DialogueProprietesTableauTx(DocumentTx& document, QWidget* parent)
    : DialogueFormatTx(document, QStringLiteral("Propriétés du tableau"), parent),
      m_bordure(new QDoubleSpinBox),
      m_marge(new QDoubleSpinBox),
      m_largeur(new QSpinBox) {
  // Outside a table the lookup gives null and the fields show the values of a default format.
  const QTextTable* table = document.TableParId(document.TableAtInputPos());
  const QTextTableFormat format = table ? table->format() : QTextTableFormat();
  m_bordure->setRange(0, 20);
  m_bordure->setSuffix(QStringLiteral(" pt"));
  m_bordure->setValue(format.border());
  m_marge->setRange(0, 50);
  m_marge->setSuffix(QStringLiteral(" pt"));
  m_marge->setValue(format.cellPadding());
  m_largeur->setRange(10, 100);
  m_largeur->setSuffix(QStringLiteral(" %"));
  // Only a percentage can be shown here; a fixed or automatic width appears as 100 %.
  m_largeur->setValue(format.width().type() == QTextLength::PercentageLength ? qRound(format.width().rawValue()) : 100);
  auto* champs = new QFormLayout;
  champs->addRow(QStringLiteral("Bordure :"), m_bordure);
  champs->addRow(QStringLiteral("Marge des cellules :"), m_marge);
  champs->addRow(QStringLiteral("Largeur :"), m_largeur);
  Disposer(champs);
}

void DialogueProprietesTableauTx::Appliquer() {
  // The table is looked up again instead of keeping the constructor's pointer, which could have
  // become invalid meanwhile. Outside a table nothing is applied.
  QTextTable* table = m_document.TableParId(m_document.TableAtInputPos());
  if (!table) return;
  // setFormat replaces the whole format, so the changes are made on a copy of the current one to
  // keep its other properties.
  QTextTableFormat format = table->format();
  format.setBorder(m_bordure->value());
  // The style follows the width: 0 pt removes the border, anything above draws it solid.
  format.setBorderStyle(m_bordure->value() > 0 ? QTextFrameFormat::BorderStyle_Solid : QTextFrameFormat::BorderStyle_None);
  format.setCellPadding(m_marge->value());
  format.setWidth(QTextLength(QTextLength::PercentageLength, m_largeur->value()));
  table->setFormat(format);
}
