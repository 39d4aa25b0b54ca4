/*
 * Turns free text into matching keys and recognises names, job titles, dates, months and
 * civilities in it. NormaliserTexte is the centre: a table folds the common characters, a small
 * builder assembles the key, and the recognising functions compare that key with fixed word lists.
 * Those lists are therefore in upper case without accents, and a new entry has to be written the
 * same way. The only things kept between calls are lists and tables built once and a work buffer
 * for each thread.
 */
#include "core/TraitementChaines.h"

#include "core/Dates.h"
#include "core/Principale.h"

#include <QSet>
#include <cmath>
#include <vector>

namespace TraitementChaines {

namespace {

constexpr qsizetype kLongueurMax = kLongueurCle;
constexpr qsizetype kSeuilMarquePhrase = 50;

// Letters folded to two letters of the key.
bool EstDouble(char16_t c) {
  switch (c) {
    case u'Œ': case u'œ': case u'Æ': case u'æ': case u'ß': case u'ẞ': return true;
    default: return false;
  }
}
// Call it only when EstDouble(c) is true: whatever is not listed here falls to "SS". A new pair of
// letters has to be added to both functions.
const char16_t* Double(char16_t c) {
  switch (c) {
    case u'Œ': case u'œ': return u"OE";
    case u'Æ': case u'æ': return u"AE";
    default: return u"SS";
  }
}

// An upper-case letter without its accent, as the company search folds it
// (the decomposition's base letter: Ü, Î, Å, Ñ, Ś, Ž...), and the letters
// that have no decomposition (Ø, Ł, Đ, Ħ, ı).
char16_t Replie(char16_t majuscule) {
  switch (majuscule) {
    case u'Ø': return u'O';
    case u'Ł': return u'L';
    case u'Đ': case u'Ð': return u'D';
    case u'Ħ': return u'H';
    case u'ı': return u'I';
    default: break;
  }
  // No accented letter lies below U+00C0, so the slower decomposition is skipped for plain text.
  if (majuscule < 0xC0) return majuscule;
  // The canonical decomposition puts the base letter first: Ü becomes U followed by a combining
  // diaeresis, and only U is taken.
  const QString decompose = QString(QChar(majuscule)).normalized(QString::NormalizationForm_D);
  const char16_t base = decompose.isEmpty() ? majuscule : decompose.front().unicode();
  // A base outside ASCII, such as a Greek letter, is returned as the original letter, which
  // EstGarde then refuses, so it ends as a blank in the key.
  return base < 0x80 ? base : majuscule;
}

bool EstGarde(char16_t c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'/' || c == u'+' || c == u' ';
}

// What each character of the Latin planes becomes in the key once upper-cased
// and folded: a kept character, a blank, or 0 for a letter that gives two.
struct TableCle {
  static constexpr int kTaille = 0x250;  // Latin-1, Latin Extended-A and -B
  char16_t cle[kTaille];
  TableCle() {
    for (int c = 0; c < kTaille; ++c) {
      // Tested before upper-casing, since EstDouble lists both cases; the 0 sends the character to
      // Double.
      if (EstDouble(char16_t(c))) {
        cle[c] = 0;
        continue;
      }
      const char16_t replie = Replie(QChar(char16_t(c)).toUpper().unicode());
      cle[c] = EstGarde(replie) ? replie : u' ';
    }
  }
};

const TableCle& Table() {
  // Built at the first call; the language makes this initialisation safe between threads.
  static const TableCle table;
  return table;
}

// The key character of c, or 0 for the letters that give two.
char16_t CaractereCle(char16_t c, const TableCle& table) {
  if (c < TableCle::kTaille) return table.cle[c];
  if (EstDouble(c)) return 0;
  const char16_t majuscule = QChar(c).toUpper().unicode();
  // A character beyond the table can have its capital inside it, as U+0253 has U+0181; the stored
  // answer is then used.
  if (majuscule < TableCle::kTaille) return table.cle[majuscule];
  const char16_t replie = Replie(majuscule);
  return EstGarde(replie) ? replie : u' ';
}

// Measures the text as it will be after folding: 50 characters with one "œ" count as 51 and pass
// the threshold.
bool PlusDeCinquanteCaracteresReplies(QStringView source) {
  if (source.size() > kSeuilMarquePhrase) return true;
  qsizetype longueur = source.size();
  for (QChar c : source) {
    if (EstDouble(c.unicode())) ++longueur;
  }
  return longueur > kSeuilMarquePhrase;
}

// Builds the key in one pass. A run of n blanks is written as the five
// pair-collapsing passes of the design leave it, ceil(n / 32) blanks; the
// leading and trailing runs are dropped (the final trim).
class ConstructeurCle {
 public:
  // The buffer is shared by the builders of one thread and grows without shrinking, which saves an
  // allocation for each key. Two builders alive at once in a thread would overwrite each other, so
  // finish one with Cle, which copies the result, before making the next.
  explicit ConstructeurCle(qsizetype longueurSource) {
    // At most four key characters per source character (a carriage return
    // gives a blank and " . ").
    thread_local std::vector<char16_t> tampon;
    if (tampon.size() < size_t(4 * longueurSource)) tampon.resize(size_t(4 * longueurSource));
    m_debut = m_fin = tampon.data();
  }

