#pragma once
// The company condition of the filter screen's criteria, without widgets:
// the fragments in their order, the regions, the free comparison and the
// event criterion, joined by "and", written in SQLite's dialect with typed
// values as single-quoted literals (quotes doubled) and typed * and ? kept
// as wildcards. The same text is what the company list runs, what the
// campaign screen runs and what a saved filter stores. Sub-selects spell
// their keyword "wHere", so the condition holds no lower-case where of its
// own.

#include <QString>
#include <QStringList>

class Base;

namespace FiltreSocietes {

struct Criteres {
  QString utilisateur, categorie;  // categorie kSansCategorie: the companies without one
  QString champAv, condAv, valeurAv;
  QString action, dateDeb, dateFin, utilEvt;
  QString effectif0, effectif1, ca0, ca1;
  QString ape;
  QString free1, free2, free3, free4, free5B, free5H, free6B, free6H;
  QString nom, telephone, fonction, ville, departement, pays;
  QStringList regions;  // the selected items of the region list
  QString mode = QStringLiteral("0");  // "0" company list, "1" campaign
};

// The 27 items of the region list: name, blanks, a tab, the codes.
QStringList Regions();
// The pickers of the free comparison.
QStringList ChampsAvances();
QStringList ConditionsAvancees();

struct Construction {
  QString condition;  // empty when no criterion holds
  // A message that stopped the build (a wrong date of the event criterion,
  // a free comparison outside the lists): nothing is handed over then.
  QString message;
  // What the boxes show afterwards: the function and the action as typed,
  // the event dates with their defaults.
  QString action, dateDeb, dateFin;
  bool Arretee() const { return !message.isEmpty(); }
};

// The event criterion reads Evenements on the base (one bound query).
Construction Construire(Base& base, const Criteres& criteres);

// The campaign's filter: the condition, then the contacts' function.
QString FiltreCampagne(const QString& condition, const QString& fonction);

// A saved filter is a new Requetes row of category "Societes" holding
// "Select * from Societes where " and the condition; names are not compared,
// so the same name twice gives two rows.
enum class Enregistrement { Fait, SansCritere, NomTropLong, Echec };
inline constexpr int kLongueurNom = 50;  // the width of NomReq
// The name alone, before anything is built: NomTropLong or Fait.
Enregistrement VerifierNom(const QString& nom);
Enregistrement Enregistrer(Base& base, const QString& nom, const QString& condition);
// What the user is told of the outcome.
QString Message(Enregistrement resultat);

// The entry of the category list that stands for the companies without a
// category, as the company tree shows them.
inline const QString kSansCategorie = QStringLiteral("N.C.");
// The categories of the companies as they are stored (one entry per
// category whatever its case), sorted, then kSansCategorie when some
// company has none.
QStringList Categories(Base& base);

}  // namespace FiltreSocietes
