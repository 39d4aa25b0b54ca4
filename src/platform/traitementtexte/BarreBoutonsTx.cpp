/*
 * Wires a row of font, alignment, list and indent controls to a rich-text editor in both
 * directions. A control changes the editor's formats and then goes through Rendre, which rereads
 * them and hands the focus back. In the other direction, the editor's caret and format signals
 * call Actualiser, which sets the controls from the text. m_actualisation is up during that
 * refresh, so the font and size handlers can tell a refresh from a user's choice. The buttons are
 * not kept in fields: Actualiser finds them again by object name, so these names must stay the
 * same at creation and at lookup.
 */
#include "platform/traitementtexte/BarreBoutonsTx.h"

#include "platform/traitementtexte/EditeurTx.h"

#include <QComboBox>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>
#include <QToolButton>
#include <algorithm>

namespace {
// 1440 twips to the inch over 15 gives 96 pixels to the inch; Retrait uses it to turn its step
// into pixels.
constexpr double kTwipsParPixel = 15;
constexpr int kTailles[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 28, 36, 48, 72};
}  // namespace

BarreBoutonsTx::BarreBoutonsTx(EditeurTx& editeur, QWidget* parent)
    : QWidget(parent), m_editeur(editeur), m_police(new QFontComboBox(this)), m_taille(new QComboBox(this)) {
  setObjectName(QStringLiteral("MyTXButtonBar"));
  auto* disposition = new QHBoxLayout(this);
  disposition->setContentsMargins(2, 2, 2, 2);
  disposition->setSpacing(2);
  m_police->setObjectName(QStringLiteral("Police"));
  m_police->setToolTip(QStringLiteral("Police"));
  m_police->setMaximumWidth(220);
  m_taille->setObjectName(QStringLiteral("Taille"));
  m_taille->setToolTip(QStringLiteral("Taille"));
  // The field has to be editable before lineEdit() is used below, since a combo box that is not
  // editable has no line edit to connect to.
  m_taille->setEditable(true);
  for (int taille : kTailles) m_taille->addItem(QString::number(taille));
  m_taille->setMaximumWidth(70);
  disposition->addWidget(m_police);
  disposition->addWidget(m_taille);

  // setCurrentFont in Actualiser raises this same signal. Without the guard, merely moving the
  // caret would write the displayed font back into the text, and over a selection of mixed fonts
  // it would flatten them to one.
  connect(m_police, &QFontComboBox::currentFontChanged, this, [this](const QFont& police) {
    if (m_actualisation) return;
    QTextCharFormat format;
    format.setFontFamilies({police.family()});
    m_editeur.mergeCurrentCharFormat(format);
    Rendre();
  });
  // Shared by a choice in the list and by typed text. A comma is taken as a decimal point, so
  // "10,5" sets 10.5 points; text that is not a number, or lies outside 1 to 1638, changes nothing
  // in the document.
  const auto taille = [this] {
    if (m_actualisation) return;
    bool nombre = false;
    const double points = m_taille->currentText().replace(u',', u'.').toDouble(&nombre);
    if (!nombre || points < 1 || points > 1638) return;
    QTextCharFormat format;
    format.setFontPointSize(points);
    m_editeur.mergeCurrentCharFormat(format);
    Rendre();
  };
  connect(m_taille, &QComboBox::textActivated, this, taille);
  connect(m_taille->lineEdit(), &QLineEdit::editingFinished, this, taille);

  disposition->addSpacing(6);
  QToolButton* gras = NouveauBouton("Gras", "Gras", "format-text-bold", "G", true);
  QToolButton* italique = NouveauBouton("Italique", "Italique", "format-text-italic", "I", true);
  QToolButton* souligne = NouveauBouton("Souligne", "Souligné", "format-text-underline", "S", true);
  for (QToolButton* b : {gras, italique, souligne}) disposition->addWidget(b);
  // coche is the state the button has just taken by the click, so the handler applies it as it is
  // instead of inverting the text's format.
  connect(gras, &QToolButton::clicked, this, [this](bool coche) {
    m_editeur.setFontWeight(coche ? QFont::Bold : QFont::Normal);
    Rendre();
  });
  connect(italique, &QToolButton::clicked, this, [this](bool coche) {
    m_editeur.setFontItalic(coche);
    Rendre();
  });
  connect(souligne, &QToolButton::clicked, this, [this](bool coche) {
    m_editeur.setFontUnderline(coche);
    Rendre();
  });

  disposition->addSpacing(6);
  const struct {
    const char* nom;
    const char* bulle;
    const char* icone;
    const char* texte;
    Qt::Alignment alignement;
  } alignements[] = {
      {"AGauche", "Aligner à gauche", "format-justify-left", "⇤", Qt::AlignLeft},
      {"Centrer", "Centrer", "format-justify-center", "↔", Qt::AlignHCenter},
      {"ADroite", "Aligner à droite", "format-justify-right", "⇥", Qt::AlignRight},
      {"Justifier", "Justifier", "format-justify-fill", "≡", Qt::AlignJustify},
  };
  for (const auto& a : alignements) {
    QToolButton* bouton = NouveauBouton(a.nom, a.bulle, a.icone, a.texte, true);
    disposition->addWidget(bouton);
    // The alignment is captured by value because the table is local to the constructor, while the
    // handler runs long after it has gone.
    connect(bouton, &QToolButton::clicked, this, [this, alignement = a.alignement] {
      m_editeur.setAlignment(alignement);
      Rendre();
    });
  }

  disposition->addSpacing(6);
  QToolButton* puces = NouveauBouton("Puces", "Puces", "format-list-unordered", "•", true);
  QToolButton* numeros = NouveauBouton("Numeros", "Numérotation", "format-list-ordered", "1.", true);
  QToolButton* moins = NouveauBouton("MoinsRetrait", "Diminuer le retrait", "format-indent-less", "⇠", false);
  QToolButton* plus = NouveauBouton("PlusRetrait", "Augmenter le retrait", "format-indent-more", "⇢", false);
  for (QToolButton* b : {puces, numeros, moins, plus}) disposition->addWidget(b);
  connect(puces, &QToolButton::clicked, this, [this] { Liste(QTextListFormat::ListDisc); });
  connect(numeros, &QToolButton::clicked, this, [this] { Liste(QTextListFormat::ListDecimal); });
  connect(moins, &QToolButton::clicked, this, [this] { Retrait(-1); });
  connect(plus, &QToolButton::clicked, this, [this] { Retrait(1); });
  disposition->addStretch(1);

  // Connected once all the buttons exist, because Actualiser uses what Bouton returns without
  // testing it for null. The two signals complete each other: the caret can enter a paragraph with
  // another alignment or list while the character format stays the same.
  connect(&m_editeur, &QTextEdit::currentCharFormatChanged, this, &BarreBoutonsTx::Actualiser);
  connect(&m_editeur, &QTextEdit::cursorPositionChanged, this, &BarreBoutonsTx::Actualiser);
  Actualiser();
}

