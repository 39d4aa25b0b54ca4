#pragma once
// The settings sub-menu that the system menu shows beside itself while the
// pointer rests on "Paramètres": ten pages of the settings dialog, those the
// user's rights do not allow in grey. Choosing an entry opens its page and
// closes both menus.

#include "core/Droits.h"

#include <optional>

#include <QColor>
#include <QFrame>
#include <QList>
#include <QMap>

class QLabel;

class MenuSysteme2 : public QFrame {
  Q_OBJECT

 public:
  // One entry: the settings page it opens, its top in twips, the right
  // without which it is grey (-1: never grey).
  struct Entree {
    int page;
    const char16_t* libelle;
    int haut;
    std::optional<Droit> droit;
  };
  static const QList<Entree>& Entrees();
  // The text colour of an entry that the user may not choose.
  static QColor Gris() { return QColor(192, 192, 192); }

  explicit MenuSysteme2(QWidget* parent = nullptr);

  QLabel* Parametre(int page) const { return m_entrees.value(page); }
  QLabel* ImageSel() const { return m_imageSel; }
  bool EstGris(int page) const;

 public Q_SLOTS:
  void Parametre_MouseMove(int page);
  void Parametre_Click(int page);

 protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override;

 private:
  QMap<int, QLabel*> m_entrees;
  QLabel* m_imageSel;
};
