#pragma once
// The commands of the deal list without a widget: the state and sort menus,
// the user menu, the pop-up place of the command images, the click on a
// node with its owner check, the press that saves the shown deal first, the
// user picker of the detail pane, the dates the reset and the typed start
// date give, and the guard that keeps one rebuild at a time.

#include "sales/FormAffairesEtat.h"
#include "sales/ListesAffaires.h"

#include <QPoint>
#include <QString>
#include <QStringList>
#include <functional>

class Base;

namespace CommandesAffaires {

inline const QString kTexteRefus = QStringLiteral("Vous n'avez pas les autorisation pour afficher cet élément.");
inline const QStringList kLibellesFiltre = {QStringLiteral("Toutes"), QStringLiteral("En cours"),
                                            QStringLiteral("Gagnées"), QStringLiteral("Perdues")};
inline const QStringList kLibellesTri = {QStringLiteral("Catégories"), QStringLiteral("Date"),
                                         QStringLiteral("Articles"), QStringLiteral("Utilisateurs")};

// One entry of the user menu.
struct EntreeUtilisateur {
  QString libelle;
  bool visible = false;
  bool coche = false;
};
// The entries for the users of the database, one more than the list holds
// (the last one empty and hidden): hidden when blank or beginning with
// "Sys", ticked when equal to the filter.
QList<EntreeUtilisateur> MenuUtilisateurs(const QStringList& utilisateurs, const QString& filtre);
// The user menu opens only with right 12.
bool MenuUtilisateursDisponible();
// The users of the detail pane's picker: neither "Systeme" nor blank.
QStringList UtilisateursSuivi(const QStringList& utilisateurs);
// Where the menus of images 2, 4 and 5 pop up, in twips.
QPoint PositionMenu(int gaucheImage);

// The click on a node.
enum class Clic {
  Rien,      // a root, a group, a placeholder
  Refuse,    // another owner's deal without right 12: told, nothing changed
  Affaire,   // show the deal of etat.NumSoc
  Detection  // remove "detect" and search the supposed deals
};
struct ReponseClic {
  Clic clic = Clic::Rien;
  qint64 numSoc = 0;
  bool menuActif = false;  // "Suivre" and "Supprimer" enabled
  bool menuDeal = false;   // pop the deal menu up (right button)
};
// A deal node ("s" and digits) is shown when its company is the user's, of
// nobody, of "Tous", or when the user may see others' data; otherwise the
// message is shown and NumSoc and DateDebut keep what they held.
ReponseClic CliquerNoeud(Base& base, FormAffairesEtat& etat, const QString& cle, const QString& texteParent,
                         bool clicDroit);

// A press on the tree: saves the shown deal when it changed, before another
// one replaces it. The answer is whether the right button was used.
bool Appuyer(Base& base, FormAffairesEtat& etat, Qt::MouseButton bouton);

// The start date the reset gives: the first of the month 120 days ago.
QString DateReinitialisation(const QDate& aujourdhui);
// A typed start date rebuilds the lists once it holds ten characters that
// make a date.
bool DateSaisieComplete(const QString& texte);

// One rebuild at a time: a request while one runs is held and run once
// after it.
class Reconstruction {
 public:
  explicit Reconstruction(std::function<void()> reconstruire) : m_reconstruire(std::move(reconstruire)) {}
  // False when the request was held for later.
  bool Demander();
  bool EnCours() const { return m_enCours; }

 private:
  std::function<void()> m_reconstruire;
  bool m_enCours = false;
  bool m_enAttente = false;
};

}  // namespace CommandesAffaires
