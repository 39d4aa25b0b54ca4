#pragma once
// The operations of the system page of the settings dialog that act on the
// whole database or on the program, without their widgets: the purge of all
// data, the backup copy of the database file, and the update link.

#include <QDate>
#include <QString>
#include <functional>

class Base;

namespace OperationsSysteme {

inline const QString kHabilitations =
    QStringLiteral("Vous n'avez pas les habilitations suffisantes pour effectuer cette opération");
inline const QString kPurgeQuestion = QStringLiteral("Confirmez-vous la suppression de toutes les données ?");
inline const QString kPurgeConfirmation = QStringLiteral(
    "Ceci va supprimer toutes les occurrences de la base de données. Confirmez-vous la suppression de toutes les "
    "données ?");
inline const QString kPurgeConfirmationSynchro = QStringLiteral(
    "Ceci va supprimer toutes les occurrences de la base de données mais ne se propagera pas aux postes "
    "synchronisés. Confirmez-vous ?");
inline const QString kPurgeEchec = QStringLiteral("La purge a échoué : ");
inline const QString kSauvegardeEffectuee = QStringLiteral("Sauvegarde effectuée");
inline const QString kSauvegardeEchec = QStringLiteral(
    "La sauvegarde a échouée, Vérifier que personne n'est connnecté sur la base via Brennix avec de lancer "
    "l'opération");
inline const QString kMiseAJourEnCours = QStringLiteral(
    "La mise à jour ne peut pas se faire actuellement, un processus de mise à jour sur la base est en cours. "
    "Veuillez réessayer dans quelques instants");
inline const QString kMiseAJourPaquets =
    QStringLiteral("Les mises à jour de Brennix sont installées par le gestionnaire de paquets du système.");

// The six tables of the data, emptied together in one write transaction:
// any failure leaves every row in place. False with the reason.
bool ViderTables(Base& base, QString* raison);

// The purge: the administration right, both questions (the second says
// whether synchronised sites are spared), the tables emptied, then the mail
// worker unloaded, the company tree rebuilt, "Suppression totale" journaled
// and the synchronised mode switched off. True when the data was deleted.
bool Purger();

// The backup copy of the day in the database folder: "Brennix-dd-MM-yyyy.dat".
QString FichierSauvegarde(const QString& dossier, const QDate& jour);
// Copies the live database beside cible (the file itself under a read
// lock on a local disk, SQLite's page copy otherwise), checks the copy, then
// puts it in cible's place in one rename. False with the reason; a failed
// backup leaves cible as it was.
bool Sauvegarder(Base& source, const QString& cible, QString* raison);
// The page's link: the copy of today beside the database and its message.
bool EffectuerSauvegarde();

// How many windows titled exactly "Brennix" run on this workstation (tests
// replace it).
std::function<int(const QString& titre)>& CompterInstances();
// "Mettre à jour": refused while another instance runs; otherwise only the
// notice that the system's package manager installs the updates (nothing is
// downloaded or started).
void MettreAJour();

}  // namespace OperationsSysteme
