#pragma once
// A label that acts as a link in the companion tools' windows: a click (a
// press then a release on it) runs its action. Its look (colour, underline,
// hand pointer) is set by the window that places it.

#include <QLabel>

namespace controlebx {

class LienControle : public QLabel {
  Q_OBJECT

 public:
  explicit LienControle(const QString& texte, QWidget* parent = nullptr);

  // The text colour, as the designs give it (#RRGGBB).
  void DefinirCouleur(const QColor& couleur);
  QColor Couleur() const { return m_couleur; }

 Q_SIGNALS:
  void Click();

 protected:
  void mousePressEvent(QMouseEvent* evenement) override;
  void mouseReleaseEvent(QMouseEvent* evenement) override;

 private:
  QColor m_couleur;
  bool m_presse = false;
};

}  // namespace controlebx
