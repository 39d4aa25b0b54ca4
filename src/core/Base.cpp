/*
 * Wraps an SQLite connection: opening a file with the rollback journal, running statements,
 * nesting transactions, and reading or editing rows through record sets. Base and the record sets
 * it opens share one Connexion, which holds the engine's handle, two stores of prepared statements
 * and the last error. Base::Executer runs a statement to its end, while OuvrirEnregistrements
 * lends one to an Enregistrements, which gives it back when closed. Engine codes pass through
 * ErreurBase::DepuisCode to become a kind and a French sentence. Once the connection is closed,
 * record sets still open report that they are at their end.
 */
#include "core/Base.h"

#include "core/CleRecherche.h"
#include "core/Logs.h"
#include "core/OrdreFrancais.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <sqlite3.h>

namespace detail {

// The columns of a result, worked out once for a statement kept for reuse.
struct DescriptionResultat {
  // Raw bytes, so that DecritResultat can compare them with the engine's names without converting
  // each one to a QString.
  std::vector<QByteArray> nomsMoteur;  // as the engine gives them
  std::vector<QString> noms;
  // When two columns have the same name, both indexes keep the first one; the second can still be
  // read by its number.
  QHash<QString, int> indexExact;
  QHash<QString, int> indexMinuscule;
  // The table the first column comes from; empty when that column is an expression. The edit
  // methods build their INSERT and UPDATE on it.
  QString table;
};

// Shared by Base and its record sets through shared_ptr, so it lives until the last of them lets
// go. A null db marks a closed connection.
struct Connexion {
  sqlite3* db = nullptr;
  QString fichier;
  bool lectureSeule = false;
  bool journalPartageImpossible = false;
  QString modeJournal;
  // Owned here and keyed by the exact SQL text. Preparer hands them out; its callers reset them
  // and must not finalize them.
  QHash<QString, sqlite3_stmt*> requetes;  // prepared statements kept for reuse
  // The statements of record sets that were closed, kept for the next record
  // set of the same text (one per text: a second one open at once prepares
  // its own).
  struct RequeteLibre {
    sqlite3_stmt* requete = nullptr;
    std::shared_ptr<const DescriptionResultat> description;
  };
  // An entry is taken out while a record set uses it, so emptying this store never finalizes a
  // statement in use.
  QHash<QString, RequeteLibre> libres;
  ErreurBase derniere;

  void ViderLibres() {
    for (const RequeteLibre& libre : std::as_const(libres)) sqlite3_finalize(libre.requete);
    libres.clear();
  }

  // Finalizes both stores, closes, then clears db, so a second call does nothing. Record sets
  // still open see the null handle and finalize their own statement in Liberer.
  void Fermer() {
    if (!db) return;
    for (sqlite3_stmt* requete : std::as_const(requetes)) sqlite3_finalize(requete);
    requetes.clear();
    ViderLibres();
    // Record sets still open keep their statements; the engine closes the
    // connection once they are finalised.
    sqlite3_close_v2(db);
    db = nullptr;
  }
  ~Connexion() { Fermer(); }
};

}  // namespace detail

using detail::Connexion;

namespace {

// Limit of each of the two stores. A full store is emptied whole, not by age: the 129th distinct
// text finalizes the 128 before it and starts the store again.
constexpr int kTailleCacheRequetes = 128;

// What the engine said of its last failure; nothing when its last call
// succeeded (its text would be "not an error", as after a refusal decided
// here on a connection that opened well).
QString MessageMoteur(sqlite3* db) {
  if (!db || sqlite3_errcode(db) == SQLITE_OK) return QString();
  return QString::fromUtf8(sqlite3_errmsg(db));
}

// One record of the error log per failure: the statement and what the engine
// said. Bound values never reach the log; a statement is cut short, as the
// text of a long filter says nothing more past its start.
constexpr qsizetype kLongueurInstructionLog = 400;

void Signaler(const QString& sql, int code, const QString& message) {
  Logs::LogErreur(QStringLiteral("Base"), code, sql.left(kLongueurInstructionLog) + QStringLiteral(" : ") + message);
}

// The engine's own words are added in brackets when they differ from the French description. They
// are left out for SQLITE_MISUSE, which is used here for refusals made without calling the engine:
// its last message would then belong to another call.
void Signaler(const QString& sql, const ErreurBase& erreur, sqlite3* db) {
  const QString moteur = MessageMoteur(db);
  QString message = erreur.description;
  if (!moteur.isEmpty() && moteur != message && (erreur.code & 0xFF) != SQLITE_MISUSE) message += QStringLiteral(" (") + moteur + u')';
  Signaler(sql, erreur.code, message);
}

// Names can't be bound as parameters, so they are quoted into the statement. The name a"b becomes
// "a""b": the inner quote is doubled so that it doesn't end the name.
QString Citer(const QString& nom) {
  QString cite = nom;
  cite.replace(u'"', QStringLiteral("\"\""));
  return u'"' + cite + u'"';
}

// LIKE as the former engine did it: the case of every letter is ignored,
// accented ones included ("é" matches "É"). '%' and '_' are the wildcards.
bool Correspond(const QString& motif, const QString& texte, QChar echappement, bool avecEchappement) {
  // Both texts and the escape must already be case-folded, which FonctionLike does. Only the last
  // % is remembered: on a mismatch it takes one more character and the match resumes after it.
  // With %ab on aab, the first try matches an a, then fails on the second a; the % then takes the
  // first a, and ab matches the rest.
  qsizetype p = 0, t = 0;
  qsizetype pEtoile = -1, tEtoile = -1;
  const qsizetype finMotif = motif.size(), finTexte = texte.size();
  while (t < finTexte) {
    if (p < finMotif) {
      const QChar c = motif.at(p);
      // An escaped character must match itself. On a mismatch, control goes to the retreat below
      // and not to the wildcard tests. An escape that ends the pattern protects nothing and is
      // read like the pattern's other characters.
      if (avecEchappement && c == echappement && p + 1 < finMotif) {
        if (motif.at(p + 1) == texte.at(t)) {
          p += 2;
          ++t;
          continue;
        }
      } else if (c == u'%') {
        pEtoile = p++;
        tEtoile = t;
        continue;
      } else if (c == u'_' || c == texte.at(t)) {
        ++p;
        ++t;
        continue;
      }
    }
    // Reached on a mismatch, and also when the pattern is used up while text remains. Without a %
    // to stretch, the match is lost.
    if (pEtoile < 0) return false;
    p = pEtoile + 1;
    t = ++tEtoile;
  }
  while (p < finMotif && motif.at(p) == u'%') ++p;
  // The text is used up, so what is left of the pattern may only be %, which also matches nothing:
  // ab% matches ab, and ab_ doesn't.
  return p == finMotif;
}

// The same match on the UTF-8 bytes, for a pattern of ASCII characters only
// (the usual case: a name typed without accents), without making texts of
// the bytes. Under case folding, two characters beyond ASCII become ASCII
// letters: the Kelvin sign (k) and the long s (s); every other one can only
// match a "_" or a "%".
int LongueurCaractere(const unsigned char* texte, int i, int fin) {
  const unsigned char c = texte[i];
  // The length comes from the first byte alone: 0xC3, which starts é, gives 2. A continuation byte
  // counts as 1, and the result is cut at fin, so a truncated character can't take the caller past
  // the end.
  const int n = c < 0xC0 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
  return std::min(n, fin - i);
}

// Answers the lower-case ASCII value of the character at i, or -1 when it can't equal an ASCII
// one, and sets longueur to the bytes it takes. A is 65 and gives 97; é gives -1 with a length of
// 2.
int LettreAscii(const unsigned char* texte, int i, int fin, int& longueur) {
  const unsigned char c = texte[i];
  if (c < 0x80) {
    longueur = 1;
    return c >= 'A' && c <= 'Z' ? c + 32 : c;
  }
  if (c == 0xE2 && i + 2 < fin && texte[i + 1] == 0x84 && texte[i + 2] == 0xAA) {
    longueur = 3;
    return 'k';
  }
  if (c == 0xC5 && i + 1 < fin && texte[i + 1] == 0xBF) {
    longueur = 2;
    return 's';
  }
  longueur = LongueurCaractere(texte, i, fin);
  return -1;
}

// Same method as Correspond, with positions in bytes but moves by whole characters, so that _
// takes both bytes of é at once. The pattern must be ASCII; echappement is a lower-case ASCII
// code, or -1 for none.
bool CorrespondAscii(const unsigned char* motif, int finMotif, const unsigned char* texte, int finTexte,
                     int echappement) {
  auto minuscule = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : int(c); };
  int p = 0, t = 0;
  int pEtoile = -1, tEtoile = -1;
  while (t < finTexte) {
    if (p < finMotif) {
      const unsigned char c = motif[p];
      int longueur = 0;
      if (echappement >= 0 && minuscule(c) == echappement && p + 1 < finMotif) {
        if (LettreAscii(texte, t, finTexte, longueur) == minuscule(motif[p + 1])) {
          p += 2;
          t += longueur;
          continue;
        }
      } else if (c == '%') {
        pEtoile = p++;
        tEtoile = t;
        continue;
      } else if (c == '_') {
        ++p;
        t += LongueurCaractere(texte, t, finTexte);
        continue;
      } else if (LettreAscii(texte, t, finTexte, longueur) == minuscule(c)) {
        ++p;
        t += longueur;
        continue;
      }
    }
    if (pEtoile < 0) return false;
    p = pEtoile + 1;
    tEtoile += LongueurCaractere(texte, tEtoile, finTexte);
    // On to the next byte where the letter after the "%" may start: an ASCII
    // byte, or the first byte of the two characters that fold to ASCII
    // (never a byte inside a character).
    if (p < finMotif && motif[p] != '%' && motif[p] != '_' && minuscule(motif[p]) != echappement) {
      // With %mer on "La mer", the failure at byte 0 leads straight to the m at byte 3; the main
      // loop never tries bytes 1 and 2.
      const int cherche = minuscule(motif[p]);
      while (tEtoile < finTexte) {
        const unsigned char o = texte[tEtoile];
        // 0xE2 and 0xC5 also begin many other characters. Stopping there only proposes a start,
        // which LettreAscii then accepts or rejects.
        if ((o < 0x80 && minuscule(o) == cherche) || o == 0xE2 || o == 0xC5) break;
        ++tEtoile;
      }
    }
    t = tEtoile;
  }
  while (p < finMotif && motif[p] == '%') ++p;
  return p == finMotif;
}

