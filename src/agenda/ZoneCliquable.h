#pragma once

#include <QColor>
#include <QLabel>

// A label that reports presses, clicks and mouse moves to its host: the day
// cells, the pictures and the captions of the editor.
class ZoneCliquable : public QLabel {
  Q_OBJECT
  Q_PROPERTY(QColor CouleurTexte READ CouleurTexte)
  Q_PROPERTY(QColor CouleurFond READ CouleurFond)

 public:
  explicit ZoneCliquable(QWidget* parent, const QString& nom);
  QColor CouleurTexte() const { return m_texte; }
  QColor CouleurFond() const { return m_fond; }
  void DefinirCouleurs(const QColor& texte, const QColor& fond);
  void DefinirFond(const QColor& fond) { DefinirCouleurs(m_texte, fond); }

 Q_SIGNALS:
  void Presse(Qt::MouseButton bouton);
  void Clique();
  void Survole();

 protected:
  void mousePressEvent(QMouseEvent* evenement) override;
  void mouseReleaseEvent(QMouseEvent* evenement) override;
  void mouseMoveEvent(QMouseEvent* evenement) override;

 private:
  QColor m_texte = QColor(0, 0, 0);
  QColor m_fond;
};
