/*
 * Extracts one contact record of 12 ";"-separated fields from an e-mail signature or other free
 * text. A Lecture holds the whole state: Preparer unifies line breaks, cuts off quoted mail, finds
 * the e-mail address and splits the text; LireLigne then takes the lines in order and fills the
 * shared array f; Conclure completes and corrects the fields. Some rules overwrite a field and
 * others fill it only when empty, so their order inside LireLigne decides which source wins.
 * Conclure must run last, as it derives missing fields from those the lines gave.
 */
#include "events/AnalyseSignature.h"

#include "core/NumerosTelephone.h"
#include "core/Systeme.h"
#include "core/TraitementChaines.h"
#include "events/ExtracteursLignes.h"

#include <array>

namespace {

using AnalyseDesContenus::Mots;
using AnalyseDesContenus::NombreEnTete;
using TraitementChaines::EstFonction;
using TraitementChaines::EstPrenom;
using TraitementChaines::NomPropre;
using TraitementChaines::NormaliserTexte;
using TraitementChaines::SocieteDepuisEmail;

const QString kCRLF = QStringLiteral("\r\n");

// The blanks around the words, at both ends too, make the search match whole words: " RUE " is
// found, " RUELLE " is not.
constexpr QStringView kMotsDeVoie =
    u" RUE AVENUE QUAI ZA ZAC ZI AV R BOULEVARD SQUARE BD BLV BVD BV ALLEE ESPLANADE PLACE BP ROUTE TSA CHEMIN ";

enum Champ {
  Nom, Prenom, Fonction, Societe, Adresse, CodePostal, Ville, Telephone, Fax, Mobile, Email, Site, kChamps
};

bool EstUnDe(QStringView mot, std::initializer_list<QStringView> mots) {
  for (QStringView m : mots) {
    if (mot == m) return true;
  }
  return false;
}

bool ContientUn(QStringView texte, std::initializer_list<QStringView> mots) {
  for (QStringView m : mots) {
    if (texte.contains(m)) return true;
  }
  return false;
}

QString Sans(QString texte, std::initializer_list<QStringView> mots) {
  // Words go in the order given, so a longer one must precede its own beginning: with "TEL" first,
  // "TELEPHONE" would leave "EPHONE".
  for (QStringView mot : mots) texte.remove(mot.toString());
  return texte;
}

bool EstNumeroSansBlancs(const QString& mot) {
  return mot.size() >= 10 && mot.size() <= 13 && AnalyseDesContenus::EstNumerique(mot) && NombreEnTete(mot) > 10000000;
}

bool EnMajuscules(const QString& mot) { return mot == mot.toUpper(); }

// The quoted earlier mail, after the first "De : " or "From:" beyond the
// 50th character, is dropped; the marker's first letter stays.
void CouperCitation(QString& texte, QStringView marque) {
  // Just the first occurrence in the text is examined: if it stands at index 10, a later one at
  // 400 cuts nothing. Found at index 50, it leaves 51 characters.
  const qsizetype position = texte.indexOf(marque);
  if (position + 1 > 50) texte.truncate(position + 1);
}

// The address around the first "@": to the left up to a control character,
// blank, sign before "-" or ":" (never the text's first character), to the
// right up to a control character, blank or such sign (never the last). A
// ";" ends it on both sides: of a list of addresses only the first is kept.
QString AdresseAutourDeLArobase(const QString& texte) {
  const qsizetype arobase = texte.indexOf(u'@');
  if (arobase < 0) return QString();
  qsizetype debut = arobase;
  // Character 45 is "-", so blanks, control characters, "+" and "," stop the walk. "<" and ">" do
  // not, and Conclure strips them.
  while (debut - 1 > 0 && texte.at(debut - 1).unicode() >= 45 && texte.at(debut - 1) != u':' &&
         texte.at(debut - 1) != u';')
    --debut;
  qsizetype fin = arobase + 1;
  while (fin < texte.size() - 1 && texte.at(fin).unicode() >= 45 && texte.at(fin) != u';') ++fin;
  const QString adresse = texte.mid(debut, fin - debut);
  return adresse.contains(u'.') ? adresse : QString();
}

// The state of one reading.
struct Lecture {
  QString texte;
  QString normalise;
  // LireLigne stores its cleaned line back here, so lines already read are cleaned while those
  // below are still as split. No line is added or removed after Preparer, which keeps the indexes
  // valid.
  QStringList lignes;
  bool quatreChiffres = false;  // Belgium or Switzerland: four-digit postcodes
  std::array<QString, kChamps> f;
  qsizetype ligneDuNom = 0;