bool EstAscii(const unsigned char* octets, int longueur) {
  for (int i = 0; i < longueur; ++i) {
    if (octets[i] >= 0x80) return false;
  }
  return true;
}

// The engine passes X LIKE Y as like(Y, X): argv[0] is the pattern and argv[1] the text. A NULL on
// either side gives NULL, which a WHERE takes as no match.
void FonctionLike(sqlite3_context* contexte, int argc, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
    sqlite3_result_null(contexte);
    return;
  }
  auto texteDe = [](sqlite3_value* v) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
  };
  QChar echappement;
  bool avecEchappement = false;
  if (argc == 3 && sqlite3_value_type(argv[2]) != SQLITE_NULL) {
    // The usual escape, one ASCII character, read without making a text of
    // it: the function runs once per row the statement looks at.
    const auto* octets = sqlite3_value_text(argv[2]);
    if (sqlite3_value_bytes(argv[2]) == 1 && octets[0] < 0x80) {
      // Folded like the pattern it is compared with: under ESCAPE 'X', both X and x in the pattern
      // act as the escape.
      echappement = QChar(octets[0] >= 'A' && octets[0] <= 'Z' ? octets[0] + 32 : octets[0]);
      avecEchappement = true;
    }
  }
  // Reached by an escape that isn't a single ASCII byte. An empty one or one of several characters
  // is an error, while a NULL escape counts as none.
  if (!avecEchappement && argc == 3 && sqlite3_value_type(argv[2]) != SQLITE_NULL) {
    const QString esc = texteDe(argv[2]);
    if (esc.size() != 1) {
      sqlite3_result_error(contexte, "ESCAPE expression must be a single character", -1);
      return;
    }
    echappement = esc.at(0).toCaseFolded();
    avecEchappement = true;
  }
  const auto* motif = sqlite3_value_text(argv[0]);
  const int longueurMotif = sqlite3_value_bytes(argv[0]);
  // The byte version needs the pattern and the escape in ASCII, but the text may hold accents. A
  // pattern such as é% goes to the case-folded QString version below.
  if (EstAscii(motif, longueurMotif) && (!avecEchappement || echappement.unicode() < 0x80)) {
    // Asked for before sqlite3_value_bytes, so that the length is that of the UTF-8 text, also
    // when the value was a number.
    const auto* texte = sqlite3_value_text(argv[1]);
    const int echappe = avecEchappement ? int(echappement.unicode()) : -1;
    sqlite3_result_int(contexte,
                       CorrespondAscii(motif, longueurMotif, texte, sqlite3_value_bytes(argv[1]), echappe) ? 1 : 0);
    return;
  }
  const QString motifReplie = texteDe(argv[0]).toCaseFolded();
  const QString texte = texteDe(argv[1]).toCaseFolded();
  sqlite3_result_int(contexte, Correspond(motifReplie, texte, echappement, avecEchappement) ? 1 : 0);
}

void Configurer(sqlite3* db) {
  // Extended codes tell one constraint from another, which DescriptionRefus needs: a uniqueness
  // refusal comes as 2067 instead of 19. Where only the family counts, & 0xFF finds it again,
  // since 2067 = 8 × 256 + 19.
  sqlite3_extended_result_codes(db, 1);
  // Set before Sonder runs, so that the first read of the file already waits for a lock instead of
  // failing at once.
  sqlite3_busy_timeout(db, ReglagesBase::Courants().attenteVerrouMs);
  // A double-quoted word is always a name, never silently a string.
  sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
  const int drapeaux = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
  // Replaces the engine's LIKE on this handle only, so the handle reopened in Ouvrir must go
  // through Configurer again. The two and three argument forms are separate functions: with one of
  // them missing, LIKE with and without ESCAPE would follow different case rules.
  sqlite3_create_function_v2(db, "like", 2, drapeaux, nullptr, FonctionLike, nullptr, nullptr, nullptr);
  sqlite3_create_function_v2(db, "like", 3, drapeaux, nullptr, FonctionLike, nullptr, nullptr, nullptr);
  OrdreFrancais::Declarer(db);
  CleRecherche::Declarer(db);
  // Room for the pages a search of a large base reads (the companies'
  // rows of a few thousand results and their indexes), so that the next
  // search finds them in memory instead of reading them again: 64 MB at
  // most, taken only as pages are read.
  sqlite3_exec(db, "PRAGMA cache_size = -65536", nullptr, nullptr, nullptr);
}

// Reads the file once, so that a locked or foreign file fails at opening.
int Sonder(sqlite3* db) {
  // Opening a database doesn't read its content, so a file of another kind would otherwise fail at
  // the caller's first statement. This query needs the schema, which brings errors such as
  // SQLITE_NOTADB out here.
  sqlite3_stmt* requete = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master", -1, &requete, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(requete);
    // A count answers one row, so SQLITE_ROW is the success expected; it becomes SQLITE_OK to give
    // the caller a single value to test.
    if (rc == SQLITE_ROW) rc = SQLITE_OK;
  }
  sqlite3_finalize(requete);
  return rc;
}

