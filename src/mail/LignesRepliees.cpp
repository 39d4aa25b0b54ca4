#include "mail/LignesRepliees.h"

#include <QApplication>
#include <QHeaderView>
#include <QListView>
#include <QPainter>
#include <QResizeEvent>
#include <cmath>
#include <QStyle>
#include <QTextLayout>
#include <QTreeView>

namespace {

QTextOption Option() {
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  return option;
}

// The height of texte over lines of at most largeur pixels.
int Hauteur(const QString& texte, const QFont& police, int largeur) {
  QTextLayout mise(texte, police);
  mise.setTextOption(Option());
  mise.beginLayout();
  qreal hauteur = 0;
  for (QTextLine ligne = mise.createLine(); ligne.isValid(); ligne = mise.createLine()) {
    ligne.setLineWidth(largeur);
    hauteur += ligne.height();
  }
  mise.endLayout();
  return int(std::ceil(hauteur));
}

// A rule line (a run of "_" then a caption, the inbox's "____ 27 déc.")
// never goes over two lines: its run gives up what the caption needs.
QString RegleSurUneLigne(const QString& texte, const QFont& police, int largeur) {
  qsizetype traits = 0;
  while (traits < texte.size() && texte.at(traits) == u'_') ++traits;
  if (traits < 4) return texte;
  const QString legende = texte.mid(traits);
  const QFontMetrics mesure(police);
  const int place = largeur - mesure.horizontalAdvance(legende);
  const int trait = qMax(1, mesure.horizontalAdvance(u'_'));
  // A glyph's advance rounds: one less for safety.
  const qsizetype tiennent = qBound(qsizetype(0), qsizetype(place / trait - 1), traits);
  return QString(tiennent, u'_') + legende;
}

int MargeTexte(const QWidget* vue) {
  const QStyle* style = vue ? vue->style() : QApplication::style();
  return style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, vue) + 1;
}

}  // namespace

LignesRepliees::LignesRepliees(QAbstractItemView* vue)
    : QStyledItemDelegate(vue), m_vue(vue), m_viewport(vue->viewport()) {
  m_viewport->installEventFilter(this);
}

bool LignesRepliees::eventFilter(QObject* objet, QEvent* evenement) {
  // The viewport is compared with the one kept at construction: while the
  // view is being destroyed its scroll-area part is already gone and must
  // not be asked for anything, yet its children still send events.
  if (evenement->type() == QEvent::Resize && objet == m_viewport) {
    const auto* taille = static_cast<QResizeEvent*>(evenement);
    if (taille->size().width() != taille->oldSize().width()) m_vue->doItemsLayout();
  }
  return QStyledItemDelegate::eventFilter(objet, evenement);
}

void LignesRepliees::Appliquer(QAbstractItemView* vue) {
  vue->setItemDelegate(new LignesRepliees(vue));
  vue->setTextElideMode(Qt::ElideNone);
  vue->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  vue->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  if (auto* arbre = qobject_cast<QTreeView*>(vue)) {
    arbre->setWordWrap(true);
    arbre->setUniformRowHeights(false);
    arbre->header()->setStretchLastSection(true);
    arbre->header()->setSectionResizeMode(QHeaderView::Stretch);
  } else if (auto* liste = qobject_cast<QListView*>(vue)) {
    liste->setWordWrap(true);
    liste->setUniformItemSizes(false);
    liste->setResizeMode(QListView::Adjust);
  }
}

int LignesRepliees::Largeur(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  int largeur = m_vue->viewport()->width() - 2 * MargeTexte(m_vue);
  if (const auto* arbre = qobject_cast<const QTreeView*>(m_vue)) {
    int niveau = arbre->rootIsDecorated() ? 1 : 0;
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent()) ++niveau;
    largeur -= niveau * arbre->indentation();
  }
  if (option.features & QStyleOptionViewItem::HasDecoration) largeur -= option.decorationSize.width() + 2 * MargeTexte(m_vue);
  return qMax(largeur, 20);
}

QSize LignesRepliees::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem opt = option;
  initStyleOption(&opt, index);
  const QString texte = RegleSurUneLigne(opt.text, opt.font, Largeur(opt, index));
  // The height of a row of one line, as the style makes it, plus the lines
  // the text needs beyond the first.
  opt.text = QStringLiteral(" ");
  opt.features &= ~QStyleOptionViewItem::WrapText;
  QSize taille = QStyledItemDelegate::sizeHint(opt, index);
  const int ligne = QFontMetrics(opt.font).height();
  const int hauteur = Hauteur(texte, opt.font, Largeur(opt, index));
  taille.setHeight(taille.height() + qMax(0, hauteur - ligne));
  taille.setWidth(qMin(taille.width(), m_vue->viewport()->width()));
  return taille;
}

void LignesRepliees::paint(QPainter* peintre, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem opt = option;
  initStyleOption(&opt, index);
  const QString texte = RegleSurUneLigne(opt.text, opt.font, Largeur(opt, index));
  opt.text.clear();
  const QWidget* vue = opt.widget;
  QStyle* style = vue ? vue->style() : QApplication::style();
  // Background, selection, picture and focus as the style draws them; the
  // text over its lines here.
  style->drawControl(QStyle::CE_ItemViewItem, &opt, peintre, vue);
  const int marge = MargeTexte(m_vue);
  const int largeur = Largeur(opt, index);
  QRect zone = opt.rect;
  zone.setLeft(opt.rect.right() + 1 - marge - largeur);
  zone.setWidth(largeur);
  const int hauteur = Hauteur(texte, opt.font, largeur);
  if (hauteur < zone.height()) zone.setTop(zone.top() + (zone.height() - hauteur) / 2);
  const QPalette::ColorGroup groupe = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                      : (opt.state & QStyle::State_Active)  ? QPalette::Normal
                                                                            : QPalette::Inactive;
  const QPalette::ColorRole role = opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text;
  peintre->save();
  peintre->setFont(opt.font);
  peintre->setPen(opt.palette.color(groupe, role));
  peintre->drawText(QRectF(zone), texte, Option());
  peintre->restore();
}
