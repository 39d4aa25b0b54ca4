#pragma once
// The integration of a mapped text file, record by record: the company,
// the contact, the history and follow-up events and the finance row of each
// record, and the report. Records are written in transactions of at most
// 500 records or 250 ms, each record in a savepoint of its own, so that a
// record is written whole or not at all; the window processes its events
// between two transactions only, where a stop is seen. No widget here.

#include "core/Base.h"
#include "import/EtatReprise.h"

#include <QString>

#include <functional>

namespace Reprise {

struct ReglagesIntegration {
  bool forceMAJ = false;
  bool autoriserDoublons = false;
  QString utilisateur;
  // Between two transactions (and before the first record): the window
  // processes its events; a stop is read from the state just after.
  std::function<void()> pomper;
  // After each record is read: the records counted so far and the share of
  // the file read (0 to 1).
  std::function<void(int compte, double part)> progression;
  // A sheet's short row (at most 30 characters joined), after progression:
  // the window says to wait, the end of the sheet being near or far.
  std::function<void()> patienter;
  int enregistrementsParTransaction = 500;
  int dureeTransactionMs = 250;
};

enum class IssueIntegration {
  CategorieManquante,  // nothing done
  FichierIllisible,    // no record read
  Interrompue,         // the records of the transactions committed are kept
  Terminee,
  EchecBase,           // a transaction could not be committed
};

struct ResultatIntegration {
  IssueIntegration issue = IssueIntegration::Terminee;
  int traites = 0;
  QString compteRendu;  // one line per record, each ended by CR LF
  QString message;      // the text to show, empty when none
};

inline const QString kTexteCategorieManquante = QStringLiteral(
    "Veuillez sélectionner une catégorie existante ou en saisir une nouvelle afin d'y rattacher les profils qui seront "
    "intégrés");
inline const QString kTexteErreurLigne = QStringLiteral(" Erreur lors de l'enregistrement, ligne ignorée.");

// The run over the state (Fic, NbCols, EnteteCols, Categorie, the mapping),
// on the open database. Categorie is left in its normalised form and extra
// RAISONSOCIALE columns lose their mapping, as the run leaves them.
ResultatIntegration IntegrerTexte(Base& base, EtatReprise& etat, const ReglagesIntegration& reglages);

// The message of a stopped run: "traitement interrompu,  n contacts intégrés".
QString MessageInterruption(int traites);

}  // namespace Reprise
