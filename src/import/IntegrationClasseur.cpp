/*
 * Integrates the rows of a spreadsheet into companies, contacts, events and finance documents.
 * IntegrerFeuille reads one row at a time into a Rang and gives it to Traiter, which works out a
 * company name and sends the row to a creation, an addition to a known company, or the handling of
 * rows not taken. The Run carries the settings, column positions and blank rows shared by these
 * steps, while the Rang carries back the company number, the outcome and any failure. Rows are
 * grouped in a transaction, with a nested level for each, so one failed row is undone alone.
 */
#include "import/IntegrationClasseur.h"

#include "core/Chemins.h"
#include "core/EcritureFinance.h"
#include "core/Horloge.h"
#include "core/IndexNomsSocietes.h"
#include "core/JournalEvenements.h"
#include "core/ModTelephone.h"
#include "core/TraitementChaines.h"
#include "import/EnregistrementImport.h"
#include "import/EnregistrementsTexte.h"
#include "import/LigneImport.h"
#include "import/ValeursColonnes.h"
#include "platform/traitementtexte/Classeur.h"

#include <optional>
#include <QElapsedTimer>
#include <QFile>

#include <cmath>

namespace Reprise {

namespace {

using TraitementChaines::NombreEnTete;
using TraitementChaines::NomPropre;
using TraitementChaines::NormaliserTexte;
using TraitementChaines::SansBlancs;

// Short rows are counted over the whole sheet, not in succession: the count is not reset by a
// longer row.
constexpr int kLignesCourtesMax = 10;
// Length of the joined row, separators included, up to which it counts as short; the report also
// quotes this many characters of each row.
constexpr qsizetype kLigneCourte = 30;
// A number strictly above this is taken as a spreadsheet day number; a smaller one is handled as
// ordinary cell content.
constexpr double kSeuilDateTableur = 30000;

// Lets IntegrerFeuille read a workbook through the FeuilleLue interface. It keeps a reference
// only, so the workbook must outlive it.
class FeuilleClasseur : public FeuilleLue {
 public:
  explicit FeuilleClasseur(const Classeur& classeur) : m_classeur(classeur) {}
  QString Cellule(int ligne, int colonne) const override { return m_classeur.Cellule(ligne, colonne); }
  int DerniereLigne() const override { return m_classeur.DerniereLigne(); }

 private:
  const Classeur& m_classeur;
};

// Midnight of the day, in the text form the database stores.
QString Jour(const QDate& jour) { return Horloge::TexteBase(QDateTime(jour, QTime(0, 0))); }

// The day a number of a cell stands for.
QString DateTableur(double nombre) {
  // The fraction, which is the time of day, is dropped: 45000.75 is read as "45000". A number that
  // gives no date falls back to day zero of spreadsheets. The DateTableur before the colons is the
  // scope of the option, not this function.
  return ValeursColonnes::Date(QString::number(std::floor(nombre), 'f', 0), DateTableur::Acceptee)
      .value_or(QStringLiteral("1899-12-30 00:00:00"));
}

// Everything one run shares: the settings of any integration, and what the
// workbook's writers look for besides.
struct Run : ContexteIntegration {
  explicit Run(ContexteIntegration&& contexte) : ContexteIntegration(std::move(contexte)) {}

