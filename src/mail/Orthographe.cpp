#include "mail/Orthographe.h"

#include "core/Principale.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTextStream>
#include <hunspell.hxx>
#include <optional>

namespace Orthographe {

namespace {

bool EstSeparateur(QChar c) {
  switch (c.unicode()) {
    case ' ': case ',': case '.': case '\'': case '<': case '-': case '\r': case '\n':
    case 0x2019: case '"': case '(': case ')': case 0x00B4:
      return true;
    default:
      return false;
  }
}

bool EstApostrophe(QChar c) { return c == u'\'' || c == QChar(0x2019); }

// An apostrophe between two letters joins them into one word, as French
// writes its elisions ("l'été", "jusqu'à", "aujourd'hui"): the dictionary
// knows them whole. The character after may be the start of an entity
// ("l'&eacute;t&eacute;").
bool JointDesLettres(const QString& texte, qsizetype i, const QString& avant) {
  if (!EstApostrophe(texte.at(i)) || avant.isEmpty() || !avant.back().isLetter()) return false;
  if (i + 1 >= texte.size()) return false;
  const QChar apres = texte.at(i + 1);
  return apres.isLetter() || apres == u'&';
}

// The element whose text is not prose, when the tag at position i (just
// after "<") opens one.
QString ElementBrut(const QString& html, qsizetype i) {
  for (const char* nom : {"style", "script"}) {
    const QLatin1String n(nom);
    if (html.mid(i, n.size()).compare(n, Qt::CaseInsensitive) != 0) continue;
    const qsizetype apres = i + n.size();
    if (apres >= html.size()) return QString(n);
    const QChar c = html.at(apres);
    if (c == u'>' || c == u'/' || c.isSpace()) return QString(n);
  }
  return QString();
}

const QHash<QString, QChar>& Entites() {
  static const QHash<QString, QChar> table = {
      {QStringLiteral("eacute"), QChar(0xE9)}, {QStringLiteral("egrave"), QChar(0xE8)},
      {QStringLiteral("ecirc"), QChar(0xEA)},  {QStringLiteral("euml"), QChar(0xEB)},
      {QStringLiteral("agrave"), QChar(0xE0)}, {QStringLiteral("acirc"), QChar(0xE2)},
      {QStringLiteral("auml"), QChar(0xE4)},   {QStringLiteral("ugrave"), QChar(0xF9)},
      {QStringLiteral("ucirc"), QChar(0xFB)},  {QStringLiteral("uuml"), QChar(0xFC)},
      {QStringLiteral("ocirc"), QChar(0xF4)},  {QStringLiteral("ouml"), QChar(0xF6)},
      {QStringLiteral("icirc"), QChar(0xEE)},  {QStringLiteral("iuml"), QChar(0xEF)},
      {QStringLiteral("ccedil"), QChar(0xE7)}, {QStringLiteral("oelig"), QChar(0x153)},
      {QStringLiteral("aelig"), QChar(0xE6)},  {QStringLiteral("Eacute"), QChar(0xC9)},
      {QStringLiteral("Egrave"), QChar(0xC8)}, {QStringLiteral("Agrave"), QChar(0xC0)},
      {QStringLiteral("Ccedil"), QChar(0xC7)}, {QStringLiteral("acute"), QChar(0xB4)},
      {QStringLiteral("rsquo"), QChar(0x2019)}, {QStringLiteral("lsquo"), QChar(0x2018)},
      {QStringLiteral("laquo"), QChar(0xAB)},  {QStringLiteral("raquo"), QChar(0xBB)},
      {QStringLiteral("euro"), QChar(0x20AC)}, {QStringLiteral("amp"), QChar(u'&')},
      {QStringLiteral("lt"), QChar(u'<')},     {QStringLiteral("gt"), QChar(u'>')},
      {QStringLiteral("quot"), QChar(u'"')},   {QStringLiteral("nbsp"), QChar(0xA0)},
  };
  return table;
}

// The leading number of a word as a number would be read from it: zero when
// it does not start with one.
bool CommenceParNombreNonNul(const QString& mot) {
  for (const QChar c : mot) {
    if (c == u'0' || c == u'.') continue;
    return c.isDigit() && c != u'0';
  }
  return false;
}

}  // namespace

Dictionnaire::Dictionnaire(std::unique_ptr<Hunspell> moteur) : m_moteur(std::move(moteur)) {}
Dictionnaire::~Dictionnaire() = default;

std::unique_ptr<Dictionnaire> Dictionnaire::Charger(const QString& affixes, const QString& mots, const QString& liste) {
  if (!QFileInfo(affixes).isReadable() || !QFileInfo(mots).isReadable()) return nullptr;
  auto moteur = std::make_unique<Hunspell>(QFile::encodeName(affixes).constData(), QFile::encodeName(mots).constData());
  QFile fichier(liste);
  if (!liste.isEmpty() && fichier.open(QIODevice::ReadOnly)) {
    QTextStream lecture(&fichier);
    while (!lecture.atEnd()) {
      const QString mot = lecture.readLine().trimmed();
      if (!mot.isEmpty()) moteur->add(mot.toStdString());
    }
  }
  return std::unique_ptr<Dictionnaire>(new Dictionnaire(std::move(moteur)));
}

std::unique_ptr<Dictionnaire> Dictionnaire::ChargerFrancais() {
  const QString liste = Principale::Chemin.isEmpty() ? QString() : QDir(Principale::Chemin).filePath(QStringLiteral("Dico.txt"));
  for (const char* nom : {"fr_FR", "fr"}) {
    const QString base = QStringLiteral("/usr/share/hunspell/") + QLatin1String(nom);
    if (auto dico = Charger(base + QStringLiteral(".aff"), base + QStringLiteral(".dic"), liste)) return dico;
  }
  return nullptr;
}

bool Dictionnaire::Correct(const QString& mot) const { return m_moteur->spell(mot.toStdString()); }

bool ARechercher(const QString& mot) {
  if (mot.size() <= 1 || mot != mot.toLower()) return false;
  for (const char* interdit : {"www", "nbsp", "@", "\\", "/"})
    if (mot.contains(QLatin1String(interdit))) return false;
  return !CommenceParNombreNonNul(mot);
}

QString DecoderEntites(const QString& mot) {
  if (!mot.contains(u'&')) return mot;
  QString resultat;
  resultat.reserve(mot.size());
  for (qsizetype i = 0; i < mot.size(); ++i) {
    const qsizetype fin = mot.at(i) == u'&' ? mot.indexOf(u';', i + 1) : -1;
    if (fin > i + 1) {
      const QString nom = mot.mid(i + 1, fin - i - 1);
      std::optional<QChar> c;
      if (nom.startsWith(u'#')) {
        bool nombre = false;
        const uint code = nom.startsWith(QStringLiteral("#x"), Qt::CaseInsensitive) ? nom.mid(2).toUInt(&nombre, 16)
                                                                                      : nom.mid(1).toUInt(&nombre);
        if (nombre && code > 0 && code < 0x10000) c = QChar(char16_t(code));
      } else if (const auto trouve = Entites().constFind(nom); trouve != Entites().constEnd()) {
        c = *trouve;
      }
      if (c) {
        resultat += *c;
        i = fin;
        continue;
      }
    }
    resultat += mot.at(i);
  }
  return resultat;
}

namespace {

// A word joined by apostrophes is right when the dictionary knows it whole,
// or when each elided part ("l'", "qu'", "jusqu'") and the word after it are
// right: "aujourd" alone is never looked up.
bool MorceauFaux(const QString& morceau, const std::function<bool(const QString&)>& correct) {
  if (!ARechercher(morceau) || correct(morceau)) return false;
  QString normal = morceau;
  normal.replace(QChar(0x2019), u'\'');
  if (!normal.contains(u'\'')) return true;
  const QStringList parties = normal.split(u'\'');
  for (qsizetype k = 0; k + 1 < parties.size(); ++k)
    if (!correct(parties.at(k) + u'\'')) return true;
  return ARechercher(parties.back()) && !correct(parties.back());
}

// A word read from the text is wrong when one of its pieces (decoded
// entities may bring separators back) is looked up and not found.
bool Faux(const QString& mot, const std::function<bool(const QString&)>& correct) {
  if (!ARechercher(mot)) return false;
  const QString decode = DecoderEntites(mot);
  QString morceau;
  for (qsizetype i = 0; i < decode.size(); ++i) {
    const QChar c = decode.at(i);
    if ((EstSeparateur(c) || c == QChar(0xA0)) && !JointDesLettres(decode, i, morceau)) {
      if (MorceauFaux(morceau, correct)) return true;
      morceau.clear();
    } else {
      morceau += c;
    }
  }
  return MorceauFaux(morceau, correct);
}

}  // namespace

Resultat Verifier(const QString& source, const std::function<bool(const QString&)>& correct) {
  QString html = source;
  // The browser writes tag names in lower case: an earlier mark comes back
  // as "<span style=...>".
  html.replace(Marque, QStringLiteral("<SPAN>"), Qt::CaseInsensitive);
  Resultat r;
  r.html.reserve(html.size() + html.size() / 8);
  QString mot;
  qsizetype debutMot = 0;
  bool dehors = false;
  const qsizetype n = html.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = html.at(i);
    if (c == u'>') {
      mot.clear();
      dehors = true;
      r.html += c;
      continue;
    }
    if (EstSeparateur(c) && !(dehors && JointDesLettres(html, i, mot))) {
      if (!mot.isEmpty() && Faux(mot, correct)) {
        r.html.insert(debutMot, Marque);
        r.html += FinMarque;
        r.trouve = true;
      }
      mot.clear();
      if (c == u'<') {
        dehors = false;
        const QString brut = ElementBrut(html, i + 1);
        if (!brut.isEmpty()) {
          // Style sheets and scripts are copied as they are, up to their end tag.
          qsizetype fin = html.indexOf(u"</" + brut, i + 1, Qt::CaseInsensitive);
          if (fin < 0) fin = n;
          r.html += QStringView(html).mid(i, fin - i);
          i = fin - 1;
          continue;
        }
      }
      r.html += c;
      continue;
    }
    if (dehors && c != u' ') {
      if (mot.isEmpty()) debutMot = r.html.size();
      mot += c;
    }
    r.html += c;
  }
  return r;
}

}  // namespace Orthographe
