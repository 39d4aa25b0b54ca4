#pragma once
// What the icons of the menu band do: a click brings the icon's screen to
// the front once the user's right allows it, or, in the lower part of an
// icon, opens the quick panel on that icon's menu; pointing at an icon gives
// it its highlighted picture. The database picture opens the database page
// of the settings.

#include <functional>

class BandeauMenu;

class BarreIcones {
 public:
  // largeurFenetre: the main window's width in twips.
  BarreIcones(BandeauMenu& bandeau, std::function<int()> largeurFenetre);

  void IconeMenu_Click(int index);
  void IconeMenu_MouseMove(int index, int bouton, int touches, int x, int y);
  void ImageMenu_MouseMove(int bouton, int touches, int x, int y);
  void ImageReseau_Click();

  // Whether the pointer was, at its last move over an icon, in the lower
  // part of an icon other than icon 0.
  bool ZoneBasseIcone() const { return m_zoneBasseIcone; }

 private:
  bool EstLarge() const;
  void ActionIcone(int index);
  void AmenerEcranEtBasDePage(const QString& ecran);
  void DonnerImage(int index, bool eclaire);

  BandeauMenu& m_bandeau;
  std::function<int()> m_largeurFenetre;
  bool m_zoneBasseIcone = false;
};