// Builds a button owned by the bar and leaves its placing in the layout to the caller. nom becomes
// the object name that Bouton searches for; bulle and texte are read as UTF-8 since they hold
// accents and symbols.
QToolButton* BarreBoutonsTx::NouveauBouton(const char* nom, const char* bulle, const char* icone, const char* texte,
                                           bool cochable) {
  auto* bouton = new QToolButton(this);
  bouton->setObjectName(QString::fromLatin1(nom));
  bouton->setToolTip(QString::fromUtf8(bulle));
  bouton->setCheckable(cochable);
  bouton->setAutoRaise(true);
  // A click leaves the keyboard focus where it was, so the text does not lose it to the button.
  bouton->setFocusPolicy(Qt::NoFocus);
  const QIcon image = QIcon::fromTheme(QString::fromLatin1(icone));
  if (image.isNull()) {
    bouton->setText(QString::fromUtf8(texte));
    QFont police = bouton->font();
    if (QLatin1String(nom) == QLatin1String("Gras")) police.setBold(true);
    if (QLatin1String(nom) == QLatin1String("Italique")) police.setItalic(true);
    if (QLatin1String(nom) == QLatin1String("Souligne")) police.setUnderline(true);
    bouton->setFont(police);
  } else {
    bouton->setIcon(image);
  }
  return bouton;
}

QToolButton* BarreBoutonsTx::Bouton(const QString& nom) const { return findChild<QToolButton*>(nom); }

