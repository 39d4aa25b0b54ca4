/*
 * Writes the database rows that go with one imported record: a history event, a follow-up event
 * and, for a finance file, one finance row. Traiter runs the three helpers in that order and stops
 * at the first one that returns false, which marks the record with echec. In the helpers, true
 * also means that there was nothing to write. Suivi and Finance find their values by comparing the
 * field key of each column, up to and including contexte.derniere.
 */
#include "import/EvenementsImport.h"

#include "core/EcritureFinance.h"
#include "core/Horloge.h"
#include "core/JournalEvenements.h"
#include "core/TraitementChaines.h"
#include "import/ValeursColonnes.h"

#include <cmath>

namespace Reprise::EvenementsImport {

namespace {

using TraitementChaines::NombreEnTete;
using TraitementChaines::SansBlancs;

constexpr qsizetype kLongueurDonneesBrutes = 300;

// Works on the text alone: the first ten characters are taken as the day, so "2024-03-05 14:22:10"
// gives "2024-03-05 00:00:00".
QString JourSeul(const QString& instant) { return instant.left(10) + QStringLiteral(" 00:00:00"); }

bool Historique(const ContexteIntegration& contexte, EnregistrementImport& e) {
  // A record that changed nothing, or whose company number is not above 0, gets no event and still
  // counts as a success.
  if (!e.touche || e.numSoc <= 0) return true;
  JournalEvenements::Entree entree;
  entree.numSoc = e.numSoc;
  entree.dateEvenement = contexte.maintenant;
  entree.dateCreation = contexte.maintenant;
  entree.utilisateur = QStringLiteral("System");
  entree.detail = DetailHistorique(contexte.utilisateur, e.texte);
  entree.dtMAJ = contexte.maintenant;
  return JournalEvenements::Ajouter(contexte.base, entree).has_value();
}

bool Suivi(const ContexteIntegration& contexte, EnregistrementImport& e) {
  const int detail = contexte.colonnes.detail;
  if (detail < 0 || e.Cellule(detail).isEmpty() || e.numSoc <= 0) return true;
  QString texte, utilisateur, creation, evenement;
  for (int i = 0; i <= contexte.derniere; ++i) {
    const QString& champ = contexte.Champ(i);
    if (champ.isEmpty() || !e.Existe(i)) continue;
    const QString& cellule = e.cellules.at(i);
    // Several DETAIL columns add up, one line each, while for the user and the dates the last
    // matching column wins. Under forceMAJ the owner and the creation date of the file are passed
    // over, so the defaults below apply.
    if (champ == u"DETAIL" && !cellule.isEmpty()) texte += QString(cellule).replace(u'\'', u' ') + QStringLiteral("\r\n");
    else if ((champ == u"PROPRIETAIRE" || champ == u"UTILISATEUR") && !contexte.forceMAJ) utilisateur = cellule;
    else if (champ == u"DATECREATION" && !contexte.forceMAJ) creation = cellule;
    else if (champ == u"DATE EVENEMENT" || champ == u"DATEEVENEMENT") evenement = cellule;
  }
  if (SansBlancs(texte).isEmpty()) return true;
  if (utilisateur.isEmpty()) utilisateur = QStringLiteral("Reprise");
  // A date that cannot be read falls back to its default: the text is kept.
  const QString dateCreation = DateDuFichier(creation).value_or(contexte.maintenant);
  // The event date falls back on the creation date, which itself falls back on the time of the
  // import. Only the event date is then cut to midnight.
  const QString dateEvenement = DateDuFichier(evenement).value_or(dateCreation);
  JournalEvenements::Entree entree;
  entree.numSoc = e.numSoc;
  entree.dateEvenement = JourSeul(dateEvenement);
  entree.dateCreation = dateCreation;
  entree.utilisateur = utilisateur;
  entree.detail = texte;
  entree.dtMAJ = contexte.maintenant;
  if (!JournalEvenements::Ajouter(contexte.base, entree)) return false;
  e.issues += QStringLiteral(" Ajout élément suivi.");
  return true;
}

bool Finance(const ContexteIntegration& contexte, EnregistrementImport& e) {
  if (!contexte.etat.FichierFinance) return true;
  QString article, type;
  double montant = 0;
  QString utilisateur = contexte.utilisateur;
  QString date = JourSeul(contexte.maintenant);
  // The first amount other than 0 wins, whether its column is TOTALTTC or TOTALHT: with 0 and then
  // 120, the row gets 120. For the article, the type and the user the last column wins.
  for (int i = 0; i <= contexte.derniere; ++i) {
    const QString champ = contexte.Champ(i).toUpper();
    if (champ.isEmpty() || !e.Existe(i)) continue;
    const QString& cellule = e.cellules.at(i);
    if (champ == u"ARTICLE") article = cellule;
    else if (champ == u"TYPEDOCUMENT") type = cellule;
    else if ((champ == u"TOTALTTC" || champ == u"TOTALHT") && montant == 0)
      montant = ValeursColonnes::Montant(cellule);
    else if (champ == u"PROPRIETAIRE") utilisateur = cellule;
    else if (champ == u"DATEFINANCE" && !SansBlancs(cellule).isEmpty()) {
      // The cell is taken as a spreadsheet day number whose fraction is the time of day: 45292.75
      // is passed on as "45292". A number that gives no date leaves the date as it was.
      const double jours = std::floor(NombreEnTete(cellule));
      if (const auto serie = ValeursColonnes::Date(QString::number(jours, 'f', 0), DateTableur::Acceptee)) date = *serie;
    }
  }
  if (type.isEmpty()) type = QStringLiteral("Divers");
  if (article.isEmpty()) article = QStringLiteral("Mvmt");
  if (montant == 0) return true;
  // The same company's row once, whatever the number of imports; another
  // company's row of the same amount, day and article is its own.
  Enregistrements deja = contexte.base.OuvrirEnregistrements(
      QStringLiteral("SELECT Num FROM Finance WHERE TotalTTC = ? AND DateCreation = ? AND Article1 = ? AND NumSoc = ? "
                     "LIMIT 1"),
      {montant, date, article, e.numSoc});
  if (!deja.EstOuvert() || deja.Erreur().EstErreur()) return false;
  if (!deja.EstFin()) return true;
  deja.Fermer();
  EcritureFinance::Document document;
  document.numSoc = e.numSoc;
  document.utilisateur = utilisateur;
  // The same amount goes into Montant1, TotalHT and TotalTTC, which agrees with a quantity of 1
  // and a TVA1 of 0.
  document.valeurs = {{QStringLiteral("NumSoc"), e.numSoc},         {QStringLiteral("DateCreation"), date},
                      {QStringLiteral("Utilisateur"), utilisateur}, {QStringLiteral("TypeDocument"), type},
                      {QStringLiteral("Article1"), article},        {QStringLiteral("Montant1"), montant},
                      {QStringLiteral("TotalHT"), montant},         {QStringLiteral("TotalTTC"), montant},
                      {QStringLiteral("Quantite1"), 1.0},           {QStringLiteral("TVA1"), 0.0}};
  return EcritureFinance::Ecrire(contexte.base, document).ecrit;
}

}  // namespace

std::optional<QString> DateDuFichier(const QString& texte) {
  QString t = SansBlancs(texte);
  t.replace(QStringLiteral("  "), QStringLiteral(" "));
  if (t.isEmpty()) return std::nullopt;
  // Ten characters hold a day and no time. In a longer text such as "05/03/2024 14:30", the day
  // comes from the first eleven characters and "14:30" from what follows the last blank; if the
  // two together cannot be read, the day alone is tried.
  if (t.size() <= 10) return ValeursColonnes::Date(t);
  const QString jour = t.left(11).trimmed();
  const qsizetype blanc = t.lastIndexOf(u' ');
  const QString heure = blanc >= 0 ? t.mid(blanc + 1) : QString();
  if (const auto avecHeure = ValeursColonnes::Date(jour + u' ' + heure)) return avecHeure;
  return ValeursColonnes::Date(jour);
}

QString DetailHistorique(const QString& utilisateur, const QString& texte) {
  return QStringLiteral("Création du contact par intégration CSV. (") + utilisateur +
         QStringLiteral(")\r\nDonnées brutes :\r\n") + texte.left(kLongueurDonneesBrutes);
}

void Traiter(const ContexteIntegration& contexte, EnregistrementImport& e) {
  if (!Historique(contexte, e) || !Suivi(contexte, e) || !Finance(contexte, e)) e.echec = true;
}

}  // namespace Reprise::EvenementsImport
