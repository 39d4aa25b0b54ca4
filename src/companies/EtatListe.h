#pragma once
// What the company screen keeps for its company tree between two rebuilds,
// and what a rebuild asks of the screen besides the tree.

#include "companies/ReglesListe.h"

#include <QString>
#include <QStringList>

struct EtatListe {
  // Grouping key: "Categorie", "Societe", "Nom", "Région" or a column of
  // Societes.
  QString Regroupement = QStringLiteral("Categorie");
  // Derived from Regroupement at the start of each rebuild.
  int ModeListe = ReglesListe::ParCategorie;
  // Key of the heavy group the user opened; empty when none.
  QString GroupeOuvert;
  // Company numbers found by the last search, separated by commas; "-1"
  // when none.
  QString ResultatRecherche;
  QString DerniereRecherche;
  // The last rebuild listed a search result (ResultatRecherche, which a
  // rebuild without search text leaves as it was); otherwise the tree lists
  // the companies of the filter.
  bool RechercheAffichee = false;
  // ResultatRecherche while the tree shows it, else empty.
  QString RechercheMontree() const { return RechercheAffichee ? ResultatRecherche : QString(); }
  qint64 NbOccurrences = 0;
  // 0: the trash group is left out of the tree.
  int AfficherCorbeille = 0;
  // The categories in group order, and the captions of the category menu's
  // items (item k goes with line k).
  QStringList ListeCategories;
  QStringList MenuCatItem;

  // The category list ends with "CONTACTS PRIVES", so that the category
  // menus always offer it.
  void TerminerCategories() {
    if (ListeCategories.value(ListeCategories.size() - 1) == ReglesListe::kContactsPrives) return;
    ListeCategories << ReglesListe::kContactsPrives;
    MenuCatItem << ReglesListe::kContactsPrives;
  }
};

// The screen's side of a rebuild. LaisserPasser lets pending window events
// run and answers false when the screen was closed meanwhile: the rebuild
// then stops without touching anything.
class EcranListe {
 public:
  virtual ~EcranListe() = default;
  virtual QString TexteRecherche() const = 0;
  virtual void DefinirTexteRecherche(const QString& texte) = 0;
  // Number and category of the company on the card.
  virtual QString NumCarte() const = 0;
  virtual QString CategorieCarte() const = 0;
  // The counter under the tree, repainted at once.
  virtual void AfficherCompteur(const QString& texte) = 0;
  virtual void MasquerBaseVide() = 0;
  virtual void MarquerFiltre(bool actif) = 0;
  virtual void Sablier(bool actif) = 0;
  virtual bool LaisserPasser() = 0;
  virtual void AfficherSymboles() = 0;
  virtual void CategoriesChangees() = 0;
};
