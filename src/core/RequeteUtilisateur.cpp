#include "core/RequeteUtilisateur.h"

#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Dates.h"
#include "core/DialecteRequete.h"
#include "core/Droits.h"
#include "core/Horloge.h"
#include "core/Logs.h"
#include "core/Principale.h"
#include "core/SocietesVisibles.h"
#include "core/TraitementChaines.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QSet>
#include <QThread>
#include <cstring>
#include <mutex>
#include <sqlite3.h>

namespace {

std::function<void()>& TemoinPas() {
  static std::function<void()> temoin;
  return temoin;
}

std::function<void()>& TemoinTravail() {
  static std::function<void()> temoin;
  return temoin;
}

std::atomic<int>& BudgetLecture() {
  static std::atomic<int> budget{RequeteUtilisateur::kBudgetLectureMs};
  return budget;
}

// What the authorizer knows while the user's statement is prepared.
struct Garde {
  bool administrateur = false;
  // A user of a service: the companies only through the view in front of
  // the table, and nothing of the company-name index.
  bool restreint = false;
  bool refus = false;  // something was denied
};

bool CommencePar(const char* texte, const char* debut) {
  return texte && sqlite3_strnicmp(texte, debut, int(std::strlen(debut))) == 0;
}

bool Egal(const char* a, const char* b) { return a && sqlite3_stricmp(a, b) == 0; }

int Autoriser(void* donnees, int action, const char* a1, const char* a2, const char* base, const char* vue) {
  auto* garde = static_cast<Garde*>(donnees);
  auto refuser = [garde] {
    garde->refus = true;
    return SQLITE_DENY;
  };
  switch (action) {
    case SQLITE_SELECT:
    case SQLITE_RECURSIVE:
      return SQLITE_OK;
    case SQLITE_FUNCTION:
      if (Egal(a2, "load_extension") || Egal(a2, "fts3_tokenizer") || Egal(a2, "readfile") || Egal(a2, "writefile"))
        return refuser();
      return SQLITE_OK;
    case SQLITE_READ:
      if (Egal(a1, "sqlite_stmt") || Egal(a1, "dbstat")) return refuser();
      // Whatever the statement calls the table (main., "main"., [main].,
      // a view of a view...), the engine names the table read, its schema
      // and the view it is read through.
      if (garde->restreint) {
        if (Egal(a1, "Societes") && Egal(base, "main") && !Egal(vue, "Societes")) return refuser();
        if (CommencePar(a1, "SocietesNoms")) return refuser();
      }
      if (!garde->administrateur && Egal(a1, "Utilisateurs") && Egal(a2, "Parametres")) return SQLITE_IGNORE;
      return SQLITE_OK;
    default:
      return refuser();
  }
}

// The connection's switches for a text from outside the program.
void Verrouiller(sqlite3* db) {
  int ancien = 0;
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, &ancien);
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, &ancien);
  sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, &ancien);
  sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, 0, &ancien);
  sqlite3_limit(db, SQLITE_LIMIT_ATTACHED, 0);
}

// The names of tables and columns of the base, upper-cased, for the texts
// of the old dialect that double-quote a value.
QSet<QString> NomsDeLaBase(sqlite3* db) {
  QSet<QString> noms;
  sqlite3_stmt* requete = nullptr;
  const char* sql =
      "SELECT m.name, p.name FROM sqlite_schema AS m, pragma_table_info(m.name) AS p "
      "WHERE m.type IN ('table', 'view')";
  if (sqlite3_prepare_v2(db, sql, -1, &requete, nullptr) == SQLITE_OK) {
    while (sqlite3_step(requete) == SQLITE_ROW) {
      for (int c = 0; c < 2; ++c) {
        const auto* texte = reinterpret_cast<const char*>(sqlite3_column_text(requete, c));
        if (texte) noms.insert(QString::fromUtf8(texte).toUpper());
      }
    }
  }
  sqlite3_finalize(requete);
  return noms;
}

// Asked by the engine every thousand steps of its machine while the
// statement runs: stops it when the run is cancelled, or once it has held
// the file's read lock past the budget.
struct Surveillance {
  const std::atomic<bool>* annulation;
  sqlite3* db;
  int budgetMs;
  QElapsedTimer lecture;
  bool depasse = false;
  bool travail = false;  // a computation of ExecuterTravail

