/*
 * Stores the company side of an imported record. Traiter looks the company up by name and postal
 * code, then creates or updates it; CreerPourContact is a shorter way to create one. These routes
 * share PasseColonnes, which copies the mapped cells, then Cloturer, which completes the row from
 * what it holds by then, and Sauver, which writes it. The record e carries the outcome: the
 * company's number, the failure flag and the notes for the user.
 */
#include "import/SocietesImport.h"

#include "core/Horloge.h"
#include "core/TraitementChaines.h"
#include "import/ContactsImport.h"

#include <cmath>

namespace Reprise::SocietesImport {

namespace {

using TraitementChaines::NombreEnTete;
using TraitementChaines::NormaliserTexte;
using TraitementChaines::SansBlancs;

const QString kSocietes = QStringLiteral("Societes");

// A cell read as a number above this, mapped to a date field, is a
// spreadsheet date.
constexpr double kSeuilDateTableur = 30000;

// The column pass: each mapped column of the record into the columns of
// the same name, then the fields that take a number or a key.
void PasseColonnes(const ContexteIntegration& contexte, EnregistrementImport& e, LigneImport& societe,
                   RegleEcriture regle) {
  for (int i = 0; i <= contexte.derniere; ++i) {
    const QString& champ = contexte.Champ(i);
    if (champ.isEmpty() || !e.Existe(i)) continue;
    // The cell itself is changed, so whatever reads this record later finds the postal code
    // without blanks.
    if (champ == u"CP") e.cellules[i].remove(u' ');
    const QString cellule = e.cellules.at(i);
    if (champ == u"CP VILLE") {
      // "75010 PARIS" splits into "75010" and " PARIS"; both are written under the update rule, on
      // creation too.
      societe.Ecrire(contexte.societes, QStringLiteral("CP"), cellule.left(5), RegleEcriture::MiseAJour);
      societe.Ecrire(contexte.societes, QStringLiteral("Ville"), cellule.mid(5), RegleEcriture::MiseAJour);
    }
    const double nombre = ValeursColonnes::Montant(cellule);
    // An empty name means that the column has no company column of its own. A cell of 45000 in a
    // DATE field goes on as "45000.000000", marked as an accepted spreadsheet date; 30000 itself
    // takes the ordinary way.
    if (const QString& colonne = contexte.colonneSociete[static_cast<size_t>(i)]; !colonne.isEmpty()) {
      // A date field given as a spreadsheet serial is that day, on creation
      // as on update.
      if (champ.contains(u"DATE") && nombre > kSeuilDateTableur)
        societe.Ecrire(contexte.societes, colonne, QString::number(nombre, 'f', 6), regle, DateTableur::Acceptee);
      else
        societe.Ecrire(contexte.societes, colonne, SansBlancs(cellule), regle);
    }
    // An empty cell keeps the number a company holds (on creation: its 0).
    const bool sansNombre = SansBlancs(cellule).isEmpty();
    if (sansNombre && (champ == u"EFFECTIF" || champ == u"CA" || champ == u"FREE5" || champ == u"FREE6")) continue;
    // Effectif is rounded to a whole number, and CA is kept in thousands: 250000 is stored as 250.
    if (champ == u"EFFECTIF") societe.Definir(QStringLiteral("Effectif"), qint64(std::llround(nombre)));
    else if (champ == u"CA") societe.Definir(QStringLiteral("CA"), ValeursColonnes::Montant(cellule) / 1000.0);
    else if (champ == u"FREE5") societe.Definir(QStringLiteral("Free5"), nombre);
    else if (champ == u"FREE6") societe.Definir(QStringLiteral("Free6"), nombre);
    else if (champ == u"CATEGORIE") societe.Definir(QStringLiteral("Categorie"), NormaliserTexte(cellule));
  }
}

bool SansDate(const LigneImport& societe, const QString& colonne) {
  if (societe.EstNul(colonne)) return true;
  const std::optional<QString> date = ValeursColonnes::Date(societe.Texte(colonne));
  // Day zero of spreadsheet dates, 1899-12-30, counts as no date, just like a text that cannot be
  // read as one.
  return !date || date->startsWith(u"1899-12-30");
}

// The contact name of a company known only by its address: the address's
// part before "@", words in proper case ("service.client" gives "Service
// Client").
QString NomDepuisEmail(const QString& email) {
  QString partie = email.left(email.indexOf(u'@'));
  partie.replace(u'.', u' ').replace(u'_', u' ');
  return TraitementChaines::NomPropre(partie.simplified());
}

bool Sauver(EnregistrementImport& e, LigneImport& societe, Base& base) {
  const std::optional<qint64> num = societe.Enregistrer(base);
  if (!num) {
    e.echec = true;
    return false;
  }
  e.numSoc = *num;
  return true;
}

void Creer(const ContexteIntegration& contexte, EnregistrementImport& e) {
  LigneImport societe = contexte.societeVierge;
  PasseColonnes(contexte, e, societe, RegleEcriture::Creation);
  if (!contexte.categorie.isEmpty()) societe.Definir(QStringLiteral("Categorie"), contexte.categorie);
  ValeursEnregistrement& v = e.v;
  // The order of these fallbacks matters. The contact name falls back on name and first name, then
  // on the company's key. If it ends as that key, the e-mail address supplies a name instead, so
  // emailSociete has to be filled from emailContact before that test.
  if (v.nomContact.isEmpty()) {
    if (!v.nom.isEmpty() && !v.prenom.isEmpty()) v.nomContact = v.nom + u' ' + v.prenom;
    else if (!v.nom.isEmpty()) v.nomContact = v.nom;
    else if (!v.prenom.isEmpty()) v.nomContact = v.prenom;
    else v.nomContact = v.cleSociete;
  }
  if (v.emailSociete.isEmpty() && !v.emailContact.isEmpty()) v.emailSociete = v.emailContact;
  if (v.nomContact == v.cleSociete && !v.emailSociete.isEmpty()) v.nomContact = NomDepuisEmail(v.emailSociete);
  if (v.telephone.isEmpty()) v.telephone = !v.ligneDirecte.isEmpty() ? v.ligneDirecte : v.mobile;
  societe.Definir(QStringLiteral("NomContact"), v.nomContact);
  societe.Definir(QStringLiteral("Email"), v.emailSociete);
  societe.Definir(QStringLiteral("Telephone"), v.telephone);

  if (v.nom.isEmpty() && v.prenom.isEmpty()) v.nom = v.nomContact;
  v.nom = v.nom.left(30);
  if (v.emailContact.isEmpty() && !v.emailSociete.isEmpty()) v.emailContact = v.emailSociete;
  // When only the mobile was known it has become the telephone; the direct line then stays empty
  // instead of repeating it.
  if (v.ligneDirecte.isEmpty() && v.mobile != v.telephone) v.ligneDirecte = v.telephone;

  // Written after the columns so that the stored name is the key Chercher compares with; a later
  // record of the same company can then find it.
  societe.Definir(QStringLiteral("RaisonSociale"), v.cleSociete);
  if (societe.Texte(QStringLiteral("NomContact")).isEmpty()) societe.Definir(QStringLiteral("NomContact"), v.nom);
  Cloturer(contexte, societe);
  if (!Sauver(e, societe, contexte.base)) return;
  // The contact comes after Sauver, which has put the new company's number into e.numSoc. The note
  // and the flags below are set only when neither step failed.
  if (!v.nom.isEmpty() && !ContactsImport::PremierContact(contexte, e, societe)) {
    e.echec = true;
    return;
  }
  e.issues += QStringLiteral(" Société créée. Contact créé.");
  e.societeCreee = true;
  e.touche = true;
}

void MettreAJour(const ContexteIntegration& contexte, EnregistrementImport& e) {
  // Without forceMAJ the stored company is left as it is; e.numSoc still names it, and the record
  // does not count as failed.
  if (!contexte.forceMAJ) {
    e.issues += QStringLiteral(" Société ignorée, déjà présente.");
    return;
  }
  std::optional<LigneImport> societe = LigneImport::Lire(contexte.base, kSocietes, e.numSoc);
  if (!societe) {
    e.echec = true;
    return;
  }
  PasseColonnes(contexte, e, *societe, RegleEcriture::MiseAJour);
  ValeursEnregistrement& v = e.v;
  const ColonnesCles& c = contexte.colonnes;
  if (v.nom.isEmpty() && c.prenom >= 0 && c.nom >= 0) v.nom = e.Cellule(c.prenom) + u' ' + e.Cellule(c.nom);
  societe->Definir(QStringLiteral("RaisonSociale"), v.cleSociete);
  if (v.nom.isEmpty()) v.nom = v.cleSociete;
  if (societe->Texte(QStringLiteral("NomContact")).isEmpty()) societe->Definir(QStringLiteral("NomContact"), v.nom);
  Cloturer(contexte, *societe);
  if (!Sauver(e, *societe, contexte.base)) return;
  e.issues += QStringLiteral(" Société mise à jour.");
  e.touche = true;
}

}  // namespace

// Three outcomes: the company's number, -1 when none matches, nothing when the query failed. The
// postal code may match as given or normalised, and a company stored with an empty one matches
// whatever the code.
std::optional<qint64> Chercher(Base& base, const QString& cle, const QString& cp, const QString& cpNormalise) {
  Enregistrements trouvee = base.OuvrirEnregistrements(
      QStringLiteral("SELECT Num FROM Societes WHERE RaisonSociale = ? AND (CP = ? OR CP = ? OR CP = '') LIMIT 1"),
      {cle, cp, cpNormalise});
  if (!trouvee.EstOuvert() || trouvee.Erreur().EstErreur()) return std::nullopt;
  return trouvee.EstFin() ? qint64(-1) : trouvee.Entier(0);
}

void Traiter(const ContexteIntegration& contexte, EnregistrementImport& e) {
  const ColonnesCles& c = contexte.colonnes;
  const std::optional<qint64> trouvee =
      Chercher(contexte.base, e.v.cleSociete, e.v.cp, NormaliserTexte(e.Cellule(c.cp)));
  if (!trouvee) {
    e.echec = true;
    return;
  }
  // Set even when the record gives no company name: it then stops at the next line with the number
  // found, or -1.
  e.numSoc = *trouvee;
  if (c.raisonSociale < 0 || e.Cellule(c.raisonSociale).isEmpty()) return;
  if (*trouvee < 0) Creer(contexte, e);
  else MettreAJour(contexte, e);
}

void CreerPourContact(const ContexteIntegration& contexte, EnregistrementImport& e) {
  LigneImport societe = contexte.societeVierge;
  PasseColonnes(contexte, e, societe, RegleEcriture::Creation);
  if (!contexte.categorie.isEmpty()) societe.Definir(QStringLiteral("Categorie"), contexte.categorie);
  // Unlike Creer, this keeps the name a mapped column gave and falls back on the key only when
  // there is none.
  if (societe.Texte(QStringLiteral("RaisonSociale")).isEmpty())
    societe.Definir(QStringLiteral("RaisonSociale"), e.v.cleSociete);
  Cloturer(contexte, societe);
  Sauver(e, societe, contexte.base);
}

// Has to run once the columns and fallbacks are written, just before saving, since it works from
// the row's own values.
void Cloturer(const ContexteIntegration& contexte, LigneImport& societe) {
  // The day of the record's time, at midnight.
  if (SansDate(societe, QStringLiteral("DateCreation")))
    societe.Definir(QStringLiteral("DateCreation"), QString(contexte.maintenant.left(10) + QStringLiteral(" 00:00:00")));
  if (SansDate(societe, QStringLiteral("DateClient"))) societe.Definir(QStringLiteral("DateClient"), QVariant());
  if (societe.Texte(QStringLiteral("Adresse2")) == societe.Texte(QStringLiteral("Adresse1")) &&
      !societe.Texte(QStringLiteral("Adresse2")).isEmpty())
    societe.Definir(QStringLiteral("Adresse2"), QString());
  const QString email = societe.Texte(QStringLiteral("Email"));
  // The site is guessed from what follows "@", and only when SocieteDepuisEmail draws something
  // from the address; a site already there is kept.
  if (societe.Texte(QStringLiteral("SiteWeb")).isEmpty() && !TraitementChaines::SocieteDepuisEmail(email).isEmpty())
    societe.Definir(QStringLiteral("SiteWeb"), QString(QStringLiteral("www.") + email.mid(email.indexOf(u'@') + 1)));
  societe.Definir(QStringLiteral("DtMAJ"), contexte.maintenant);
}

}  // namespace Reprise::SocietesImport