// Reads the formats at the caret and sets every control that shows a state. The buttons need no
// guard, because setChecked does not raise the clicked signal their handlers listen to.
void BarreBoutonsTx::Actualiser() {
  // The rollback puts the former value back on leaving, so a nested call does not lower the flag
  // while an outer refresh is still running.
  const QScopedValueRollback<bool> garde(m_actualisation, true);
  const QTextCharFormat format = m_editeur.currentCharFormat();
  const QStringList familles = format.fontFamilies().toStringList();
  // Text with no family or size of its own shows the document's default font, here and for the
  // size below.
  const QString famille = familles.isEmpty() ? m_editeur.document()->defaultFont().family() : familles.first();
  m_police->setCurrentFont(QFont(famille));
  const double points =
      format.fontPointSize() > 0 ? format.fontPointSize() : m_editeur.document()->defaultFont().pointSizeF();
  m_taille->setEditText(QString::number(points, 'g', 4));
  // Weights above Bold count as bold too, while a half-bold text leaves the button up.
  Bouton(QStringLiteral("Gras"))->setChecked(format.fontWeight() >= QFont::Bold);
  Bouton(QStringLiteral("Italique"))->setChecked(format.fontItalic());
  Bouton(QStringLiteral("Souligne"))->setChecked(format.fontUnderline());
  // The mask drops the vertical bits, which would say nothing to these four buttons. Left is the
  // fallback: it is checked when none of the three other alignments is set.
  const Qt::Alignment alignement = m_editeur.alignment() & Qt::AlignHorizontal_Mask;
  Bouton(QStringLiteral("Centrer"))->setChecked(alignement & Qt::AlignHCenter);
  Bouton(QStringLiteral("ADroite"))->setChecked((alignement & Qt::AlignRight) && !(alignement & Qt::AlignJustify));
  Bouton(QStringLiteral("Justifier"))->setChecked(alignement & Qt::AlignJustify);
  Bouton(QStringLiteral("AGauche"))
      ->setChecked(!(alignement & (Qt::AlignHCenter | Qt::AlignRight | Qt::AlignJustify)));
  const QTextList* liste = m_editeur.textCursor().currentList();
  // 0 stands for no list. Qt's list styles are negative numbers (disc is -1, decimal is -4), so 0
  // checks neither button.
  const int style = liste ? liste->format().style() : 0;
  Bouton(QStringLiteral("Puces"))->setChecked(style == QTextListFormat::ListDisc);
  Bouton(QStringLiteral("Numeros"))->setChecked(style == QTextListFormat::ListDecimal);
}

// The style given again takes the paragraphs out of their list.
void BarreBoutonsTx::Liste(int style) {
  QTextCursor curseur = m_editeur.textCursor();
  // The edit block makes the whole change one undo step, however many paragraphs it touches.
  curseur.beginEditBlock();
  QTextList* liste = curseur.currentList();
  if (liste && liste->format().style() == style) {
    QTextDocument* document = m_editeur.document();
    const QTextBlock premier = document->findBlock(curseur.selectionStart());
    const QTextBlock dernier = document->findBlock(curseur.selectionEnd());
    for (QTextBlock bloc = premier; bloc.isValid(); bloc = bloc.next()) {
      // Each paragraph leaves its own list, which may differ from the caret's when the selection
      // spans several.
      if (QTextList* sienne = bloc.textList()) sienne->remove(bloc);
      QTextCursor c(bloc);
      // Read after the removal, because the block format also carries the list membership: a copy
      // taken earlier would put the paragraph back in its list. The indent is then cleared, as Qt
      // leaves the list's indent on a removed paragraph.
      QTextBlockFormat format = c.blockFormat();
      format.setIndent(0);
      c.setBlockFormat(format);
      if (bloc == dernier) break;
    }
  } else {
    // Also the path from bullets to numbers: the paragraphs pass to a new list of the other style.
    curseur.createList(static_cast<QTextListFormat::Style>(style));
  }
  curseur.endEditBlock();
  Rendre();
}

// sens is -1 or 1. Both ends of the selection are turned into blocks, so a paragraph selected only
// in part moves whole, and with no selection the caret's paragraph alone moves.
void BarreBoutonsTx::Retrait(int sens) {
  QTextCursor curseur = m_editeur.textCursor();
  QTextDocument* document = m_editeur.document();
  const QTextBlock premier = document->findBlock(curseur.selectionStart());
  const QTextBlock dernier = document->findBlock(curseur.selectionEnd());
  curseur.beginEditBlock();
  // 708.75 / 15 = 47.25 pixels a step.
  const double pas = PasRetraitTwips / kTwipsParPixel;
  for (QTextBlock bloc = premier; bloc.isValid(); bloc = bloc.next()) {
    QTextCursor c(bloc);
    QTextBlockFormat format = c.blockFormat();
    // The margin stops at 0: a paragraph at 30 pixels moved one step back lands on 0, not on
    // -17.25.
    format.setLeftMargin(std::max(0.0, format.leftMargin() + sens * pas));
    c.setBlockFormat(format);
    if (bloc == dernier) break;
  }
  curseur.endEditBlock();
  Rendre();
}

// Called at the end of each handler even when the format did not change. Clicking the alignment
// already in use unchecks its button, and the editor may then send no signal; the refresh checks
// it again.
void BarreBoutonsTx::Rendre() {
  Actualiser();
  m_editeur.setFocus(Qt::OtherFocusReason);
}
