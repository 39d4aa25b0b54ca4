/*
 * Turns raw header bytes into text, decoding the encoded-words of RFC 2047. DecoderMotsEncodes
 * unfolds the value, cuts it into plain and encoded pieces, then converts each run of pieces to a
 * QString. NomPremiereAdresse isolates the name in front of the first address and passes it to the
 * same decoder. Throughout, a null QString means that the conversion failed while an empty one is
 * a valid result, and the fallbacks depend on that difference.
 */
#include "platform/courrier/MotsEncodes.h"

#include <gmime/gmime.h>

#include <mutex>
#include <vector>

namespace CourrierRecu {

void InitialiserGMime() {
  static std::once_flag fait;
  std::call_once(fait, [] { g_mime_init(); });
}

namespace {

// Charset names mail programs write that GMime 3.2.13 passes on unchanged
// and the system's iconv does not know.
struct Alias {
  const char* nom;
  const char* iconv;
};
constexpr Alias kAlias[] = {{"x-sjis", "CP932"}, {"x-mac-roman", "MACINTOSH"}};

QString Convertir(const QByteArray& octets, const char* jeu) {
  // Empty but not null, so that callers do not take it for a failure. Null is returned further
  // down when iconv does not know the charset or the bytes are not valid in it.
  if (octets.isEmpty()) return QStringLiteral("");
  gsize ecrits = 0;
  GError* erreur = nullptr;
  gchar* utf8 = g_convert(octets.constData(), octets.size(), "UTF-8", jeu, nullptr, &ecrits, &erreur);
  if (erreur) g_error_free(erreur);
  if (!utf8) return QString();
  const QString texte = QString::fromUtf8(utf8, static_cast<qsizetype>(ecrits));
  g_free(utf8);
  return texte;
}

// Text of no declared charset: UTF-8 when it is, else Windows-1252.
QString TexteSansJeu(const QByteArray& octets) {
  // UTF-8 is tried first because accented text in Windows-1252 rarely passes as UTF-8: "é" is
  // there the single byte E9, which is invalid before a plain letter. Latin-1 comes last as it
  // accepts every byte, even those Windows-1252 leaves undefined, such as 81.
  if (g_utf8_validate(octets.constData(), octets.size(), nullptr)) return QString::fromUtf8(octets);
  const QString texte = Convertir(octets, "WINDOWS-1252");
  return texte.isNull() ? QString::fromLatin1(octets) : texte;
}

struct Morceau {
  bool encode = false;
  QByteArray jeu;  // of an encoded-word
  QByteArray octets;
};

int Hexa(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// "caf=C3=A9" gives 63 61 66 C3 A9: for C3, 12 * 16 + 3 = 195. An "=" without two hexadecimal
// digits after it is kept as it stands. The bytes are still in the word's charset.
QByteArray DecoderQ(const QByteArray& texte) {
  QByteArray octets;
  octets.reserve(texte.size());
  for (qsizetype i = 0; i < texte.size(); ++i) {
    const char c = texte[i];
    if (c == '_') {
      octets += ' ';
    } else if (c == '=' && i + 2 < texte.size() && Hexa(texte[i + 1]) >= 0 && Hexa(texte[i + 2]) >= 0) {
      octets += static_cast<char>(Hexa(texte[i + 1]) * 16 + Hexa(texte[i + 2]));
      i += 2;
    } else {
      octets += c;
    }
  }
  return octets;
}

// The encoded-word that starts at debut ("=?"), its end in fin; false when
// the text there is no encoded-word.
bool LireMot(const QByteArray& v, qsizetype debut, Morceau& mot, qsizetype& fin) {
  // In "=?UTF-8?Q?caf=C3=A9?=" with debut 0, finJeu is 7, the encoding letter is at 8, the text
  // starts at 10, finTexte is 19 and fin becomes 21. The first test below covers both an absent
  // "?" and an empty charset.
  const qsizetype finJeu = v.indexOf('?', debut + 2);
  if (finJeu <= debut + 2 || finJeu + 2 >= v.size() || v[finJeu + 2] != '?') return false;
  const char codage = v[finJeu + 1];
  if (codage != 'B' && codage != 'b' && codage != 'Q' && codage != 'q') return false;
  const qsizetype debutTexte = finJeu + 3;
  // The search starts after the third "?", so in "=?UTF-8?Q?=C3=A9?=" the "?=" formed by that
  // separator and the first coded byte is not taken for the end.
  const qsizetype finTexte = v.indexOf("?=", debutTexte);
  if (finTexte < 0) return false;
  QByteArray jeu = v.mid(debut + 2, finJeu - debut - 2);
  const QByteArray texte = v.mid(debutTexte, finTexte - debutTexte);
  for (const char c : QByteArray(jeu + texte))
    if (c == ' ' || c == '\t') return false;
  if (const qsizetype langue = jeu.indexOf('*'); langue >= 0) jeu.truncate(langue);  // RFC 2231 language
  if (codage == 'B' || codage == 'b') {
    // A word whose text is not base64 stays as it was written rather than
    // turning into bytes of nothing in particular.
    QByteArray::FromBase64Result lu =
        QByteArray::fromBase64Encoding(texte, QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!lu) return false;
    mot.octets = std::move(*lu);
  } else {
    mot.octets = DecoderQ(texte);
  }
  mot.encode = true;
  mot.jeu = jeu;
  fin = finTexte + 2;
  return true;
}

bool EstBlanc(const QByteArray& texte) {
  for (const char c : texte)
    if (c != ' ' && c != '\t') return false;
  return true;
}

// Removes the line ends but keeps the white space that starts a continuation line, so folded words
// stay apart.
QByteArray Deplier(QByteArray valeur) {
  valeur.replace("\r", "");
  valeur.replace("\n", "");
  return valeur;
}

}  // namespace

QString DecoderMotsEncodes(const QByteArray& valeur) {
  const QByteArray v = Deplier(valeur);
  std::vector<Morceau> morceaux;
  QByteArray texte;
  for (qsizetype i = 0; i < v.size();) {
    Morceau mot;
    qsizetype fin = 0;
    if (v[i] == '=' && i + 1 < v.size() && v[i + 1] == '?' && LireMot(v, i, mot, fin)) {
      // Only white space between two encoded-words: it is not part of the text.
      const bool entreDeuxMots = !morceaux.empty() && morceaux.back().encode && EstBlanc(texte);
      // "=?UTF-8?Q?a?= =?UTF-8?Q?b?=" gives "ab", whereas "x =?UTF-8?Q?a?=" keeps its space and
      // gives "x a". The clear that follows also discards the white space that was not stored.
      if (!texte.isEmpty() && !entreDeuxMots) morceaux.push_back({false, {}, texte});
      texte.clear();
      morceaux.push_back(mot);
      i = fin;
      continue;
    }
    texte += v[i];
    ++i;
  }
  if (!texte.isEmpty()) morceaux.push_back({false, {}, texte});

  QString resultat;
  for (size_t k = 0; k < morceaux.size(); ++k) {
    if (!morceaux[k].encode) {
      resultat += TexteSansJeu(morceaux[k].octets);
      continue;
    }
    // Adjacent words of one charset are converted together.
    QByteArray octets = morceaux[k].octets;
    // A character may be split between two words, C3 ending one and A9 starting the next;
    // converted apart, both halves would fail. Charset names are compared without regard to case.
    while (k + 1 < morceaux.size() && morceaux[k + 1].encode &&
           g_ascii_strcasecmp(morceaux[k + 1].jeu.constData(), morceaux[k].jeu.constData()) == 0)
      octets += morceaux[++k].octets;
    const QString decode = ConvertirDepuisJeu(octets, morceaux[k].jeu);
    resultat += decode.isNull() ? TexteSansJeu(octets) : decode;
  }
  return resultat.trimmed();
}

QString NomPremiereAdresse(const QByteArray& valeur) {
  const QByteArray v = Deplier(valeur);
  QByteArray phrase;
  bool guillemets = false;
  int commentaire = 0;
  for (qsizetype i = 0; i < v.size(); ++i) {
    const char c = v[i];
    if (guillemets) {
      // A backslash makes the next character ordinary, so an escaped quote does not close the
      // string.
      if (c == '\\' && i + 1 < v.size()) phrase += v[++i];
      else if (c == '"') guillemets = false;
      else phrase += c;
      continue;
    }
    // Comments can be nested, hence a depth rather than a flag. Their text is left out of the
    // name, and an escaped bracket does not change the depth.
    if (commentaire > 0) {
      if (c == '\\') ++i;
      else if (c == '(') ++commentaire;
      else if (c == ')') --commentaire;
      continue;
    }
    switch (c) {
      case '"':
        guillemets = true;
        break;
      case '(':
        commentaire = 1;
        break;
      case '<':  // name <address>
      case ':':  // a group's name
        return DecoderMotsEncodes(phrase);
      case ',':
      case ';':
        return QString();
      default:
        phrase += c;
    }
  }
  return QString();
}

QString ConvertirDepuisJeu(const QByteArray& octets, const QByteArray& jeu) {
  InitialiserGMime();
  const QByteArray nom = jeu.trimmed();
  if (nom.isEmpty()) return QString();
  // The name GMime gives is tried first and the aliases only after a failure: "X-SJIS" is then
  // converted as CP932. A blank charset or a final failure gives null, and the caller chooses the
  // fallback.
  const QString texte = Convertir(octets, g_mime_charset_iconv_name(nom.constData()));
  if (!texte.isNull()) return texte;
  for (const Alias& alias : kAlias)
    if (g_ascii_strcasecmp(nom.constData(), alias.nom) == 0) return Convertir(octets, alias.iconv);
  return QString();
}

}  // namespace CourrierRecu