// The journal mode the statement answers ("delete", "wal"...); empty with
// *code set when it fails.
QString LireJournal(sqlite3* db, const char* sql, int* code) {
  sqlite3_stmt* requete = nullptr;
  QString mode;
  int rc = sqlite3_prepare_v2(db, sql, -1, &requete, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(requete);
  if (rc == SQLITE_ROW) {
    // In lower case, as the callers compare it with "delete".
    mode = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(requete, 0))).toLower();
    rc = SQLITE_OK;
  }
  if (rc != SQLITE_OK) Signaler(QString::fromLatin1(sql), rc, MessageMoteur(db));
  sqlite3_finalize(requete);
  *code = rc;
  return mode;
}

// The rollback journal on every connection. A file left in WAL by another
// workstation is switched back; that needs the file to itself, so the switch
// fails while another connection holds it in WAL. Answers the mode got.
QString ChoisirJournal(sqlite3* db) {
  int code = SQLITE_OK;
  // Read first, so that a file already in rollback mode isn't asked to switch. An answer other
  // than "delete", the empty one of a failure included, makes Ouvrir reopen the file for reading
  // only.
  const QString actuel = LireJournal(db, "PRAGMA journal_mode", &code);
  if (actuel == u"delete") return actuel;
  return LireJournal(db, "PRAGMA journal_mode=DELETE", &code);
}

// What a constraint refused, in French, with what the engine names (the
// table and column, the rule, or the text of a trigger's refusal).
QString DescriptionRefus(int code, const QString& messageMoteur) {
  // From "UNIQUE constraint failed: Notes.Titre", the part after the colon is kept, and the
  // sentence ends in (Notes.Titre). A message without ": " is kept whole, as a trigger's own text
  // may be.
  const qsizetype deuxPoints = messageMoteur.indexOf(QStringLiteral(": "));
  const QString objet = deuxPoints >= 0 ? messageMoteur.mid(deuxPoints + 2) : messageMoteur;
  QString texte;
  switch (code) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY: texte = QStringLiteral("valeur déjà enregistrée alors qu'elle doit être unique"); break;
    case SQLITE_CONSTRAINT_NOTNULL: texte = QStringLiteral("valeur obligatoire manquante"); break;
    case SQLITE_CONSTRAINT_CHECK: texte = QStringLiteral("valeur refusée par la règle de sa colonne"); break;
    case SQLITE_CONSTRAINT_DATATYPE:
    case SQLITE_MISMATCH: texte = QStringLiteral("valeur d'un type que sa colonne refuse"); break;
    case SQLITE_CONSTRAINT_FOREIGNKEY: texte = QStringLiteral("la ligne liée n'existe pas"); break;
    case SQLITE_CONSTRAINT_TRIGGER: texte = QStringLiteral("écriture refusée par une règle de la base"); break;
    case SQLITE_TOOBIG: texte = QStringLiteral("valeur trop grande"); break;
    default: texte = QStringLiteral("écriture refusée par une contrainte de la base"); break;
  }
  return objet.isEmpty() ? texte : texte + QStringLiteral(" (") + objet + u')';
}

}  // namespace

// Goes from the most precise answer to the vaguest: the engine's known wordings, then the primary
// code, then a sentence that shows the number. The order matters: the "near" form must be tried
// before the plain "syntax error" that it also contains.
QString ErreurBase::Phrase(int code, const QString& messageMoteur) {
  // The engine's messages name their object after a colon, some between
  // double quotes: "no such column: Absente", "near \"FORM\": syntax error".
  const QString m = messageMoteur.trimmed();
  // Takes what follows the prefix, without its outer double quotes: "no such column: Absente"
  // gives Absente, which cite then shows as « Absente ».
  auto apres = [&](QStringView prefixe) -> QString {
    QString objet = m.mid(prefixe.size()).trimmed();
    if (objet.size() >= 2 && objet.startsWith(u'"') && objet.endsWith(u'"')) objet = objet.mid(1, objet.size() - 2);
    return objet;
  };
  auto cite = [](const QString& objet) -> QString { return QStringLiteral("« ") + objet + QStringLiteral(" »"); };
  struct Prefixe {
    QStringView debut;
    const char16_t* phrase;  // %1: the object named
  };
  static const Prefixe kPrefixes[] = {
      {u"no such table:", u"la table %1 n'existe pas"},
      {u"no such column:", u"la colonne %1 n'existe pas"},
      {u"no such function:", u"la fonction %1 n'existe pas"},
      {u"no such index:", u"l'index %1 n'existe pas"},
      {u"no such view:", u"la vue %1 n'existe pas"},
      {u"ambiguous column name:", u"le nom de colonne %1 désigne plusieurs colonnes"},
      {u"unrecognized token:", u"la requête contient un signe qu'elle ne sait pas lire : %1"},
      {u"misuse of aggregate:", u"le calcul de regroupement %1 est employé là où il ne peut pas l'être"},
      {u"misuse of aggregate function", u"le calcul de regroupement %1 est employé là où il ne peut pas l'être"},
      {u"wrong number of arguments to function", u"la fonction %1 n'a pas le bon nombre de valeurs"},
      {u"no such collation sequence:", u"l'ordre de tri %1 n'existe pas"},
      {u"duplicate column name:", u"la colonne %1 existe déjà"},
  };
  for (const Prefixe& p : kPrefixes)
    if (m.startsWith(p.debut, Qt::CaseInsensitive)) return QString::fromUtf16(p.phrase).arg(cite(apres(p.debut)));
  if (m.startsWith(u"near ") && m.endsWith(u": syntax error")) {
    // 5 is the length of "near " and 14 that of ": syntax error". The message near "FORM": syntax
    // error has 25 characters, which leaves 6: the word with its quotes, removed on the next line.
    QString objet = m.mid(5, m.size() - 5 - 14).trimmed();
    if (objet.size() >= 2 && objet.startsWith(u'"') && objet.endsWith(u'"')) objet = objet.mid(1, objet.size() - 2);
    return QStringLiteral("la requête est mal écrite près de ") + cite(objet);
  }
  if (m.contains(u"syntax error")) return QStringLiteral("la requête est mal écrite");
  if (m == u"incomplete input") return QStringLiteral("la requête est incomplète");
  if (m.contains(u"parser stack overflow") || m.contains(u"too many levels") || m.contains(u"Expression tree is too large"))
    return QStringLiteral("la requête est trop imbriquée pour être lue");
  if (m.contains(u"values were supplied") || m.contains(u"values for") ||
      m.contains(u"do not have the same number of result columns"))
    return QStringLiteral("le nombre de valeurs ne correspond pas au nombre de colonnes");
  if (m.startsWith(u"table ") && m.contains(u" has no column named ")) {
    // In "table Notes has no column named Titre", milieu is 11: the table is the 5 characters from
    // 6, and the column starts at 11 + 21 = 32. The arg call with two values fills both places at
    // once, so a %2 inside a table name stays as it is.
    const qsizetype milieu = m.indexOf(u" has no column named ");
    return QStringLiteral("la table %1 n'a pas de colonne %2")
        .arg(cite(m.mid(6, milieu - 6).trimmed()), cite(m.mid(milieu + 21).trimmed()));
  }
  if (m.startsWith(u"table ") && m.endsWith(u" already exists"))
    return QStringLiteral("la table %1 existe déjà").arg(cite(m.mid(6, m.size() - 6 - 15).trimmed()));
  if (m.contains(u"too many SQL variables")) return QStringLiteral("la requête a trop de valeurs à lier");
  // DepuisCode handles the lock, access, disk and constraint families itself before it calls
  // Phrase, so they have no case here.
  switch (code & 0xFF) {
    case SQLITE_INTERRUPT: return QStringLiteral("l'opération a été interrompue");
    case SQLITE_NOMEM: return QStringLiteral("la mémoire manque pour mener l'opération");
    case SQLITE_RANGE: return QStringLiteral("une valeur de la requête n'a pas de place où se lier");
    case SQLITE_SCHEMA: return QStringLiteral("la structure de la base a changé pendant l'opération");
    case SQLITE_MISUSE: return QStringLiteral("la base de données a été appelée hors de son usage (erreur interne)");
    case SQLITE_ABORT: return QStringLiteral("l'opération a été abandonnée");
    case SQLITE_NOLFS: return QStringLiteral("le fichier est trop grand pour ce système");
    case SQLITE_ERROR: return QStringLiteral("la requête n'a pas pu être exécutée");
    default: return QStringLiteral("l'opération sur la base de données a échoué (code %1)").arg(code);
  }
}

