#pragma once

#include <QRadioButton>

// A nature option that tells its host when a mouse button is released over
// it, whatever the button, after the group has taken its own click.
class OptionNature : public QRadioButton {
  Q_OBJECT

 public:
  OptionNature(const QString& libelle, QWidget* parent) : QRadioButton(libelle, parent) {}

 Q_SIGNALS:
  void Relache();

 protected:
  void mouseReleaseEvent(QMouseEvent* evenement) override;
};