  bool Depasse() {
    if (budgetMs <= 0) return false;
    if (sqlite3_txn_state(db, "main") == SQLITE_TXN_NONE) {
      lecture.invalidate();
      return false;
    }
    if (!lecture.isValid()) lecture.start();
    if (lecture.elapsed() > budgetMs) depasse = true;
    return depasse;
  }
};

int Surveiller(void* donnees) {
  auto* s = static_cast<Surveillance*>(donnees);
  if (s->travail && TemoinTravail()) TemoinTravail()();
  return s->annulation->load() || s->Depasse() ? 1 : 0;
}

// The console's restrictions: no other file, no extension, of the pragmas
// only those that read the schema or check the file.
int AutoriserConsole(void*, int action, const char* a, const char* b, const char*, const char*) {
  // For a pragma, a is its name and b its argument; for a function, b is
  // its name.
  switch (action) {
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
      return SQLITE_DENY;
    case SQLITE_PRAGMA:
      return Egal(a, "table_info") || Egal(a, "index_list") || Egal(a, "integrity_check") ? SQLITE_OK : SQLITE_DENY;
    case SQLITE_FUNCTION:
      return Egal(b, "load_extension") || Egal(b, "fts3_tokenizer") || Egal(b, "readfile") || Egal(b, "writefile")
                 ? SQLITE_DENY
                 : SQLITE_OK;
    default:
      return SQLITE_OK;
  }
}

// The first word of the text, past blanks and comments, lower-cased.
QString PremierMot(const QString& texte) {
  for (const DialecteRequete::Jeton& j : DialecteRequete::Decouper(texte)) {
    using Genre = DialecteRequete::Jeton::Genre;
    if (j.genre == Genre::Blanc || j.genre == Genre::Commentaire) continue;
    return j.texte.toLower();
  }
  return QString();
}

ResultatRequete Echec(ResultatRequete::Etat etat, const QString& message) {
  ResultatRequete resultat;
  resultat.etat = etat;
  resultat.message = message;
  return resultat;
}

// Table names of the stored text in the case of the base, anywhere in the
// text, values included (kept from the former program; a bound parameter is
// no longer in the text).
QString CapitaliserTables(QString texte) {
  static const std::pair<const char*, const char*> kTables[] = {
      {"societes", "Societes"}, {"evenements", "Evenements"}, {"messages", "Messages"},
      {"cvao", "CVAO"},         {"finance", "Finance"},       {"contacts", "Contacts"}};
  for (const auto& [bas, nom] : kTables) texte.replace(QLatin1String(bas), QLatin1String(nom));
  return texte;
}

}  // namespace

// A statement ready to step: the connection, its restriction and the
// authorizer's state live as long as it does.
struct RequeteUtilisateur::Preparee {
  std::shared_ptr<Base> base;
  std::unique_ptr<SocietesVisibles> restriction;
  Garde garde;
  sqlite3_stmt* requete = nullptr;
  int limite = 0;
  int premiere = 0;  // the rows kept: from this one,
  int page = 0;      // this many (0 for all)
  bool console = false;  // the maintenance console: rows not kept, its messages
  ResultatRequete resultat;  // the columns, or the failure

  ~Preparee() {
    if (!base) return;
    sqlite3* db = base->Poignee();
    sqlite3_finalize(requete);
    sqlite3_progress_handler(db, 0, nullptr, nullptr);
    sqlite3_set_authorizer(db, nullptr, nullptr);
    restriction.reset();
  }
};

RequeteUtilisateur::RequeteUtilisateur() : RequeteUtilisateur(Principale::Chemin + u'/' + kNomFichierBase) {}

// What a run shares with Annuler, which may come from any thread.
struct RequeteUtilisateur::Suivi {
  std::atomic<bool> annulation{false};
  std::atomic<bool> enCours{false};
  std::mutex verrou;
  sqlite3* db = nullptr;  // the connection stepping now, under verrou
};

RequeteUtilisateur::RequeteUtilisateur(QString fichier)
    : m_fichier(std::move(fichier)), m_suivi(std::make_shared<Suivi>()) {}

void RequeteUtilisateur::DefinirTemoinPas(std::function<void()> temoin) { TemoinPas() = std::move(temoin); }

