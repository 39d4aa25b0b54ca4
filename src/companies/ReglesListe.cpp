/*
 * Computes the keys, texts and colours of the company tree from plain values; the one outside
 * state it reads is the region list Principale::Regions. The group keys for columns, categories
 * and letters go through NormaliserTexte, then empty or unusable ones fall into the kSansValeur
 * group. Records with equal keys share a group, so a change to a key rule moves companies between
 * groups. Leaf keys start with "s", and RechercheListe reads the company number back from them.
 */
#include "companies/ReglesListe.h"

#include "core/Principale.h"
#include "core/TraitementChaines.h"

#include <QDateTime>
#include <charconv>

namespace ReglesListe {

namespace {

// A region entry is the name padded to 30 characters, followed by its department codes separated
// by commas.
constexpr qsizetype kLargeurNomRegion = 30;

// A group key that sorts from "0" to "9": a leading digit from 0 to 8, or
// "9" itself.
bool TrieCommeUnChiffre(const QString& cle) { return cle >= u"0" && cle <= u"9"; }

QString SansValeurSiVide(const QString& cle) { return EstSansValeur(cle) ? kSansValeur : cle; }

// Judged by the name alone: "DateCreation" and "DateClient" both match.
bool EstColonneDate(const QString& colonne) { return colonne.contains(QStringLiteral("Date"), Qt::CaseInsensitive); }

// Dates are stored "YYYY-MM-DD HH:MM:SS"; a group holds a day, shown the
// French way.
QString TexteDate(const QString& stockee) {
  // The whole pattern must match: "2018-01-03 14:30:00" gives "03/01/2018", while "2018-01-03"
  // without a time is returned unchanged. Dropping the time puts the records of one day in one
  // group.
  const QDateTime instant = QDateTime::fromString(stockee, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  if (!instant.isValid()) return stockee;
  return instant.toString(QStringLiteral("dd/MM/yyyy"));
}

QString TexteValeur(const QString& colonne, const QVariant& valeur) {
  // Tested first, since a null number would otherwise read as 0.
  if (valeur.isNull()) return QString();
  if (valeur.typeId() == QMetaType::Double) return QString::number(valeur.toDouble(), 'g', 15);
  const QString texte = valeur.toString();
  if (EstColonneDate(colonne)) return TexteDate(texte);
  return texte;
}

}  // namespace

int ModeDuRegroupement(const QString& regroupement) {
  if (regroupement == u"Categorie") return ParCategorie;
  if (regroupement == u"Societe") return ParLettre;
  if (regroupement == u"Nom") return ParContact;
  if (regroupement == u"Région") return ParRegion;
  return ParColonne;
}

double NombreEnTete(QStringView texte) { return TraitementChaines::ValeurEnTete(texte.toString()); }

bool EstCodeNumerique(const QString& texte) {
  if (texte.isEmpty()) return false;
  for (QChar c : texte) {
    // "+33" passes; "06 12" does not, because of its blank.
    if (!(c >= u'0' && c <= u'9') && c != u'+') return false;
  }
  return true;
}

qint64 CouleurGroupe(const QString& texte) {
  const QString majuscules = texte.toUpper();
  qint64 couleur = kBleu;
  if (majuscules.contains(u"CLIENT")) couleur = kOrangeClient;
  if (majuscules.contains(u"PRIVE")) couleur = kVertPrive;
  if (majuscules.contains(kCorbeille.toUpper())) couleur = kGrisCorbeille;
  return couleur;
}

bool EstCouleurDeGroupe(qint64 couleur) {
  // Must list each colour that CouleurGroupe can return; a colour added there has to be added
  // here.
  return couleur == kBleu || couleur == kOrangeClient || couleur == kVertPrive || couleur == kGrisCorbeille;
}

QString RegionDuDepartement(const QString& code) {
  if (code.size() < 2) return kRegionInconnue;
  // The commas on both sides make the match whole: "29" is found in ",22,29,35," but not in
  // ",290,".
  const QString cherche = u',' + code + u',';
  for (const QString& entree : std::as_const(Principale::Regions)) {
    const QString codes = u',' + entree.mid(kLargeurNomRegion).trimmed() + u',';
    if (codes.contains(cherche)) return entree.left(kLargeurNomRegion).trimmed();
  }
  return kRegionInconnue;
}

bool EstSansValeur(const QString& cle) { return cle.isEmpty() || cle == u"N C"; }

QString CleColonne(const QString& colonne, const QVariant& valeur) {
  QString cle = TraitementChaines::NormaliserTexte(TexteValeur(colonne, valeur));
  // The column's name in front keeps numeric values out of the "0" to "9" range tested next:
  // 03/01/2018 becomes "DateCreation 03/01/2018" and keeps its group. A key of "0" gets no prefix
  // and ends in the no-value group.
  if (NombreEnTete(cle) != 0) cle = colonne + u' ' + cle;
  if (EstSansValeur(cle) || TrieCommeUnChiffre(cle)) return kSansValeur;
  return cle;
}

QString TexteGroupe(int mode, const QString& regroupement, const QString& cle) {
  const QString prefixe = regroupement + u' ';
  if (mode == ParColonne && EstColonneDate(regroupement) && cle.startsWith(prefixe)) return cle.mid(prefixe.size());
  return cle;
}

QString CleCategorie(const QString& categorie) {
  // Unlike the other groupings, a category whose key begins with a digit keeps its own group.
  return SansValeurSiVide(TraitementChaines::NormaliserTexte(categorie));
}

QString CleLettre(const QString& nom) {
  // "2 Rives" gives "2", which goes to the no-value group, as does an empty name.
  const QString cle = TraitementChaines::NormaliserTexte(nom.left(1));
  if (EstSansValeur(cle) || TrieCommeUnChiffre(cle)) return kSansValeur;
  return cle;
}

QString CleRegion(const QString& codePostal, const QString& pays) {
  const QString paysMajuscules = pays.toUpper();
  QString cle;
  // "29200" with no country is looked up as department "29". With a postcode of another length,
  // France gives the group "FRANCE", and an empty country gives the no-value group.
  if (codePostal.size() == 5 && (paysMajuscules == u"FRANCE" || pays.isEmpty()))
    cle = RegionDuDepartement(codePostal.left(2).toUpper());
  else
    cle = paysMajuscules;
  // kRegionInconnue passes this test, as its leading blank sorts before "0"; an unknown department
  // therefore stays apart from "N.C.".
  if (EstSansValeur(cle) || TrieCommeUnChiffre(cle)) return kSansValeur;
  return cle;
}

bool EstEtranger(const QString& pays) { return !pays.isEmpty() && pays.toUpper() != u"FRANCE"; }

QString TexteSociete(int mode, const QString& raisonSociale, const QString& nomContact) {
  // In the other modes the separator stays even without a contact.
  if (mode == ParCategorie && nomContact.isEmpty()) return raisonSociale;
  return raisonSociale + QStringLiteral(" - ") + nomContact;
}

QString TexteContact(const QString& nom, const QString& prenom, const QString& fonction) {
  return nom + u' ' + prenom + QStringLiteral("  ") + fonction;
}

QString TextePlaceholder(qint64 nombre) { return u' ' + QString::number(nombre) + QStringLiteral(" Contacts"); }

QString TexteOccurrences(qint64 nombre) { return u' ' + QString::number(nombre) + QStringLiteral(" occurrences"); }

// One text made, no number text beside it: a large search makes one a company.
QString CleSociete(qint64 num) {
  // The digits are written after the "s", so 123 gives "s123"; the 23 places left are enough for a
  // 64-bit number.
  char cle[24] = {'s'};
  const auto fin = std::to_chars(cle + 1, cle + sizeof cle, num).ptr;
  return QString::fromLatin1(cle, fin - cle);
}

// Company first, then contact: 123 and 45 give "s123 45", so the part before the blank equals
// CleSociete of the same company.
QString CleContact(qint64 numSoc, qint64 num) { return u's' + QString::number(numSoc) + u' ' + QString::number(num); }

// The added "s" keeps the placeholder's key different from that of its group: "N.C." gives
// "sN.C.".
QString ClePlaceholder(const QString& cleGroupe) { return u's' + cleGroupe; }

}  // namespace ReglesListe
