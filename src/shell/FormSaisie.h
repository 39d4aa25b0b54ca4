#pragma once
// The program's input box: a prompt, a text box with the suggested answer,
// and the buttons OK and Annuler. Installed as the answerer of
// DemanderSaisie; an empty title shows the program's name.

#include "core/BoiteSaisie.h"

#include <QDialog>

class QLineEdit;

class FormSaisie : public QDialog {
  Q_OBJECT

 public:
  FormSaisie(const QString& invite, const QString& titre, const QString& defaut, QWidget* parent = nullptr);
  QString Texte() const;

 private:
  QLineEdit* m_texte;
};

class RepondeurFormSaisie : public RepondeurSaisie {
 public:
  QString Saisir(const QString& invite, const QString& titre, const QString& defaut) override;
};