ErreurBase ErreurBase::DepuisCode(int code, const QString& messageMoteur) {
  ErreurBase erreur;
  erreur.code = code;
  erreur.moteur = messageMoteur;
  // The low byte is the primary code and decides the kind, while erreur.code keeps the extended
  // one. OK, ROW and DONE aren't failures: they give code 0 and no description.
  switch (code & 0xFF) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
      erreur.code = 0;
      return erreur;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      erreur.genre = GenreErreur::EnUsage;
      erreur.description = QStringLiteral("le fichier est utilisé par un autre poste et ne peut pas être verrouillé");
      break;
    case SQLITE_CANTOPEN:
      erreur.genre = GenreErreur::Illisible;
      erreur.description = QStringLiteral("le fichier est introuvable ou ne peut pas être ouvert");
      break;
    case SQLITE_NOTADB:
      erreur.genre = GenreErreur::Illisible;
      erreur.description = QStringLiteral("le fichier n'est pas une base de données");
      break;
    case SQLITE_CORRUPT:
      erreur.genre = GenreErreur::Illisible;
      erreur.description = QStringLiteral("le fichier de base de données est endommagé");
      break;
    case SQLITE_PERM:
    case SQLITE_AUTH:
      erreur.genre = GenreErreur::Illisible;
      erreur.description = QStringLiteral("accès au fichier refusé");
      break;
    case SQLITE_IOERR:
    case SQLITE_FULL:
      erreur.genre = GenreErreur::Illisible;
      erreur.description = QStringLiteral("erreur de lecture ou d'écriture sur le disque");
      break;
    case SQLITE_READONLY:
      erreur.genre = GenreErreur::LectureSeule;
      erreur.description = QStringLiteral("la base de données n'est accessible qu'en lecture");
      break;
    case SQLITE_CONSTRAINT:
    case SQLITE_MISMATCH:
    case SQLITE_TOOBIG:
      erreur.genre = GenreErreur::Refus;
      // The full code is passed, not the masked one: masked, every constraint would get the
      // default sentence.
      erreur.description = DescriptionRefus(code, messageMoteur);
      break;
    default:
      erreur.genre = GenreErreur::Autre;
      erreur.description = Phrase(code, messageMoteur);
      break;
  }
  return erreur;
}

ReglagesBase& ReglagesBase::Courants() {
  // One instance for the process, built on first use. Configurer reads it at each opening, so a
  // new lock delay applies to the connections opened afterwards.
  static ReglagesBase reglages;
  return reglages;
}

// ---------------------------------------------------------------------------
// Values

