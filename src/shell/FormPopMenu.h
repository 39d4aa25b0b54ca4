#pragma once
// The quick panel that opens under an icon of the menu band. Writing a menu
// number into NumMenu rebuilds it for that menu; menu 10 holds the check
// boxes MenuPrincipal 0 to 8 that choose the icons of the band.

#include <QFrame>
#include <array>

class QCheckBox;
class QLabel;

class FormPopMenu : public QFrame {
  Q_OBJECT
  Q_PROPERTY(QString NumMenu READ NumMenu WRITE DefinirNumMenu)

 public:
  static constexpr int NombreCases = 9;

  explicit FormPopMenu(QWidget* parent = nullptr);

  QString NumMenu() const { return m_numMenu; }
  void DefinirNumMenu(const QString& numero);
  QCheckBox* MenuPrincipal(int index) const;

  // The mask of the band's icons from the ticked boxes, in index order; the
  // tenth character, icon 10, which is always shown, is "1".
  static QString Masque(const std::array<bool, NombreCases>& coches);

 private:
  void MenuPrincipal_MouseUp();

  QString m_numMenu;
  QLabel* m_titre;
  QWidget* m_cases;
  std::array<QCheckBox*, NombreCases> m_menuPrincipal{};
};

void EnregistrerFenetresMenus();
