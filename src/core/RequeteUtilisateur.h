#pragma once
// The one runner of SQL that users write: saved reports, the designer's
// texts, saved company filters, the parameter of a report.
//
// Such a text runs as written, since running it is the job, but on a
// connection of its own that can only read: the file opened read-only, the
// engine's defensive switches on, no extension, no attached file, and an
// authorizer that lets a statement read and call functions and nothing else.
// One statement only, and one that returns rows. The user's parameter is
// bound, never pasted into the text; texts in the old dialect of the former
// database engine (#m/d/y# dates, * and ? wildcards, &, [names], top n,
// left() and its kin) are translated when they run, the stored text staying
// as the user typed it.
//
// For a user of a service, the companies the statement sees are those of
// SocietesVisibles, and a direct read of main.Societes is refused.
// Utilisateurs.Parametres (protected passwords and tokens) reads as NULL
// unless the user holds the administration right.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <atomic>
#include <functional>
#include <memory>

class Base;
struct sqlite3;

// What a report asks of the runner.
struct DemandeRequete {
  QString texte;    // the stored text, placeholders included
  QString param;    // the user's parameter, as typed
  QString libelle;  // the criterion label (LParam), which chooses the defaults
  // The company screen's category list entry 1, the default of a criterion
  // on the category.
  QString categorieParDefaut;
  bool limite = false;  // first 1000 rows only (Limite ticked)
  // The rows kept: from row premiere (counted from 0), at most page of them;
  // the others are stepped and counted, never kept. 0 keeps every row up to
  // the hard cap.
  int premiere = 0;
  int page = 0;
};

struct ResultatRequete {
  enum class Etat {
    Lignes,        // the statement ran: colonnes and lignes hold its result
    Refusee,       // not allowed to run ("Requête non autorisée")
    Erreur,        // the text or the parameter does not make a statement
    Annulee,       // stopped by Annuler: no row kept
    // Stopped after holding the file's read lock longer than the budget,
    // which would have made the other workstations' saves fail.
    Bloquante,
  };
  Etat etat = Etat::Erreur;
  QString message;  // the French text for the user, empty for Lignes
  QStringList colonnes;
  // The table and the column each result column comes from (empty for an
  // expression).
  QStringList tablesOrigine, champsOrigine;
  QList<QVariantList> lignes;
  // The rows stopped at this count (the Limite, a "top n" or the hard cap);
  // 0 when every row was read.
  int limiteAtteinte = 0;
  // Every row the statement gave (up to the limits), kept or not; the first
  // kept is row premiere.
  qint64 total = 0;
  int premiere = 0;

  bool Reussie() const { return etat == Etat::Lignes; }
};

class RequeteUtilisateur {
 public:
  static constexpr int kLimiteAffichage = 1000;
  static constexpr int kLimiteAbsolue = 100000;

  static inline const QString kNonAutorisee = QStringLiteral("Requête non autorisée");
  static inline const QString kErreurSyntaxe = QStringLiteral("Erreur de syntaxe dans la requête : ");
  static inline const QString kErreurExecution = QStringLiteral("Erreur dans la requête, vérifiez le paramètre saisi");
  static inline const QString kTropComplexe = QStringLiteral("Requête trop complexe");
  static inline const QString kBloquante = QStringLiteral(
      "La requête a été interrompue : elle lisait la base depuis plus de %1 secondes et aurait empêché les autres "
      "postes d'enregistrer. Restreignez-la (une condition plus précise, moins de tables, ou « Résultat limité aux "
      "1000 premières occurrences ») puis relancez-la.");
  // How long a statement may hold the file's read lock: well under the wait
  // of the other workstations' writers (ReglagesBase::attenteVerrouMs).
  static constexpr int kBudgetLectureMs = 5000;

  // On the file of the shared database (Principale::Chemin's Brennix.dat).
  RequeteUtilisateur();
  explicit RequeteUtilisateur(QString fichier);

  // The test before a run or a save: prepares the text, never steps it. Bare
  // placeholders after a blank are taken as 1 and #parametre# as today; a
  // placeholder glued to what precedes it stays a name and fails.
  ResultatRequete Verifier(const QString& texte) const;

