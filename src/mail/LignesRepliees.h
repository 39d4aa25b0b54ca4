#pragma once
// The rows of the inbox's tree and of its top correspondents as the width of
// their list allows: a text longer than the room left by the indentation and
// the picture goes on over more lines (at word boundaries, or anywhere in a
// word longer than the room), and its row is as high as its lines. Nothing
// is cut and the list never scrolls sideways. A rule line (a run of "_" and
// a date) keeps to one line: its run is shortened to leave the date room.

#include <QAbstractItemView>
#include <QStyledItemDelegate>

class LignesRepliees : public QStyledItemDelegate {
 public:
  explicit LignesRepliees(QAbstractItemView* vue);

  // Applies the rows to the view: its vertical scroll bar always shown (the
  // room of a row does not change when the list grows), none sideways.
  static void Appliquer(QAbstractItemView* vue);

  void paint(QPainter* peintre, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 protected:
  // A change of the view's width lays its rows out again.
  bool eventFilter(QObject* objet, QEvent* evenement) override;

 private:
  // The room of the text in a row of the view: the view's width less the
  // indentation of the row's level, its picture and the margins.
  int Largeur(const QStyleOptionViewItem& option, const QModelIndex& index) const;

  QAbstractItemView* m_vue;
  QObject* m_viewport;  // only compared, never called
};
