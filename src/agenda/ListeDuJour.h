#pragma once
// The day list of the agenda panel, apart from the widgets: the planned
// actions of a day for the chosen user and "Tous", sorted into priority,
// other open and done ones, as text records; the rows they fill, the login's
// recurring events of that day, and the remaining-action counter.

#include <QColor>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class Base;

namespace Agenda {

inline constexpr int kNombreLignes = 12;
// Top of row i, in twips.
inline int HautLigne(int i) { return 2820 + 1080 * i; }

inline const QColor kCouleurPrioritaire{250, 50, 50};
inline const QColor kCouleurNormale{0, 0, 0};
inline const QColor kCouleurRealisee{150, 150, 180};

enum class Classe { Prioritaire, Normale, Realisee };

// "NumSoc=<n>NumEvt=<n>TitreAction=<title>TexteAction=<text>".
QString Enregistrement(const QString& numSoc, qint64 numEvt, const QString& titre, const QString& texte);
// The shown text of a Detail: its lines longer than one character without
// "Planification", "Processus" or "(OTL", each followed by CR LF; colons
// become blanks, then double blanks single ones (one pass).
QString TexteDeLAction(const QString& detail);
Classe ClasseDeLAction(const QString& detail);

struct Ligne {
  QString titre;
  QString texte;
  QString numSoc;
  QString numEvt;
  QColor couleur;
  bool visible = false;
};
// The row-filling rule: a record's parts into a row of the list's colour.
Ligne LigneDeLEnregistrement(const QString& enregistrement, const QColor& couleur);

struct ListeDuJour {
  QStringList prioritaires, normales, realisees;  // records, each list ending with an empty element
  int nbPrioritaires = 0, nbNormales = 0, nbRealisees = 0;
  int indexPrioritaires = 0, indexNormales = 0, indexRealisees = 0;
  int derniereLigne = 0;
  QList<Ligne> lignes = QList<Ligne>(kNombreLignes);
  // Rows passed by the first fill and the recurring rows.
  int compteur = 0;
  // The day holds rows (actions or recurring events).
  bool trouve = false;
  // Rows among 0 to 4 shown at the last scroll.
  int nbLignesVisibles = 0;

  int Total() const { return nbPrioritaires + nbNormales + nbRealisees; }
};

// Reads the day's actions of the user (and "Tous"), fills the first rows,
// then adds the login's recurring events of that day.
ListeDuJour ConstruireListe(Base& base, const QDate& jour, const QString& utilisateur, const QString& login,
                            const QStringList& recurrents);

// One click on the scroll arrow: with more than five actions, rows 0 to 4
// move up by one and the bottom one takes the next record (priority, other
// open, done), the lists starting again after the last one, so the day turns
// without end. When fewer than five of those rows are shown, each of them
// takes the next record instead. The recurring rows below stay.
void Defiler(ListeDuJour& liste);

// The lefts, in twips, of the rows' slide when the shown day changes: out
// to the left (0, -300 ... -3000) and back in from the right when the new day
// is earlier, the other way round when it is later.
QList<int> GlissementSortie(bool jourPlusTot);
QList<int> GlissementEntree(bool jourPlusTot);

// "5 / 7 action(s) restante(s)" and its top in twips; empty for no action.
struct Compteur {
  QString texte;
  int haut = 0;
};
Compteur CompteurRestantes(int total, int realisees);

}  // namespace Agenda