  // Blanks are only counted here and written when a kept character follows; that is how a trailing
  // run disappears.
  void Blancs(qsizetype n) { m_blancs += n; }
  // Writes the run of characters from p that stay one character of the key
  // (below U+0100 and not a blank: most of a text) and returns where it
  // stops; the blanks before the run are written first.
  const char16_t* Suite(const char16_t* p, const char16_t* fin, const TableCle& table) {
    // Leaves before the pending blanks are written when no character can be copied; otherwise a
    // trailing run would reach the key.
    if (p == fin || *p >= 256 || table.cle[*p] == u' ' || table.cle[*p] == 0) return p;
    if (m_blancs) EcrireBlancs();
    char16_t* sortie = m_fin;
    for (; p != fin; ++p) {
      const char16_t c = *p;
      if (c >= 256) break;
      const char16_t k = table.cle[c];
      if (k == u' ' || k == 0) break;
      *sortie++ = k;
    }
    m_fin = sortie;
    return p;
  }
  void Caractere(char16_t c) {
    if (m_blancs) EcrireBlancs();
    *m_fin++ = c;
  }
  QString Cle() const { return QString(reinterpret_cast<const QChar*>(m_debut), m_fin - m_debut); }

 private:
  void EcrireBlancs() {
    // Nothing written yet means a leading run, which is dropped. Elsewhere 1 to 32 blanks give one
    // and 33 give two, so a key can still hold two blanks in a row.
    if (m_fin != m_debut) {
      for (qsizetype i = (m_blancs + 31) / 32; i > 0; --i) *m_fin++ = u' ';
    }
    m_blancs = 0;
  }

