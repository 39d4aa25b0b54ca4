/*
 * Turns rows of the Finance, Societes and Modeles tables into display-ready values: texts, a
 * colour, a template and a cursor position. LirePanneau builds one document's panel, and the state
 * text it gets from TexteEtat is worded so that CouleurEtat can pick the colour by searching it.
 * LireSociete does the same for a company, with its document list and invoice figures.
 * ChoisirModele is the one function that keeps something between calls, in a cache owned by the
 * caller. Nothing is written to the base.
 */
#include "sales/ApercuFinance.h"

#include "core/Dates.h"
#include "core/Formats.h"

#include <algorithm>
#include <cmath>

namespace ApercuFinance {

namespace {

// The stored text is first put in display form, then parsed; nullopt when the reader finds no
// date, which callers treat as "unknown".
std::optional<QDate> JourDe(const QString& texte) {
  const std::optional<QDateTime> date = Dates::LireDate(Formats::TexteDateJet(texte).trimmed());
  if (!date) return std::nullopt;
  return date->date();
}

// The number a stored value reads as (0 for Null or no number).
double NombreDe(const QVariant& valeur) { return valeur.isNull() ? 0 : valeur.toDouble(); }

}  // namespace

// An empty state becomes "Non réglé" only for a type of exactly "Facture" with nothing paid, Null
// counting as 0. Any other empty state gives a bare "Etat : ".
QString TexteEtat(const QString& etat, const QVariant& montantRegle, const QString& type) {
  if (etat.isEmpty() && NombreDe(montantRegle) == 0 && type == u"Facture") return QStringLiteral("Etat : Non réglé");
  return QStringLiteral("Etat : ") + etat;
}

// nullopt covers both a failed query and a number with no row.
std::optional<Panneau> LirePanneau(Base& base, qint64 num, const QString& formatMontant, const QString& deviseParDefaut) {
  Enregistrements e = base.OuvrirEnregistrements(
      QStringLiteral("SELECT Num, NumSoc, Numero, DateCreation, Utilisateur, Reference, TypeDocument, Conditions, "
                     "TotalTTC, Devise, Etat, MontantRegle FROM Finance WHERE Num = ?"),
      {num});
  if (!e.EstOuvert() || e.EstFin()) return std::nullopt;
  Panneau p;
  p.num = e.Entier(QStringLiteral("Num"));
  p.numSoc = e.Entier(QStringLiteral("NumSoc"));
  p.numero = e.Champ(QStringLiteral("Numero"));
  p.dateCreation = Formats::TexteDateJet(e.Texte(QStringLiteral("DateCreation")));
  p.utilisateur = e.Texte(QStringLiteral("Utilisateur"));
  p.reference = e.Texte(QStringLiteral("Reference"));
  p.typeDocument = e.Texte(QStringLiteral("TypeDocument"));
  p.conditions = QStringLiteral("Conditions : ") + e.Texte(QStringLiteral("Conditions"));
  // The document's own currency: a USD quote reads in USD.
  QString devise = e.Texte(QStringLiteral("Devise")).trimmed();
  if (devise.isEmpty()) devise = deviseParDefaut;
  // The prefix joins the caller's format: "0.00" is passed on as "# ##0.00". A Null total shows as
  // 0.
  p.total = QStringLiteral("Total TTC : ") +
            Formats::Nombre(NombreDe(e.Champ(QStringLiteral("TotalTTC"))), QStringLiteral("# ##") + formatMontant) + u' ' +
            devise;
  // Needs typeDocument already filled above.
  p.etat = TexteEtat(e.Texte(QStringLiteral("Etat")), e.Champ(QStringLiteral("MontantRegle")), p.typeDocument);
  return p;
}

// Later tests override earlier ones. An unpaid document turns the stronger red from the 31st day;
// at 30 days, or with an unreadable date, it keeps the light red.
QColor CouleurEtat(const QString& texteEtat, const QString& dateCreation, const QDate& aujourdhui) {
  QColor couleur(255, 255, 255);
  if (texteEtat.contains(u"Accepté") || texteEtat.contains(u": Réglé")) couleur = QColor(224, 255, 224);
  if (texteEtat.contains(u"Refusé") || texteEtat.contains(u"Non réglé")) couleur = QColor(255, 224, 224);
  if (texteEtat.contains(u"Non réglé")) {
    const std::optional<QDate> jour = JourDe(dateCreation);
    if (jour && jour->daysTo(aujourdhui) > 30) couleur = QColor(255, 160, 160);
  }
  return couleur;
}

bool ChoisirModele(Base& base, const QString& type, CacheModele& cache) {
  // The null test matters because Qt holds a null and an empty string equal: an empty type would
  // otherwise match a cache never filled.
  if (!cache.modeleCharge.isNull() && type == cache.modeleCharge) return true;
  for (const QString& nom : {type, QStringLiteral("Facture")}) {
    ++cache.lectures;
    Enregistrements e = base.OuvrirEnregistrements(
        QStringLiteral("SELECT NomModele, Contenu, TypeModele FROM Modeles WHERE NomModele = ? LIMIT 1"), {nom});
    if (!e.EstOuvert() || e.EstFin()) continue;
    // The name found is kept, not the one asked for, so after falling back a request for "Facture"
    // is answered from the cache. When neither name is found, the former template stays.
    cache.modeleCharge = e.Texte(QStringLiteral("NomModele"));
    cache.contenu = e.Texte(QStringLiteral("Contenu"));
    cache.typeModele = int(e.Entier(QStringLiteral("TypeModele")));
    return true;
  }
  return false;
}

// Only the declared charset text changes, in a copy; the characters themselves are not re-encoded
// here.
QString PreparerHtml(const QString& contenu) {
  QString html = contenu;
  html.replace(QStringLiteral("=unicode"), QStringLiteral("=windows-1252"));
  return html;
}

PanneauSociete LireSociete(Base& base, qint64 numSoc, const QString& formatMontant) {
  PanneauSociete p;
  {
    Enregistrements s = base.OuvrirEnregistrements(
        QStringLiteral("SELECT RaisonSociale, NomContact, Adresse1, CP, Ville, Pays FROM Societes WHERE Num = ?"), {numSoc});
    // An unknown company leaves these fields at their defaults, and its documents are still read
    // below.
    if (s.EstOuvert() && !s.EstFin()) {
      p.raisonSociale = s.Texte(QStringLiteral("RaisonSociale"));
      p.nomContact = s.Texte(QStringLiteral("NomContact"));
      p.cpVille = s.Texte(QStringLiteral("CP")) + u' ' + s.Texte(QStringLiteral("Ville")) + u' ' + s.Texte(QStringLiteral("Pays"));
      p.adresse = s.Texte(QStringLiteral("Adresse1"));
    }
  }
  Enregistrements e = base.OuvrirEnregistrements(
      QStringLiteral("SELECT Num, DateCreation, TypeDocument, TotalTTC, DateReglement FROM Finance WHERE NumSoc = ? "
                     "ORDER BY DateCreation DESC, Num DESC"),
      {numSoc});
  // The figures floor at each step, as they always did: every invoice's
  // cents are dropped (0,60 and 0,70 make 0).
  double totalFact = 0;
  double sommeDelais = 0;
  int payees = 0;
  for (; e.EstOuvert() && !e.EstFin(); e.Suivant()) {
    const QString type = e.Texte(QStringLiteral("TypeDocument"));
    const QVariant total = e.Champ(QStringLiteral("TotalTTC"));
    const QString montant = total.isNull() ? QString() : Formats::Nombre(total.toDouble(), formatMontant);
    // Only the type's first word is kept, cut or padded to 12 characters; an amount longer than 8
    // is not cut.
    p.documents.append({e.Entier(QStringLiteral("Num")),
                        Formats::TexteDateJet(e.Texte(QStringLiteral("DateCreation"))) + u' ' +
                            type.section(u' ', 0, 0).leftJustified(12, u' ', true) +
                            montant.rightJustified(8, u' ', false)});
    // Other types are listed but stay out of the total and the delay.
    if (type != u"Facture") continue;
    totalFact = std::floor(totalFact + NombreDe(total));
    const std::optional<QDate> regle = JourDe(e.Texte(QStringLiteral("DateReglement")));
    const std::optional<QDate> cree = JourDe(e.Texte(QStringLiteral("DateCreation")));
    if (regle && cree) {
      sommeDelais += cree->daysTo(*regle);
      ++payees;
    }
  }
  // Delays of 10 and 15 days give 25 / 2 = 12.5, shown as "12 jours". Without a dated payment the
  // average is left unset, which also avoids dividing by zero.
  if (payees > 0) p.moyenne = QString::number(qint64(std::floor(sommeDelais / payees))) + QStringLiteral(" jours");
  p.totalFact = QString::number(qint64(totalFact)) + QStringLiteral(" TTC");
  return p;
}

int PositionCurseur(const QString& dateCreation, const QDate& aujourdhui) {
  const std::optional<QDate> jour = JourDe(dateCreation);
  const qint64 jours = jour ? jour->daysTo(aujourdhui) : 0;
  // Ten days give 300 + 450 = 750; an unreadable date gives 300. Clamping in 64 bits keeps the
  // conversion to int in range.
  return int(std::clamp<qint64>(300 + 45 * jours, -1000000, 1000000));
}

}  // namespace ApercuFinance
