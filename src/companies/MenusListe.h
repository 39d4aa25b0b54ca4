#pragma once
// The icons above the company tree (ImageMenuListe 0 to 7), the saved-filter
// menu, the structure of the company menu, and the main window's menus
// "Alertes" and "Messages" that choose the day windows of the tree's marks.

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

class Base;
class FormProspect;
class QAction;
class QLabel;
class QMenu;
class QWidget;

namespace FiltresSauves {

struct Filtre {
  QString nom;
  QString contenu;
};
// The saved company filters of Requetes in ascending order of names: the
// queries on Societes with a condition that take no parameter.
std::optional<QList<Filtre>> Lire(Base& base);
// The part of a stored query from its first " where" (case ignored) on;
// nothing when it holds none.
std::optional<QString> Clause(const QString& contenu);

}  // namespace FiltresSauves

class MenusListe : public QObject {
  Q_OBJECT

 public:
  static constexpr int kNombreIcones = 8;
  static constexpr int kIconeFiltreActif = 6;

  // iconeFiltreActif: the icon the tree rebuild shows while a filter is on.
  MenusListe(FormProspect& ecran, QLabel* iconeFiltreActif);

  // The icons above the tree, in one row.
  QWidget* BarreIcones() const { return m_barre; }
  QLabel* Icone(int index) const { return m_icones.value(index); }
  QLabel* ToolTip() const { return m_toolTip; }
  QMenu* MenuFiltres() const { return m_menuFiltres; }
  QMenu* MenuAffichageSymbole() const { return m_menuSymbole; }
  QMenu* MenuAffichageMail() const { return m_menuMail; }
  const QStringList& TextesFiltres() const { return m_textesFiltres; }

  // Fills the filter menu from Requetes, from scratch.
  void ChargerFiltres();
  void MenuFiltreItem_Click(int index);
  void MenuAddFiltre_Click();

  void ImageMenuListe_Click(int index);
  void ImageMenuListe_DblClick(int index);
  void ImageMenuListe_MouseMove(int index);

  // The company menu's category sub-menu ends with "Nouvelle catégorie";
  // the tree rebuild calls this after it re-captioned the categories.
  void TerminerMenuCategories();

 protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override;

 private:
  void ConstruireIcones(QLabel* iconeFiltreActif);
  void ConstruireMenuProspect();
  void ConstruireMenusSymboles();
  QAction* EntreeJours(QMenu* menu, const QString& nom, const QString& texte, const QString& reglage,
                       const QString& jours);
  void PopUp(QMenu* menu, int xTwips, int yTwips);
  void OuvrirMenuFiltres();
  void EtendreReduire();
  void Reinitialiser();

  FormProspect& m_ecran;
  QWidget* m_barre;
  QList<QLabel*> m_icones;
  QLabel* m_toolTip;
  QMenu* m_menuFiltres;
  QMenu* m_menuSymbole;
  QMenu* m_menuMail;
  QAction* m_menuNewCat = nullptr;
  QStringList m_textesFiltres;
  bool m_finDoubleClic = false;
};