void RequeteUtilisateur::DefinirTemoinTravail(std::function<void()> temoin) { TemoinTravail() = std::move(temoin); }

void RequeteUtilisateur::DefinirBudgetLecture(int ms) { BudgetLecture().store(ms); }

bool RequeteUtilisateur::EnCours() const { return m_suivi->enCours.load(); }

void RequeteUtilisateur::Annuler() const {
  m_suivi->annulation.store(true);
  const std::lock_guard<std::mutex> garde(m_suivi->verrou);
  if (m_suivi->db) sqlite3_interrupt(m_suivi->db);
}

QString RequeteUtilisateur::AvisLimite(int limite) {
  return QStringLiteral("Résultat limité aux %1 premières occurrences").arg(limite);
}

bool RequeteUtilisateur::ContientMotInterdit(const QString& texte) {
  const QString haut = texte.toUpper();
  for (const char* mot : {"DELETE", "REFERENTIEL", "UPDATE ", "INSERT ", "ALTER "})
    if (haut.contains(QLatin1String(mot))) return true;
  return false;
}

QString RequeteUtilisateur::ParametreParDefaut(const QString& libelle, const QString& categorieParDefaut,
                                               bool pourExport) {
  const QString cle = TraitementChaines::NormaliserTexte(libelle);
  if (pourExport) {
    QString param;
    if (cle.contains(u"MOIS")) param = QStringLiteral("1");
    if (cle.contains(u"CATEGORIE")) param = categorieParDefaut;
    if (cle.contains(u"DEPARTEMENT")) param = QStringLiteral("75");
    return param;
  }
  if (cle.contains(u"MOIS")) return QStringLiteral("1");
  if (cle.contains(u"CATEGORIE")) return categorieParDefaut;
  if (cle.contains(u"DEPARTEMENT")) return QStringLiteral("75");
  if (cle.contains(u"PERIODE")) return Horloge::Aujourdhui().toString(QStringLiteral("dd/MM/yyyy")).mid(3, 7);
  if (cle.contains(u"FONCTION")) return QStringLiteral("PDG");
  return QString();
}

ResultatRequete RequeteUtilisateur::Verifier(const QString& texte) const {
  if (ContientMotInterdit(texte)) return Echec(ResultatRequete::Etat::Refusee, kNonAutorisee);
  return Lancer(texte, QString(), true, 0);
}

RequeteUtilisateur::TexteLance RequeteUtilisateur::TexteExecution(const DemandeRequete& demande) {
  const QString param = demande.param.isEmpty()
                            ? ParametreParDefaut(demande.libelle, demande.categorieParDefaut, false)
                            : demande.param;
  QString texte = CapitaliserTables(demande.texte);
  // Kept from the former program: the limit replaces the text's first seven
  // characters, normally "Select ", whatever they are.
  if (demande.limite) texte = QStringLiteral("Select ") + texte.mid(7);
  // A paged run keeps one page whatever the count: no cap but the Limite.
  return {texte, param, demande.limite ? kLimiteAffichage : demande.page > 0 ? 0 : kLimiteAbsolue};
}

ResultatRequete RequeteUtilisateur::Executer(const DemandeRequete& demande) const {
  m_suivi->annulation.store(false);
  if (ContientMotInterdit(demande.texte)) return Echec(ResultatRequete::Etat::Refusee, kNonAutorisee);
  const auto [texte, param, limite] = TexteExecution(demande);
  const std::unique_ptr<Preparee> preparee = Preparer(texte, param, false, limite);
  if (!preparee->resultat.Reussie()) return std::move(preparee->resultat);
  preparee->premiere = demande.premiere;
  preparee->page = demande.page;
  return Parcourir(*preparee);
}

ResultatRequete RequeteUtilisateur::ExecuterSansBloquer(const DemandeRequete& demande) const {
  m_suivi->annulation.store(false);
  if (ContientMotInterdit(demande.texte)) return Echec(ResultatRequete::Etat::Refusee, kNonAutorisee);
  // Prepared here, where the rights and the restriction are read; the rows
  // are stepped by the thread, which has the connection to itself until it
  // ends.
  const auto [texte, param, limite] = TexteExecution(demande);
  const std::unique_ptr<Preparee> preparee = Preparer(texte, param, false, limite);
  if (!preparee->resultat.Reussie()) return std::move(preparee->resultat);
  preparee->premiere = demande.premiere;
  preparee->page = demande.page;
  return ParcourirSansBloquer(*preparee);
}

