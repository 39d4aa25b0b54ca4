#pragma once
// The splash shown while the program starts: the version, and a progress
// line telling the step under way. At the start-up of the only running
// instance it also asks the maker's site whether a newer version exists.
// The background instance never shows it.

#include <QPixmap>
#include <QWidget>

class QLabel;

class Accueil : public QWidget {
  Q_OBJECT

 public:
  explicit Accueil(QWidget* parent = nullptr);

  // The load handler: places the splash, shows the version, fades in and
  // checks for an update. The registry runs it when it loads the splash.
  void Charger();

  QString Info() const;
  QLabel* Label1() const { return m_label1; }
  QLabel* Label2() const { return m_label2; }
  QWidget* Shape1() const { return m_shape1; }
  QWidget* Shape2() const { return m_shape2; }
  const QPixmap& Image() const { return m_image; }

  void setVisible(bool visible) override;

 public Q_SLOTS:
  // Writes the progress line and repaints it at once.
  void DefinirInfo(const QString& texte);

 protected:
  void paintEvent(QPaintEvent* evenement) override;

 private:
  void Centrer();
  void ChoisirImage();
  void AfficherVersion();
  void ApparaitreEnFondu();
  void VerifierMiseAJour();

  QPixmap m_image;
  QWidget* m_shape1;
  QWidget* m_shape2;
  QLabel* m_label3;
  QLabel* m_label1;
  QLabel* m_label2;
  QLabel* m_info;
};
