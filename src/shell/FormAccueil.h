#pragma once
// The home screen: it floats over the main window once the start-up is
// done, greets the user with the date, and shows either the guide page
// (whose links open screens of the program) or the day summary: today's
// planned actions, the trend of the last four weeks as a weather picture,
// and a tip of the day. A dark translucent backdrop lies behind it.

#include "shell/ContenuAccueil.h"
#include "shell/NavigateurGuide.h"

#include <QTimer>
#include <QWidget>

class BoutonDNL;
class QFrame;
class QLabel;

class FormAccueil : public QWidget {
  Q_OBJECT

 public:
  explicit FormAccueil(QWidget* parent = nullptr);

  // The load handler, run by the registry when it loads the screen.
  void Charger();

  ContenuAccueil::Contenu ContenuChoisi() const { return m_contenu; }
  NavigateurGuide* WebBrowser1() const { return m_webBrowser1; }
  QFrame* Frame1() const { return m_frame1; }
  QLabel* Image1() const { return m_image1; }
  QLabel* ImageMeteo() const { return m_imageMeteo; }
  QLabel* DateDuJour() const { return m_label1_1; }
  QLabel* Label5() const { return m_label5; }
  QLabel* Label6() const { return m_label6; }
  QLabel* Astuce() const { return m_astuce; }
  BoutonDNL* Fermer() const { return m_fermer; }

  // Lays the controls out for a size in twips after applying its limits.
  void Disposer();
  // One tick of the pinning timer: keeps the window and its backdrop at
  // their place over the main window, above the program's windows.
  void Epingler();

 public Q_SLOTS:
  // Loads the background picture when the company screen is current.
  void ChargeImageFond();
  // Navigates the browser: a file path, optionally followed by "#" and an
  // anchor, or an address such as "about:blank".
  void Naviguer(const QString& adresse);
  QString AdresseNavigateur() const;
  // Loads the page shown anew, laid out for the screen's new size; a blank
  // or short address ("about:blank") is left as it is.
  void RechargerPage();
  // Shows the guide's frame on that anchor of the guide page of the install
  // folder.
  void MontrerGuide(const QString& ancre);
  void Image2_Click();

 protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override;
  void closeEvent(QCloseEvent* evenement) override;
  void resizeEvent(QResizeEvent* evenement) override;

 private:
  void PreparerEcranSocietes();
  void Afficher(ContenuAccueil::Contenu contenu);
  void AfficherGuide();
  void AfficherResume();
  void PlacerFond();
  void ApparaitreEnFondu();
  void Decharger();
  void DisparaitreEnFondu(bool listeVide);
  void DocumentComplete(const QString& adresse);

  ContenuAccueil::Contenu m_contenu = ContenuAccueil::Contenu::Guide;
  ContenuAccueil::Astuces m_astuces;
  bool m_decharge = false;
  QLabel* m_image1;
  QLabel* m_label1_0;
  QLabel* m_label1_2;
  QLabel* m_label1_1;
  QLabel* m_titre;
  QFrame* m_cadreBlanc;
  QFrame* m_frame1;
  QLabel* m_label3;
  QLabel* m_imageMeteo;
  QLabel* m_label5;
  QLabel* m_label6;
  QLabel* m_label4;
  QFrame* m_line1;
  QLabel* m_astuce;
  QLabel* m_image2;
  NavigateurGuide* m_webBrowser1;
  BoutonDNL* m_fermer;
  QTimer m_timer1;
};

// Closing with "Fermer": the home screen unloads, then the Google calendar
// is checked and synchronised when that synchronisation is set up.
void FermerAccueil();