namespace ValeursBase {

// The engine keeps its own copy of every text and blob: the statement may be
// stepped long after the caller's values are gone (a print source walked
// page by page, a statement kept for the next record set).
bool Lier(sqlite3_stmt* requete, int index, const QVariant& valeur) {
  // Parameters are numbered from 1, whereas the columns in Lire start at 0. On false, the cause is
  // in sqlite3_errcode, which the callers read at once. An invalid QVariant is stored as NULL.
  if (!valeur.isValid() || valeur.typeId() == QMetaType::Nullptr) return sqlite3_bind_null(requete, index) == SQLITE_OK;
  auto lierTexte = [&](const QByteArray& t) {
    // A null QString is the empty text, not a missing value.
    return sqlite3_bind_text(requete, index, t.isNull() ? "" : t.constData(), int(t.size()), SQLITE_TRANSIENT) ==
           SQLITE_OK;
  };
  switch (valeur.typeId()) {
    case QMetaType::Bool:
      // True is stored as -1, so a query that looks for 1 doesn't find it; comparing with 0 works
      // for both values.
      return sqlite3_bind_int64(requete, index, valeur.toBool() ? -1 : 0) == SQLITE_OK;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
      return sqlite3_bind_int64(requete, index, valeur.toLongLong()) == SQLITE_OK;
    case QMetaType::Double:
    case QMetaType::Float:
      return sqlite3_bind_double(requete, index, valeur.toDouble()) == SQLITE_OK;
    case QMetaType::QString:
      return lierTexte(valeur.toString().toUtf8());
    case QMetaType::QByteArray: {
      const QByteArray b = valeur.toByteArray();
      return sqlite3_bind_blob(requete, index, b.constData(), int(b.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    }
    case QMetaType::QDateTime:
      // Year first and at a fixed width, so that comparing the texts orders the dates. Neither
      // time zone nor fraction of a second is written.
      return lierTexte(valeur.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8());
    case QMetaType::QDate:
      // The midnight part makes a date equal, as text, to a QDateTime at 00:00:00 on the same day.
      return lierTexte(valeur.toDate().toString(QStringLiteral("yyyy-MM-dd 00:00:00")).toUtf8());
    case QMetaType::QTime:
      // A time alone gets a fixed day in front, so that it has the shape of the other dates: 14:05
      // is stored as 1899-12-30 14:05:00.
      return lierTexte((QStringLiteral("1899-12-30 ") + valeur.toTime().toString(QStringLiteral("HH:mm:ss"))).toUtf8());
    default:
      return lierTexte(valeur.toString().toUtf8());
  }
}

// The type is that of the stored value, not of the declared column, so one column may answer
// different types from row to row. Booleans written by Lier come back as -1 and 0, dates as text,
// NULL as an invalid QVariant. Texts and blobs are copied, so they outlive the next step.
QVariant Lire(sqlite3_stmt* requete, int colonne) {
  switch (sqlite3_column_type(requete, colonne)) {
    case SQLITE_INTEGER:
      return QVariant(qlonglong(sqlite3_column_int64(requete, colonne)));
    case SQLITE_FLOAT:
      return QVariant(sqlite3_column_double(requete, colonne));
    case SQLITE_TEXT: {
      const auto* texte = reinterpret_cast<const char*>(sqlite3_column_text(requete, colonne));
      return QVariant(QString::fromUtf8(texte, sqlite3_column_bytes(requete, colonne)));
    }
    case SQLITE_BLOB: {
      const auto* octets = static_cast<const char*>(sqlite3_column_blob(requete, colonne));
      return QVariant(QByteArray(octets, sqlite3_column_bytes(requete, colonne)));
    }
    default:
      return QVariant();
  }
}

}  // namespace ValeursBase

// ---------------------------------------------------------------------------
// Base

Base::Base(std::shared_ptr<Connexion> connexion) : m_connexion(std::move(connexion)) {}

// Drops only this share of the Connexion: the handle closes once the last record set that holds it
// is gone too.
Base::~Base() = default;

namespace {

// The engine's settings for the whole process, made once before its first
// use (the engine refuses them afterwards, and keeps its defaults then).
void ConfigurerMoteur() {
  // A static initialiser, so the lambda runs once, at the first Ouvrir. 4 << 20 is 4 × 1,048,576 =
  // 4,194,304 bytes.
  static const bool fait = [] {
    // A statement that writes inside a transaction keeps the pages it
    // changes in a statement journal, so that it alone can be undone; past
    // 64 KB (the engine's default) the journal goes to a temporary file. A
    // company or contact written by the import changes some twenty pages
    // (its row, each index, the trigram index), so every row written in a
    // transaction went through the file: two million writes for 50,000
    // rows. Up to 4 MB per statement stays in memory.
    sqlite3_config(SQLITE_CONFIG_STMTJRNL_SPILL, 4 << 20);
    return true;
  }();
  (void)fait;
}

}  // namespace

std::shared_ptr<Base> Base::Ouvrir(const QString& fichier, ModeOuverture mode, ErreurBase* erreur) {
  ConfigurerMoteur();
  // Common way out for the failures below. The engine's message is read before the handle is
  // closed, as it belongs to the handle. A failed opening usually still gives a handle, which must
  // be closed too. The Connexion receives db only at the end, so it can't close it a second time.
  auto echouer = [&](int code, sqlite3* db, const QString& description = QString()) -> std::shared_ptr<Base> {
    ErreurBase e = ErreurBase::DepuisCode(code, MessageMoteur(db));
    if (!description.isEmpty()) e.description = description;
    Signaler(QStringLiteral("ouverture de ") + fichier, e, db);
    if (erreur) *erreur = e;
    if (db) sqlite3_close_v2(db);
    return nullptr;
  };

  // NOMUTEX removes the engine's own lock on the connection, so two threads must not use it at the
  // same time.
  int drapeaux = SQLITE_OPEN_NOMUTEX;
  switch (mode) {
    case ModeOuverture::LectureEcriture: drapeaux |= SQLITE_OPEN_READWRITE; break;
    case ModeOuverture::LectureSeule: drapeaux |= SQLITE_OPEN_READONLY; break;
    case ModeOuverture::Creation: drapeaux |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE; break;
  }
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(QFile::encodeName(fichier).constData(), &db, drapeaux, nullptr);
  if (rc != SQLITE_OK) return echouer(rc, db);
  Configurer(db);

  bool lectureSeule = sqlite3_db_readonly(db, "main") == 1;
  // The engine opens a write-protected file read-only without saying so.
  if (lectureSeule && mode != ModeOuverture::LectureSeule)
    return echouer(SQLITE_READONLY, db, QStringLiteral("le fichier n'est pas accessible en écriture"));

  const int sonde = Sonder(db);
  if (sonde != SQLITE_OK) return echouer(sonde, db);

  auto connexion = std::make_shared<Connexion>();
  if (!lectureSeule) {
    connexion->modeJournal = ChoisirJournal(db);
    if (connexion->modeJournal != u"delete") {
      // Writing through WAL on a shared folder would corrupt it: this
      // workstation reads only, until the other one lets the file go.
      sqlite3_close_v2(db);
      // The old handle is closed; db must not keep pointing to it while the file is opened again.
      db = nullptr;
      const int rc = sqlite3_open_v2(QFile::encodeName(fichier).constData(), &db,
                                     SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_READONLY, nullptr);
      if (rc != SQLITE_OK) return echouer(rc, db);
      Configurer(db);
      const int relue = Sonder(db);
      if (relue != SQLITE_OK) return echouer(relue, db);
      lectureSeule = true;
      // Tells this case from an opening the caller asked to be read-only, as lectureSeule is true
      // in both.
      connexion->journalPartageImpossible = true;
      connexion->modeJournal = QStringLiteral("wal");
      Signaler(QStringLiteral("PRAGMA journal_mode=DELETE"), SQLITE_BUSY,
               fichier + QStringLiteral(" : fichier en WAL tenu par une autre connexion, ouvert en lecture seule"));
    }
  } else {
    int code = SQLITE_OK;
    connexion->modeJournal = LireJournal(db, "PRAGMA journal_mode", &code);
  }
  connexion->db = db;
  connexion->fichier = fichier;
  connexion->lectureSeule = lectureSeule;
  if (erreur) *erreur = ErreurBase();
  return std::shared_ptr<Base>(new Base(std::move(connexion)));
}

QString Base::Fichier() const { return m_connexion->fichier; }
bool Base::EstOuverte() const { return m_connexion->db != nullptr; }
bool Base::EstLectureSeule() const { return m_connexion->lectureSeule; }
bool Base::JournalPartageImpossible() const { return m_connexion->journalPartageImpossible; }
QString Base::ModeJournal() const { return m_connexion->modeJournal; }
sqlite3* Base::Poignee() const { return m_connexion->db; }
const ErreurBase& Base::DerniereErreur() const { return m_connexion->derniere; }

// Checks the handle and the presence of the file without running a statement, so true doesn't
// prove that the file can still be read.
bool Base::Repond() {
  if (!m_connexion->db) return false;
  if (!QFileInfo::exists(m_connexion->fichier)) return false;
  return true;
}

void Base::Fermer() {
  m_connexion->Fermer();
  // No level is left to commit or roll back once the handle is gone.
  m_profondeur = 0;
}

bool Base::Echec(int code, const QString& sql) {
  return Echec(ErreurBase::DepuisCode(code, MessageMoteur(m_connexion->db)), sql);
}

// Answers false in every case, so that a caller can record the failure and return in one
// statement.
bool Base::Echec(const ErreurBase& erreur, const QString& sql) {
  m_connexion->derniere = erreur;
  Signaler(sql, erreur, m_connexion->db);
  return false;
}

// Answers a statement ready to bind, or nullptr with the failure already recorded. The store owns
// it: the caller must not finalize it, nor keep it past another Preparer, which may empty the
// store.
sqlite3_stmt* Base::Preparer(const QString& sql) {
  Connexion& c = *m_connexion;
  if (sqlite3_stmt* requete = c.requetes.value(sql)) {
    sqlite3_reset(requete);
    sqlite3_clear_bindings(requete);
    return requete;
  }
  const QByteArray texte = sql.toUtf8();
  sqlite3_stmt* requete = nullptr;
  const char* reste = nullptr;
  const int rc = sqlite3_prepare_v3(c.db, texte.constData(), int(texte.size()), SQLITE_PREPARE_PERSISTENT, &requete,
                                    &reste);
  if (rc != SQLITE_OK) {
    Echec(rc, sql);
    return nullptr;
  }
  // The engine stops after the first statement and points reste at what follows. "DELETE FROM a;
  // DELETE FROM b" leaves a second statement and is refused, whereas blanks after the semicolon
  // pass.
  if (reste && QByteArray(reste).trimmed().size() > 0) {
    sqlite3_finalize(requete);
    Echec(ErreurBase{GenreErreur::Autre, SQLITE_ERROR, QStringLiteral("une seule instruction SQL est permise")}, sql);
    return nullptr;
  }
  if (!requete) {  // blank text
    Echec(ErreurBase{GenreErreur::Autre, SQLITE_ERROR, QStringLiteral("instruction SQL vide")}, sql);
    return nullptr;
  }
  if (c.requetes.size() >= kTailleCacheRequetes) {
    for (sqlite3_stmt* ancienne : std::as_const(c.requetes)) sqlite3_finalize(ancienne);
    c.requetes.clear();
  }
  c.requetes.insert(sql, requete);
  return requete;
}

bool Base::Executer(const QString& sql, const QVariantList& parametres) {
  if (!m_connexion->db)
    return Echec(ErreurBase{GenreErreur::Autre, SQLITE_MISUSE, QStringLiteral("la connexion est fermée")}, sql);
  sqlite3_stmt* requete = Preparer(sql);
  if (!requete) return false;
  // Parameters without a value stay NULL, since Preparer cleared the old ones; one value too many
  // fails with SQLITE_RANGE.
  for (int i = 0; i < parametres.size(); ++i) {
    if (!ValeursBase::Lier(requete, i + 1, parametres.at(i))) {
      const bool resultat = Echec(sqlite3_errcode(m_connexion->db), sql);
      sqlite3_reset(requete);
      return resultat;
    }
  }
  int rc;
  while ((rc = sqlite3_step(requete)) == SQLITE_ROW) {
  }
  // Reset before the result is judged, so that a failed statement doesn't keep its locks while it
  // waits in the store.
  sqlite3_reset(requete);
  sqlite3_clear_bindings(requete);
  if (rc != SQLITE_DONE) return Echec(rc, sql);
  m_connexion->derniere = ErreurBase();
  return true;
}

ValeurLue Base::Valeur(const QString& sql, const QVariantList& parametres) {
  Enregistrements enreg = OuvrirEnregistrements(sql, parametres);
  ValeurLue lue;
  lue.erreur = enreg.Erreur();
  if (!enreg.EstOuvert() && !lue.erreur.EstErreur())
    lue.erreur = ErreurBase{GenreErreur::Autre, SQLITE_MISUSE, QStringLiteral("la requête n'a pas pu être ouverte")};
  // Without a row, trouvee stays false. That is how the caller tells it from a row holding NULL,
  // as valeur is invalid in both cases.
  if (lue.erreur.EstErreur() || enreg.EstFin()) return lue;
  lue.valeur = enreg.Champ(0);
  lue.trouvee = true;
  return lue;
}

qint64 Base::DernierNum() const { return m_connexion->db ? sqlite3_last_insert_rowid(m_connexion->db) : 0; }
int Base::LignesModifiees() const { return m_connexion->db ? sqlite3_changes(m_connexion->db) : 0; }

QStringList Base::Tables() {
  QStringList tables;
  // The ! makes the _ literal, so that sqlite_ names are left out but a table called sqlitex
  // isn't. The second condition drops virtual tables and the shadow tables behind them, which
  // sqlite_master also lists as tables.
  Enregistrements enreg = OuvrirEnregistrements(QStringLiteral(
      "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite!_%' ESCAPE '!' "
      "AND name IN (SELECT name FROM pragma_table_list WHERE schema = 'main' AND type = 'table') ORDER BY rowid"));
  for (; !enreg.EstFin(); enreg.Suivant()) tables << enreg.Champ(0).toString();
  if (enreg.Erreur().EstErreur()) m_connexion->derniere = enreg.Erreur();
  return tables;
}

QStringList Base::Colonnes(const QString& table) {
  QStringList colonnes;
  Enregistrements enreg = OuvrirEnregistrements(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table});
  for (; !enreg.EstFin(); enreg.Suivant()) colonnes << enreg.Champ(0).toString();
  if (enreg.Erreur().EstErreur()) m_connexion->derniere = enreg.Erreur();
  return colonnes;
}

bool Base::Debuter() {
  // The outermost level is a real transaction and deeper ones are savepoints named after the
  // depth: two calls run BEGIN IMMEDIATE, then SAVEPOINT niveau1, and leave m_profondeur at 2.
  // IMMEDIATE takes the write lock now, so that a busy file fails here and not at a later write.
  const QString sql = m_profondeur == 0 ? QStringLiteral("BEGIN IMMEDIATE")
                                        : QStringLiteral("SAVEPOINT niveau%1").arg(m_profondeur);
  if (!Executer(sql)) return false;
  ++m_profondeur;
  return true;
}

bool Base::Valider() {
  if (m_profondeur == 0)
    return Echec(ErreurBase{GenreErreur::Autre, SQLITE_MISUSE, QStringLiteral("aucune transaction en cours")},
                 QStringLiteral("COMMIT"));
  // The level being closed, numbered as Debuter did: from a depth of 2 it is 1, and RELEASE
  // niveau1 runs; from a depth of 1 it is 0, and COMMIT runs.
  const int niveau = m_profondeur - 1;
  const QString sql = niveau == 0 ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE niveau%1").arg(niveau);
  if (Executer(sql)) {
    m_profondeur = niveau;
    return true;
  }
  if (niveau > 0 || !m_connexion->db) return false;
  // A COMMIT the engine could not make leaves the transaction open, holding
  // the other workstations out: it ends here, written nowhere, and the
  // failure of the COMMIT is what the caller is told.
  const ErreurBase echec = m_connexion->derniere;
  m_profondeur = 0;
  // A non-zero autocommit means that the engine has already ended the transaction itself; a
  // ROLLBACK would then fail.
  if (!sqlite3_get_autocommit(m_connexion->db) && !Executer(QStringLiteral("ROLLBACK")))
    Signaler(QStringLiteral("ROLLBACK"), m_connexion->derniere, m_connexion->db);
  // Put back because a ROLLBACK that succeeds clears derniere in Executer.
  m_connexion->derniere = echec;
  return false;
}

bool Base::Annuler() {
  if (m_profondeur == 0)
    return Echec(ErreurBase{GenreErreur::Autre, SQLITE_MISUSE, QStringLiteral("aucune transaction en cours")},
                 QStringLiteral("ROLLBACK"));
  const int niveau = m_profondeur - 1;
  bool ok;
  if (niveau == 0) {
    ok = Executer(QStringLiteral("ROLLBACK"));
  } else {
    // ROLLBACK TO undoes the changes but leaves the savepoint on the engine's stack; RELEASE then
    // removes it.
    ok = Executer(QStringLiteral("ROLLBACK TO niveau%1").arg(niveau)) &&
         Executer(QStringLiteral("RELEASE niveau%1").arg(niveau));
  }
  // The level drops even on failure: after some errors, such as a full disk, the engine may have
  // rolled everything back already, and this ROLLBACK then finds no transaction.
  m_profondeur = niveau;
  return ok;
}

// Holds one level of Base's transactions and rolls it back in the destructor unless Valider was
// called. When Debuter fails, m_ouverte is false, and neither Valider nor the destructor touches
// an outer transaction.
Transaction::Transaction(Base& base) : m_base(base), m_ouverte(base.Debuter()) {}

Transaction::~Transaction() {
  if (m_ouverte) m_base.Annuler();
}

bool Transaction::Valider() {
  if (!m_ouverte) return false;
  // Cleared before the attempt: when the outermost COMMIT fails, Base::Valider has already ended
  // the transaction, and the destructor must not roll back again.
  m_ouverte = false;
  return m_base.Valider();
}

// ---------------------------------------------------------------------------
// Enregistrements

namespace {

std::shared_ptr<const detail::DescriptionResultat> DecrireResultat(sqlite3_stmt* requete) {
  auto description = std::make_shared<detail::DescriptionResultat>();
  const int n = sqlite3_column_count(requete);
  description->noms.reserve(size_t(n));
  description->nomsMoteur.reserve(size_t(n));
  for (int i = 0; i < n; ++i) {
    const char* moteur = sqlite3_column_name(requete, i);
    description->nomsMoteur.emplace_back(moteur ? moteur : "");
    const QString nom = QString::fromUtf8(moteur);
    description->noms.push_back(nom);
    if (!description->indexExact.contains(nom)) description->indexExact.insert(nom, i);
    const QString minuscule = nom.toLower();
    if (!description->indexMinuscule.contains(minuscule)) description->indexMinuscule.insert(minuscule, i);
  }
  if (n > 0) {
    if (const char* table = sqlite3_column_table_name(requete, 0)) description->table = QString::fromUtf8(table);
  }
  return description;
}

// Spares a reused statement the building of its names and indexes: the count, the names in order
// and the first column's table are compared, and DecrireResultat runs again only when one differs.
bool DecritResultat(const detail::DescriptionResultat& description, sqlite3_stmt* requete) {
  const int n = sqlite3_column_count(requete);
  if (size_t(n) != description.nomsMoteur.size()) return false;
  for (int i = 0; i < n; ++i) {
    const char* moteur = sqlite3_column_name(requete, i);
    if (!moteur || description.nomsMoteur[size_t(i)] != moteur) return false;
  }
  if (n > 0) {
    const char* table = sqlite3_column_table_name(requete, 0);
    if (description.table != (table ? QString::fromUtf8(table) : QString())) return false;
  }
  return true;
}

}  // namespace

// State behind a record set. While fin is false, requete stands on the current row. The fields
// edition, numEnCours and valeurs describe a pending write, which reaches the table only through
// MettreAJour.
struct Enregistrements::Etat {
  enum class Edition { Aucune, Ajout, Modification };