ResultatRequete RequeteUtilisateur::ParcourirSansBloquer(Preparee& preparee) const {
  ResultatRequete resultat;
  SurUnFil([&] { resultat = Parcourir(preparee); });
  return resultat;
}

void RequeteUtilisateur::SurUnFil(const std::function<void()>& travail) const {
  QEventLoop attente;
  std::unique_ptr<QThread> fil(QThread::create(travail));
  QObject::connect(fil.get(), &QThread::finished, &attente, &QEventLoop::quit, Qt::QueuedConnection);
  fil->start();
  if (!fil->isFinished()) attente.exec();
  // Left before the thread's end: the program is quitting, and its last
  // wait must not be for a statement that may never end.
  if (!fil->isFinished()) Annuler();
  fil->wait();
}

void RequeteUtilisateur::Suivre(sqlite3* db) const {
  const std::lock_guard<std::mutex> garde(m_suivi->verrou);
  m_suivi->db = db;
  m_suivi->enCours.store(db != nullptr);
}

ResultatRequete RequeteUtilisateur::ExecuterTravail(const std::function<void(Base&)>& travail) const {
  m_suivi->annulation.store(false);
  ErreurBase erreur;
  std::shared_ptr<Base> base = Base::Ouvrir(m_fichier, ModeOuverture::LectureSeule, &erreur);
  if (!base) return Echec(ResultatRequete::Etat::Erreur, TexteBaseIndisponible(erreur));
  sqlite3* db = base->Poignee();
  Surveillance surveillance{&m_suivi->annulation, db, BudgetLecture().load(), {}};
  surveillance.travail = true;
  Suivre(db);
  sqlite3_progress_handler(db, 1000, &Surveiller, &surveillance);
  SurUnFil([&] { travail(*base); });
  sqlite3_progress_handler(db, 0, nullptr, nullptr);
  Suivre(nullptr);
  // The statements the work left prepared go with their connection, and
  // the file's lock with them.
  base.reset();
  if (surveillance.depasse)
    return Echec(ResultatRequete::Etat::Bloquante, kCalculBloquant.arg(std::max(1, surveillance.budgetMs / 1000)));
  if (m_suivi->annulation.load()) return Echec(ResultatRequete::Etat::Annulee, QString());
  ResultatRequete resultat;
  resultat.etat = ResultatRequete::Etat::Lignes;
  return resultat;
}

ResultatRequete RequeteUtilisateur::Extraire(const DemandeRequete& demande) const {
  m_suivi->annulation.store(false);
  if (ContientMotInterdit(demande.texte)) return Echec(ResultatRequete::Etat::Refusee, kNonAutorisee);
  const QString param = demande.param.isEmpty()
                            ? ParametreParDefaut(demande.libelle, demande.categorieParDefaut, true)
                            : demande.param;
  return Lancer(demande.texte, param, false, 0);
}

ResultatRequete RequeteUtilisateur::VerifierCondition(const QString& condition) const {
  if (ContientMotInterdit(condition)) return Echec(ResultatRequete::Etat::Refusee, kNonAutorisee);
  // The condition stands alone inside its parentheses: no comment that
  // would swallow the closing one, no parenthesis closed that it did not
  // open, no second statement.
  int profondeur = 0;
  for (const DialecteRequete::Jeton& j : DialecteRequete::Decouper(condition)) {
    using Genre = DialecteRequete::Jeton::Genre;
    if (j.genre == Genre::Commentaire || j.texte == u";") return Echec(ResultatRequete::Etat::Refusee, kNonAutorisee);
    if (j.genre == Genre::Chaine && (j.texte.size() < 2 || !j.texte.endsWith(u'\'')))
      return Echec(ResultatRequete::Etat::Erreur, kErreurSyntaxe + QStringLiteral("unrecognized token: ") + j.texte);
    if (j.genre != Genre::Symbole) continue;
    if (j.texte == u"(") ++profondeur;
    if (j.texte == u")" && --profondeur < 0) return Echec(ResultatRequete::Etat::Refusee, kNonAutorisee);
  }
  if (profondeur != 0) return Echec(ResultatRequete::Etat::Refusee, kNonAutorisee);

  ErreurBase erreur;
  const std::shared_ptr<Base> base = Base::Ouvrir(m_fichier, ModeOuverture::LectureSeule, &erreur);
  if (!base) return Echec(ResultatRequete::Etat::Erreur, TexteBaseIndisponible(erreur));
  const QSet<QString> noms = NomsDeLaBase(base->Poignee());
  DialecteRequete::Reglages reglages;
  reglages.usage = DialecteRequete::Usage::Condition;
  reglages.estNom = [&noms](const QString& nom) { return noms.contains(nom.toUpper()); };
  const DialecteRequete::Traduction traduction = DialecteRequete::Traduire(condition, reglages);
  if (traduction.tropComplexe) return Echec(ResultatRequete::Etat::Erreur, kTropComplexe);
  if (traduction.constructionRefusee)
    return Echec(ResultatRequete::Etat::Erreur, kErreurSyntaxe + *traduction.constructionRefusee);
  ResultatRequete resultat =
      Lancer(QStringLiteral("SELECT Num FROM Societes WHERE (") + traduction.texte + u')', QString(), true, 0);
  if (resultat.Reussie()) resultat.lignes = {{traduction.texte}};
  return resultat;
}

