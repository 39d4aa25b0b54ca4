/*
 * Folds texts into search keys and lends the same folding to SQLite, so that keys computed here
 * and keys computed in a query agree. Declarer registers Fonction, which calls Replier; Debut
 * folds the typed text with Replier too and compares it with the expression written by Sql. A
 * connection needs Declarer before it runs any statement that uses the function.
 */
#include "core/CleRecherche.h"

#include <sqlite3.h>

namespace CleRecherche {

namespace {

bool EstApostrophe(QChar c) {
  return c == u'\'' || c == u'\u2019' || c == u'\u2018' || c == u'`' || c == u'\u00B4';
}

// NULL stays NULL, so a row without a name falls in no range built by Debut.
void Fonction(sqlite3_context* contexte, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
    sqlite3_result_null(contexte);
    return;
  }
  const QString texte =
      QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])), sqlite3_value_bytes(argv[0]));
  const QByteArray cle = Replier(texte).toUtf8();
  // SQLITE_TRANSIENT makes SQLite copy the bytes, since cle is destroyed on return.
  sqlite3_result_text(contexte, cle.constData(), int(cle.size()), SQLITE_TRANSIENT);
}

}  // namespace

QString Sql(const QString& colonne) { return QStringLiteral("CleRecherche(%1)").arg(colonne); }

QString Replier(const QString& texte) {
  QString sansApostrophe = texte;
  for (QChar& c : sansApostrophe) {
    if (EstApostrophe(c)) c = u' ';
  }
  // Decomposition turns "É", lowered to "é", into "e" followed by a combining accent, which the
  // loop then drops.
  const QString decompose = sansApostrophe.toLower().normalized(QString::NormalizationForm_D);
  QString cle;
  cle.reserve(decompose.size());
  for (QChar c : decompose) {
    if (c.category() == QChar::Mark_NonSpacing) continue;
    switch (c.unicode()) {
      case u'œ': cle.append(QStringLiteral("oe")); break;
      case u'æ': cle.append(QStringLiteral("ae")); break;
      case u'ß': cle.append(QStringLiteral("ss")); break;
      // The letters without a decomposition, as the import's keys fold them.
      case u'ø': cle.append(u'o'); break;
      case u'ł': cle.append(u'l'); break;
      case u'đ': case u'ð': cle.append(u'd'); break;
      case u'ħ': cle.append(u'h'); break;
      case u'ı': cle.append(u'i'); break;
      default: cle.append(c); break;
    }
  }
  return cle;
}

QString Debut(const QString& colonne, const QString& debut, QVariantList& parametres) {
  const QString bas = Replier(debut);
  // An empty prefix matches every row and adds no parameter.
  if (bas.isEmpty()) return QStringLiteral("1");
  // Raising the last character gives the first key past the prefix: "du" yields the range from
  // "du" up to but not including "dv".
  QString haut = bas;
  haut.back() = QChar(haut.back().unicode() + 1);
  parametres << bas << haut;
  const QString cle = Sql(colonne);
  return cle + QStringLiteral(" >= ? AND ") + cle + QStringLiteral(" < ?");
}

bool Declarer(sqlite3* db) {
  // SQLite accepts only deterministic functions in an index.
  return sqlite3_create_function_v2(db, "CleRecherche", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                    nullptr, Fonction, nullptr, nullptr, nullptr) == SQLITE_OK;
}

}  // namespace CleRecherche
