#include "core/RequeteUtilisateur.h"

#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Dates.h"
#include "core/DialecteRequete.h"
#include "core/Droits.h"
#include "core/Horloge.h"
#include "core/Principale.h"
#include "core/SocietesVisibles.h"
#include "core/TraitementChaines.h"

#include <QEventLoop>
#include <QSet>
#include <QThread>
#include <sqlite3.h>

namespace {

std::function<void()>& TemoinPas() {
  static std::function<void()> temoin;
  return temoin;
}

// What the authorizer knows while the user's statement is prepared.
struct Garde {
  bool administrateur = false;
  bool refus = false;  // something was denied
};

bool Egal(const char* a, const char* b) { return a && sqlite3_stricmp(a, b) == 0; }

int Autoriser(void* donnees, int action, const char* a1, const char* a2, const char*, const char*) {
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

int Interrompre(void* drapeau) { return static_cast<std::atomic<bool>*>(drapeau)->load() ? 1 : 0; }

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

RequeteUtilisateur::RequeteUtilisateur(QString fichier) : m_fichier(std::move(fichier)) {}

void RequeteUtilisateur::DefinirTemoinPas(std::function<void()> temoin) { TemoinPas() = std::move(temoin); }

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
  return {texte, param, demande.limite ? kLimiteAffichage : kLimiteAbsolue};
}

ResultatRequete RequeteUtilisateur::Executer(const DemandeRequete& demande) const {
  m_annulation->store(false);
  if (ContientMotInterdit(demande.texte)) return Echec(ResultatRequete::Etat::Refusee, kNonAutorisee);
  const auto [texte, param, limite] = TexteExecution(demande);
  return Lancer(texte, param, false, limite);
}

ResultatRequete RequeteUtilisateur::ExecuterSansBloquer(const DemandeRequete& demande) const {
  m_annulation->store(false);
  if (ContientMotInterdit(demande.texte)) return Echec(ResultatRequete::Etat::Refusee, kNonAutorisee);
  // Prepared here, where the rights and the restriction are read; the rows
  // are stepped by the thread, which has the connection to itself until it
  // ends.
  const auto [texte, param, limite] = TexteExecution(demande);
  const std::unique_ptr<Preparee> preparee = Preparer(texte, param, false, limite);
  if (!preparee->resultat.Reussie()) return std::move(preparee->resultat);
  ResultatRequete resultat;
  QEventLoop attente;
  std::unique_ptr<QThread> fil(QThread::create([&] { resultat = Parcourir(*preparee); }));
  QObject::connect(fil.get(), &QThread::finished, &attente, &QEventLoop::quit, Qt::QueuedConnection);
  fil->start();
  if (!fil->isFinished()) attente.exec();
  fil->wait();
  return resultat;
}

ResultatRequete RequeteUtilisateur::Extraire(const DemandeRequete& demande) const {
  m_annulation->store(false);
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
  if (traduction.constructionRefusee)
    return echec(ResultatRequete::Etat::Erreur, kErreurSyntaxe + *traduction.constructionRefusee);
  if (traduction.parametreInvalide) return echec(ResultatRequete::Etat::Erreur, kErreurExecution);

  // The view stands in front of the table for every name but main.Societes,
  // the only way to the table itself (no other file can be attached).
  if (p->restriction->Active() && DialecteRequete::NommeTableDuSchema(traduction.texte, QStringLiteral("main"),
                                                                      QStringLiteral("Societes")))
    return echec(ResultatRequete::Etat::Refusee, kNonAutorisee);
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
  if (rc != SQLITE_OK) return echec(ResultatRequete::Etat::Erreur, raison(QString::fromUtf8(sqlite3_errmsg(db))));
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
  sqlite3_progress_handler(db, 1000, &Interrompre, m_annulation.get());
  int pas = SQLITE_ROW;
  while (limite == 0 || resultat.lignes.size() < limite) {
    if (TemoinPas()) TemoinPas()();
    pas = sqlite3_step(p.requete);
    if (pas != SQLITE_ROW) break;
    QVariantList ligne;
    ligne.reserve(colonnes);
    for (int c = 0; c < colonnes; ++c) ligne << ValeursBase::Lire(p.requete, c);
    resultat.lignes << std::move(ligne);
  }
  if (m_annulation->load()) return Echec(ResultatRequete::Etat::Annulee, QString());
  if (pas == SQLITE_ROW) {
    // Stopped at the limit: told only when a row was left.
    if (sqlite3_step(p.requete) == SQLITE_ROW) resultat.limiteAtteinte = limite;
  } else if (pas != SQLITE_DONE) {
    return Echec(ResultatRequete::Etat::Erreur, kErreurExecution);
  }
  return std::move(resultat);
}
