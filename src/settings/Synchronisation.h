#pragma once
// The synchronisation page of the settings dialog, without its widgets: a
// run of the synchronisation program with a mode, waited for through its
// status file on a timer (the window's events go on), the workstation list
// read from its status, and the resets' rights and questions.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class Base;

namespace Synchronisation {

inline const QString kEnCours = QStringLiteral("Synchronisation en cours...");
inline const QString kHabilitationsReinit = QStringLiteral("Vous n'avez pas les habilitations pour effectuer cette opération");
inline const QString kHabilitationsEffacer =
    QStringLiteral("Vous n'eavez pas les habilitations pour effectuer cette opération");
inline const QString kQuestionReinit = QStringLiteral("Souhaitez-vous supprimer toutes les données de synchronisation ?");
inline const QString kQuestionEffacer = QStringLiteral(
    "Souhaitez-vous supprimer toutes les données de synchronisation et propager cette suppression ? (définitif)");

// The status and duplicates files the program writes in the temporary folder.
QString FichierStatut();
QString FichierDoublons();

// Starts the program with the mode and the account, then waits for its
// status file, up to 20 ticks of 500 ms: the files of an earlier run are
// deleted first, and when one cannot be, only a file written since the
// start counts. enCours is called once the program started. The status text,
// CR LF, the duplicates text; nullopt when no program could start.
std::optional<QString> Executer(int mode, const QString& compte, const std::function<void()>& enCours = {});

// A workstation of the status written in mode -3: its list entry
// ("date user sur computer") and the two names it was made of, which find
// its Utilisateurs row (a user name may hold blanks).
struct Poste {
  QString libelle;
  QString utilisateur;
  QString ordinateur;
};
QList<Poste> LirePostes(const QString& statut);
// Their list entries.
QStringList Postes(const QString& statut);

inline const QString kHabilitationsExclure =
    QStringLiteral("Vous n'avez pas les habilitations pour effectuer cette opération.");
inline const QString kQuestionExclure = QStringLiteral("Confirmez-vous l'exclusion de ");
inline const QString kQuestionExclureFin = QStringLiteral(" de la procédure de synchro ?");
inline const QString kAucunPosteExclu =
    QStringLiteral("Aucun poste n'a été exclu : il n'est plus dans la base.");
// Marks the workstation's Utilisateurs row for the synchronisation program:
// "IGNORED" (excluded), or "DELETED" (excluded, its local data deleted).
// False, with the reason, when no row changed or the write failed.
bool Exclure(Base& base, const Poste& poste, bool supprimerDonnees, QString* raison);

}  // namespace Synchronisation
