#include "core/Systeme.h"

#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>
#include <initializer_list>

namespace Systeme {

namespace {

struct Remplacement {
  QStringView de;
  QStringView vers;
};

// Whether the text holds the sequence: a vector scan for its first character
// and a comparison at each hit. Most of the sequences below begin with a
// rare character and are absent from most texts, so that a pass over a mail
// body costs a full search only when the sequence is there.
// The first place of the sequence from depuis on, -1 when none.
qsizetype Chercher(QStringView texte, QStringView sequence, qsizetype depuis = 0) {
  const QChar premier = sequence.front();
  for (qsizetype i = texte.indexOf(premier, depuis); i >= 0; i = texte.indexOf(premier, i + 1))
    if (texte.sliced(i).startsWith(sequence)) return i;
  return -1;
}

bool Contient(QStringView texte, QStringView sequence) { return Chercher(texte, sequence) >= 0; }

void Remplacer(QString& texte, std::initializer_list<Remplacement> remplacements) {
  for (const Remplacement& r : remplacements)
    if (Contient(texte, r.de)) texte.replace(r.de.data(), r.de.size(), r.vers.data(), r.vers.size());
}

// The replacements run only when the text, at that moment, contains garde.
void SiContient(QString& texte, QStringView garde, std::initializer_list<Remplacement> remplacements) {
  if (texte.contains(garde)) Remplacer(texte, remplacements);
}

// What a text may hold, for the long chains of replacements of the entity
// decoding: the characters it holds (exactly) and its pairs of adjacent
// characters (a filter of hashed pairs: a pair marked may be a collision,
// a pair not marked is absent). A sequence with a character or a pair not
// marked is not in the text, and its search is skipped; the others are
// searched as before, so the result is that of the plain chain. Each
// replacement made marks what it brings: the characters and pairs of the
// new text and the pairs formed where it meets the text around it.
class Presence {
 public:
  explicit Presence(QStringView texte) {
    const char16_t* p = texte.utf16();
    const qsizetype n = texte.size();
    // The characters below 256, most of a text, are noted one byte each and
    // marked at the end: marked in the table as they came, each mark read
    // back the word the mark before had just written (the letters share
    // one word), and every character waited for the one before.
    std::array<std::uint8_t, 256> vus{};
    for (qsizetype i = 0; i < n; ++i) {
      const char16_t c = p[i];
      if (c < 256)
        vus[c] = 1;
      else
        Marquer(m_caracteres, c);
      if (i > 0) MarquerPaire(p[i - 1], c);
    }
    for (std::uint32_t c = 0; c < 256; ++c)
      if (vus[c]) Marquer(m_caracteres, c);
  }

  bool PeutContenir(QStringView sequence) const {
    const char16_t* p = sequence.utf16();
    for (qsizetype i = 0; i < sequence.size(); ++i) {
      if (!Marque(m_caracteres, p[i])) return false;
      if (i > 0 && !Marque(m_paires, Paire(p[i - 1], p[i]))) return false;
    }
    return true;
  }

  // Replaces every occurrence of de, left to right without overlap, as
  // QString::replace does, marking what the new text brings.
  void Remplacer(QString& texte, QStringView de, QStringView vers) {
    qsizetype trouve = Chercher(texte, de);
    if (trouve < 0) return;
    for (qsizetype i = 0; i < vers.size(); ++i) {
      Marquer(m_caracteres, vers.utf16()[i]);
      if (i > 0) MarquerPaire(vers.utf16()[i - 1], vers.utf16()[i]);
    }
    QString resultat;
    resultat.reserve(texte.size() + (vers.size() > de.size() ? texte.size() / 8 : 0));
    std::vector<qsizetype> jonctions;
    qsizetype debut = 0;
    while (trouve >= 0) {
      resultat.append(QStringView(texte).sliced(debut, trouve - debut));
      jonctions.push_back(resultat.size());
      resultat.append(vers);
      if (!vers.isEmpty()) jonctions.push_back(resultat.size());
      debut = trouve + de.size();
      trouve = Chercher(texte, de, debut);
    }
    resultat.append(QStringView(texte).sliced(debut));
    const char16_t* p = reinterpret_cast<const char16_t*>(resultat.utf16());
    for (const qsizetype j : jonctions)
      if (j > 0 && j < resultat.size()) MarquerPaire(p[j - 1], p[j]);
    texte = std::move(resultat);
  }

