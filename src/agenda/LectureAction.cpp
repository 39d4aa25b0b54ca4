/*
 * Deduces the settings of an action from its free text and its input boxes: duration label,
 * periodicity, place, end date piece, nature and the person or company named. Most functions stand
 * alone and keep no state. The name search is a chain: ChercherNom cuts the text with MotsDuTexte,
 * filters the words with EstCandidat and queries the database through Chercher, whose rows
 * Propositions turns into a list.
 */
#include "agenda/LectureAction.h"

#include "agenda/CalendrierMois.h"
#include "agenda/ReglesAction.h"
#include "core/Base.h"
#include "core/CleRecherche.h"
#include "core/TraitementChaines.h"
#include "events/ConventionsEvenements.h"
#include "events/ModEvenements.h"

namespace LectureAction {

namespace {

// n / diviseur to the nearest whole number, a half going to the even one.
qint64 ArrondiPair(qint64 n, qint64 diviseur) {
  // Expects n at zero or above and a positive divisor. Doubling the remainder compares it with a
  // half without fractions: 150 / 60 leaves 30, exactly half, and the even 2 stays; 210 / 60 goes
  // from 3 to 4.
  const qint64 quotient = n / diviseur;
  const qint64 reste2 = 2 * (n % diviseur);
  if (reste2 > diviseur || (reste2 == diviseur && quotient % 2 != 0)) return quotient + 1;
  return quotient;
}

// Both lists are searched as text with spaces around the words, so keep the space at each end and
// between the joined pieces.
const QString kExclus = QStringLiteral(" DEMAIN APRES PENDANT POUR LE DANS ");
const QString kDeclencheurs = QStringLiteral(
    " MONSIEUR MADAME MR MME M MLLE MLE MELLE SOCIETE SOC RAPPELER APPELER APPELLER APELLER RPL CONTACTER RECONTACTER "
    "RELANCER AVEC CHEZ AU ");

// Reads the columns by position: number first, then the two parts of the label. It uses up the
// record set and closes it.
QList<PropositionSociete> Propositions(Enregistrements& lignes) {
  QList<PropositionSociete> liste;
  QString precedente;
  bool premiere = true;
  for (; !lignes.EstFin(); lignes.Suivant()) {
    const QString entree = lignes.Champ(1).toString() + u' ' + lignes.Champ(2).toString();
    // Only neighbouring rows are compared, so a label is listed again when another one stands
    // between its two rows; of equal neighbours the first one's number is kept.
    if (premiere || entree != precedente) liste.append({entree, lignes.Champ(0).toLongLong()});
    precedente = entree;
    premiere = false;
  }
  lignes.Fermer();
  return liste;
}

// The contacts whose first or last name, or the companies whose name,
// begins with the word; empty when the query finds none or fails.
QList<PropositionSociete> Chercher(Base& base, const QString& mot) {
  QVariantList parametres;
  QString sql;
  if (TraitementChaines::EstPrenom(mot)) {
    // Both calls share parametres, and they run in the order their conditions take in the WHERE
    // clause; keep the two orders alike.
    const QString surPrenom = CleRecherche::Debut(QStringLiteral("Prenom"), mot, parametres);
    const QString surNom = CleRecherche::Debut(QStringLiteral("Nom"), mot, parametres);
    sql = QStringLiteral("SELECT NumSoc, Prenom, Nom FROM Contacts WHERE (") + surPrenom + QStringLiteral(") OR (") + surNom +
          QStringLiteral(") ORDER BY +Nom, Num");
  } else {
    const QString surNom = CleRecherche::Debut(QStringLiteral("RaisonSociale"), mot, parametres);
    // The aliases give companies the same three columns as contacts, so Propositions serves both
    // queries.
    sql = QStringLiteral("SELECT Num AS NumSoc, RaisonSociale AS Prenom, StatutJuridique AS Nom FROM Societes WHERE ") + surNom +
          QStringLiteral(" ORDER BY +RaisonSociale, Num");
  }
  Enregistrements lignes = base.OuvrirEnregistrements(sql, parametres);
  if (!lignes.EstOuvert()) return {};
  return Propositions(lignes);
}

}  // namespace

// Takes minutes. The tests are not exclusive and a later one overwrites the label, so their order
// matters: 480 first becomes "8 h", then "1 j". Likewise 90 gives "90 mn", 180 "3 h", 240 "1/2 j"
// and 2880 "2 j". Bounds are strict: 300 stays "5 h".
QString LibelleDuree(qint64 d) {
  QString libelle = QString::number(d) + QStringLiteral(" mn");
  if (d > 150) libelle = QString::number(ArrondiPair(d, 60)) + QStringLiteral(" h");
  if (d > 200 && d < 300) libelle = QStringLiteral("1/2 j");
  if (d > 400 && d < 700) libelle = QStringLiteral("1 j");
  if (d > 1500) libelle = QString::number(ArrondiPair(d, 1440)) + QStringLiteral(" j");
  return libelle;
}

// Gives a null string when neither wording is found, whatever the case of the letters.
QString Periodicite(const QString& texte) {
  const QString u = texte.toUpper();
  return u.contains(QStringLiteral("TOUS LES")) || u.contains(QStringLiteral("CHAQUE")) ? QStringLiteral("Hebdomadaire") : QString();
}

bool Exterieur(const QString& texte) {
  const QString u = texte.toUpper();
  // These are searched as substrings, so "EXT" also catches longer words such as "extérieur".
  for (const char* mot : {"EXT", "CHEZ", "RDV AU", "SUR SITE"})
    if (u.contains(QLatin1String(mot))) return true;
  return false;
}

// No value means the word is absent. The search ignores case, and the piece starts at the
// apostrophe: "jusqu'au 12" gives "'au 12".
std::optional<QString> PieceFin(const QString& texte) {
  const qsizetype k = texte.toUpper().indexOf(QStringLiteral("JUSQU'"));
  if (k < 0) return std::nullopt;
  return texte.mid(k + 5);
}

// Returns the nature to select, or no value when the present one can stay.
std::optional<int> NatureLue(const EtatNature& etat, const QDateTime& maintenant) {
  using namespace CalendrierMois;
  const auto siBesoin = [&etat](int option) -> std::optional<int> {
    if (etat.nature == option) return std::nullopt;
    return option;
  };
  // A long duration decides alone, before the date and hour are looked at.
  if (etat.duree > 1000) return siBesoin(kAffectation);
  const QDate aujourdhui = maintenant.date();
  const std::optional<QDate> jour = ReglesAction::LireJour(etat.jourJ);
  const std::optional<QTime> heure = ReglesAction::LireHeure(etat.heure);
  std::optional<int> choix;
  int apres = etat.nature;
  // No date, or today without an hour, gives kInformation even when it is already the nature,
  // since siBesoin is not used here.
  if (etat.jourJ.trimmed().isEmpty() || (jour == aujourdhui && etat.heure.trimmed().isEmpty())) {
    choix = kInformation;
  } else if (jour && Evenements::EstSansDate(*jour)) {
    choix = kTache;
  } else if (jour && (*jour > aujourdhui || (*jour == aujourdhui && heure && *heure > maintenant.time()))) {
    // Still to come means a later day, or today at a readable hour after now: at 14:00, 15:30
    // qualifies and 13:00 falls to the branch below.
    choix = Evenements::EstTypeCollectif(etat.type) ? siBesoin(kCollectif) : siBesoin(kActionIndividuelle);
  } else {
    // Today or earlier; a date box that holds no date reads as past.
    choix = siBesoin(kInformation);
  }
  if (choix) apres = *choix;
  const bool sansDate = jour && Evenements::EstSansDate(*jour);
  if (apres != kInformation && apres != kActionIndividuelle && apres != kCollectif && !sansDate) return kInformation;
  return choix;
}

QStringList MotsDuTexte(const QString& texte) {
  QString prepare = texte.left(200);
  // Accents go before the upper-casing so that "société" becomes "SOCIETE", as the trigger list
  // spells it.
  prepare.replace(u'é', u'e').replace(u'è', u'e');
  // The text box breaks lines with "\n" alone; a stored text with CR LF.
  prepare.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\n', u' ').replace(u'\r', u' ');
  // The added spaces make the split begin with an empty item, so the first real word also has a
  // predecessor to be tested against.
  prepare = u' ' + prepare.toUpper() + u' ';
  // One pass only: three spaces in a row leave two, hence an empty word, which EstCandidat
  // refuses.
  prepare.replace(QStringLiteral("  "), QStringLiteral(" "));
  return prepare.split(u' ');
}

// A word is taken for a name because of the one before it: "DURAND" qualifies after "MR" or after
// a first name.
bool EstCandidat(const QString& mot, const QString& precedent) {
  if (precedent.isEmpty() || mot.size() < 2) return false;
  // Without a closing space in the search, the beginning of an excluded word is refused too, such
  // as "DEM" for "DEMAIN".
  if (kExclus.contains(u' ' + mot)) return false;
  return kDeclencheurs.contains(u' ' + precedent + u' ') || TraitementChaines::EstPrenom(precedent);
}

NomTrouve ChercherNom(Base& base, const QString& texte) {
  NomTrouve trouve;
  const QStringList mots = MotsDuTexte(texte);
  for (qsizetype i = 1; i < mots.size(); ++i) {
    if (!EstCandidat(mots.at(i), mots.at(i - 1))) continue;
    // Set before the query, so the caller can tell a name that was not found from a text without a
    // candidate; motCherche then holds the last word tried.
    trouve.candidat = true;
    trouve.motCherche = mots.at(i);
    trouve.propositions = Chercher(base, mots.at(i));
    // The first word that brings propositions ends the search; until then each candidate costs a
    // query.
    if (!trouve.propositions.isEmpty()) break;
  }
  return trouve;
}

QString AvecTypeAction(const QString& texte, const QString& typesAct, const QString& choisi) {
  QString resultat = texte;
  // Earlier choices are taken out first, so that changing the type does not pile up several in the
  // text.
  for (const QString& type : ReglesAction::TypesActions(typesAct)) resultat.remove(u'(' + type + u')');
  resultat += QStringLiteral("\n(") + choisi + u')';
  // Removing the old type leaves its line break behind: "Appeler\n(A)" changed to B becomes
  // "Appeler\n\n(B)", then "Appeler\n(B)".
  resultat.replace(QStringLiteral("\n\n"), QStringLiteral("\n"));
  return resultat;
}

}  // namespace LectureAction
