#pragma once
// The bottom bar of the main window: the status line that the rest of the
// program writes its progress and notices to, and the feed box of the shared
// feed.
//
// A new notice lights the status line up in orange; the bar's timer fades it
// back to white in six one-second steps (the feed box fades the same way).

#include <QColor>
#include <QRect>
#include <QWidget>
#include <array>

class QLabel;
class QLineEdit;
class QTimer;

class FormBasDePage : public QWidget {
  Q_OBJECT
  // The status line itself; writing it lights it up as a notice does.
  Q_PROPERTY(QString InfoSysteme READ InfoSysteme WRITE DefinirInfoSysteme)

 public:
  // Its height, in twips.
  static constexpr int HauteurTwips = 645;

  explicit FormBasDePage(QWidget* parent = nullptr);

  QString InfoSysteme() const;
  QColor FondInfoSysteme() const;
  QString DernierFil() const;
  QColor FondFil() const;
  int BoutonSurvole() const { return m_boutonSurvole; }
  QTimer* Rafraichissement() const { return m_rafraichissement; }

  // The picture button n (0 to 3): last messages, last calls, agenda,
  // reports.
  QLabel* ImageBDP(int n) const { return m_boutons.at(n); }
  QLabel* Image5() const { return m_image5; }

  // Picture file of button n, normal or highlighted, at the screen ratio.
  static QString FichierImage(int n, bool survole);

  // Full path of the shared feed file beside the database.
  static QString CheminFil();
  // Last-modified date and time of the feed file as text, to the second;
  // empty when the file is missing.
  static QString DateDuFil();

  // The next colour of a fading field; a colour outside the fade stays.
  static QColor CouleurEstompee(const QColor& couleur);

 public Q_SLOTS:
  // Loads the pictures of the buttons from the install folder, in the set of
  // the screen ratio: once both are known (the start-up calls it then).
  void ChargerImages();
  // Shows the text on the status line at once; silent in the background
  // instance.
  void AfficherInfo(const QString& texte);
  // Writes the status line in both instances, the background one included
  // (a notice that the next interactive look still shows).
  void DefinirInfoSysteme(const QString& texte);
  // The window that holds the bar takes back the bar's height when it was
  // left taller, and the main window lays its screens out again.
  void RendreHauteur();
  // The place on the screen, in pixels, of the window that holds the bar;
  // null while that window is not shown. The screens that fill the main
  // window end above it.
  QRect PlaceFenetre() const;
  // Adds a line of the user to the shared feed beside the database and to
  // the feed box.
  void EcrireLog(const QString& texte);
  // One step of the fade of the feed box and of the status line.
  void Timer1_Timer();
  // One poll of the shared feed file: shows another workstation's newest
  // line, hands a line addressed to the user to the chat window, pops a
  // line holding "!" as a toast, and keeps the file small.
  void Rafraichissement_Timer();
  void ImageBDP_Click(int n);
  void ImageBDP_DblClick(int n);
  void ImageBDP_MouseMove(int n);
  // A click on the chat picture or on the feed box brings the chat window
  // to the front.
  void Image5_Click();

 protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override;
  void resizeEvent(QResizeEvent* evenement) override;

 private:
  void InfoSysteme_Change();
  void MontrerEntree(const QString& entree);
  void DefinirFil(const QString& texte);
  void ChargerImage(int n, bool survole);

  QLabel* m_titreInfo;
  QLineEdit* m_infoSysteme;
  QLabel* m_fil;
  std::array<QLabel*, 4> m_boutons{};
  QLabel* m_dialogue;
  QLabel* m_image5;
  QWidget* m_line1;
  QWidget* m_line2;
  QTimer* m_timer1;
  QTimer* m_rafraichissement;
  QString m_dateFil;
  int m_boutonSurvole = 1;
  bool m_apresDoubleClic = false;
};
