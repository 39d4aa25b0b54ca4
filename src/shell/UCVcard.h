#pragma once
// A business-card picture with a name on it, which keeps the card's
// proportions whatever height its host gives it.

#include "shell/OutilsControles.h"

#include <QWidget>

class QLabel;

class UCVcard : public QWidget {
  Q_OBJECT
  // Its parts are its own: window translation stops at the control.
  Q_CLASSINFO("ControleUtilisateur", "oui")
  Q_PROPERTY(QString Text READ Text WRITE DefinirText)

 public:
  static constexpr double kProportion = 0.456;  // height / width

  explicit UCVcard(QWidget* parent = nullptr);

  QString Text() const;
  void DefinirText(const QString& texte);

  void LireProprietes(const SacProprietes& sac);
  SacProprietes EcrireProprietes() const;

  QLabel* Nom() const { return m_nom; }
  QLabel* ImageVCard() const { return m_image; }

  // Font size of the name for a card of this height in twips.
  static int TaillePolice(int hauteur);

 protected:
  void resizeEvent(QResizeEvent* evenement) override;

 private:
  QLabel* m_image;
  QLabel* m_nom;
};