  std::shared_ptr<Connexion> connexion;
  sqlite3_stmt* requete = nullptr;
  QString sql;  // for the error log
  bool fin = true;
  std::shared_ptr<const detail::DescriptionResultat> description = SansColonnes();
  ErreurBase erreur;

  Edition edition = Edition::Aucune;
  qint64 numEnCours = 0;
  QList<QPair<QString, QVariant>> valeurs;

  bool Actif() const { return requete && connexion && connexion->db; }

  // One shared empty description, so that description isn't null before a query is described.
  // OuvrirEnregistrements also compares with this pointer to tell a new statement from a reused
  // one.
  static const std::shared_ptr<const detail::DescriptionResultat>& SansColonnes() {
    static const auto vide = std::make_shared<const detail::DescriptionResultat>();
    return vide;
  }

  // The statement goes back to its connection for the next record set of
  // the same text, unless the connection is closed or one is kept already.
  void Liberer() {
    if (requete) {
      // After an error the statement is finalized and not kept. The bindings are cleared so that
      // the store doesn't hold large values between two uses.
      if (connexion && connexion->db && !erreur.EstErreur() && !connexion->libres.contains(sql)) {
        sqlite3_reset(requete);
        sqlite3_clear_bindings(requete);
        if (connexion->libres.size() >= kTailleCacheRequetes) connexion->ViderLibres();
        connexion->libres.insert(sql, {requete, description});
      } else {
        sqlite3_finalize(requete);
      }
    }
    requete = nullptr;
    fin = true;
  }

