#pragma once
// The database page of the settings dialog without its widgets: the history
// of the database files used on this workstation, whether a database counts
// as local or collaborative, the captions of the page's links, the
// redirection file read by the next start, and the switch to another
// database file.
//
// The switch keeps a safe order: the new file is recognised, opened and
// migrated (when the user agrees) before anything of the current set-up
// changes; only then are the database folder, the redirection file and the
// history written and the screens reloaded. A switch that fails at any step
// before that leaves the program on the database it had.

#include <QString>
#include <QStringList>

namespace BaseDeDonnees {

inline const QString kPlusAccessible = QStringLiteral("Cette base n'est plus accessible");
inline const QString kLocaleInaccessible = QStringLiteral("La base locale n'est pas accessible");
inline const QString kDossierInaccessible = QStringLiteral(
    "Le dossier dans lequel se trouve la base de données n'est pas accessible en lecture/écriture");
inline const QString kLibelleBaseSur = QStringLiteral("Base sur : ");
inline const QString kQuestionConnexion = QStringLiteral("Confirmez-vous la connexion à la base ");

// <private temporary folder>/histobasesBX.txt: one database file a line, in
// the order of first use, without duplicates.
QString FichierHistorique();
QStringList LireHistorique();
// Appends the file when the history does not hold it yet (exact comparison).
bool AjouterAHistorique(const QString& fichierBase);
// Deletes the history file; true when there was one.
bool EffacerHistorique();

// The local database: <data folder>/Brennix/Brennix.dat.
QString BaseLocale();
// <data folder>/Brennix/redirection.txt, which the start-up follows.
QString FichierRedirection();
// Replaces the redirection file with the one line `dossier`.
bool EcrireRedirection(const QString& dossier);

// Whether a database file counts as collaborative: its folder lies on a
// network file system, and it is not the program's own data folder.
bool EstCollaborative(const QString& fichierBase);
// "Réseau" for a database folder on a network file system, else "Local".
QString LocBase(const QString& dossier);

// The page's collaborative link: the file it reconnects (its tooltip, empty:
// none) and its caption; and whether the current database counts as
// collaborative (the diagram's active line and the links' colours).
struct EtatLiens {
  bool collaborative = false;
  QString libelle;
  QString fichier;
};
// baseActuelle is the current database file; historique the history list
// in order (a later entry wins, as the page draws them one after another).
EtatLiens Liens(const QString& baseActuelle, const QStringList& historique, const QString& libelleDepart);

// The switch to the database file `cible` (its folder becomes the database
// folder, whatever the file's own name: the program's database of that
// folder is Brennix.dat). Nothing happens for an empty target. A user
// without the administration right is refused. A file that is not a
// database of this program is refused and left as it is; an empty file
// becomes a new database only after the user's yes; an older database is
// migrated only after the user's confirmation. True when the program now
// works on the target; false (with the reason already shown, or a cancel)
// leaves everything as it was.
bool ChangerBase(const QString& cible);

// The file dialog's answer, then the switch. An empty answer (the dialog
// cancelled) switches again to the target already held, if any; a file
// whose folder is not writable is refused. baseCible is the dialog's target,
// kept from one switch to the next while the dialog stays loaded.
bool ChoisirBase(const QString& choisi, QString& baseCible);
// A history entry double-clicked: gone, it is said so; else after the
// user's confirmation the switch to it.
bool ReconnecterHistorique(const QString& entree, QString& baseCible);
// "Se connecter à la base locale par défaut".
bool ConnecterBaseLocale(QString& baseCible);

}  // namespace BaseDeDonnees
