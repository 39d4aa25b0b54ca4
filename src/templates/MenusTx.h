#pragma once
// The six hidden menus of a word-processor screen (Fichier, Edition,
// Affichage, Insertion, Mise en forme, Tableau) and the command behind each
// entry, built once for the template editor and once for the document
// screen, each over its own word-processor frame. The menus drop down under
// the buttons of the frame's menu bar (ShowMenu), the Edition and Tableau
// menus after their states are refreshed from the control.

#include "templates/EtatsMenusTx.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class CadreTraitementTexte;
class QAction;
class QMenu;
class QWidget;

class MenusTx : public QObject {
  Q_OBJECT

 public:
  // The two screens differ in the access marks of two captions and in
  // "Marqueurs de mise en forme", which only the template editor switches.
  enum class Ecran { EditeurModeles, Document };

  // The commands that belong to the screen; an empty one does nothing.
  struct CommandesEcran {
    std::function<void()> OuvrirFichier;
    std::function<void()> ImprimerDocument;
    std::function<void()> AfficherApercu;
    std::function<void()> InsererImage;
  };

  MenusTx(QWidget& fenetre, CadreTraitementTexte& cadre, Ecran ecran, CommandesEcran commandes);

  // A top-level menu by its name ("fichier", "edition", "mView", "mInsert",
  // "mMEF", "mTable").
  QMenu* Menu(const QString& nom) const;
  // An entry or submenu head by its name ("mUndo", "mDelT"...).
  QAction* Entree(const QString& nom) const;
  // The menu of a menu-bar caption and where it drops down, in the window's
  // coordinates (the bottom-left corner of the caption's button); nullptr for
  // any other text, the case counting.
  QMenu* MenuDe(const QString& legende, QPoint* position = nullptr) const;
  QMenu* MenuOuvert() const { return m_ouvert; }

  void ShowMenu(const QString& legende);
  void EtatMenuEdition();
  void EtatMenuTableau();

  // The commands that are more than one call on the control.
  void EntrerDansEntete();
  // The same into the footer (the first-page one when the document has
  // it), and back to the text.
  void EntrerDansPied();
  void AllerAuCorps();
  void InsererSautDePage();
  void SelectionnerTout();
  void BasculerGrille();

 private:
  void Construire(Ecran ecran, const CommandesEcran& commandes);
  void Activer(const std::vector<EtatsMenusTx::Etat>& etats);

  QWidget& m_fenetre;
  CadreTraitementTexte& m_cadre;
  QList<QMenu*> m_menus;  // in the order of the menu bar's buttons
  QPointer<QMenu> m_ouvert;
};
