#pragma once
// The inbox's refresh indicator and its layout, without widgets.
//
// The background run writes its steps to the trace file; the inbox looks at
// the file's time and last line at each tick. The list is rebuilt once per
// change of the trace file, as soon as the run has ended (its last line
// holds " : Fin" or "Cache") and the cache is older than the trace, whatever
// the minute the tick falls in.

#include <QDateTime>
#include <QString>

namespace Messagerie {

inline constexpr qint64 kCouleurEnCours = 21909;
inline constexpr qint64 kCouleurRepos = 14920321;

// The last line of a text file, read backwards from its end; empty when the
// file is missing or empty.
QString DerniereLigne(const QString& chemin);

struct Indicateur {
  qint64 couleur = kCouleurRepos;
  QString texte;
};
// The strip while the run writes during the current minute, else the time
// of its last change.
Indicateur EtatActualisation(const QDateTime& trace, const QString& derniereLigne, const QDateTime& maintenant);
// The run has ended and the list cache (invalid: none) is older than its trace.
bool RechargerApresTrace(const QDateTime& trace, const QString& derniereLigne, const QDateTime& cache);

// Positions and sizes of the window's parts, in twips.
struct Disposition {
  int largeur = 0, hauteur = 0;  // of the window, at least 5000 each
  int hauteurArbre = 0;
  int hautBande = 0, largeurBande = 0, hautEtat = 0;
  int largeurZone = 0, hauteurZone = 0;
  bool panneauDroit = true;
  int gauchePanneau = 0, hauteurPanneau = 0;
  int largeurCadre = 0, hauteurCadre = 0;
  int largeurNavigateur = 0, hauteurNavigateur = 0;
  int gaucheVersion = 0;
  int gaucheMenu6 = 0;
};
Disposition Disposer(int largeur, int hauteur, int hautArbre, int gaucheZone, int largeurVersion);

}  // namespace Messagerie
