#pragma once
// The program's push button: a flat coloured bar 300 twips high with a
// centred white caption. It lights up under the mouse and fades back in
// three steps, looks pressed while held, and raises Click on release.

#include "shell/EtatBoutonDNL.h"
#include "shell/OutilsControles.h"

#include <QColor>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class QLabel;

class BoutonDNL : public QWidget {
  Q_OBJECT
  // Its parts are its own: window translation stops at the control.
  Q_CLASSINFO("ControleUtilisateur", "oui")
  Q_PROPERTY(QString Libelle READ Libelle WRITE DefinirLibelle)

 public:
  static constexpr int kHauteur = 300;       // twips, whatever the host asks
  static constexpr int kMargeDroite = 60;    // twips of the face beyond the caption
  static constexpr int kIntervalleMs = 200;

  explicit BoutonDNL(QWidget* parent = nullptr);

  QString Libelle() const;
  void DefinirLibelle(const QString& libelle);

  void LireProprietes(const SacProprietes& sac);
  SacProprietes EcrireProprietes() const;

  const EtatBoutonDNL& Etat() const { return m_etat; }
  // The caption label (the part that takes the mouse) and its twin shown
  // during a click.
  QLabel* Label1() const { return m_label1; }
  QLabel* Label3() const { return m_label3; }
  bool Anime() const { return m_minuterie.isActive(); }
  // One tick of the fade timer.
  void Tic();

  QSize sizeHint() const override;

 Q_SIGNALS:
  void Click();
  void ProprieteModifiee(const QString& nom);

 protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override;
  void paintEvent(QPaintEvent* evenement) override;
  void resizeEvent(QResizeEvent* evenement) override;
  void showEvent(QShowEvent* evenement) override;
  void mousePressEvent(QMouseEvent* evenement) override;
  void mouseReleaseEvent(QMouseEvent* evenement) override;

 private:
  void Allumer();
  void Relachement();
  void PlacerLibelles();

  EtatBoutonDNL m_etat;
  QLabel* m_label1;
  QLabel* m_label3;
  QTimer m_minuterie;
  bool m_enProgramme = false;
};
