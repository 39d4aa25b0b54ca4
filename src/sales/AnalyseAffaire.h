#pragma once
// The stage-progress analysis of one deal (InitSuiviAffaire) without a
// widget: from the stage strip, the deal's start date, today and the
// company's journal (read whole, oldest first) it answers every position's
// state, the outcome options, the deal record met last, the deal's success
// and the follow-up tree's nodes. Nothing is written here; the stage check
// box (Cocher) writes through the journal writer.

#include "sales/ArbreAffaires.h"
#include "sales/EtapesVente.h"
#include "sales/FormAffairesEtat.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QString>
#include <array>
#include <optional>

class Base;

namespace AnalyseAffaire {

// Backgrounds of the stage boxes.
inline const QColor kAttente(211, 224, 248);
inline const QColor kAtteinte(68, 102, 153);
inline const QColor kNegative(144, 67, 93);
inline const QColor kPositive(45, 133, 101);
inline const QColor kReportee(192, 161, 48);
inline const QColor kDepassee(134, 165, 209);
// Label colours: beyond the furthest stage reached, and up to it.
inline const QColor kLibelleAuDela(134, 165, 209);
inline const QColor kLibelleAtteint(68, 102, 153);

// One journal row; a NULL text reads as "".
struct Evenement {
  qint64 num = 0;
  QString dateEvenement;  // base text "YYYY-MM-DD HH:MM:SS"
  QString dateCreation;
  QString utilisateur;
  QString detail;
};
// The company's journal, "order by DateEvenement, Num"; nullopt when it
// cannot be read.
std::optional<QList<Evenement>> LireJournal(Base& base, qint64 numSoc);

struct EtatEtape {
  qint64 numItemEvt = 0;
  QColor fond = kAttente;
  QString legendePip;  // " dd/mm/yyyy" of the reaching event, empty while waiting
  QColor libelle = kLibelleAuDela;
  bool coche = false;
  bool actif = true;
};

// One node of the follow-up tree.
struct NoeudSuivi {
  QString parent;
  QString cle;
  QString texte;
  bool gras = false;
  QColor couleur = Qt::black;
};

struct Resultat {
  std::array<EtatEtape, EtapesVente::kPositions> etapes;
  int reussiteAffaire = 0;
  qint64 duree = 0;
  QString infoPlus;
  // The outcome option selected by the journal (0 won, 1 postponed, 2 lost)
  // and the indicators lit.
  std::optional<int> issue;
  std::array<bool, 3> indicateurs{};
  // The deal record met last, with its text.
  std::optional<qint64> numEvtAff;
  QString texteAffaire;
  QList<NoeudSuivi> noeuds;     // "Vide" last
  QString cleSelection;         // the node before "Vide" when there are two nodes or more
  bool replierParent = false;   // its parent has more than five children
};

struct Donnees {
  EtapesVente::Bande bande;
  QString dateDebut;  // dd/mm/yyyy; not a date: every event analysed, a duration of 0
  QDate aujourdhui;
  int largeurArbre = 5000;  // twips
  QList<Evenement> evenements;
};

Resultat Analyser(const Donnees& donnees);

// The analysis applied to the screen state: the custom values emptied, the
// deal record met read into them (LireTexte), NumEvtAff, ReussiteAffaire.
void Appliquer(const Resultat& resultat, FormAffairesEtat& etat);

// The stage check box (Réalisé_MouseUp): ticked writes the stage's entry,
// unticked deletes the entry that reached it; both mark the company as a
// followed deal unless its node is in a followed branch, and move that node
// to "sans proposition". What the screen does after.
struct Coche {
  bool ecrit = false;        // false: the box goes back to its former state
  qint64 numItemEvt = 0;     // the new entry's number, -1 after an untick
  bool deplace = false;      // the company's node moved to branch 2
};
struct Case {
  int index = 0;
  bool coche = false;  // the box's value after the click
};
Coche Cocher(Base& base, FormAffairesEtat& etat, const Resultat& strip, const Case& case_, ArbreAffaires::Arbre& liste,
             const QDateTime& maintenant);

}  // namespace AnalyseAffaire