  void Avancer() {
    if (!Actif()) {
      fin = true;
      return;
    }
    const int rc = sqlite3_step(requete);
    if (rc == SQLITE_ROW) {
      fin = false;
      return;
    }
    fin = true;
    // A failure also sets fin, so a loop that stops on EstFin looks complete: the reader must
    // check Erreur after it.
    if (rc != SQLITE_DONE) {
      erreur = ErreurBase::DepuisCode(rc, MessageMoteur(connexion->db));
      connexion->derniere = erreur;
      Signaler(sql, erreur, connexion->db);
    }
    sqlite3_reset(requete);  // releases the read lock
  }

  // For the INSERT and UPDATE that MettreAJour builds, whose text varies with the fields set: they
  // are prepared for one use and stay out of the stores. It leaves requete alone, so the record
  // set keeps its place.
  bool Executer(const QString& instruction, const QVariantList& parametres = {}) {
    sqlite3_stmt* s = nullptr;
    const QByteArray texte = instruction.toUtf8();
    int rc = sqlite3_prepare_v2(connexion->db, texte.constData(), int(texte.size()), &s, nullptr);
    for (int i = 0; rc == SQLITE_OK && i < parametres.size(); ++i) {
      if (!ValeursBase::Lier(s, i + 1, parametres.at(i))) rc = sqlite3_errcode(connexion->db);
    }
    if (rc == SQLITE_OK) {
      while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
      }
      if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    if (rc != SQLITE_OK) {
      erreur = ErreurBase::DepuisCode(rc, MessageMoteur(connexion->db));
      Signaler(instruction, erreur, connexion->db);
    }
    sqlite3_finalize(s);
    if (rc == SQLITE_OK) connexion->derniere = ErreurBase();
    else connexion->derniere = erreur;
    return rc == SQLITE_OK;
  }