  const QString* Ligne(qsizetype i) const { return i >= 0 && i < lignes.size() ? &lignes.at(i) : nullptr; }
  double Nombre(qsizetype i) const {
    const QString* ligne = Ligne(i);
    return ligne ? NombreEnTete(*ligne) : 0;
  }

  void Preparer(const QString& entree);
  void LireLigne(qsizetype i);
  void Conclure();
  QString Enregistrement() const;

 private:
  void Civilite(const QStringList& mots);
  void Libelle(qsizetype i);
  void LignePrenom(qsizetype i, const QStringList& mots);
  void LigneAdresse(qsizetype i, const QStringList& mots);
  void CPVille(const QString& ligne, qsizetype longueurCP);
  void NumerosDansLaLigne(const QStringList& mots);
  void LigneTelephone(const QString& ligne, const QString& n);
  void InitialeDuPrenom();
};

void Lecture::Preparer(const QString& entree) {
  texte = entree;
  texte.replace(QChar(0xA0), u' ');
  // Bodies written on other systems break lines with LF alone.
  texte.replace(kCRLF, QStringLiteral("\n")).replace(u'\r', u'\n').replace(QStringLiteral("\n"), kCRLF);
  CouperCitation(texte, u"De : ");
  CouperCitation(texte, u"From:");
  // A signature written on one line becomes several: "Jean Dupont - Directeur" gives two. Hyphens
  // without blanks, as in "01-42-33", stay.
  texte.replace(QStringLiteral(" - "), kCRLF).replace(QStringLiteral(" – "), kCRLF).replace(QStringLiteral(" / "), kCRLF);
  normalise = NormaliserTexte(texte);
  quatreChiffres = ContientUn(normalise, {u"SUISSE", u"BELGIQUE", u"BRUXELLES", u"SPRL"});
  // The padding supplies a first and a last character to spare, because AdresseAutourDeLArobase
  // does not take those into an address.
  texte = QStringLiteral("    ") + Systeme::DecoderEntites(texte) + QStringLiteral("    ");
  // In a short text, fewer blank lines stand between a line and the ones the rules look for one to
  // three lines ahead.
  if (texte.size() < 500) texte.replace(kCRLF + kCRLF, kCRLF);
  lignes = texte.split(kCRLF);
  f[Email] = AdresseAutourDeLArobase(texte);
}

void Lecture::Civilite(const QStringList& mots) {
  if (mots.size() < 2 || !EstUnDe(mots.at(0).toUpper(), {u"MONSIEUR", u"MADAME", u"MADEMOISELLE", u"NOM", u"MR", u"MME",
                                                         u"MLE", u"MLLE"}))
    return;
  if (mots.at(1).size() <= 2) return;
  f[Nom] = mots.at(1);
  if (mots.size() < 3 || NormaliserTexte(mots.at(2)) == u"BONJOUR") return;
  // Two words after the title read as first name and surname: "Madame Marie Dupont" gives "Marie"
  // and "Dupont". If the text mentions PRENOM, both words form the surname and the first name is
  // left to its own label.
  if (!normalise.contains(u"PRENOM")) {
    f[Nom] = mots.at(2);
    f[Prenom] = mots.at(1);
  } else {
    f[Nom] = mots.at(1) + u' ' + mots.at(2);
  }
}

// A label line whose value stands on the next line.
void Lecture::Libelle(qsizetype i) {
  const QString* suivante = Ligne(i + 1);
  if (!suivante) return;
  const QString libelle = NormaliserTexte(lignes.at(i));
  if (libelle == u"NOM") f[Nom] = *suivante;
  if (libelle == u"PRENOM") f[Prenom] = *suivante;
  if (libelle == u"CODE POSTAL" && NombreEnTete(*suivante) > 0) f[CodePostal] = *suivante;
  if (libelle == u"TELEPHONE" && NombreEnTete(*suivante) > 0) f[Telephone] = *suivante;
  if (libelle == u"VILLE") f[Ville] = *suivante;
  if (EstUnDe(libelle, {u"SOCIETE", u"ENTREPRISE", u"RAISON SOCIALE"})) f[Societe] = *suivante;
}

void Lecture::LignePrenom(qsizetype i, const QStringList& mots) {
  if (mots.size() < 2 || mots.size() > 3 || !f[Nom].isEmpty() || !EstPrenom(mots.at(0))) return;
  const QString& premier = mots.at(0);
  const QString& second = mots.at(1);
  const QString troisieme = mots.size() > 2 ? mots.at(2) : QString();
  const bool dansEmail = (premier.size() > 4 && f[Email].contains(premier.toLower())) ||
                         (second.size() > 4 && f[Email].contains(second.toLower()));
  // Strong evidence is a surname in capitals after a first name that is not, as in "Jean DUPONT",
  // or a word of more than four letters found in the e-mail address. A third word joins the
  // surname when it is longer than four characters.
  if ((!EnMajuscules(premier) && EnMajuscules(second)) || dansEmail) {
    f[Nom] = troisieme.size() > 4 ? second + u' ' + troisieme : second;
    f[Prenom] = premier;
    ligneDuNom = i;
  }
  if (!f[Nom].isEmpty()) return;
  const bool particule = second.toUpper() == u"DE";
  // Weaker evidence: a capital at the start of the second word, or "de". "Jean de Tilleul" gives
  // the surname "de Tilleul"; without the particle a third word is dropped.
  if ((!second.isEmpty() && second.at(0) == second.at(0).toUpper()) || particule) {
    f[Nom] = particule && mots.size() > 2 ? second + u' ' + troisieme : second;
    f[Prenom] = premier;
    ligneDuNom = i;
  }
}

void Lecture::CPVille(const QString& ligne, qsizetype longueurCP) {
  // The length counts the blank after the code: 6 cuts "75001 PARIS" after "75001 " and 5 cuts
  // "1000 Bruxelles" after "1000 ". Trimming removes that blank.
  f[CodePostal] = ligne.left(longueurCP).trimmed();
  f[Ville] = ligne.mid(longueurCP).trimmed();
}

void Lecture::LigneAdresse(qsizetype i, const QStringList& mots) {
  if (!Ligne(i + 1)) return;
  for (const QString& mot : mots) {
    if (!kMotsDeVoie.contains(QString(u' ' + NormaliserTexte(mot) + u' '))) continue;
    f[Adresse] = lignes.at(i);
    const qsizetype longueurCP = quatreChiffres ? 5 : 6;
    if (Nombre(i + 1) == 0) {
      // Line i + 1 is a second address line.
      if (Nombre(i + 2) > 900) {
        CPVille(lignes.at(i + 2), longueurCP);
      } else if (Nombre(i + 3) > 900) {
        CPVille(lignes.at(i + 3), 6);
      }
    } else {
      CPVille(lignes.at(i + 1), longueurCP);
    }
    return;
  }
}

void Lecture::NumerosDansLaLigne(const QStringList& mots) {
  if (mots.size() <= 6) return;
  // Five words in a row must begin with a positive number. A run opening with "06" goes to the
  // mobile, and one whose first number is below 6 goes to the telephone; a field already filled
  // stays.
  for (qsizetype k = 0; k + 6 <= mots.size(); ++k) {
    bool numeros = true;
    for (qsizetype j = k; j < k + 5 && numeros; ++j) numeros = NombreEnTete(mots.at(j)) > 0;
    if (!numeros) continue;
    if (f[Mobile].isEmpty() && mots.at(k) == u"06") f[Mobile] = mots.mid(k, 5).join(u' ');
    if (f[Telephone].isEmpty() && NombreEnTete(mots.at(k)) < 6) f[Telephone] = mots.mid(k, 6).join(u' ');
  }
}

void Lecture::LigneTelephone(const QString& ligne, const QString& n) {
  if (!f[Telephone].isEmpty()) return;
  // A fax line also begins with "TEL" (TELECOPIE): it gives the fax only.
  if (n.startsWith(u"TEL") && !n.startsWith(u"TELECOPIE")) {
    f[Telephone] = Sans(n, {u"TELEPHONE", u"TEL", u":"});
  } else if (n.startsWith(u"BUR")) {
    f[Telephone] = Sans(n, {u"BUREAU", u"BUR", u":"});
  }
  if (!f[Telephone].isEmpty() || NombreEnTete(ligne) <= 0) return;
  // Without a label, at least five words are required and the first four must begin with numbers,
  // so "12 RUE DE LA PAIX" fails at its second word.
  const QStringList mots = Mots(n);
  if (mots.size() < 5) return;
  for (int k = 0; k < 4; ++k) {
    if (NombreEnTete(mots.at(k)) <= 0) return;
  }
  f[Telephone] = n;
}

void Lecture::LireLigne(qsizetype i) {
  QString ligne = lignes.at(i);
  // One replacement pass roughly halves a run of blanks, so two are made: in "Tel : 01" the colon
  // becomes a blank, and the three blanks shrink to two, then to one.
  for (int passe = 0; passe < 2; ++passe) {
    ligne.replace(u':', u' ');
    ligne.replace(QStringLiteral("  "), QStringLiteral(" "));
    ligne = ligne.trimmed();
  }
  lignes[i] = ligne;
  const QStringList mots = Mots(ligne);

  static const std::initializer_list<QStringView> kFormes = {u"SA", u"SARL", u"EURL", u"SAS", u"CONSEIL",
                                                            u"CIE", u"CONSULTING", u"GROUP", u"GROUPE", u"INGENIERIE"};
  // A legal form or similar word must close a line of two to five words, as in "Garage Dupont
  // SARL". A later line that fits replaces an earlier one.
  if ((mots.size() >= 2 && mots.size() <= 5 && EstUnDe(NormaliserTexte(mots.last()).remove(u' '), kFormes)) ||
      NormaliserTexte(mots.at(0)) == u"SOCIETE")
    f[Societe] = ligne;
  // Titles and labels come before LignePrenom, which does nothing once a name is set.
  Civilite(mots);
  Libelle(i);
  if (mots.size() >= 2 && NombreEnTete(mots.at(1)) > 10000000 &&
      (mots.at(0).startsWith(u'0') || EstUnDe(mots.at(0).toUpper(), {u"DU", u"TEL"})))
    f[Telephone] = mots.at(1);
  // A number written without blanks at the start of its line (10 to 13
  // characters: a SIREN or SIRET number is not a telephone).
  if (f[Telephone].isEmpty() && EstNumeroSansBlancs(mots.at(0))) f[Telephone] = mots.at(0);
  LignePrenom(i, mots);
  // On the two lines after the name, a first word that is a job is enough. Further down, the whole
  // line is tested wherever it stands, if no job was found.
  if (!f[Nom].isEmpty() && (i == ligneDuNom + 1 || i == ligneDuNom + 2) && EstFonction(mots.at(0)) &&
      !lignes.at(0).contains(u'='))
    f[Fonction] = ligne;
  if (ligne.toUpper().startsWith(u"FONCT")) f[Fonction] = ligne.mid(8).trimmed();
  LigneAdresse(i, mots);
  const QString n = NormaliserTexte(ligne);
  if (f[Societe].isEmpty() && i > ligneDuNom && ContientUn(n, {u"SOCIETE", u"SARL", u" SAS"}))
    f[Societe] = QString(n).remove(QStringLiteral("SOCIETE "));
  NumerosDansLaLigne(mots);
  if (n.startsWith(u"MOB") || n.startsWith(u"POR") ||
      (ligne.startsWith(u"06") && (ligne.size() == 10 || ligne.size() == 14)) ||
      (ligne.startsWith(u"07") && ligne.size() == 10))
    f[Mobile] = Sans(n, {u"MOBILE", u"MOB", u"PORTABLE", u"PORT", u"POR", u":"}).trimmed();
  if (f[Fonction].isEmpty() && EstFonction(ligne) && ligne.size() < 50) f[Fonction] = ligne;
  LigneTelephone(ligne, n);
  if (n.startsWith(u"FAX")) f[Fax] = Sans(n, {u"FAX", u":"});
  if (n.startsWith(u"TELECOPIE")) f[Fax] = Sans(n, {u"TELECOPIE", u":"}).left(20);
  const qsizetype www = ligne.indexOf(u"www");
  if (www >= 0) {
    QString site = ligne.mid(www);
    site.truncate(site.indexOf(u'/') < 0 ? site.size() : site.indexOf(u'/'));
    site.truncate(site.indexOf(u'"') < 0 ? site.size() : site.indexOf(u'"'));
    f[Site] = site;
  }
}

// A surname derived from an e-mail address ("jdupont") carries the initial
// of the first name, unless its first two letters begin common surnames
// (Schmidt, Smith, Nguyen, Pfeiffer...).
void Lecture::InitialeDuPrenom() {
  static const std::initializer_list<QStringView> kDebutsDeNoms = {u"Sc", u"Sm", u"St", u"Sp", u"Sk", u"Sl",
                                                                  u"Sn", u"Sw", u"Ch", u"Ph", u"Th", u"Kh",
                                                                  u"Ng", u"Pf", u"Kr", u"Wr"};
  const QString s = NomPropre(f[Nom]);
  if (s.size() < 2) return;
  // "jdupont" becomes "Jdupont", then "J." and "Dupont". "Martin" stays whole because its second
  // letter is a vowel; h, r and l also follow a first consonant in ordinary surnames.
  if (QStringView(u"AEIOUY").contains(s.at(0)) || QStringView(u"aeiouyhrl").contains(s.at(1))) return;
  if (EstUnDe(QStringView(s).left(2), kDebutsDeNoms)) return;
  f[Prenom] = s.left(1) + u'.';
  f[Nom] = NomPropre(s.mid(1));
}

void Lecture::Conclure() {
  static const std::initializer_list<QStringView> kParticuliers = {u"SANS", u"PERSO", u"PRIVE", u"AUCUNE", u"TEST"};
  if (f[Societe].size() > 40) f[Societe].clear();
  if (f[Societe].isEmpty() && !f[Email].isEmpty()) f[Societe] = SocieteDepuisEmail(f[Email]);
  if (f[Nom].isEmpty() && f[Societe].isEmpty() && !texte.contains(u'\r') && !texte.contains(u'\n'))
    f[Societe] = normalise;
  f[Email] = Sans(f[Email], {u"]", u":", u"<", u">"}).trimmed().toLower();
  if (f[Telephone].isEmpty() && !f[Mobile].isEmpty()) f[Telephone] = f[Mobile];
  // The form with "+" must go first; otherwise "+33 0 6 12" would end as "+06 12" instead of "06
  // 12".
  f[Telephone].replace(QStringLiteral("+33 0 "), QStringLiteral("0"));
  f[Fax].replace(QStringLiteral("+33 0 "), QStringLiteral("0"));
  f[Fax] = f[Fax].trimmed();
  f[Telephone].replace(QStringLiteral("33 0 "), QStringLiteral("0"));
  f[Telephone] = f[Telephone].trimmed();
  if (f[Telephone].size() > 22) f[Telephone].clear();
  if (f[Nom].isEmpty() && !f[Email].isEmpty())
    f[Nom] = NomPropre(NormaliserTexte(f[Email].left(f[Email].indexOf(u'@'))));
  if (f[Prenom].isEmpty() && !f[Nom].isEmpty()) InitialeDuPrenom();
  // Swaps the two when the surname is a known first name and the first name is not: surname "Jean"
  // with first name "Dupont" change places.
  if (!f[Nom].isEmpty() && !f[Prenom].isEmpty() && EstPrenom(f[Nom]) && !EstPrenom(f[Prenom])) {
    const QString prenom = NomPropre(f[Nom]);
    f[Nom] = NomPropre(f[Prenom]);
    f[Prenom] = prenom;
  }
  if (f[Site].isEmpty() && !SocieteDepuisEmail(f[Email]).isEmpty())
    f[Site] = QStringLiteral("www.") + f[Email].mid(f[Email].indexOf(u'@') + 1);
  if (f[Site].size() > 50) f[Site].clear();
  f[Societe] = NormaliserTexte(f[Societe]).remove(QStringLiteral("SOCIETE")).trimmed();
  if (f[Societe].isEmpty()) f[Societe] = SocieteDepuisEmail(f[Email]);
  f[Telephone] = NumeroFormate(f[Telephone], 1);
  f[Mobile] = NumeroFormate(f[Mobile], 1);
  const QString premiere = NormaliserTexte(lignes.value(0));
  if (f[Societe].isEmpty() && !premiere.contains(u"BONJOUR") && !premiere.contains(u"MONSIEUR")) f[Societe] = premiere;
  // When a name is known, a company of over 30 characters or a word such as "PERSO" counts as no
  // company, and the field becomes "Particulier Dupont".
  if (!f[Nom].isEmpty() && (f[Societe].size() > 30 || EstUnDe(f[Societe], kParticuliers)))
    f[Societe] = QStringLiteral("Particulier ") + f[Nom];
}

QString Lecture::Enregistrement() const {
  QString record;
  for (int k = 0; k < kChamps; ++k) {
    if (k) record += u';';
    // Removing ";" from the values keeps the record at 12 fields, whatever the text held.
    record += QString(f[k]).remove(u';');
  }
  return record;
}

}  // namespace

QString AnalyserSignature(const QString& texte) {
  Lecture lecture;
  lecture.Preparer(texte);
  for (qsizetype i = 0; i < lecture.lignes.size(); ++i) {
    // Lines of up to two characters are not read but keep their index, so they still count when a
    // rule looks ahead.
    if (lecture.lignes.at(i).size() > 2) lecture.LireLigne(i);
  }
  lecture.Conclure();
  return lecture.Enregistrement();
}