  // Runs the report with its parameter, the run-time defaults, the table
  // names capitalised and the limits. Stops with Annulee once Annuler is
  // called, from any thread.
  ResultatRequete Executer(const DemandeRequete& demande) const;
  // The same, the rows stepped on a thread of their own while the window's
  // events go on (Annuler stops it).
  ResultatRequete ExecuterSansBloquer(const DemandeRequete& demande) const;

  // The rows of an export: the export's own defaults, no capitalisation,
  // no limit.
  ResultatRequete Extraire(const DemandeRequete& demande) const;

  // A saved company condition (the text after "where"): checked as
  // SELECT Num FROM Societes WHERE (condition). On success, message is
  // empty and the result's only line holds the condition as the company
  // list must run it (the old dialect translated).
  ResultatRequete VerifierCondition(const QString& condition) const;

  // Stops the run at once, from any thread: the statement is interrupted
  // and the file's lock let go.
  void Annuler() const;
  // Whether a run of this runner is stepping its statement now.
  bool EnCours() const;

  // The maintenance console of the settings dialog: one statement of any
  // kind, writing ones included, on a read-write connection of its own with
  // the console's restrictions (no attached file, no extension, no VACUUM,
  // pragmas table_info, index_list and integrity_check only), stepped like a
  // report (Annuler stops it). Its rows are not kept; message is French.
  // Only a statement that ran to its end is written to the journal.
  ResultatRequete ExecuterConsole(const QString& texte) const;
  // A computation of a screen made of the program's own statements (the
  // filter's event criterion, the blocks of the statistics): the work reads
  // through a read-only connection of its own, on a thread of its own while
  // the window's events go on, watched as a report is: Annuler stops it at
  // once, the read-lock budget stops it with Bloquante (kCalculBloquant),
  // the program's end stops it. The work must not touch a widget. Lignes,
  // with no row, when it ran to its end; whatever the work computed after
  // another outcome is not to be shown.
  ResultatRequete ExecuterTravail(const std::function<void(Base&)>& travail) const;
  static inline const QString kCalculBloquant = QStringLiteral(
      "Le calcul a été interrompu : il lisait la base depuis plus de %1 secondes et aurait empêché les autres postes "
      "d'enregistrer. Restreignez-le ou relancez-le plus tard.");

  // The French sentence of a failure SQLite gave the console.
  static QString MessageConsole(const QString& erreurMoteur);

  // The notice under a cut result: "Résultat limité aux 1000 premières
  // occurrences".
  static QString AvisLimite(int limite);

  // The parameter a report runs with while Param is empty, from the
  // normalised caption; pourExport takes the export's three defaults
  // (MOIS, CATEGORIE, DEPARTEMENT, the later winning) instead of the run's
  // five (the first winning).
  static QString ParametreParDefaut(const QString& libelle, const QString& categorieParDefaut, bool pourExport);

  // Whether the upper-cased text holds one of the words a report may not
  // hold (DELETE, REFERENTIEL, "UPDATE ", "INSERT ", "ALTER ").
  static bool ContientMotInterdit(const QString& texte);

  // Called once per step of the user's statement (tests count them).
  static void DefinirTemoinPas(std::function<void()> temoin);
  // Called from the engine's progress calls while a computation of
  // ExecuterTravail runs, on its thread (tests slow it).
  static void DefinirTemoinTravail(std::function<void()> temoin);
  // The read-lock budget of every runner (tests shorten it); 0 for none.
  static void DefinirBudgetLecture(int ms);

 private:
  struct Preparee;
  struct TexteLance {
    QString texte;
    QString param;
    int limite;
  };
  static TexteLance TexteExecution(const DemandeRequete& demande);
  struct Suivi;
  ResultatRequete Lancer(const QString& texte, const QString& param, bool essai, int limite) const;
  std::unique_ptr<Preparee> Preparer(const QString& texte, const QString& param, bool essai, int limite) const;
  ResultatRequete Parcourir(Preparee& preparee) const;
  // Steps the statement on a thread of its own while the window's events go
  // on; the run is stopped when the event loop is left from outside (the
  // program ends).
  ResultatRequete ParcourirSansBloquer(Preparee& preparee) const;
  // Runs the work on a thread of its own while the window's events go on;
  // the run is cancelled when the event loop is left from outside.
  void SurUnFil(const std::function<void()>& travail) const;
  // The connection Annuler interrupts, nullptr when the run ends.
  void Suivre(sqlite3* db) const;

  QString m_fichier;
  std::shared_ptr<Suivi> m_suivi;
};
