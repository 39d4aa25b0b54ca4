#pragma once
// The band across the top of the main window (its tool bar Toolbar1): the
// frame FrameMenu with the background picture ImageMenu, the eleven icons
// IconeMenu 0 to 10 with their captions LibMenu above them, and the
// database-location picture ImageReseau with its text box LocBase.

#include "shell/Icones.h"

#include <QWidget>
#include <array>

class ImageBande;
class QFrame;
class QLabel;
class QLineEdit;

class BandeauMenu : public QWidget {
  Q_OBJECT

 public:
  explicit BandeauMenu(QWidget* parent = nullptr);

  QFrame* FrameMenu() const { return m_frameMenu; }
  ImageBande* ImageMenu() const { return m_imageMenu; }
  // nullptr for a number without icon.
  ImageBande* IconeMenu(int index) const;
  QLabel* LibMenu(int index) const;
  ImageBande* ImageReseau() const { return m_imageReseau; }
  QLineEdit* LocBase() const { return m_locBase; }

  // Whether the icon is shown with a picture.
  bool IconeAffichee(int index) const;

  // Captions 1 to 7: the caption of the screen in front gets the light
  // background, the others the ordinary one.
  void ColorerLibelles(int ecranEnCours);

  // The band spans the width w (twips): icon 0 and its caption stand 1000
  // twips from the right end, the database picture 2500 and its text box 310
  // to the right of it.
  void Etendre(int w);
  // Places the database picture at gauche and its text box ecart further.
  void PlacerReseau(int gauche, int ecart);

 Q_SIGNALS:
  void IconeMenu_Click(int index);
  void IconeMenu_MouseMove(int index, int bouton, int touches, int x, int y);
  void ImageMenu_MouseMove(int bouton, int touches, int x, int y);
  void ImageReseau_Click();
  void LocBase_Click();

 protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override;

 private:
  void CreerIcones();
  void CreerReseau();

  QFrame* m_frameMenu;
  ImageBande* m_imageMenu;
  std::array<ImageBande*, Icones::Nombre> m_icones{};
  std::array<QLabel*, Icones::Nombre> m_libelles{};
  ImageBande* m_imageReseau = nullptr;
  QLineEdit* m_locBase = nullptr;
};