ResultatRequete RequeteUtilisateur::Lancer(const QString& texte, const QString& param, bool essai, int limite) const {
  const std::unique_ptr<Preparee> preparee = Preparer(texte, param, essai, limite);
  if (essai || !preparee->resultat.Reussie()) return std::move(preparee->resultat);
  return Parcourir(*preparee);
}

std::unique_ptr<RequeteUtilisateur::Preparee> RequeteUtilisateur::Preparer(const QString& texte, const QString& param,
                                                                           bool essai, int limite) const {
  auto p = std::make_unique<Preparee>();
  auto echec = [&p](ResultatRequete::Etat etat, const QString& message) {
    p->resultat = Echec(etat, message);
    return std::move(p);
  };
  ErreurBase erreur;
  std::shared_ptr<Base> base = Base::Ouvrir(m_fichier, ModeOuverture::LectureSeule, &erreur);
  if (!base) return echec(ResultatRequete::Etat::Erreur, TexteBaseIndisponible(erreur));
  sqlite3* db = base->Poignee();
  Verrouiller(db);
  p->base = base;
  p->restriction = std::make_unique<SocietesVisibles>(*base);

  std::optional<QSet<QString>> noms;
  DialecteRequete::Reglages reglages;
  reglages.usage = essai ? DialecteRequete::Usage::Essai : DialecteRequete::Usage::Execution;
  reglages.param = param;
  reglages.estNom = [&noms, db](const QString& nom) {
    if (!noms) noms = NomsDeLaBase(db);
    return noms->contains(nom.toUpper());
  };
  const DialecteRequete::Traduction traduction = DialecteRequete::Traduire(texte, reglages);
  if (traduction.tropComplexe) return echec(ResultatRequete::Etat::Erreur, kTropComplexe);
  if (traduction.constructionRefusee)
    return echec(ResultatRequete::Etat::Erreur, kErreurSyntaxe + *traduction.constructionRefusee);
  if (traduction.parametreInvalide) return echec(ResultatRequete::Etat::Erreur, kErreurExecution);

  // The view stands in front of the table; the authorizer refuses the table
  // itself whatever the text calls it.
  p->garde.restreint = p->restriction->Active();
  p->garde.administrateur = Habilitation(Droit::Administration);
  // Set for the life of the statement: the engine asks it again when it
  // prepares the statement anew after a change of the schema.
  sqlite3_set_authorizer(db, &Autoriser, &p->garde);
  const QByteArray sql = traduction.texte.toUtf8();
  const char* reste = nullptr;
  const int rc = sqlite3_prepare_v3(db, sql.constData(), int(sql.size()), 0, &p->requete, &reste);
  if (p->garde.refus) return echec(ResultatRequete::Etat::Refusee, kNonAutorisee);
  // A run says only that the report failed; the test says why.
  auto raison = [&](const QString& description) { return essai ? kErreurSyntaxe + description : kErreurExecution; };
  if (rc != SQLITE_OK) {
    const QString moteur = QString::fromUtf8(sqlite3_errmsg(db));
    if (moteur.contains(u"stack overflow") || moteur.contains(u"too large"))
      return echec(ResultatRequete::Etat::Erreur, kTropComplexe);
    return echec(ResultatRequete::Etat::Erreur, raison(moteur));
  }
  if (!p->requete) return echec(ResultatRequete::Etat::Erreur, raison(QStringLiteral("la requête est vide")));
  const QString suite = reste ? QString::fromUtf8(reste, int(sql.constData() + sql.size() - reste)) : QString();
  if (!DialecteRequete::SeulementBlancs(suite) || !sqlite3_stmt_readonly(p->requete) ||
      sqlite3_column_count(p->requete) == 0)
    return echec(ResultatRequete::Etat::Refusee, kNonAutorisee);

  for (int i = 0; i < traduction.valeurs.size(); ++i)
    if (!ValeursBase::Lier(p->requete, i + 1, traduction.valeurs[i]))
      return echec(ResultatRequete::Etat::Erreur, raison(QString::fromUtf8(sqlite3_errmsg(db))));

  p->resultat.etat = ResultatRequete::Etat::Lignes;
  const int colonnes = sqlite3_column_count(p->requete);
  for (int c = 0; c < colonnes; ++c) {
    p->resultat.colonnes << QString::fromUtf8(sqlite3_column_name(p->requete, c));
    p->resultat.tablesOrigine << QString::fromUtf8(sqlite3_column_table_name(p->requete, c));
    p->resultat.champsOrigine << QString::fromUtf8(sqlite3_column_origin_name(p->requete, c));
  }
  if (traduction.limite > 0) limite = limite > 0 ? std::min(limite, traduction.limite) : traduction.limite;
  p->limite = limite;
  return p;
}