  // Positions of the columns in the row, -1 when the file has none; Rang::Cellule answers empty
  // text for -1, so they can be used without a test.
  int pays = -1, proprietaire = -1, dateEvenement = -1;
  bool remarques = false;
  int integres = 0;
};

// One row on its way through the writers. They correct cellules in place (postcode, phone
// numbers), so a later step sees the corrected cells, while texte keeps the row as it was read.
// numSoc stays -1 until a company is found or created, and echec makes IntegrerFeuille undo the
// row.
struct Rang {
  QStringList cellules;
  QString texte;  // joined
  qint64 numSoc = -1;
  bool echec = false;
  QString issue;
  QString Cellule(int i) const { return i >= 0 && i < cellules.size() ? cellules.at(i) : QString(); }
};

// The country of the row decides the national format; a missing column or a blank cell means
// France.
QString Numero(const Run& r, const Rang& rang, const QString& cellule) {
  QString pays = SansBlancs(rang.Cellule(r.pays));
  if (pays.isEmpty()) pays = QStringLiteral("France");
  return FormaterNumero(cellule, FormeNumero::Nationale, pays, QLocale(QLocale::French, QLocale::France));
}

// Each REMARQUES column adds its text and a line break, even when its cell is empty: "l'an" and an
// empty cell give "l an" and two line breaks. This is why callers strip blanks before testing
// whether there is a remark.
QString Remarques(const Run& r, const Rang& rang) {
  QString texte;
  for (int i = 0; i <= r.derniere; ++i)
    if (r.Champ(i) == u"REMARQUES") texte += QString(rang.Cellule(i)).replace(u'\'', u' ') + QStringLiteral("\r\n");
  return texte;
}

QString Proprietaire(const Run& r, const Rang& rang) {
  // A mapped column wins even when its cell is empty, so the result can be empty; FinDeRang
  // replaces it in that case.
  if (r.proprietaire >= 0) return rang.Cellule(r.proprietaire);
  return r.etat.FichierFinance ? r.utilisateur : QStringLiteral("Reprise");
}

bool Evenement(const Run& r, qint64 numSoc, const QString& date, const QString& creation, const QString& utilisateur,
               const QString& detail) {
  // Without a company there is nothing to attach the event to; this is no failure, and the row
  // goes on.
  if (numSoc <= 0) return true;
  JournalEvenements::Entree e;
  e.numSoc = numSoc;
  e.dateEvenement = date;
  e.dateCreation = creation;
  e.utilisateur = utilisateur;
  e.detail = detail;
  e.dtMAJ = r.maintenant;
  return JournalEvenements::Ajouter(r.base, e).has_value();
}

// The company columns of the row (creation, or update of a company found
// under ForceMAJ).
void PasseSociete(const Run& r, Rang& rang, LigneImport& societe, RegleEcriture regle, bool miseAJour) {
  // The row holds r.derniere cells, indexes 0 to derniere - 1, while the loop runs up to derniere,
  // hence the size test before each access.
  for (int i = 0; i <= r.derniere; ++i) {
    const QString& champ = r.Champ(i);
    if (champ.isEmpty() || i >= rang.cellules.size()) continue;
    if (champ == u"CP") rang.cellules[i].remove(u' ');
    // Phone numbers are formatted here only for an update. In a creation the company is written
    // from the cells as they stand, and PasseContact formats them afterwards.
    if (miseAJour && (champ == u"TELEPHONE" || champ == u"MOBILE" || champ == u"FAX"))
      rang.cellules[i] = Numero(r, rang, rang.cellules.at(i));
    const QString cellule = rang.cellules.at(i);
    const double nombre = ValeursColonnes::Montant(cellule);
    if (champ == u"CP VILLE") {
      // The first five characters are the postcode and the rest the town: "75001 Paris" is split
      // into "75001" and " Paris". Both are written under the update rule, whatever rule the
      // caller passed.
      societe.Ecrire(r.societes, QStringLiteral("CP"), cellule.left(5), RegleEcriture::MiseAJour);
      societe.Ecrire(r.societes, QStringLiteral("Ville"), cellule.mid(5), RegleEcriture::MiseAJour);
    }
    if (const QString& colonne = r.colonneSociete[static_cast<size_t>(i)]; !colonne.isEmpty()) {
      // In a date field, a value such as 45000.5 is a spreadsheet date: it is passed on as
      // "45000.500000" with leave to read it as such. Other values lose their quotation marks and
      // blanks.
      if (champ.contains(u"DATE") && nombre > kSeuilDateTableur)
        societe.Ecrire(r.societes, colonne, QString::number(nombre, 'f', 6), regle, DateTableur::Acceptee);
      else
        societe.Ecrire(r.societes, colonne, SansBlancs(QString(cellule).remove(u'"')), regle);
    }
    // These typed values come after the general write so that they have the last word. Blank
    // number cells are skipped and so do not become 0, whereas a blank category is written. The
    // headcount is rounded, 12.5 giving 13, and the turnover is stored in thousands, 250000 giving
    // 250.
    const bool vide = SansBlancs(cellule).isEmpty();
    if (champ == u"EFFECTIF" && !vide) societe.Definir(QStringLiteral("Effectif"), qint64(std::llround(nombre)));
    else if (champ == u"FREE5" && !vide) societe.Definir(QStringLiteral("Free5"), nombre);
    else if (champ == u"FREE6" && !vide) societe.Definir(QStringLiteral("Free6"), nombre);
    else if (champ == u"CA" && !vide) societe.Definir(QStringLiteral("CA"), ValeursColonnes::Montant(cellule) / 1000.0);
    else if (champ == u"CATEGORIE") societe.Definir(QStringLiteral("Categorie"), NormaliserTexte(cellule));
  }
}

void Cloturer(const Run& r, LigneImport& societe) {
  // A date is missing when the column is null, cannot be read, or holds day zero of spreadsheets,
  // which DateTableur gives for an unreadable number.
  auto sansDate = [&](const QString& colonne) {
    if (societe.EstNul(colonne)) return true;
    const std::optional<QString> d = ValeursColonnes::Date(societe.Texte(colonne));
    return !d || d->startsWith(u"1899-12-30");
  };
  // A missing creation date becomes today, but a missing client date becomes null: no date is
  // invented for it.
  if (sansDate(QStringLiteral("DateCreation"))) societe.Definir(QStringLiteral("DateCreation"), Jour(Horloge::Aujourdhui()));
  if (sansDate(QStringLiteral("DateClient"))) societe.Definir(QStringLiteral("DateClient"), QVariant());
  if (!societe.Texte(QStringLiteral("Adresse2")).isEmpty() &&
      societe.Texte(QStringLiteral("Adresse2")) == societe.Texte(QStringLiteral("Adresse1")))
    societe.Definir(QStringLiteral("Adresse2"), QString());
  const QString email = societe.Texte(QStringLiteral("Email"));
  if (societe.Texte(QStringLiteral("SiteWeb")).isEmpty() && !TraitementChaines::SocieteDepuisEmail(email).isEmpty())
    societe.Definir(QStringLiteral("SiteWeb"), QString(QStringLiteral("http://www.") + email.mid(email.indexOf(u'@') + 1)));
  societe.Definir(QStringLiteral("DtMAJ"), r.maintenant);
}

// A contact of the row: the phone, civility, direct-line and address rules;
// NomPropre on the columns of a first contact, but for its e-mail addresses,
// which are no names ("zoe@atelier-dupre.fr" must not become
// "Zoe@atelier-Dupre.fr").
QString PasseContact(const Run& r, Rang& rang, LigneImport& contact, bool nomPropre) {
  // The TITRE cell is returned rather than written, so that the caller can pass it to Civilite
  // once the mapped columns are done.
  QString civilite;
  for (int i = 0; i <= r.derniere; ++i) {
    const QString& champ = r.Champ(i);
    if (champ.isEmpty() || i >= rang.cellules.size()) continue;
    if (champ == u"TELEPHONE" || champ == u"MOBILE" || champ == u"FAX") rang.cellules[i] = Numero(r, rang, rang.cellules.at(i));
    const QString cellule = rang.cellules.at(i);
    if (const QString& colonne = r.colonneContact[static_cast<size_t>(i)]; !colonne.isEmpty())
      contact.Ecrire(r.contacts, colonne,
                     nomPropre && !colonne.startsWith(QLatin1String("Email"), Qt::CaseInsensitive) ? NomPropre(cellule)
                                                                                                   : SansBlancs(cellule),
                     RegleEcriture::Creation);
    // These two fields go to a contact column under another name, and under the update rule
    // instead of the creation rule used above.
    if (champ == u"TITRE") civilite = cellule;
    else if (champ == u"EMAIL CONTACT")
      contact.Ecrire(r.contacts, QStringLiteral("Email"), nomPropre ? cellule : SansBlancs(cellule), RegleEcriture::MiseAJour);
    else if (champ == u"LIGNE DIRECTE")
      contact.Ecrire(r.contacts, QStringLiteral("Telephone"), Numero(r, rang, cellule), RegleEcriture::MiseAJour);
  }
  return civilite;
}

void Civilite(LigneImport& contact, const QString& civilite) {
  if (!civilite.isEmpty()) contact.Definir(QStringLiteral("Remarques"), QString(TraitementChaines::AbregerTitre(civilite) + u';'));
}

// Without a DATE EVENEMENT column the event is dated today.
QString DateEvenementTableur(const Run& r, const Rang& rang) {
  if (r.dateEvenement < 0) return Jour(Horloge::Aujourdhui());
  return DateTableur(NombreEnTete(rang.Cellule(r.dateEvenement)));
}

// Creates the company, its first contact and the creation event. The company is saved first
// because the contact and the events need its number; any failure sets echec and stops, leaving
// the undoing to IntegrerFeuille.
void NouvelleSociete(Run& r, Rang& rang, const QString& nomSociete) {
  const ColonnesCles& c = r.colonnes;
  LigneImport societe = r.societeVierge;
  PasseSociete(r, rang, societe, RegleEcriture::Creation, false);
  // Set after the columns, so the category chosen for the run replaces the one of the row.
  if (!r.categorie.isEmpty()) societe.Definir(QStringLiteral("Categorie"), r.categorie);
  QString nom = rang.Cellule(c.nom);
  if (nom.isEmpty()) nom = rang.Cellule(c.nomContact);
  const QString email = rang.Cellule(c.email);
  // The last source of a contact name is the part of the address before the at sign, used only
  // when the domain points to a company.
  if (nom.isEmpty() && !email.isEmpty() && !TraitementChaines::SocieteDepuisEmail(email).isEmpty())
    nom = NomPropre(NormaliserTexte(email.left(email.indexOf(u'@'))));
  if (societe.Texte(QStringLiteral("NomContact")).isEmpty()) societe.Definir(QStringLiteral("NomContact"), nom);
  societe.Definir(QStringLiteral("RaisonSociale"), nomSociete);
  // The contact always needs a name, so the company's serves at the end. This comes after
  // NomContact was filled, so the company itself does not get its own name as its contact.
  if (nom.isEmpty()) nom = nomSociete;
  Cloturer(r, societe);
  const std::optional<qint64> num = societe.Enregistrer(r.base);
  if (!num) {
    rang.echec = true;
    return;
  }
  rang.numSoc = *num;

  LigneImport contact = r.contactVierge;
  const QString civilite = PasseContact(r, rang, contact, true);
  contact.Definir(QStringLiteral("Nom"), NomPropre(nom));
  contact.Definir(QStringLiteral("NumSoc"), rang.numSoc);
  Civilite(contact, civilite);
  contact.Definir(QStringLiteral("DtMAJ"), r.maintenant);
  if (!contact.Enregistrer(r.base)) {
    rang.echec = true;
    return;
  }
  ++r.integres;
  // Its creation date too, so that it reads as history.
  const QString aujourdhui = Jour(Horloge::Aujourdhui());
  if (!Evenement(r, rang.numSoc, aujourdhui, aujourdhui, QStringLiteral("System"),
                 QStringLiteral("Création du contact par intégration MS Excel. (") + r.utilisateur +
                     QStringLiteral(")\r\nDonnées brutes :\r\n") + rang.texte.left(300))) {
    rang.echec = true;
    return;
  }
  // Here the test is on the presence of a REMARQUES column, not on the content of the row's cells.
  if (r.remarques) {
    const QString date = DateEvenementTableur(r, rang);
    if (!Evenement(r, rang.numSoc, date, date, Proprietaire(r, rang), Remarques(r, rang))) rang.echec = true;
  }
  rang.issue = QStringLiteral(" Créé");
}

void SocieteConnue(Run& r, Rang& rang, qint64 numSoc) {
  const ColonnesCles& c = r.colonnes;
  const QString email = SansBlancs(rang.Cellule(c.email));
  QString nom = SansBlancs(rang.Cellule(c.nom));
  if (nom.isEmpty()) nom = SansBlancs(rang.Cellule(c.nomContact));
  const QString prenom = SansBlancs(rang.Cellule(c.prenom));
  // The unary plus keeps Nom and Prenom out of SQLite's choice of an index, leaving Email as the
  // only candidate. The three must match together: the same address under another name is another
  // contact.
  Enregistrements trouve = r.base.OuvrirEnregistrements(
      QStringLiteral("SELECT Num FROM Contacts WHERE Email = ? AND +Nom = ? AND +Prenom = ? LIMIT 1"), {email, nom, prenom});
  if (!trouve.EstOuvert() || trouve.Erreur().EstErreur()) {
    rang.echec = true;
    return;
  }
  const bool existe = !trouve.EstFin();
  trouve.Fermer();
  rang.numSoc = numSoc;
  // A row with neither name nor address adds no contact and is reported like one whose contact
  // exists.
  if ((!nom.isEmpty() || !email.isEmpty()) && !existe) {
    LigneImport contact = r.contactVierge;
    const QString civilite = PasseContact(r, rang, contact, false);
    contact.Definir(QStringLiteral("NumSoc"), numSoc);
    if (c.nomContact >= 0 && contact.Texte(QStringLiteral("Nom")).isEmpty())
      contact.Ecrire(r.contacts, QStringLiteral("Nom"), rang.Cellule(c.nomContact), RegleEcriture::MiseAJour);
    Civilite(contact, civilite);
    contact.Definir(QStringLiteral("DtMAJ"), r.maintenant);
    if (!contact.Enregistrer(r.base)) {
      rang.echec = true;
      return;
    }
    ++r.integres;
    rang.issue = QStringLiteral(" Mis à jour");
  } else {
    rang.issue = QStringLiteral(" Ignoré, Existe déjà");
  }
  // The remarks are recorded even when the contact was already there.
  const QString remarques = Remarques(r, rang);
  if (!SansBlancs(remarques).isEmpty()) {
    const QString date = DateEvenementTableur(r, rang);
    if (!Evenement(r, numSoc, date, date, Proprietaire(r, rang), remarques)) rang.echec = true;
  }
}

// Expects rang.numSoc to be set, so Traiter calls it after the company step. Field names are
// compared in capitals, as the finance fields may be mapped in mixed case.
void Finance(Run& r, Rang& rang) {
  QString article, type;
  double montant = 0;
  QString date = Jour(Horloge::Aujourdhui());
  for (int i = 0; i <= r.derniere; ++i) {
    const QString champ = r.Champ(i).toUpper();
    if (champ.isEmpty() || i >= rang.cellules.size()) continue;
    const QString& cellule = rang.cellules.at(i);
    if (champ == u"ARTICLE") article = cellule;
    else if (champ == u"TYPEDOCUMENT") type = cellule;
    else if ((champ == u"TOTALTTC" || champ == u"TOTALHT") && montant == 0)
      montant = ValeursColonnes::Montant(cellule);
    else if (champ == u"DATEFINANCE" && !SansBlancs(cellule).isEmpty()) date = DateTableur(NombreEnTete(cellule));
  }
  if (type.isEmpty()) type = QStringLiteral("Divers");
  if (article.isEmpty()) article = QStringLiteral("Mvmt");
  if (montant == 0) return;
  // A document with the same amount, date, article and company is taken as already imported. The
  // type is not compared.
  Enregistrements deja = r.base.OuvrirEnregistrements(
      QStringLiteral("SELECT Num FROM Finance WHERE TotalTTC = ? AND DateCreation = ? AND Article1 = ? AND NumSoc = ? LIMIT 1"),
      {montant, date, article, rang.numSoc});
  if (!deja.EstOuvert() || deja.Erreur().EstErreur()) {
    rang.echec = true;
    return;
  }
  if (!deja.EstFin()) return;
  deja.Fermer();
  EcritureFinance::Document d;
  d.numSoc = rang.numSoc;
  d.utilisateur = Proprietaire(r, rang);
  // One line of quantity 1 at a zero VAT rate, so the line amount and both totals are equal.
  d.valeurs = {{QStringLiteral("NumSoc"), rang.numSoc},     {QStringLiteral("DateCreation"), date},
               {QStringLiteral("Utilisateur"), d.utilisateur}, {QStringLiteral("TypeDocument"), type},
               {QStringLiteral("Article1"), article},      {QStringLiteral("Montant1"), montant},
               {QStringLiteral("TotalHT"), montant},       {QStringLiteral("TotalTTC"), montant},
               {QStringLiteral("Quantite1"), 1.0},         {QStringLiteral("TVA1"), 0.0}};
  if (!EcritureFinance::Ecrire(r.base, d).ecrit) rang.echec = true;
}

// A row not taken: under ForceMAJ the company found is overwritten, and its
// contact of the row's name filled (never another company's).
void NonRetenu(Run& r, Rang& rang, const QString& nomSociete, const QString& cp) {
  rang.issue = QStringLiteral(" Ignoré, Déjà présent");
  if (!r.forceMAJ) return;
  // The postcode narrows the search only when the row has one; otherwise the name alone decides.
  Enregistrements trouve = r.base.OuvrirEnregistrements(
      cp.isEmpty() ? QStringLiteral("SELECT Num FROM Societes WHERE RaisonSociale = ? LIMIT 1")
                   : QStringLiteral("SELECT Num FROM Societes WHERE RaisonSociale = ? AND CP = ? LIMIT 1"),
      cp.isEmpty() ? QVariantList{nomSociete} : QVariantList{nomSociete, cp});
  if (!trouve.EstOuvert() || trouve.Erreur().EstErreur()) {
    rang.echec = true;
    return;
  }
  if (trouve.EstFin()) return;
  const qint64 num = trouve.Entier(0);
  trouve.Fermer();
  // The stored row is loaded first, so columns the file does not map keep their values.
  std::optional<LigneImport> societe = LigneImport::Lire(r.base, QStringLiteral("Societes"), num);
  if (!societe) {
    rang.echec = true;
    return;
  }
  PasseSociete(r, rang, *societe, RegleEcriture::MiseAJour, true);
  if (!societe->Enregistrer(r.base)) {
    rang.echec = true;
    return;
  }
  // Giving the row its company number also lets FinDeRang write its event.
  rang.numSoc = num;
  const QString nom = SansBlancs(rang.Cellule(r.colonnes.nom));
  if (nom.isEmpty()) return;
  Enregistrements contact = r.base.OuvrirEnregistrements(
      QStringLiteral("SELECT Num FROM Contacts WHERE NumSoc = ? AND Nom = ? LIMIT 1"), {num, nom});
  if (!contact.EstOuvert() || contact.Erreur().EstErreur()) {
    rang.echec = true;
    return;
  }
  // After this choice ligne is empty only if an existing contact could not be read, which is a
  // failure; a contact not found starts from the blank row.
  std::optional<LigneImport> ligne;
  if (!contact.EstFin()) ligne = LigneImport::Lire(r.base, QStringLiteral("Contacts"), contact.Entier(0));
  else {
    ligne = r.contactVierge;
    ligne->Definir(QStringLiteral("NumSoc"), num);
  }
  contact.Fermer();
  if (!ligne) {
    rang.echec = true;
    return;
  }
  for (int i = 0; i <= r.derniere; ++i)
    if (const QString& colonne = r.colonneContact[static_cast<size_t>(i)]; !colonne.isEmpty() && i < rang.cellules.size())
      ligne->Ecrire(r.contacts, colonne, SansBlancs(QString(rang.cellules.at(i)).remove(u'"')), RegleEcriture::MiseAJour);
  ligne->Definir(QStringLiteral("DtMAJ"), r.maintenant);
  if (!ligne->Enregistrer(r.base)) rang.echec = true;
}

// The event of a row whose DATE EVENEMENT cell holds a date.
void FinDeRang(Run& r, Rang& rang) {
  // Three things are needed: a remark, a filled date cell and a company. Since rows not taken also
  // come here, the company number may still be -1.
  const QString remarques = Remarques(r, rang);
  const QString cellule = SansBlancs(rang.Cellule(r.dateEvenement));
  if (SansBlancs(remarques).isEmpty() || cellule.isEmpty() || rang.numSoc <= 0) return;
  QString date;
  // "45000" is read as a day number, while "12/03/2024" goes to the text reading because of its
  // slashes. Text that gives no date falls back to today.
  if (NombreEnTete(cellule) > kSeuilDateTableur && !cellule.contains(u'/')) date = DateTableur(NombreEnTete(cellule));
  else date = ValeursColonnes::Date(cellule).value_or(Jour(Horloge::Aujourdhui()));
  QString proprietaire = Proprietaire(r, rang);
  if (proprietaire.isEmpty()) proprietaire = QStringLiteral("Reprise");
  if (!Evenement(r, rang.numSoc, date, r.maintenant, proprietaire, remarques)) {
    rang.echec = true;
    return;
  }
  ++r.integres;
}

// Decides what becomes of a row. The company name comes from the first source that gives one: the
// company column cut to 50 characters, the address's domain, the part before the at sign, then
// "Particulier " and a personal name.
void Traiter(Run& r, Rang& rang) {
  const ColonnesCles& c = r.colonnes;
  QString nomSociete = NormaliserTexte(rang.Cellule(c.raisonSociale)).left(50);
  QString email = SansBlancs(rang.Cellule(c.email));
  // Text without an at sign is no address: dropped here, it serves neither for the name nor for
  // the duplicate search.
  if (!email.contains(u'@')) email.clear();
  if (nomSociete.isEmpty()) nomSociete = TraitementChaines::SocieteDepuisEmail(email);
  if (nomSociete.isEmpty() && email.contains(u'@')) nomSociete = NormaliserTexte(email.left(email.indexOf(u'@')));
  if (nomSociete.isEmpty() && c.nomContact >= 0)
    nomSociete = QStringLiteral("Particulier ") + NormaliserTexte(rang.Cellule(c.nomContact));
  // Reached with an empty name only when there is no contact-name column, since the "Particulier "
  // prefix already makes the name non-empty.
  if (nomSociete.isEmpty() && c.nom >= 0) nomSociete = QStringLiteral("Particulier ") + NormaliserTexte(rang.Cellule(c.nom));
  const QString cp = SansBlancs(NormaliserTexte(rang.Cellule(c.cp)));

  bool contactConnu = false;
  if (!email.isEmpty()) {
    Enregistrements e =
        r.base.OuvrirEnregistrements(QStringLiteral("SELECT Num FROM Contacts WHERE Email = ? LIMIT 1"), {email});
    if (!e.EstOuvert() || e.Erreur().EstErreur()) {
      rang.echec = true;
      return;
    }
    contactConnu = !e.EstFin();
  }
  // A known address turns the row away unless duplicates are allowed; a row without an address
  // cannot be a duplicate in this sense.
  const bool retenu = !SansBlancs(nomSociete).isEmpty() && (r.autoriserDoublons || email.isEmpty() || !contactConnu);
  if (retenu) {
    // A stored company without a postcode matches any row of the same name; one with a different
    // postcode is another company.
    Enregistrements s = r.base.OuvrirEnregistrements(
        QStringLiteral("SELECT Num FROM Societes WHERE RaisonSociale = ? AND (CP = ? OR CP = '') LIMIT 1"), {nomSociete, cp});
    if (!s.EstOuvert() || s.Erreur().EstErreur()) {
      rang.echec = true;
      return;
    }
    const qint64 trouvee = s.EstFin() ? -1 : s.Entier(0);
    s.Fermer();
    if (trouvee < 0) NouvelleSociete(r, rang, nomSociete);
    else SocieteConnue(r, rang, trouvee);
    if (!rang.echec && r.etat.FichierFinance) Finance(r, rang);
  } else {
    NonRetenu(r, rang, nomSociete, cp);
  }
  if (!rang.echec) FinDeRang(r, rang);
}

}  // namespace

ResultatIntegration IntegrerFeuille(Base& base, EtatReprise& etat, const ReglagesIntegration& reglages,
                                    const FeuilleLue& feuille) {
  ResultatIntegration resultat;
  std::optional<ContexteIntegration> contexte = PreparerIntegration(base, etat, reglages, resultat);
  if (!contexte) return resultat;
  Run r(std::move(*contexte));
  // If a field is mapped to several columns, the last position is kept. All REMARQUES columns
  // count, so only their presence is noted here.
  for (int i = 0; i <= r.derniere; ++i) {
    const QString& champ = r.Champ(i);
    if (champ == u"PAYS") r.pays = i;
    if (champ == u"PROPRIETAIRE") r.proprietaire = i;
    if (champ == u"DATE EVENEMENT") r.dateEvenement = i;
    if (champ == u"REMARQUES") r.remarques = true;
  }
  QFile::remove(Chemins::FichierTemporaire(QStringLiteral("CacheSoc.txt")));

  const int colonnes = std::max(r.derniere, 0);
  const int derniereLigne = feuille.DerniereLigne();
  int courtes = 0, numero = 1, dansTransaction = 0;
  QElapsedTimer duree;
  // The rows of one transaction; the keys of the companies they add are
  // indexed at its end.
  std::optional<IndexNomsSocietes::TransactionGroupee> lot;
  // The group is dropped whether or not its commit succeeded, so the next row opens a new one.
  // Without an open group there is nothing to commit, which is a success.
  auto valider = [&] {
    if (!lot) return true;
    const bool ok = lot->Valider();
    lot.reset();
    return ok;
  };
  auto echecBase = [&] {
    resultat.issue = IssueIntegration::EchecBase;
    resultat.message = QStringLiteral(
                           "L'enregistrement dans la base de données a échoué : les lignes lues depuis la "
                           "dernière validation n'ont pas été intégrées (%1 lignes traitées).")
                           .arg(resultat.traites);
    return resultat;
  };
  // Only the count of short rows ends the loop, which therefore runs past the last used row. With
  // 100 full rows, rows 101 to 110 are the ten short ones that stop it.
  for (int ligne = etat.LigneEnteteExcel + 1; courtes < kLignesCourtesMax; ++ligne) {
    if (!lot) {
      // Events are pumped and the stop request is read only between two groups: everything done so
      // far is committed, and an interruption loses no row.
      if (reglages.pomper) reglages.pomper();
      if (etat.Interruption) {
        resultat.issue = IssueIntegration::Interrompue;
        resultat.message = MessageInterruption(r.integres);
        return resultat;
      }
      lot.emplace(base);
      if (!lot->EstOuverte()) return echecBase();
      duree.start();
      dansTransaction = 0;
    }
    Rang rang;
    bool vide = true;
    // Sheet columns count from 1 and cells from 0. The separator follows each cell, so even an
    // empty row has some length.
    for (int c = 1; c <= colonnes; ++c) {
      const QString cellule = ligne <= derniereLigne ? feuille.Cellule(ligne, c).trimmed() : QString();
      if (!cellule.isEmpty()) vide = false;
      rang.cellules << cellule;
      rang.texte += cellule + etat.Separateur;
    }
    // The share is capped at 1 because the loop goes past the last row.
    if (reglages.progression)
      reglages.progression(ligne, derniereLigne > 0 ? std::min(1.0, double(ligne) / derniereLigne) : 1.0);
    if (rang.texte.size() <= kLigneCourte && reglages.patienter) reglages.patienter();
    resultat.compteRendu += QString::number(numero) + u' ' + rang.texte.left(kLigneCourte);
    // A row past the last used one is short whatever the sheet's width.
    if (rang.texte.size() <= kLigneCourte || (vide && ligne > derniereLigne)) ++courtes;
    // An empty row is passed over: it would create a "Particulier " company.
    if (!vide) {
      // Taken anew for each row; the writers stamp their records with it.
      r.maintenant = Horloge::MaintenantTexteBase();
      // A level nested in the group's transaction, so that a failed row can be undone without
      // losing the rows before it.
      if (!base.Debuter()) {
        rang.echec = true;
      } else {
        Traiter(r, rang);
        if (rang.echec || !base.Valider()) {
          // Depth 1 is the group itself. Cancelling only above it undoes the row if its level is
          // still open, and never the whole group.
          if (base.Profondeur() > 1) base.Annuler();
          rang.echec = true;
        }
      }
      resultat.compteRendu += rang.echec ? kTexteErreurLigne : rang.issue;
    }
    resultat.compteRendu += QStringLiteral("\r\n");
    ++numero;
    ++resultat.traites;
    // A group ends at whichever comes first, the number of rows or the time elapsed since it was
    // opened.
    if (++dansTransaction >= reglages.enregistrementsParTransaction || duree.elapsed() >= reglages.dureeTransactionMs)
      if (!valider()) return echecBase();
  }
  // The last group is usually incomplete and would otherwise not be committed.
  if (!valider()) return echecBase();
  (void)base.Executer(QStringLiteral("UPDATE Societes SET RaisonSociale = NomContact, DtMAJ = ? WHERE RaisonSociale = ''"),
                      {Horloge::MaintenantTexteBase()});
  // The naming of companies left without one is a finishing touch whose result is ignored: the run
  // counts as finished even if it fails.
  resultat.issue = IssueIntegration::Terminee;
  return resultat;
}

ResultatIntegration IntegrerClasseur(Base& base, EtatReprise& etat, const ReglagesIntegration& reglages) {
  // A category must have been chosen or found before the workbook is even opened.
  if (etat.Categorie.isEmpty() && etat.CategorieTrouvee.isEmpty())
    return {.issue = IssueIntegration::CategorieManquante, .message = kTexteCategorieManquante};
  Classeur classeur;
  if (!classeur.Ouvrir(etat.Fic)) return {.issue = IssueIntegration::FichierIllisible, .message = MessageClasseurIllisible()};
  // The temporary adapter lives until the call returns, and classeur longer still, so its
  // reference holds for the whole run.
  return IntegrerFeuille(base, etat, reglages, FeuilleClasseur(classeur));
}

}  // namespace Reprise
