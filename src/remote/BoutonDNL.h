#pragma once
// Telvane's push button, also used by ControleBX: a rounded button drawn
// from a left edge, a stretched middle and a right edge, with a caption, an
// orange hover look that fades back to blue in three timer steps, a caption
// that moves down while pressed, and a second caption colour while Click
// runs. A one-character caption (but N S < > + -) makes a taller icon
// button.

#include <QAbstractButton>
#include <QImage>

class QLabel;
class QTimer;

namespace remote {

class BoutonDNL : public QAbstractButton {
  Q_OBJECT
  Q_PROPERTY(QString Libelle READ Libelle WRITE DefinirLibelle)

 public:
  // The picture the middle shows: at rest, two fading steps, hovered.
  enum class Etat { Bleu, Bleuo, BleuOO, Orange };

  explicit BoutonDNL(QWidget* parent = nullptr);

  QString Libelle() const;
  void DefinirLibelle(const QString& libelle);

  Etat EtatFond() const { return m_etat; }
  bool ModeIcone() const;
  QLabel* Label1() const { return m_label1; }
  QLabel* Label3() const { return m_label3; }
  QTimer* Timer1() const { return m_timer; }

  // One fading step, as a tick of Timer1 makes it.
  void Estomper();

  // The pictures of the design, built from their colours.
  static QImage ImageEtat(Etat etat);
  static QImage ImageBord(bool droit);

 Q_SIGNALS:
  // A mouse button released after a press on the button, wherever the
  // pointer then is; Space or Enter when the button has the focus.
  void Click();

 protected:
  void paintEvent(QPaintEvent* evenement) override;
  void resizeEvent(QResizeEvent* evenement) override;
  void showEvent(QShowEvent* evenement) override;
  void mousePressEvent(QMouseEvent* evenement) override;
  void mouseReleaseEvent(QMouseEvent* evenement) override;
  void mouseMoveEvent(QMouseEvent* evenement) override;
  void enterEvent(QEnterEvent* evenement) override;
  bool hitButton(const QPoint& position) const override;

 private:
  void Disposer();
  void LancerClick();
  void DefinirEtat(Etat etat);

  Etat m_etat = Etat::Bleu;
  QLabel* m_label1;
  QLabel* m_label3;
  QTimer* m_timer;
  bool m_presse = false;
  int m_hautLibelle = 0;  // the caption's top, in pixels, at rest
};

}  // namespace remote