ResultatRequete RequeteUtilisateur::Parcourir(Preparee& p) const {
  sqlite3* db = p.base->Poignee();
  ResultatRequete& resultat = p.resultat;
  const int colonnes = int(resultat.colonnes.size());
  const int limite = p.limite;
  // The console's writing statement holds the write lock, which it must
  // keep to its end: only Annuler stops it.
  const bool lecture = !p.console || sqlite3_stmt_readonly(p.requete);
  Surveillance surveillance{&m_suivi->annulation, db, lecture ? BudgetLecture().load() : 0, {}};
  Suivre(db);
  sqlite3_progress_handler(db, 1000, &Surveiller, &surveillance);
  int pas = SQLITE_ROW;
  qint64 rang = 0;
  while (limite == 0 || rang < limite) {
    if (TemoinPas()) TemoinPas()();
    pas = sqlite3_step(p.requete);
    if (pas != SQLITE_ROW) break;
    if (!p.console && rang >= p.premiere && (p.page == 0 || resultat.lignes.size() < p.page)) {
      QVariantList ligne;
      ligne.reserve(colonnes);
      for (int c = 0; c < colonnes; ++c) ligne << ValeursBase::Lire(p.requete, c);
      resultat.lignes << std::move(ligne);
    }
    ++rang;
  }
  // Stopped at the limit: told only when a row was left.
  const bool reste = pas == SQLITE_ROW && sqlite3_step(p.requete) == SQLITE_ROW;
  const QString erreurMoteur = QString::fromUtf8(sqlite3_errmsg(db));
  // The read lock goes with the end of the statement, before anything else.
  sqlite3_reset(p.requete);
  sqlite3_progress_handler(db, 0, nullptr, nullptr);
  Suivre(nullptr);
  if (surveillance.depasse)
    return Echec(ResultatRequete::Etat::Bloquante, kBloquante.arg(std::max(1, surveillance.budgetMs / 1000)));
  if (m_suivi->annulation.load()) return Echec(ResultatRequete::Etat::Annulee, QString());
  if (reste) resultat.limiteAtteinte = limite;
  if (pas != SQLITE_ROW && pas != SQLITE_DONE)
    return Echec(ResultatRequete::Etat::Erreur, p.console ? MessageConsole(erreurMoteur) : kErreurExecution);
  resultat.total = rang;
  resultat.premiere = p.premiere;
  return std::move(resultat);
}

