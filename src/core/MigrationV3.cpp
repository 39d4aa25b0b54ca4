/*
 * Upgrades a database through a series of short transactions, each one a step whose statements may
 * fail without stopping the rest. One Executeur holds the connection for the whole run and
 * remembers the last failure, which the status lines show. The order counts: the saved queries are
 * imported right after their table is created, and the change columns come once the two new tables
 * exist. A base that did not open does not stop the run either: each step then fails and the
 * status lines say so.
 */
#include "core/MigrationV3.h"

#include "core/BaseDonnees.h"
#include "core/Ecrans.h"
#include "core/Fichiers.h"
#include "core/Horloge.h"
#include "core/MessageBox.h"
#include "core/Principale.h"
#include "core/Schema.h"
#include "core/TraitementChaines.h"

#include <QFileInfo>

namespace {

const QString& kQuestion = kQuestionMigrationV3;

// The same limits as the CHECK clauses of NomReq and Categorie in the CREATE TABLE below. Text is
// cut to them beforehand, since SQLite refuses a row that breaks a CHECK.
constexpr int kLongueurNomReq = 50;
constexpr int kLongueurCategorie = 30;

void InfoAccueil(const QString& texte) {
  if (Ecrans::FormChargee(Ecrans::Accueil::Nom)) Ecrans::Appeler(Ecrans::Accueil::Nom, Ecrans::Accueil::DefinirInfo, texte);
}

void AfficherInfo(const QString& texte) {
  Ecrans::Appeler(Ecrans::FormBasDePage::Nom, Ecrans::FormBasDePage::AfficherInfo, texte);
}

// Runs the statements of the migration, each allowed to fail, and keeps the
// description of the last failure for the status lines. The statements of
// one step make one transaction, so that a step is written whole or not at
// all, and quickly: one write to the file rather than one a statement.
class Executeur {
 public:
  explicit Executeur(std::shared_ptr<Base> base) : m_base(std::move(base)) {}

  // A failure is recorded and returned, but it does not end the step: the next statement still
  // runs, so a column that already exists does not keep the others from being added.
  bool Executer(const QString& sql) {
    if (m_base && m_base->Executer(sql)) return true;
    Retenir();
    return false;
  }
  // Runs etape inside one transaction; false when the step could not be
  // written (the file busy past the timeout, a full disk).
  template <typename Corps>
  bool Etape(Corps&& etape) {
    if (!m_base) return Retenir(), false;
    Transaction transaction(*m_base);
    if (!transaction.EstOuverte()) return Retenir(), false;
    etape();
    if (transaction.Valider()) return true;
    Retenir();
    return false;
  }
  const QString& DerniereErreur() const { return m_derniereErreur; }
  Base* Connexion() const { return m_base.get(); }

 private:
  // Without a connection there is no error to read from it, hence the fixed text.
  void Retenir() {
    m_derniereErreur = m_base ? m_base->DerniereErreur().description
                              : QStringLiteral("la base de données n'est pas ouverte");
  }

  std::shared_ptr<Base> m_base;
  // The last failure of the whole run, not of one step: a success does not clear it.
  QString m_derniereErreur;
};

// The list in PJ comes first; the one under CheminInitial is read only when the first gives no
// text.
QString LireFichierRequetes() {
  QString texte = Fichiers::LireFichier(Principale::Chemin + QStringLiteral("/PJ/listerequetes.txt"));
  if (texte.isEmpty()) texte = Fichiers::LireFichier(Principale::CheminInitial + QStringLiteral("/listerequetes.txt"));
  return texte;
}

// The table a query reads, from the text after its first " from ":
// "Select * from Contacts where ..." gives "Contacts".
QString CategorieDe(const QString& sql) {
  // The search is case-sensitive, so a query written with " FROM " gets an empty category. In the
  // example above the match is at 8; skipping the 6 characters of " from " leaves "Contacts where
  // ...", which is then cut at its first blank.
  const qsizetype position = sql.indexOf(QStringLiteral(" from "));
  if (position < 0) return QString();
  QString cle = TraitementChaines::NormaliserTexte(sql.mid(position + 6));
  const qsizetype blanc = cle.indexOf(u' ');
  if (blanc >= 0) cle.truncate(blanc);
  return TraitementChaines::NomPropre(cle).left(kLongueurCategorie);
}

void ImporterRequetes(Base& base) {
  const QString texte = LireFichierRequetes();
  if (texte.isEmpty()) return;
  // AUTOINCREMENT numbers start at 1, so this selects no row: the set serves to add rows and to
  // tell which columns exist.
  Enregistrements requetes = base.OuvrirEnregistrements(QStringLiteral("SELECT * FROM Requetes WHERE Num = -1"));
  // The change columns come later in the run: on a previous-version table
  // DtMAJ does not exist yet and the row is saved without it.
  const bool avecDate = requetes.IndexChamp(QStringLiteral("DtMAJ")) >= 0;
  for (const QString& ligne : texte.split(QStringLiteral("\r\n"))) {
    if (ligne.isEmpty()) continue;
    // The fields are the name, one that is not read, then the query, so a query in this list
    // cannot itself hold a semicolon. With fewer than three fields the query is empty.
    const QStringList champs = ligne.split(u';');
    const QString requete = champs.size() >= 3 ? champs.at(2) : QString();
    if (!requetes.AjouterNouveau()) continue;
    // The chain stops at the first refused field; the row is then abandoned below, and the lines
    // after it still get their turn.
    bool ok = requetes.Definir(QStringLiteral("NomReq"), champs.at(0).left(kLongueurNomReq)) &&
              requetes.Definir(QStringLiteral("ContenuReq"), requete) &&
              requetes.Definir(QStringLiteral("Categorie"), CategorieDe(requete));
    if (ok && avecDate) ok = requetes.Definir(QStringLiteral("DtMAJ"), Horloge::MaintenantTexteBase());
    if (ok) ok = requetes.MettreAJour();
    if (!ok) requetes.AnnulerMiseAJour();
  }
}

// Tables that receive the two change columns. Each name goes into the SQL text as it is, so it
// must be a plain identifier.
const char* const kTablesChangement[] = {"Societes", "Campagnes",    "Evenements", "Messages",
                                         "Contacts", "Articles",     "Utilisateurs", "Finance",
                                         "Modeles",  "Liens",        "Processus",  "Requetes"};

}  // namespace