  void TerminerEdition() {
    edition = Edition::Aucune;
    valeurs.clear();
  }
};

Enregistrements::Enregistrements() : d(std::make_unique<Etat>()) {}
Enregistrements::~Enregistrements() {
  if (d) Fermer();
}
Enregistrements::Enregistrements(Enregistrements&& autre) noexcept : d(std::move(autre.d)) {
  // The methods use d without testing it, so the source gets an empty state: closed, at its end,
  // and still callable.
  autre.d = std::make_unique<Etat>();
}
Enregistrements& Enregistrements::operator=(Enregistrements&& autre) noexcept {
  if (this != &autre) {
    // Closed first because Etat has no destructor of its own: the statement held until now would
    // be lost with the old state.
    Fermer();
    d = std::move(autre.d);
    autre.d = std::make_unique<Etat>();
  }
  return *this;
}

Enregistrements Base::OuvrirEnregistrements(const QString& sql, const QVariantList& parametres) {
  Enregistrements enreg;
  Enregistrements::Etat& e = *enreg.d;
  e.connexion = m_connexion;
  e.sql = sql;
  if (!m_connexion->db) {
    e.erreur = ErreurBase{GenreErreur::Autre, SQLITE_MISUSE, QStringLiteral("la connexion est fermée")};
    m_connexion->derniere = e.erreur;
    Signaler(sql, e.erreur, nullptr);
    return enreg;
  }
  int rc = SQLITE_OK;
  const auto libre = m_connexion->libres.constFind(sql);
  if (libre != m_connexion->libres.cend()) {
    e.requete = libre->requete;
    e.description = libre->description;
    m_connexion->libres.erase(libre);
  } else {
    const QByteArray texte = sql.toUtf8();
    rc = sqlite3_prepare_v3(m_connexion->db, texte.constData(), int(texte.size()), SQLITE_PREPARE_PERSISTENT,
                            &e.requete, nullptr);
  }
  for (int i = 0; rc == SQLITE_OK && i < parametres.size(); ++i) {
    if (!ValeursBase::Lier(e.requete, i + 1, parametres.at(i))) rc = sqlite3_errcode(m_connexion->db);
  }
  if (rc != SQLITE_OK || !e.requete) {
    e.erreur = rc != SQLITE_OK ? ErreurBase::DepuisCode(rc, MessageMoteur(m_connexion->db))
                               : ErreurBase{GenreErreur::Autre, SQLITE_ERROR, QStringLiteral("instruction SQL vide")};
    m_connexion->derniere = e.erreur;
    Signaler(sql, e.erreur, m_connexion->db);
    // The error is already set, so Liberer finalizes the statement instead of storing it with part
    // of its values bound.
    e.Liberer();
    return enreg;
  }
  const bool reprise = e.description != Enregistrements::Etat::SansColonnes();
  if (!reprise) e.description = DecrireResultat(e.requete);
  // The set stands on its first row on return, so callers test EstFin before they read and call
  // Suivant after. A query without rows opens at its end, without an error.
  e.Avancer();
  // A statement kept from an earlier record set is prepared again by the
  // engine at its first step when the schema has changed since: its columns
  // are read again when they are no longer those described.
  if (reprise && e.requete && !DecritResultat(*e.description, e.requete)) e.description = DecrireResultat(e.requete);
  if (e.erreur.EstErreur()) m_connexion->derniere = e.erreur;
  else m_connexion->derniere = ErreurBase();
  return enreg;
}

// Open and at the end are separate answers: a query without rows is open while EstFin is true.
bool Enregistrements::EstOuvert() const { return d->requete != nullptr; }
bool Enregistrements::EstFin() const { return d->fin || !d->Actif(); }
void Enregistrements::Suivant() {
  // The test is needed: at the end the statement has been reset, and one more step would run the
  // query again from its first row.
  if (!EstFin()) d->Avancer();
}
const ErreurBase& Enregistrements::Erreur() const { return d->erreur; }

void Enregistrements::Fermer() {
  // Values set but not yet written are dropped, not saved.
  if (d->edition != Etat::Edition::Aucune) AnnulerMiseAJour();
  d->Liberer();
}

int Enregistrements::NombreChamps() const { return int(d->description->noms.size()); }

QString Enregistrements::NomChamp(int index) const {
  return index >= 0 && index < int(d->description->noms.size()) ? d->description->noms[size_t(index)] : QString();
}

int Enregistrements::IndexChamp(const QString& nom) const {
  // The exact spelling comes first, so that with columns Num and NUM each can be reached; num,
  // which is neither, gives the first. An unknown name gives -1, which the readers below treat as
  // no value.
  const auto exact = d->description->indexExact.constFind(nom);
  if (exact != d->description->indexExact.cend()) return exact.value();
  return d->description->indexMinuscule.value(nom.toLower(), -1);
}

QVariant Enregistrements::Champ(int index) const {
  // The end of the rows and an unknown column give an invalid QVariant, just as NULL does.
  if (EstFin() || index < 0 || index >= int(d->description->noms.size())) return QVariant();
  return ValeursBase::Lire(d->requete, index);
}

QVariant Enregistrements::Champ(const QString& nom) const { return Champ(IndexChamp(nom)); }

QString Enregistrements::Texte(const QString& nom) const { return Texte(IndexChamp(nom)); }

QString Enregistrements::Texte(int index) const {
  if (EstFin() || index < 0 || index >= int(d->description->noms.size())) return QString();
  const auto* texte = reinterpret_cast<const char*>(sqlite3_column_text(d->requete, index));
  return QString::fromUtf8(texte, sqlite3_column_bytes(d->requete, index));
}

QByteArrayView Enregistrements::Octets(int index) const {
  if (EstFin() || index < 0 || index >= int(d->description->noms.size())) return {};
  // A view on the engine's memory, without a copy: it must not be used once the record set moves
  // or closes, or reads the column as another type.
  const auto* texte = reinterpret_cast<const char*>(sqlite3_column_text(d->requete, index));
  return QByteArrayView(texte, sqlite3_column_bytes(d->requete, index));
}

qint64 Enregistrements::Entier(const QString& nom) const { return Entier(IndexChamp(nom)); }

qint64 Enregistrements::Entier(int index) const {
  if (EstFin() || index < 0 || index >= int(d->description->noms.size())) return 0;
  // The engine converts the value: the text 12abc gives 12 and NULL gives 0, so EstNul is needed
  // to tell a missing value from zero.
  return sqlite3_column_int64(d->requete, index);
}

double Enregistrements::Reel(const QString& nom) const {
  const int index = IndexChamp(nom);
  if (EstFin() || index < 0) return 0.0;
  return sqlite3_column_double(d->requete, index);
}

bool Enregistrements::EstNul(const QString& nom) const {
  const int index = IndexChamp(nom);
  if (EstFin() || index < 0) return true;
  return sqlite3_column_type(d->requete, index) == SQLITE_NULL;
}

QString Enregistrements::Table() const { return d->description->table; }

bool Enregistrements::AjouterNouveau() {
  Etat& e = *d;
  // A current row isn't required, so a row can be added through a query that found none.
  if (!e.connexion || !e.connexion->db || e.description->table.isEmpty()) {
    e.erreur = ErreurBase{GenreErreur::Autre, SQLITE_MISUSE, QStringLiteral("ce résultat ne provient pas d'une seule table")};
    Signaler(e.sql, e.erreur, nullptr);
    return false;
  }
  if (e.edition != Etat::Edition::Aucune) AnnulerMiseAJour();
  e.numEnCours = 0;
  e.edition = Etat::Edition::Ajout;
  return true;
}

bool Enregistrements::Modifier() {
  Etat& e = *d;
  const int indexNum = IndexChamp(QStringLiteral("Num"));
  if (EstFin() || e.description->table.isEmpty() || indexNum < 0) {
    e.erreur = ErreurBase{GenreErreur::Autre, SQLITE_MISUSE, QStringLiteral("aucune ligne modifiable en cours")};
    Signaler(e.sql, e.erreur, nullptr);
    return false;
  }
  if (e.edition != Etat::Edition::Aucune) AnnulerMiseAJour();
  // MettreAJour uses this number as the rowid, so Num must be the table's integer primary key. It
  // is read now, so that the update reaches this row even if the record set moves on before it.
  e.numEnCours = sqlite3_column_int64(e.requete, indexNum);
  e.edition = Etat::Edition::Modification;
  return true;
}

bool Enregistrements::Definir(const QString& champ, const QVariant& valeur) {
  Etat& e = *d;
  if (e.edition == Etat::Edition::Aucune) {
    e.erreur = ErreurBase{GenreErreur::Autre, SQLITE_MISUSE, QStringLiteral("aucune ligne en cours d'ajout ou de modification")};
    Signaler(e.sql, e.erreur, nullptr);
    return false;
  }
  // The field must be among the result's columns, for an insert too: a column the query doesn't
  // select is refused.
  if (IndexChamp(champ) < 0) {
    e.erreur = ErreurBase{GenreErreur::Autre, SQLITE_ERROR, QStringLiteral("champ inconnu : ") + champ};
    Signaler(e.sql, e.erreur, nullptr);
    return false;
  }
  // A field set twice keeps its last value and appears once in the statement; Titre and titre are
  // the same field.
  for (auto& paire : e.valeurs) {
    if (paire.first.compare(champ, Qt::CaseInsensitive) == 0) {
      paire.second = valeur;
      return true;
    }
  }
  e.valeurs.append({champ, valeur});
  return true;
}

bool Enregistrements::MettreAJour() {
  Etat& e = *d;
  if (e.edition == Etat::Edition::Aucune) {
    e.erreur = ErreurBase{GenreErreur::Autre, SQLITE_MISUSE, QStringLiteral("aucune ligne en cours d'ajout ou de modification")};
    Signaler(e.sql, e.erreur, nullptr);
    return false;
  }
  bool ok = true;
  QStringList colonnes;
  QVariantList parametres;
  for (const auto& [champ, valeur] : std::as_const(e.valeurs)) {
    colonnes << Citer(champ);
    parametres << valeur;
  }
  // One statement: the write lock is held for the write alone.
  if (e.edition == Etat::Edition::Ajout) {
    // With the fields Titre and Texte of a table Notes, this gives INSERT INTO "Notes" ("Titre",
    // "Texte") VALUES (?, ?), the values being bound in the same order.
    QString sql = QStringLiteral("INSERT INTO ") + Citer(e.description->table);
    if (colonnes.isEmpty())
      sql += QStringLiteral(" DEFAULT VALUES");
    else
      sql += QStringLiteral(" (") + colonnes.join(u", ") + QStringLiteral(") VALUES (") +
             QStringList(colonnes.size(), QStringLiteral("?")).join(u", ") + u')';
    ok = e.Executer(sql, parametres);
    // Read at once, before another insert on this connection replaces it.
    if (ok) e.numEnCours = sqlite3_last_insert_rowid(e.connexion->db);
  } else if (!colonnes.isEmpty()) {
    for (QString& colonne : colonnes) colonne += QStringLiteral(" = ?");
    // Added last because the WHERE holds the last ?. A modification with no field set runs nothing
    // and answers true.
    parametres << e.numEnCours;
    ok = e.Executer(QStringLiteral("UPDATE ") + Citer(e.description->table) + QStringLiteral(" SET ") + colonnes.join(u", ") +
                        QStringLiteral(" WHERE rowid = ?"),
                    parametres);
  }
  // The edit ends on failure too: to try again, the caller starts from AjouterNouveau or Modifier
  // and sets the fields once more.
  e.TerminerEdition();
  return ok;
}

void Enregistrements::AnnulerMiseAJour() { d->TerminerEdition(); }

// After AjouterNouveau, 0 until the INSERT succeeds, then the new row's number; after Modifier,
// the number of the row being changed. TerminerEdition leaves it, so it can be read after
// MettreAJour.
qint64 Enregistrements::NumEnCours() const { return d->numEnCours; }