ResultatRequete RequeteUtilisateur::ExecuterConsole(const QString& texte) const {
  m_suivi->annulation.store(false);
  auto p = std::make_unique<Preparee>();
  p->console = true;
  ErreurBase erreur;
  // A connection of the program (its collations and functions, which the
  // triggers of the tables call), for this statement alone.
  std::shared_ptr<Base> base = Base::Ouvrir(m_fichier, ModeOuverture::LectureEcriture, &erreur);
  if (!base) return Echec(ResultatRequete::Etat::Erreur, TexteBaseIndisponible(erreur));
  sqlite3* db = base->Poignee();
  p->base = base;
  int ancien = 0;
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, &ancien);
  sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, &ancien);
  sqlite3_limit(db, SQLITE_LIMIT_ATTACHED, 0);
  // Compaction rewrites the whole file under every workstation: it has its
  // own window. The engine asks the authorizer nothing for it.
  if (PremierMot(texte) == u"vacuum") return Echec(ResultatRequete::Etat::Refusee, kNonAutorisee);
  sqlite3_set_authorizer(db, &AutoriserConsole, nullptr);
  const QByteArray sql = texte.toUtf8();
  const char* reste = nullptr;
  const int rc = sqlite3_prepare_v3(db, sql.constData(), int(sql.size()), 0, &p->requete, &reste);
  if (rc != SQLITE_OK) return Echec(ResultatRequete::Etat::Erreur, MessageConsole(QString::fromUtf8(sqlite3_errmsg(db))));
  if (!p->requete) return Echec(ResultatRequete::Etat::Erreur, QStringLiteral("La requête est vide."));
  const QString suite = reste ? QString::fromUtf8(reste, int(sql.constData() + sql.size() - reste)) : QString();
  if (!DialecteRequete::SeulementBlancs(suite)) return Echec(ResultatRequete::Etat::Refusee, kNonAutorisee);
  p->resultat.etat = ResultatRequete::Etat::Lignes;
  ResultatRequete resultat = ParcourirSansBloquer(*p);
  if (resultat.Reussie()) Logs::EcrireJournal(QStringLiteral("Console SQL : ") + texte);
  return resultat;
}

QString RequeteUtilisateur::MessageConsole(const QString& moteur) {
  auto apres = [&moteur](const char* debut) { return moteur.mid(moteur.indexOf(QLatin1String(debut)) + int(std::strlen(debut))).trimmed(); };
  if (moteur.contains(u"not authorized") || moteur.contains(u"authorization denied") ||
      moteur.contains(u"prohibited"))
    return kNonAutorisee;
  if (moteur.contains(u"no such table:")) return QStringLiteral("La table « %1 » n'existe pas dans la base.").arg(apres("no such table:"));
  if (moteur.contains(u"no such column:")) return QStringLiteral("La colonne « %1 » n'existe pas.").arg(apres("no such column:"));
  if (moteur.contains(u"no such function:"))
    return QStringLiteral("La fonction « %1 » n'existe pas.").arg(apres("no such function:"));
  if (moteur.contains(u"syntax error")) {
    const qsizetype debut = moteur.indexOf(u'"');
    const qsizetype fin = moteur.lastIndexOf(u'"');
    if (debut >= 0 && fin > debut)
      return QStringLiteral("Erreur de syntaxe près de « %1 ».").arg(moteur.mid(debut + 1, fin - debut - 1));
    return QStringLiteral("Erreur de syntaxe dans la requête.");
  }
  if (moteur.contains(u"incomplete input")) return QStringLiteral("La requête est incomplète.");
  if (moteur.contains(u"UNIQUE constraint failed"))
    return QStringLiteral("Valeur refusée : elle existe déjà (%1).").arg(apres("UNIQUE constraint failed:"));
  if (moteur.contains(u"constraint failed"))
    return QStringLiteral("Valeur refusée par une règle de la table (%1).").arg(moteur);
  if (moteur.contains(u"locked") || moteur.contains(u"busy"))
    return QStringLiteral("La base est occupée par un autre poste de travail ; réessayez dans un instant.");
  if (moteur.contains(u"readonly")) return QStringLiteral("La base est ouverte en lecture seule.");
  if (moteur.contains(u"interrupted")) return QStringLiteral("Requête interrompue.");
  if (moteur.contains(u"too many") || moteur.contains(u"too large") || moteur.contains(u"stack overflow"))
    return kTropComplexe;
  return QStringLiteral("La base a refusé la requête (%1).").arg(moteur);
}