void MigrationV3(bool confirmer) {
  if (confirmer) {
    // Only Annuler stops the run: Ok goes on, and so does Aucune (0).
    if (AfficherMessage(kQuestion, 1) == Reponse::Annuler) return;
  } else {
    InfoAccueil(QStringLiteral("Migration base V3"));
  }

  FermerConnexion();
  Executeur e(OuvrirBase());

  e.Etape([&] {
    // When the table already exists the CREATE fails, which skips the import and the default
    // filters, so a second run does not add the same queries twice. Success also proves that
    // Connexion() is not null.
    if (e.Executer(QStringLiteral(
            "CREATE TABLE Requetes (Num INTEGER PRIMARY KEY AUTOINCREMENT, "
            "NomReq TEXT COLLATE NOCASE CHECK (length(NomReq) <= 50), "
            "Categorie TEXT COLLATE NOCASE CHECK (length(Categorie) <= 30), "
            "ContenuReq TEXT COLLATE NOCASE, LastParam TEXT COLLATE NOCASE CHECK (length(LastParam) <= 50)) STRICT"))) {
      ImporterRequetes(*e.Connexion());
      for (const QString& filtre : Schema::FiltresParDefaut()) e.Executer(filtre);
    }
  });

  e.Etape([&] {
    e.Executer(QStringLiteral(
        "CREATE TABLE Articles (Num INTEGER PRIMARY KEY AUTOINCREMENT, "
        "RefArticle TEXT COLLATE NOCASE CHECK (length(RefArticle) <= 50) UNIQUE, "
        "LibArticle TEXT COLLATE NOCASE CHECK (length(LibArticle) <= 100), MontantArticle REAL, StockArticle INTEGER, "
        "NumSoc INTEGER) STRICT"));
  });
  AfficherInfo(QStringLiteral("Create table Article : ") + e.DerniereErreur());

  e.Etape([&] {
    e.Executer(QStringLiteral("ALTER TABLE Contacts ADD COLUMN Titre TEXT COLLATE NOCASE CHECK (length(Titre) <= 5)"));
  });
  AfficherInfo(QStringLiteral("Alter table Contacts : ") + e.DerniereErreur());

  e.Etape([&] { e.Executer(QStringLiteral("ALTER TABLE Societes ADD COLUMN NumContact INTEGER")); });
  AfficherInfo(QStringLiteral("Alter table Societes : ") + e.DerniereErreur());

  e.Etape([&] {
    for (int i = 6; i <= 9; ++i) {
      // arg replaces both %1 marks, so for i = 6 the column and its CHECK both name Article6. Four
      // numbers with four columns each make 16 additions.
      e.Executer(QStringLiteral("ALTER TABLE Finance ADD COLUMN Article%1 TEXT COLLATE NOCASE CHECK (length(Article%1) <= 100)").arg(i));
      e.Executer(QStringLiteral("ALTER TABLE Finance ADD COLUMN Montant%1 REAL").arg(i));
      e.Executer(QStringLiteral("ALTER TABLE Finance ADD COLUMN Quantite%1 REAL").arg(i));
      e.Executer(QStringLiteral("ALTER TABLE Finance ADD COLUMN TVA%1 REAL").arg(i));
    }
    e.Executer(QStringLiteral("ALTER TABLE Finance ADD COLUMN Objet TEXT COLLATE NOCASE CHECK (length(Objet) <= 250)"));
    e.Executer(QStringLiteral("ALTER TABLE Finance ADD COLUMN Numero INTEGER"));
  });

  e.Etape([&] {
    // Articles and Requetes are in the list, so the steps that create them must come before. In
    // rows already there NumDist reads 0, while DtMAJ, which has no default, reads NULL.
    for (const char* table : kTablesChangement) {
      e.Executer(QStringLiteral("ALTER TABLE %1 ADD COLUMN NumDist INTEGER DEFAULT 0").arg(QLatin1String(table)));
      e.Executer(QStringLiteral("ALTER TABLE %1 ADD COLUMN DtMAJ TEXT COLLATE NOCASE").arg(QLatin1String(table)));
    }
  });
  AfficherInfo(QStringLiteral("Alter table Fin : ") + e.DerniereErreur());
  // Connexion() is null when the base did not open, so it is tested before it is dereferenced.
  if (e.Connexion() && !Schema::CompleterIndex(*e.Connexion()))
    AfficherInfo(QStringLiteral("Index : ") + e.Connexion()->DerniereErreur().description);

  FermerConnexion();
}