  char16_t* m_debut;
  char16_t* m_fin;
  qsizetype m_blancs = 0;
};

QStringView AvantPremier(QStringView texte, QChar separateur) {
  const qsizetype position = texte.indexOf(separateur);
  return position < 0 ? texte : texte.left(position);
}

}  // namespace

QString NormaliserTexte(const QString& texte) {
  // The cut comes first, so the phrase threshold and the buffer size depend only on the part that
  // is kept.
  const QStringView source = QStringView(texte).left(kLongueurMax);
  const bool marquerPhrases = PlusDeCinquanteCaracteresReplies(source);
  const TableCle& table = Table();

  ConstructeurCle cle(source.size());
  const char16_t* p = source.utf16();
  const char16_t* const fin = p + source.size();
  // Suite copies the easy stretch, then one difficult character is handled and the loop resumes.
  // "Cœur d'été" gives C, then O and E for "œ", then UR; the blank and the apostrophe each leave a
  // blank, and the key is "COEUR D ETE".
  while (true) {
    p = cle.Suite(p, fin, table);
    if (p == fin) break;
    const char16_t c = *p++;
    const char16_t k = CaractereCle(c, table);
    if (k == 0) {
      const char16_t* deux = Double(c);
      cle.Caractere(deux[0]);
      cle.Caractere(deux[1]);
    } else if (k != u' ') {
      // Reached only by characters from U+0100 up that fold to a single one, such as Ś to S; Suite
      // has already taken those below.
      cle.Caractere(k);
    } else if (c == u'\r' && marquerPhrases) {
      cle.Blancs(2);
      cle.Caractere(u'.');
      cle.Blancs(1);
    } else {
      cle.Blancs(1);
    }
  }
  return cle.Cle();
}

QString SansBlancs(const QString& texte) {
  qsizetype debut = 0;
  qsizetype fin = texte.size();
  while (debut < fin && texte.at(debut) == u' ') ++debut;
  while (fin > debut && texte.at(fin - 1) == u' ') --fin;
  return texte.mid(debut, fin - debut);
}

QString NomPropre(const QString& texte) {
  QString resultat = texte;
  for (qsizetype i = 0; i < resultat.size(); ++i) {
    // Looking back at a character already converted does no harm, as blanks and hyphens have no
    // case. An apostrophe does not start a word: "D'ARTAGNAN" gives "D'artagnan".
    const bool capitale = i == 0 || resultat.at(i - 1) == u' ' || resultat.at(i - 1) == u'-';
    resultat[i] = capitale ? resultat.at(i).toUpper() : resultat.at(i).toLower();
  }
  return resultat;
}

namespace {

// The number a text begins with. Blanks (and, when asked, line ends) are
// passed over wherever they stand; an exponent E or D is read when asked.
double LireNombreEnTete(QStringView texte, bool finsDeLigne, bool exposant) {
  const auto estBlanc = [finsDeLigne](QChar c) {
    return c == u' ' || c == u'\t' || (finsDeLigne && (c == u'\n' || c == u'\r'));
  };
  const auto chiffre = [&texte](qsizetype j) { return j < texte.size() && texte.at(j) >= u'0' && texte.at(j) <= u'9'; };
  const qsizetype fin = texte.size();
  qsizetype i = 0;
  while (i < fin && estBlanc(texte.at(i))) ++i;
  double signe = 1;
  if (i < fin && (texte.at(i) == u'-' || texte.at(i) == u'+')) {
    if (texte.at(i) == u'-') signe = -1;
    ++i;
  }
  double valeur = 0;
  double echelle = 0;  // 0 before the decimal point, then 0.1, 0.01...
  for (; i < fin; ++i) {
    const QChar c = texte.at(i);
    if (estBlanc(c)) continue;
    // Only the first point is taken; a second one is no digit and ends the number, so "1.2.3"
    // reads as 1.2.
    if (c == u'.' && echelle == 0) {
      echelle = 0.1;
      continue;
    }
    if (!chiffre(i)) break;
    const int n = c.unicode() - u'0';
    if (echelle == 0) {
      valeur = valeur * 10 + n;
    } else {
      // Each decimal is added at its own scale: "12.5" gives 12, then 5 * 0.1. The sum is a binary
      // double and can carry rounding, so avoid exact comparisons on it.
      valeur += n * echelle;
      echelle /= 10;
    }
  }
  // Blanks were passed over, so the letter may stand apart from the number: "1 E 3" reads as 1000.
  if (exposant && i < fin && (texte.at(i).toUpper() == u'E' || texte.at(i).toUpper() == u'D')) {
    qsizetype j = i + 1;
    while (j < fin && estBlanc(texte.at(j))) ++j;
    double signeExposant = 1;
    if (j < fin && (texte.at(j) == u'-' || texte.at(j) == u'+')) {
      if (texte.at(j) == u'-') signeExposant = -1;
      ++j;
    }
    double puissance = 0;
    bool lu = false;
    for (; j < fin; ++j) {
      if (estBlanc(texte.at(j))) continue;
      if (!chiffre(j)) break;
      puissance = puissance * 10 + (texte.at(j).unicode() - u'0');
      lu = true;
    }
    // Without a digit after the letter the number stays as read: "12 EUROS" gives 12.
    if (lu) valeur *= std::pow(10.0, signeExposant * puissance);
  }
  return signe * valeur;
}

}  // namespace

// Unlike NombreEnTete, it stops at a line end and at an exponent letter: "1\n2" gives 1 here and
// 12 there, "1E3" gives 1 here and 1000 there.
double ValeurEnTete(const QString& texte) { return LireNombreEnTete(texte, false, false); }

double NombreEnTete(QStringView texte) { return LireNombreEnTete(texte, true, true); }

QString Initiales(const QString& nom) {
  const QString cle = NormaliserTexte(nom);
  const qsizetype blanc = cle.indexOf(u' ');
  if (blanc < 0) return cle.left(2);
  // The key is trimmed, so a blank always has a character after it and the index stays inside the
  // text.
  return cle.left(1) + cle.at(blanc + 1);
}

bool EstUneDate(const QString& texte) {
  const QString nettoye = texte.trimmed();
  // The length is taken after trimming, so padding cannot carry a short text past the limit.
  if (nettoye.size() < 6) return false;
  return Dates::LireDate(nettoye).has_value();
}

bool EstPrenomFeminin(const QString& prenom) {
  static const QString kFeminins = QStringLiteral(
      "MONIQUE FABIENNE GLADYS VERONIQUE CATHY ELISABETH CLARISSE PASCALE MURIEL ROXANE KETTY KATE KATTY "
      "JENNIFER EVE MYLENE CLAIRE JUDITH AGATHE LAURE ");
  static const QStringView kFinsMasculines[] = {u"C", u"N", u"R", u"OINE", u"ENNE"};
  static const QStringView kFinsFeminines[] = {
      u"A",   u"TTE", u"LLE",  u"ELE", u"IAM", u"LLY", u"ICTE", u"NES", u"OE",  u"AIS", u"AH",
      u"EE",  u"NCE", u"IE",   u"ILE", u"LICE", u"ILDE", u"NNY", u"ISE", u"INE", u"ENE", u"NNE"};

  const QString cle = NormaliserTexte(prenom);
  // The listed names come first because the endings would misjudge them: FABIENNE ends in ENNE and
  // JENNIFER in R, both masculine below. The added blank ties the match to the end of a listed
  // name.
  if (cle.startsWith(u"MARIE") || kFeminins.contains(cle + u' ')) return true;
  // Masculine endings must be tried before the feminine ones, which are shorter and overlap them:
  // ANTOINE would match INE and ETIENNE would match NNE.
  for (QStringView fin : kFinsMasculines) {
    if (cle.endsWith(fin)) return false;
  }
  // Exceptions to the feminine endings IAM and NCE.
  if (cle == u"WILLIAM" || cle == u"MAXENCE") return false;
  // Keeps "Jean-Marie", whose key is "JEAN MARIE", from being taken as female by its ending IE.
  if (cle.startsWith(u"JEAN")) return false;
  for (QStringView fin : kFinsFeminines) {
    if (cle.endsWith(fin)) return true;
  }
  return false;
}

bool EstFonction(const QString& texte) {
  return EstFonctionCle(NormaliserTexte(texte));
}

bool EstFonctionCle(const QString& texteNormalise) {
  static const QStringView kFins[] = {u"EUR ",  u"EUSE ",    u"ISTE ",    u"TANT ",
                                      u"TANTE ", u"DELEGUE ", u"DELEGUEE "};
  // The added blank lets an ending match at the end of any word, the last included: "DIRECTEUR
  // COMMERCIAL" and "DIRECTEUR" both hold "EUR ".
  const QString cle = texteNormalise + u' ';
  if (cle.contains(u"RESPONSABLE") || cle.contains(u"CHARGE")) return true;
  // MONSIEUR itself ends in EUR and would pass as a job title. The test stands after the first
  // one, so "MONSIEUR LE RESPONSABLE" is still accepted.
  if (cle.contains(u"MONSIEUR")) return false;
  for (QStringView fin : kFins) {
    if (cle.contains(fin)) return true;
  }
  return false;
}

bool EstPrenom(const QString& texte) {
  // Same answer as the list search of the design, by hashing.
  static const QSet<QString> kPrenoms = [] {
    QSet<QString> prenoms;
    for (QStringView prenom : Principale::Prenoms) prenoms.insert(prenom.toString());
    return prenoms;
  }();

  if (texte.size() < 3) return false;
  // The word is cut at the blank before normalising, while a hyphen is still a hyphen: "Jean-Luc
  // Martin" gives "JEAN LUC", which counts as a compound name.
  return EstPrenomCle(NormaliserTexte(AvantPremier(texte, u' ').toString()), kPrenoms);
}

bool EstPrenomCle(const QString& cle, const QSet<QString>& prenoms) {
  // The length keeps JEAN and MARIE alone out of this shortcut; they have to be in the set like
  // other names.
  if (cle.size() > 5 && (cle.startsWith(u"JEAN") || cle.startsWith(u"MARIE"))) return true;
  return prenoms.contains(cle);
}

QString SocieteDepuisEmail(const QString& adresse) {
  if (!adresse.contains(u'@') || !adresse.contains(u'.')) return QString();
  QStringView domaine = QStringView(adresse).mid(adresse.indexOf(u'@') + 1);
  const qsizetype dernierPoint = domaine.lastIndexOf(u'.');
  // The only dot may stand before the "@", as in "jean.martin@local"; no firm can then be read
  // from the domain.
  if (dernierPoint < 0) return QString();
  const QString cle = NormaliserTexte(domaine.left(dernierPoint).toString());
  // The blank on each side keeps the key from matching as a fragment of a longer word.
  if (Principale::FAI.contains(QString(u' ' + cle + u' '))) return QString();
  return cle;
}

short NumeroMois(const QString& texte) {
  static const QStringView kMois[] = {u"JANVIER", u"FEVRIER", u"MARS",      u"AVRIL",   u"MAI",      u"JUIN",
                                      u"JUILLET", u"AOUT",    u"SEPTEMBRE", u"OCTOBRE", u"NOVEMBRE", u"DECEMBRE"};
  if (texte.size() < 3) return 0;
  const QString nettoye = texte.trimmed();
  short numero = 0;
  for (short i = 0; i < 12; ++i) {
    // The loop goes on after a match, so the later month wins: "JUI" fits both JUIN and JUILLET
    // and gives 7.
    if (kMois[i].startsWith(nettoye)) numero = short(i + 1);
  }
  return numero;
}

QString MotifLike(const QString& texte) {
  QString motif;
  motif.reserve(texte.size() + 4);
  for (const QChar c : texte) {
    // The backslash is the escape sign itself and needs escaping too. "50%_A" becomes "50\%\_A".
    if (c == u'\\' || c == u'%' || c == u'_') motif += u'\\';
    motif += c;
  }
  return motif;
}

bool CommenceParChiffre(const QString& texte) {
  // Compares with the ASCII digits only; digits of other scripts do not count, and an empty text
  // gives false.
  return !texte.isEmpty() && texte.at(0) >= u'0' && texte.at(0) <= u'9';
}

short EstNomDeJour(const QString& texte) {
  static const QStringView kJours[] = {u"DIMANCHE", u"LUNDI",    u"MARDI", u"MERCREDI",
                                       u"JEUDI",    u"VENDREDI", u"SAMEDI"};
  const QString cle = NormaliserTexte(texte);
  if (cle.size() < 4) return 0;
  for (short i = 0; i < 7; ++i) {
    // The whole key has to be the day: "Lundis" loses its S and gives 2, while "LUNDI MATIN" gives
    // 0.
    if (cle == kJours[i] || (cle.endsWith(u'S') && QStringView(cle).chopped(1) == kJours[i])) return short(i + 1);
  }
  return 0;
}

QString DevelopperTitre(const QString& civilite) {
  struct Titre {
    QStringView cle;
    QStringView developpe;
  };
  static const Titre kTitres[] = {
      {u"M", u"Monsieur"},       {u"MR", u"Monsieur"},      {u"MME", u"Madame"},     {u"MLLE", u"Mademoiselle"},
      {u"MLE", u"Mademoiselle"}, {u"ME", u"Maître"},        {u"DR", u"Docteur"},     {u"CDT", u"Commandant"},
      {u"SGT", u"Sergeant"},     {u"PDT", u"Président"}};
  // The key drops punctuation, so "M." and "M" both find the entry "M", and "Mme;Martin" is cut to
  // "Mme" first.
  const QString cle = NormaliserTexte(AvantPremier(civilite, u';').toString());
  for (const Titre& titre : kTitres) {
    if (cle == titre.cle) return titre.developpe.toString();
  }
  return QString();
}

QString AbregerTitre(const QString& civilite) {
  struct Titre {
    QStringView cle;
    QStringView abrege;
  };
  static const Titre kTitres[] = {{u"MONSIEUR", u"M."},
                                  {u"MADAME", u"Mme"},
                                  {u"MAITRE", u"Me"},
                                  {u"DOCTEUR", u"Dr"},
                                  {u"MADEMOISELLE", u"Mlle"}};
  // The accent goes in the key, so "Maître" finds MAITRE. No cut at ";" is made here:
  // "Madame;Martin" matches nothing and comes back unchanged.
  const QString cle = NormaliserTexte(civilite);
  for (const Titre& titre : kTitres) {
    if (cle == titre.cle) return titre.abrege.toString();
  }
  return civilite;
}

}  // namespace TraitementChaines
