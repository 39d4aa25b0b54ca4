#include "settings/ConsoleSql.h"

#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/BoiteSaisie.h"
#include "core/Droits.h"
#include "core/Logs.h"
#include "core/MessageBox.h"
#include "core/Principale.h"

#include <QFile>
#include <sqlite3.h>

#include <memory>

namespace ConsoleSql {

namespace {

struct FinalisationSqlite {
  void operator()(sqlite3_stmt* requete) const { sqlite3_finalize(requete); }
};

int Autoriser(void*, int action, const char* a, const char* b, const char*, const char*) {
  // For a pragma, a is its name and b its argument; for a function, b is
  // its name.
  switch (action) {
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
      return SQLITE_DENY;
    case SQLITE_PRAGMA: {
      const QByteArray nom = QByteArray(a ? a : "").toLower();
      return nom == "table_info" || nom == "index_list" || nom == "integrity_check" ? SQLITE_OK : SQLITE_DENY;
    }
    case SQLITE_FUNCTION: {
      const QByteArray nom = QByteArray(b ? b : "").toLower();
      return nom == "load_extension" || nom == "fts3_tokenizer" ? SQLITE_DENY : SQLITE_OK;
    }
    default:
      return SQLITE_OK;
  }
}

// Whether what follows the first statement holds another one.
bool AutreInstruction(sqlite3* connexion, const char* reste) {
  while (reste && *reste) {
    sqlite3_stmt* brute = nullptr;
    const char* suite = nullptr;
    if (sqlite3_prepare_v2(connexion, reste, -1, &brute, &suite) != SQLITE_OK) return true;
    std::unique_ptr<sqlite3_stmt, FinalisationSqlite> requete(brute);
    if (requete) return true;
    if (suite == reste) break;
    reste = suite;
  }
  return false;
}

}  // namespace

// Whether SQLite refused the statement through the authorizer.
bool Refus(sqlite3* connexion, int code) {
  return code == SQLITE_AUTH || QByteArray(sqlite3_errmsg(connexion)).startsWith("not authorized");
}

Resultat Executer(const QString& fichier, const QString& texte) {
  // A connection of the program (its collations and functions, which the
  // triggers of the tables call), used for this statement alone.
  ErreurBase erreur;
  const std::shared_ptr<Base> base = Base::Ouvrir(fichier, ModeOuverture::LectureEcriture, &erreur);
  if (!base) return {false, erreur.description};
  sqlite3* connexion = base->Poignee();
  sqlite3_db_config(connexion, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(connexion, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
  sqlite3_set_authorizer(connexion, Autoriser, nullptr);
  const QByteArray sql = texte.toUtf8();
  sqlite3_stmt* instruction = nullptr;
  const char* reste = nullptr;
  const int preparation = sqlite3_prepare_v2(connexion, sql.constData(), int(sql.size()), &instruction, &reste);
  std::unique_ptr<sqlite3_stmt, FinalisationSqlite> requete(instruction);
  if (preparation != SQLITE_OK)
    return {false, Refus(connexion, preparation) ? kNonAutorisee : QString::fromUtf8(sqlite3_errmsg(connexion))};
  if (!requete) return {false, QString()};
  if (AutreInstruction(connexion, reste)) return {false, kNonAutorisee};
  // Compaction rewrites the whole file under every workstation: it has its
  // own window.
  if (QString::fromUtf8(sqlite3_sql(requete.get())).trimmed().startsWith(QLatin1String("vacuum"), Qt::CaseInsensitive))
    return {false, kNonAutorisee};
  Logs::EcrireJournal(QStringLiteral("Console SQL : ") + texte);
  int pas = SQLITE_ROW;
  while ((pas = sqlite3_step(requete.get())) == SQLITE_ROW) {
  }
  if (pas != SQLITE_DONE) return {true, QString::fromUtf8(sqlite3_errmsg(connexion))};
  return {true, QString()};
}

void Ouvrir() {
  if (!Habilitation(Droit::Administration)) return;
  const QString texte = DemanderSaisie(kInvite);
  if (texte.trimmed().isEmpty()) return;
  // The shared connection lets the file go while the console writes.
  FermerConnexion();
  const Resultat resultat = Executer(Principale::Chemin + QStringLiteral("/") + kNomFichierBase, texte);
  if (!resultat.message.isEmpty()) AfficherMessage(resultat.message, 0);
}

}  // namespace ConsoleSql