 private:
  using Bits = std::array<std::uint64_t, 65536 / 64>;
  static std::uint32_t Paire(char16_t a, char16_t b) {
    return (std::uint32_t(a) * 0x9E3779B1u ^ std::uint32_t(b) * 0x85EBCA77u) >> 16;
  }
  static void Marquer(Bits& bits, std::uint32_t n) { bits[n >> 6] |= std::uint64_t(1) << (n & 63); }
  static bool Marque(const Bits& bits, std::uint32_t n) { return (bits[n >> 6] >> (n & 63)) & 1; }
  void MarquerPaire(char16_t a, char16_t b) { Marquer(m_paires, Paire(a, b)); }

  Bits m_caracteres{};
  Bits m_paires{};
};

void Remplacer(QString& texte, Presence& presence, std::initializer_list<Remplacement> remplacements) {
  for (const Remplacement& r : remplacements)
    if (presence.PeutContenir(r.de) && Contient(texte, r.de)) presence.Remplacer(texte, r.de, r.vers);
}

void SiContient(QString& texte, Presence& presence, QStringView garde,
                std::initializer_list<Remplacement> remplacements) {
  if (presence.PeutContenir(garde) && texte.contains(garde)) Remplacer(texte, presence, remplacements);
}

void RemplacerPaires(QString& texte, QStringView paire, QStringView par, int passes) {
  for (int i = 0; i < passes; ++i) texte.replace(paire.data(), paire.size(), par.data(), par.size());
}

// Remnants of quoted-printable mail bodies.
void DecoderQuotedPrintable(QString& t, Presence& p) {
  Remplacer(t, p, {{u"=\r\n", u""}, {u"=09", u""}, {u"=0A", u"\r\n"}, {u"=0D", u""}});
  SiContient(t, p, u"=2", {{u"=20", u" "}, {u"=25", u"%"}, {u"=2C", u","}, {u"=2E", u"."}, {u"=2", u" "}});
  if (p.PeutContenir(u"=C") && t.contains(u"=C")) {
    Remplacer(t, p, {{u"=C0", u"A"}, {u"=C2=AB", u"''"}, {u"=C2=BB", u"''"}, {u"=C2=B4", u"'"}, {u"=C2", u""}});
    SiContient(t, p, u"=C3",
               {{u"=C3=AE", u"î"},
                {u"=C3=A9", u"é"},
                {u"=C3=A8", u"è"},
                {u"=C3=AA", u"ê"},
                {u"=C3=A0", u"à"},
                {u"=C3=A7", u"ç"},
                {u"=C3", u"à"}});
    Remplacer(t, p, {{u"=C9", u"E"}});
  }
  Remplacer(t, p, {{u"=3A", u":"},
                {u"=3D", u""},
                {u"=3F", u"?"},
                {u"=40", u"@"},
                {u"=85", u"..."},
                {u"=92", u"'"},
                {u"=9C", u"oe"},
                {u"=A0", u""},
                {u"=AB", u"''"},
                {u"=B0", u""},
                {u"=B7", u"-"},
                {u"=B", u""}});
  SiContient(t, p, u"=E",
             {{u"=E2=80=99", u"'"},
              {u"=E2=80=93", u"-"},
              {u"=E0", u"à"},
              {u"=E2", u"â"},
              {u"=E7", u"ç"},
              {u"=E8", u"è"},
              {u"=E9", u"é"},
              {u"=EA", u"ê"},
              {u"=EB", u"ë"},
              {u"=EE", u"i"},
              {u"=EF", u"i"},
              {u"=E", u"e"}});
  SiContient(t, p, u"=F", {{u"=F4", u"o"}, {u"=F6", u"ö"}, {u"=FB", u"u"}, {u"=F9", u"u"}});
  Remplacer(t, p, {{u"=oB", u"''"}});
  SiContient(t, p, u"â=", {{u"â=80=99", u"'"}, {u"â=82=AC", u"Eur"}, {u"â=80=A6", u"..."}});
  SiContient(t, p, u"à=", {{u"à=A8", u"ê"}, {u"à=AA", u"è"}, {u"à=AE", u"î"}, {u"à=A7", u"ç"}});
}

// Step 8 of HtmlVersTexte: "<", ">" and everything between them dropped.
QString SansBalises(const QString& texte) {
  QString resultat;
  resultat.reserve(texte.size());
  bool dehors = true;
  QChar precedent;
  for (QChar c : texte) {
    if (precedent == u'>') dehors = true;
    if (c == u'<') dehors = false;
    if (dehors) resultat += c;
    precedent = c;
  }
  return resultat;
}

// Drops the style-sheet lines of an RTF-like text: every line holding "{" or
// ".css", and the last piece after the final CR LF.
QString SansLignesDeStyle(const QString& texte) {
  const QStringList pieces = texte.split(QStringLiteral("\r\n"));
  QString resultat;
  for (qsizetype i = 0; i + 1 < pieces.size(); ++i) {
    if (pieces[i].contains(u'{') || pieces[i].contains(u".css")) continue;
    resultat += pieces[i] + QStringLiteral("\r\n");
  }
  return resultat;
}

// Steps 10 to 12 of HtmlVersTexte: each CR LF followed by a blank starts a
// line indented by three blanks, and four passes collapse pairs of blanks
// everywhere else. The lines are cut apart instead of being marked with a
// word, so that no word of the text can be taken for the mark.
QString AvecRetraitsUniformes(const QString& texte) {
  QStringList morceaux = texte.split(QStringLiteral("\r\n "));
  for (QString& morceau : morceaux) RemplacerPaires(morceau, u"  ", u" ", 4);
  return morceaux.join(QStringLiteral("\r\n   "));
}

}  // namespace

QString DecoderEntites(const QString& texte) {
  QString t = texte;
  Presence p(t);
  SiContient(t, p, u"&#",
             {{u"&#0183;", u""},
              {u"&#202;", u"Ê"},
              {u"&#214;", u"Ö"},
              {u"&#224;", u"à"},
              {u"&#228;", u"ä"},
              {u"&#231;", u"ç"},
              {u"&#232;", u"è"},
              {u"&#233;", u"é"},
              {u"&#234;", u"ê"},
              {u"&#235;", u"ë"},
              {u"&#238;", u"î"},
              {u"&#239;", u"ï"},
              {u"&#244;", u"ô"},
              {u"&#246;", u"ö"},
              {u"&#252;", u"ü"},
              {u"&#339;", u"oe"},
              {u"&#39;", u"'"},
              {u"&#32;", u" "},
              {u"&#61656;", u"- "},
              {u"&#8211;", u""},
              {u"&#8217;", u"'"},
              {u"&#8226;", u"\r\n- "}});
  SiContient(t, p, u"&",
             {{u"&agrave;", u"à"},
              {u"&apos;", u"'"},
              {u"&eacute;", u"é"},
              {u"&ocirc;", u"ô"},
              {u"&ecirc;", u"ê"},
              {u"&egrave;", u"è"},
              {u"&euro;", u"€"},
              {u"&gt;", u" "},
              {u"&nbsp;", u" "},
              {u"&quot;", u"'"},
              {u"&raquo;", u">>"},
              {u"&rsquo;", u"'"}});
  if (t.contains(u'=')) DecoderQuotedPrintable(t, p);
  Remplacer(t, p, {{u"‡", u"ç"}});
  SiContient(t, p, u"â",
             {{u"â€¦", u""}, {u"â€ô", u"-"}, {u"â€™", u"'"}, {u"â€¢", u"- "}, {u"â€¯", u""}, {u"â€“", u"-"}});
  SiContient(t, p, u"Ã",
             {{u"Ã«", u"ë"},
              {u"Ã–", u"Ö"},
              {u"Ãè", u"Ê"},
              {u"Ã¤", u"ä"},
              {u"Ã»", u"û"},
              {u"Ã§", u"ç"},
              {u"Ã©", u"é"},
              {u"Ã®", u"i"},
              {u"Ã¨", u"è"},
              {u"Ã´", u"ô"},
              {u"Ã‹", u"E"},
              {u"Ã\u00A0", u"à"},
              {u"Ã‚", u"A"},
              {u"Ã€", u"A"},
              {u"Ã¢", u"â"},
              {u"Ã‰", u"E"},
              {u"Ã”", u"O"},
              {u"Ã¶", u"ö"},
              {u"Ãª", u"Ê"},
              {u"Ã¼", u"ü"},
              {u"Â", u""}});
  Remplacer(t, p, {{u"a‰", u"E"},
                {u"Š", u"è"},
                {u"ÿ", u"_"},
                {u"?=", u"."},
                {u"\\'", u"'"},
                {u"\\351", u"é"},
                {u"ˆ", u"ê"},
                {u"‚", u"é"},
                {u"“", u"ô"},
                {u"=\r\n", u""},
                {u"''", u""},
                {u"oB", u""}});
  return t;
}

QString HtmlVersTexte(const QString& html) {
  QString t = html;
  if (t.contains(u'{') && t.contains(u'}') && t.contains(u"rtf")) t = SansLignesDeStyle(t);
  const qsizetype corps = t.indexOf(u"<BODY>", 0, Qt::CaseInsensitive);
  if (corps >= 0) t.remove(0, corps);
  Remplacer(t, {{u"</P>", u"<br>"}, {u"</p>", u"<br>"}, {u"<TD>", u"<br>"}, {u"<td>", u"<br>"}, {u"<BR>", u"<br>"}});
  Remplacer(t, {{u"=\r", u"\r\n"}, {u"=\n", u"\r\n"}});
  if (t.contains(u"<br>")) t.remove(QStringLiteral("\r\n"));
  Remplacer(t, {{u"<br>", u"<br>\r\n"}});
  RemplacerPaires(t, u"  ", u" ", 1);
  t = SansBalises(t);
  t.replace(u'\t', u' ');
  t = AvecRetraitsUniformes(t);
  RemplacerPaires(t, u"\r\n\r\n", u"\r\n", 1);
  return DecoderEntites(t);
}

QString EncoderEntites(const QString& texte) {
  // The letters mails and documents carry most keep their usual names; any
  // other character beyond ASCII becomes its numeric reference, so that a
  // page declared Latin-1 (or read in any code page) shows every letter,
  // sign and emoji as written.
  auto nom = [](char16_t u) -> const char* {
    switch (u) {
      case u'é': return "&eacute;";
      case u'è': return "&egrave;";
      case u'ê': return "&ecirc;";
      case u'à': return "&agrave;";
      case u'â': return "&acirc;";
      case u'ë': return "&euml;";
      case u'€': return "&euro;";
      case u'û': return "&ucirc;";
      case u'ù': return "&ugrave;";
      case u'ô': return "&ocirc;";
      case u'ï': return "&iuml;";
      case u'î': return "&icirc;";
      case u'«': return "&laquo;";
      case u'»': return "&raquo;";
      default: return nullptr;
    }
  };
  QString t;
  t.reserve(texte.size() + texte.size() / 8);
  for (qsizetype i = 0; i < texte.size(); ++i) {
    const QChar c = texte.at(i);
    const char16_t u = c.unicode();
    if (u == 0) {
      t += u' ';
    } else if (u == u'\'') {
      t += QLatin1String("&#39;");
    } else if (u < 0x80) {
      t += c;
    } else if (const char* n = nom(u)) {
      t += QLatin1String(n);
    } else {
      char32_t point = u;
      if (c.isHighSurrogate() && i + 1 < texte.size() && texte.at(i + 1).isLowSurrogate())
        point = QChar::surrogateToUcs4(c, texte.at(++i));
      t += QLatin1String("&#") + QString::number(quint32(point)) + u';';
    }
  }
  Remplacer(t, {{u"charset=unicode", u"charset=iso-8859-1"}});
  return t;
}

QString FiltrerCaracteres(const QString& texte) {
  static const QStringView kAutorises =
      u"áàâäãåçéèêëíìîïñóòôöõúùûüýÿæœÁÀÂÄÃÅÇÉÈÊËÍÌÎÏÑÓÒÔÖÕÚÙÛÜÝŸÆŒ@°._'() ]{}-";
  QString resultat;
  resultat.reserve(texte.size());
  for (QChar c : texte) {
    const bool asciiAlphanumerique = c.unicode() < 128 && c.isLetterOrNumber();
    if (asciiAlphanumerique || kAutorises.contains(c)) resultat += c;
  }
  RemplacerPaires(resultat, u"   ", u" ", 1);
  RemplacerPaires(resultat, u"  ", u" ", 1);
  return resultat;
}

}  // namespace Systeme
