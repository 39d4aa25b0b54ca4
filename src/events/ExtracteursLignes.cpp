/*
 * Recognises names, addresses, numbers and job titles in single lines of text. Each extractor
 * splits its line into words, tests a few of them by position, ending, length or leading number,
 * and returns the value or an empty text. They can be called in any order, but
 * ExtraireRaisonSociale relies on ExtraireAdresse and ExtraireCPVille to rule lines out, so
 * widening either of these narrows the company names found.
 */
#include "events/ExtracteursLignes.h"

#include "core/TraitementChaines.h"


namespace AnalyseDesContenus {

namespace {

using TraitementChaines::EstPrenom;
using TraitementChaines::NomPropre;
using TraitementChaines::NormaliserTexte;

bool EstPasse(QChar c) { return c == u' ' || c == u'\t' || c == u'\n'; }
bool EstChiffre(QChar c) { return c >= u'0' && c <= u'9'; }

// Street-type words between blanks; "CHEMIN" is there twice.
constexpr QStringView kTypesDeVoie =
    u" RUE AVENUE QUAI ZA ZAC ZI AV R CH PL IMP CHEM SQ RTE PARC BOULEVARD SQUARE BD BLV BVD BV BAT ALLEE "
    u"ESPLANADE PLACE BP ROUTE TSA CHEMIN LOT RN ALL COURS CHEMIN CONTOUR AVE IMPASSE RESIDENCE CITE ";

// Compared with the last four letters of a word, so each entry must have exactly four: DIRECTEUR
// ends in TEUR, PRESIDENT in DENT.
constexpr QStringView kFinsDeFonction[] = {u"DENT", u"TEUR", u"TANT", u"ANTE", u"RICE", u"ISTE", u"CHEF"};
constexpr QStringView kMotsDeFonction[] = {u"SERVICE", u"CHARGE", u"PDG", u"CHARGEE", u"RESPONSABLE"};

// Removed in this order, so a longer label must precede the one it contains: with TEL first,
// TELEPHONE would leave a stray "E" in front of the number.
constexpr QStringView kLibellesTelephone[] = {u"TELEPHONE", u"TEL", u"PHONE", u"CEL", u"MOBILE", u"MOB", u"PORTABLE"};

constexpr QStringView kHorsRaisonSociale[] = {u"HORAIRES", u"AFFICHE", u"ITINERAIRE", u"ECONOMIQUE", u"LISTE", u"DETAIL"};

QString SansTirets(QString ligne) { return ligne.replace(u'-', u' '); }

// The key without a rank of n digits and its blank in front ("1 DUPONT SA").
QString SansRang(const QString& cle, qsizetype chiffres) {
  if (NombreEnTete(cle) > 0 && cle.indexOf(u' ') == chiffres) return cle.mid(chiffres + 1);
  return cle;
}

}  // namespace

QStringList Mots(const QString& ligne) { return ligne.split(u' '); }

QString ExtraireNomContact(const QString& ligne) {
  const QString nom = SansTirets(ligne);
  const QStringList mots = Mots(nom);
  if (mots.size() < 2) return QString();
  // Hyphens are already blanks, so JEAN-PIERRE is tested as JEAN. A first name at the end counts
  // only below 25 characters, as a longer line is more likely a sentence.
  if (EstPrenom(mots.first()) || (ligne.size() < 25 && EstPrenom(mots.last()))) return NomPropre(nom);
  return QString();
}

QString ExtraireEmail(const QString& ligne) {
  const QStringList mots = Mots(ligne);
  // Walks backwards, so the last address of the line wins.
  for (auto mot = mots.crbegin(); mot != mots.crend(); ++mot) {
    if (mot->contains(u'@') && mot->contains(u'.')) return mot->toLower();
  }
  return QString();
}

QString ExtraireRaisonSociale(const QString& ligne) {
  if (ligne.contains(u"WWW")) return QString();
  if (!ExtraireAdresse(ligne).isEmpty() || !ExtraireCPVille(ligne).isEmpty()) return QString();
  const QString majuscules = ligne.toUpper();
  // Matched anywhere, inside longer words too: SPECIALISTE contains LISTE and is refused.
  for (QStringView mot : kHorsRaisonSociale) {
    if (majuscules.contains(mot)) return QString();
  }
  if (ligne.size() < 3 || ligne.size() >= 50) return QString();
  // The one-digit rank goes first, then the two-digit one: "12 DUPONT SA" passes the first call
  // unchanged and loses "12 " in the second. A three-digit number stays.
  return SansRang(SansRang(NormaliserTexte(ligne), 1), 2);
}

QString ExtraireAdresse(const QString& ligne) {
  const QStringList mots = Mots(ligne.trimmed());
  if (mots.size() < 3) return QString();
  // Accepts "12 RUE DES LILAS" as well as "RUE DES LILAS".
  if ((NombreEnTete(mots.at(0)) > 0 && EstTypeDeVoie(mots.at(1))) || EstTypeDeVoie(mots.at(0))) return ligne;
  return QString();
}

QString ExtraireCPVille(const QString& ligne) {
  const QStringList mots = Mots(ligne);
  if (mots.size() < 2) return QString();
  const QString& premier = mots.at(0);
  const double numero = NombreEnTete(premier);
  const bool longueurDeVille = ligne.size() > 8 && ligne.size() < 35;
  // The postcodes of Ain and Aisne (01000 to 02999) are written with their
  // leading zero: five digits are a postcode whatever their value.
  const bool cinqChiffres = premier.size() == 5 && EstNumerique(premier) && !premier.contains(u'+') && numero >= 1000;
  if ((numero > 2999 || cinqChiffres) && longueurDeVille) return ligne;
  // A postcode written in two parts, as in "75 001 PARIS".
  if (premier.size() == 2 && mots.at(1).size() == 3 && numero > 0 && NombreEnTete(mots.at(1)) > 0 && ligne.size() < 35)
    return ligne;
  return QString();
}

QString ExtraireTelephone(const QString& ligne) {
  QString texte = SansTirets(ligne);
  const qsizetype fax = texte.indexOf(u"FAX");
  // Only a FAX near the start marks a fax line; further on, the line may still begin with a
  // telephone number.
  if (fax >= 0 && fax < 10) return QString();
  for (QStringView libelle : kLibellesTelephone) texte.remove(libelle.toString());
  texte = texte.trimmed();
  const QStringList mots = Mots(texte);
  if (mots.size() < 4) {
    const QString& premier = mots.at(0);
    // A number written in one block, such as "0123456789": its value must exceed a million and its
    // length stay below 14.
    if (NombreEnTete(premier) > 1000000 && premier.size() < 14) return premier;
    return QString();
  }
  for (int k = 0; k < 4; ++k) {
    // At least four words are certain here, as shorter lines have returned above.
    if (!EstNumerique(mots.at(k))) return QString();
  }
  texte.remove(QStringLiteral("RIEN"));
  if (texte.size() > 15) {
    for (qsizetype p = 9; p < texte.size(); ++p) {
      // Cuts the text that follows the number: in "01 23 45 67 89 STANDARD" the S at 15 ends it.
      // Characters below "9" in code order, such as "." or "/", do not.
      if (texte.at(p) > u'9' && texte.at(p) != u' ') return texte.left(p).trimmed();
    }
  }
  return texte.trimmed();
}

QString ExtraireSiteWeb(const QString& ligne) {
  const qsizetype debut = ligne.indexOf(u"WWW");
  if (debut < 0) return QString();
  const qsizetype blanc = ligne.indexOf(u' ', debut);
  // Without a following blank, the length -1 takes the rest of the line.
  return ligne.mid(debut, blanc < 0 ? -1 : blanc - debut).toLower();
}

QString ExtraireFonction(const QString& ligne) {
  if (ligne.size() >= 50) return QString();
  const QString fonction = SansTirets(ligne);
  // split gives at least one piece, even for an empty line, so the first word exists.
  if (EstMotDeFonction(Mots(fonction).at(0))) return NomPropre(fonction);
  return QString();
}

bool EstNumerique(QStringView texte) {
  if (texte.isEmpty()) return false;
  for (QChar c : texte) {
    if (!EstChiffre(c) && c != u'+') return false;
  }
  return true;
}

bool EmailValide(const QString& adresse) {
  const qsizetype arobase = adresse.indexOf(u'@');
  // Below 1 covers both a missing "@" (-1) and one in first place (0).
  if (arobase < 1 || adresse.contains(u' ') || !adresse.contains(u'.')) return false;
  const qsizetype second = adresse.indexOf(u'@', arobase + 1);
  const QStringView domaine = QStringView(adresse).mid(arobase + 1, second < 0 ? -1 : second - arobase - 1);
  return domaine.contains(u'.');
}

bool EstTypeDeVoie(const QString& mot) {
  const QString cle = NormaliserTexte(mot);
  if (cle.isEmpty()) return false;
  // The blanks on both sides make whole words match: AVEN is not found inside AVENUE. A new entry
  // in the table needs its blanks too.
  return kTypesDeVoie.contains(QString(u' ' + cle + u' '));
}

bool EstMotDeFonction(const QString& mot) {
  if (mot.size() <= 2) return false;
  const QString cle = NormaliserTexte(mot);
  // Tested on the normalised key, whose length may differ from the word's; taking four characters
  // from a shorter view is not allowed.
  if (cle.size() >= 4) {
    const QStringView fin = QStringView(cle).right(4);
    for (QStringView fonction : kFinsDeFonction) {
      if (fin == fonction) return true;
    }
  }
  for (QStringView fonction : kMotsDeFonction) {
    if (cle == fonction) return true;
  }
  return false;
}

}  // namespace AnalyseDesContenus
