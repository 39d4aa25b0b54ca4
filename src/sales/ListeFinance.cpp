/*
 * Reads the sales documents from a start date on and shapes them into groups by type, with totals
 * and the list of document numbers shown. LireLignes applies the date and state filters in SQL and
 * sorts the rows by type; Construire then applies the search and user filters in memory through
 * Correspond, so these can change without a new query. Construire relies on the sorted order, as
 * it opens a group each time the type key changes. RequeteDesNumeros turns a list of document
 * numbers into an export query.
 */
#include "sales/ListeFinance.h"

#include "core/Dates.h"
#include "core/Formats.h"
#include "core/TraitementChaines.h"
#include "sales/MontantExact.h"

#include <QHash>
#include <algorithm>

namespace ListeFinance {

namespace {

// The condition is spliced in right after the date test of kRequete, hence its leading " and". A
// null condition marks an entry that filters nothing.
struct FiltreEtat {
  const char* libelle;
  const char* condition;
};

// The conditions read Null states as empty and Null paid amounts as 0, so
// that a document written by another program or an import is not left out
// of every filter.
const FiltreEtat kFiltresEtat[kNombreFiltresEtat] = {
    {"Factures non réglées",
     " and (TypeDocument = 'Facture' and coalesce(MontantRegle, 0) = 0 and coalesce(Etat, '') <> 'Annulée')"},
    {"Factures réglées partiellement",
     " and (TypeDocument = 'Facture' and coalesce(MontantRegle, 0) > 0 and coalesce(MontantRegle, 0) < TotalTTC "
     "and coalesce(Etat, '') <> 'Annulée')"},
    {"Factures annulées", " and (TypeDocument = 'Facture' and Etat = 'Annulée')"},
    {"", nullptr},
    {"Propositions en attente",
     " and ((TypeDocument = 'Devis' or TypeDocument = 'Proposition commerciale') and coalesce(Etat, '') = '')"},
    {"Propositions refusées",
     " and ((TypeDocument = 'Devis' or TypeDocument = 'Proposition commerciale') and (Etat like '%perdu%' or Etat "
     "like '%refu%'))"},
    {"Propositions acceptées",
     " and ((TypeDocument = 'Devis' or TypeDocument = 'Proposition commerciale') and (Etat like '%gagn%' or Etat "
     "like '%accep%'))"},
};

// %1 takes the state condition and the question mark the bound start date. The join leaves out a
// document whose NumSoc matches no company.
const QString kRequete = QStringLiteral(
    "SELECT Article1, Reference, Numero, Finance.Num, TypeDocument, Finance.DateCreation, Etat, RaisonSociale, "
    "TotalTTC, Finance.Utilisateur FROM Finance, Societes WHERE Societes.Num = Finance.NumSoc "
    "AND Finance.DateCreation >= ?%1 ORDER BY Finance.DateCreation DESC, Finance.Num DESC");

// The number a search text begins with, as a leading numeric part.
double NombreDe(const QString& texte) { return MontantExact::Lire(texte).VersDouble(); }

// "DD MMM" cut to 6 characters ("05 mar", "01 fév").
QString JourMois(const QDate& date) {
  // The twelve month names are formatted once, on the first call, and kept; January is at index 0,
  // hence the month() - 1 below.
  static const QStringList kMois = [] {
    QStringList mois;
    for (int m = 1; m <= 12; ++m) mois << Formats::Date(QDate(2000, m, 1), QStringLiteral("mmm"));
    return mois;
  }();
  return QString(QStringLiteral("%1 ").arg(date.day(), 2, 10, QChar(u'0')) + kMois[date.month() - 1]).left(6);
}

// Pads on the left up to the width. A longer text is kept whole, so a very large amount pushes its
// column out rather than losing digits.
QString Aligne(const QString& texte, int largeur) { return texte.rightJustified(largeur, u' ', false); }

}  // namespace

QString LibelleFiltreEtat(int index) {
  if (index < 0 || index >= kNombreFiltresEtat) return QString();
  return QString::fromUtf8(kFiltresEtat[index].libelle);
}

// Gives nullopt for an index out of range and for the entry without a condition alike, so neither
// can equal a filter text in the check made by LireLignes.
std::optional<QString> ConditionFiltreEtat(int index) {
  if (index < 0 || index >= kNombreFiltresEtat || !kFiltresEtat[index].condition) return std::nullopt;
  return QString::fromUtf8(kFiltresEtat[index].condition);
}

std::optional<QList<Ligne>> LireLignes(Base& base, const Filtres& filtres, QString* erreur) {
  const std::optional<QString> depuis = Dates::DateSQL(filtres.dateDeb);
  if (!depuis) {
    if (erreur) *erreur = QStringLiteral("La date « %1 » n'est pas une date valide.").arg(filtres.dateDeb);
    return std::nullopt;
  }
  // Only conditions of the menu's own table go into the statement text.
  bool connue = filtres.filtreEtat.isEmpty();
  // A filter text that is not in the table is replaced by an empty condition: the rows then come
  // back unfiltered by state, and no error is raised.
  for (int i = 0; i < kNombreFiltresEtat && !connue; ++i) connue = ConditionFiltreEtat(i) == filtres.filtreEtat;
  const QString condition = connue ? filtres.filtreEtat : QString();
  Enregistrements e = base.OuvrirEnregistrements(kRequete.arg(condition), {*depuis});
  if (e.Erreur().EstErreur()) {
    if (erreur) *erreur = e.Erreur().description;
    return std::nullopt;
  }
  const int iArticle = e.IndexChamp(QStringLiteral("Article1"));
  const int iReference = e.IndexChamp(QStringLiteral("Reference"));
  const int iNumero = e.IndexChamp(QStringLiteral("Numero"));
  const int iNum = e.IndexChamp(QStringLiteral("Num"));
  const int iType = e.IndexChamp(QStringLiteral("TypeDocument"));
  const int iDate = e.IndexChamp(QStringLiteral("DateCreation"));
  const int iEtat = e.IndexChamp(QStringLiteral("Etat"));
  const int iSociete = e.IndexChamp(QStringLiteral("RaisonSociale"));
  const int iTotal = e.IndexChamp(QStringLiteral("TotalTTC"));
  const int iUtilisateur = e.IndexChamp(QStringLiteral("Utilisateur"));
  QList<Ligne> lignes;
  for (; !e.EstFin(); e.Suivant()) {
    Ligne l;
    l.article1 = e.Texte(iArticle);
    l.reference = e.Texte(iReference);
    // Numero and TotalTTC are read through Champ because they are tested for null later: a null
    // number is skipped by the search and a null amount is left out of the totals.
    l.numero = e.Champ(iNumero);
    l.num = e.Champ(iNum).toLongLong();
    l.typeDocument = e.Texte(iType);
    l.dateCreation = e.Texte(iDate);
    l.etat = e.Texte(iEtat);
    l.raisonSociale = e.Texte(iSociete);
    l.totalTTC = e.Champ(iTotal);
    l.utilisateur = e.Texte(iUtilisateur);
    lignes.append(std::move(l));
  }
  // An error met while moving through the rows refuses the whole list, so totals are not computed
  // on part of the documents.
  if (e.Erreur().EstErreur()) {
    if (erreur) *erreur = e.Erreur().description;
    return std::nullopt;
  }
  e.Fermer();
  // Types side by side whatever their case and accents, in the order of
  // their normalised key as the former engine sorted them without regard to
  // case; newest first inside a type (the query's order, kept by the stable
  // sort).
  QHash<QString, QString> cles;
  // Each distinct type text is normalised once, however many documents carry it.
  for (const Ligne& l : std::as_const(lignes))
    if (!cles.contains(l.typeDocument)) cles.insert(l.typeDocument, TraitementChaines::NormaliserTexte(l.typeDocument));
  QList<int> ordre(lignes.size());
  // These point at values held inside cles, so nothing may be inserted there until the sort is
  // done: an insertion could move them.
  QList<const QString*> cleDe(lignes.size());
  for (int i = 0; i < ordre.size(); ++i) {
    ordre[i] = i;
    cleDe[i] = &*cles.constFind(lignes[i].typeDocument);
  }
  // Indices are sorted, not rows: the keys stay at their original positions for the comparison,
  // and each row is moved just once afterwards.
  std::stable_sort(ordre.begin(), ordre.end(), [&](int a, int b) { return *cleDe[a] < *cleDe[b]; });
  QList<Ligne> triees;
  triees.reserve(lignes.size());
  for (int i : ordre) triees.append(std::move(lignes[i]));
  return triees;
}

// Without the right to consult other users' documents, the filter chosen is ignored and the user's
// own name takes its place.
QString FiltreUtilEffectif(const Filtres& filtres) {
  if (!filtres.consultationAutrui) return filtres.utilisateur;
  return filtres.filtreUtil;
}

// The search and the user filter must both pass. The search ignores case in Article1 and the
// company name but respects it in Reference. The number is compared as a whole: searching 12 finds
// number 12 but not 120, unless one of the texts contains it. Requiring a value above 0 keeps a
// search that reads as 0 from matching a document numbered 0.
bool Correspond(const Ligne& ligne, const Filtres& filtres) {
  const QString& recherche = filtres.recherche;
  if (!recherche.isEmpty()) {
    const QString minuscules = recherche.toLower();
    bool trouve = ligne.article1.toLower().contains(minuscules) || ligne.reference.contains(recherche) ||
                  ligne.raisonSociale.toLower().contains(minuscules);
    if (!trouve && !ligne.numero.isNull()) {
      const double nombre = NombreDe(recherche);
      trouve = nombre > 0 && nombre == ligne.numero.toDouble();
    }
    if (!trouve) return false;
  }
  const QString utilisateur = FiltreUtilEffectif(filtres);
  if (!utilisateur.isEmpty() && utilisateur != u"Tous" && ligne.utilisateur != utilisateur) return false;
  return true;
}

// The state colours apply to documents of any type; only the empty state is tied to "Facture".
// When nothing matches, the colour returned is an invalid QColor, which callers can test with
// isValid.
QColor CouleurDocument(const QString& type, const QString& etat) {
  QColor couleur;
  if ((type == u"Facture" && etat.isEmpty()) || etat == u"Non réglé" || etat == u"Réglé partiellement") couleur = kRouge;
  if (etat == u"Accepté") couleur = kVert;
  if (etat == u"Annulée") couleur = kGris;
  return couleur;
}

// Fixed columns: 6 characters for the day, 10 for the amount aligned right, then up to 19 of the
// company name, with a blank between them. A missing date or amount is filled with blanks, so the
// columns still line up in a fixed-width font.
QString TexteDocument(const Ligne& ligne, const QString& formatMontant) {
  // The stored form is read directly ("YYYY-MM-DD ..."); another text is
  // read as a user would type it.
  QDate date = QDate::fromString(ligne.dateCreation.left(10), Qt::ISODate);
  if (!date.isValid()) {
    if (const std::optional<QDateTime> lue = Dates::LireDate(ligne.dateCreation)) date = lue->date();
  }
  const QString jour = date.isValid() ? JourMois(date) : QString();
  const QString montant =
      ligne.totalTTC.isNull() ? QString() : Formats::Nombre(ligne.totalTTC.toDouble(), QStringLiteral("## ##") + formatMontant);
  return jour.leftJustified(6, u' ') + u' ' + Aligne(montant, 10) + u' ' + ligne.raisonSociale.left(19);
}

// Takes rows with equal type keys side by side, as LireLignes returns them; in another order one
// type would open several groups. Types that share a key fall into one group, which bears the
// spelling of its first matching row.
Resultat Construire(const QList<Ligne>& lignes, const Filtres& filtres, const QString& formatMontant) {
  Resultat r;
  r.totaux << QStringLiteral("TOTAUX");
  QString cleCourante;
  bool dansUnGroupe = false;
  // Closes the group in hand, and must also run after the loop or the last group would miss its
  // totals. Three invoices adding up to 300 give a totals line and the heading "FACTURE (3)"; a
  // group whose sum is zero or negative gets neither line nor count.
  const auto finir = [&] {
    if (!dansUnGroupe) return;
    Groupe& g = r.groupes.last();
    if (g.total > 0) {
      const QString type = g.cle.isEmpty() ? kSansType : g.cle;
      r.totaux << QStringLiteral("    ") + type.leftJustified(25, u' ', true) +
                      Aligne(Formats::Nombre(g.total, QStringLiteral("### ##") + formatMontant), 13);
      g.texte += QStringLiteral(" (%1)").arg(g.documents.size());
    }
  };
  for (const Ligne& l : lignes) {
    if (!Correspond(l, filtres)) continue;
    const QString cle = TraitementChaines::NormaliserTexte(l.typeDocument);
    if (!dansUnGroupe || cle != cleCourante) {
      finir();
      Groupe g;
      g.cle = l.typeDocument;
      g.texte = (l.typeDocument.isEmpty() ? kSansType : l.typeDocument).toUpper();
      r.groupes.append(g);
      cleCourante = cle;
      dansUnGroupe = true;
    }
    Groupe& g = r.groupes.last();
    g.documents.append({l.num, QStringLiteral("s%1").arg(l.num), TexteDocument(l, formatMontant),
                        CouleurDocument(l.typeDocument, l.etat)});
    r.numeros.append(l.num);
    if (!l.totalTTC.isNull()) g.total += l.totalTTC.toDouble();
  }
  finir();
  return r;
}

// Group headings count as nodes too: two groups of 3 and 2 documents give 7.
int Resultat::NombreNoeuds() const {
  int n = int(groupes.size());
  for (const Groupe& g : groupes) n += int(g.documents.size());
  return n;
}

// The numbers travel as one bound JSON array, 3 and 7 becoming "[3,7]", so the statement text
// stays the same whatever their count. The export has its own order, by type and then oldest
// first. An empty list gives no query.
std::optional<RequeteExport> RequeteDesNumeros(const QList<qint64>& numeros) {
  if (numeros.isEmpty()) return std::nullopt;
  QStringList textes;
  textes.reserve(numeros.size());
  for (qint64 n : numeros) textes << QString::number(n);
  return RequeteExport{
      QStringLiteral("SELECT Finance.DateCreation, RaisonSociale, TypeDocument, Article1, TotalHT, TotalTTC, Etat, "
                     "Conditions, MontantRegle FROM Finance, Societes WHERE Finance.NumSoc = Societes.Num AND "
                     "Finance.Num IN (SELECT value FROM json_each(?)) ORDER BY TypeDocument COLLATE NOCASE, "
                     "Finance.DateCreation"),
      QVariantList{QString(QStringLiteral("[") + textes.join(u',') + u']')}};
}

QString FiltreUtilInitial(bool consultationAutrui, const QString& utilisateur) {
  return consultationAutrui ? QStringLiteral("Tous") : utilisateur;
}

// "Tous" must be spelled here as in FiltreUtilInitial and Correspond, which takes that exact word
// as no user filter.
QStringList UtilisateursProposes(bool consultationAutrui, const QStringList& listeUtilisateurs,
                                 const QString& utilisateur) {
  if (!consultationAutrui) return {utilisateur};
  QStringList noms;
  for (const QString& nom : listeUtilisateurs)
    if (nom != u"System" && !nom.trimmed().isEmpty()) noms << nom;
  noms << QStringLiteral("Tous");
  return noms;
}

}  // namespace ListeFinance
