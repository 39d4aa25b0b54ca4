/*
 * Turns the sender of a received mail into database rows: a contact in a company already found, or
 * a prospect company with its contact and a journal entry. The steps share one ClassementEnCours,
 * reading the guesses left in it and writing their results back to it. A sender's details come
 * from a FicheSignature, either the one already held there or one parsed from the message.
 * ContactDansSocieteDuNom and CreerProspect both look for societeSupposee, which NomDeRepli fills
 * when it is empty, and both cut the name to the stored length before comparing it.
 */
#include "mail/CreateurProspects.h"

#include "core/JournalEvenements.h"
#include "core/Base.h"
#include "core/Horloge.h"
#include "core/ModTelephone.h"
#include "core/Principale.h"
#include "core/TraitementChaines.h"
#include "events/AnalyseSignature.h"

#include <QLocale>

using TraitementChaines::NomPropre;
using TraitementChaines::NormaliserTexte;

// Splits the text at each ";" and keeps at most twelve pieces. Missing pieces stay empty and extra
// ones are dropped, so the list always has an entry for each Champ: "Durand;Luc" fills Nom and
// Prenom and leaves the ten others empty.
FicheSignature FicheSignature::Lire(const QString& texte) {
  FicheSignature fiche;
  const QStringList champs = texte.split(u';');
  for (int i = 0; i < 12 && i < champs.size(); ++i) fiche.champs[i] = champs.at(i);
  return fiche;
}

namespace CreateurProspects {

namespace {

const QString kSocieteDuNom =
    QStringLiteral("SELECT Num, RaisonSociale FROM Societes WHERE RaisonSociale = ? LIMIT 1");

// The eight placeholders follow the column order, with Remarques fixed to an empty text between
// Fonction and DtMAJ. AjouterContact has to bind its values in this same order.
const QString kAjoutContact = QStringLiteral(
    "INSERT INTO Contacts (NumSoc, Prenom, Nom, Telephone, Mobile, Email, Fonction, Remarques, DtMAJ) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, '', ?)");

const QString kSeparation = QStringLiteral(" ______________________________________");
const QString kFinLigne = QStringLiteral("\r\n");

QString Maintenant() { return Horloge::MaintenantTexteBase(); }

QString TelephoneEnregistre(const QString& numero) {
  return FormaterNumero(numero, FormeNumero::Enregistree, QString(), QLocale::system());
}

// 0 when the insert failed: no trigger contact then.
qint64 AjouterContact(Base& base, qint64 numSoc, const QString& prenom, const QString& nom, const QString& telephone,
                      const QString& mobile, const QString& email, const QString& fonction) {
  // The number is read straight after the insert on the same Base, before another insert can
  // replace it.
  if (!base.Executer(kAjoutContact, {numSoc, prenom, nom, telephone, mobile, email, fonction, Maintenant()})) return 0;
  return base.DernierNum();
}

// Shared ending of both journal texts: the subject on its own line, a ruled line, then the message
// content as received.
QString CorpsDuDetail(const MessageAClasser& message) {
  return kFinLigne + QStringLiteral("Sujet : ") + message.sujet + kFinLigne + kSeparation + kFinLigne + message.contenu;
}

bool EstVoyelle(QChar c) { return QStringView(u"AEIOUY").contains(c); }

// The first company bearing the name; num 0 when none or when the look-up
// failed.
struct SocieteTrouvee {
  qint64 num = 0;
  QString raisonSociale;
};
// An empty result stands for both a missing company and a failed query, so callers only have to
// test num against 0.
SocieteTrouvee SocieteDuNom(Base& base, const QString& nom) {
  Enregistrements r = base.OuvrirEnregistrements(kSocieteDuNom, {nom});
  if (r.Erreur().EstErreur() || r.EstFin()) return {};
  return {r.Entier(QStringLiteral("Num")), r.Texte(QStringLiteral("RaisonSociale"))};
}

}  // namespace

// The address is appended on its own line so that the analysis sees it even when the body does not
// contain it.
FicheSignature AnalyserExpediteur(const MessageAClasser& message, const QString& adresse) {
  return FicheSignature::Lire(AnalyserSignature(message.contenu + kFinLigne + adresse + kFinLigne + QStringLiteral("    ")));
}

QString NomDepuisAdresse(const QString& adresse) {
  const qsizetype arobase = adresse.indexOf(u'@');
  QString nom = NomPropre(NormaliserTexte(arobase < 0 ? QString() : adresse.left(arobase)));
  // Read as written: a name whose second letter is no vowel, h, r or l is an
  // initial and a surname, so 'stephane.martin' gives "S. Tephane Martin".
  if (nom.size() >= 2 && !EstVoyelle(nom.at(0)) && !QStringView(u"aeiouyhrl").contains(nom.at(1)))
    nom = nom.left(1) + QStringLiteral(". ") + NomPropre(nom.mid(1));
  return nom;
}

QString PaysDepuisEmail(const QString& email) {
  const QString fin = email.right(3);
  if (fin == u".fr") return QStringLiteral("France");
  if (fin == u".de") return QStringLiteral("Allemagne");
  if (fin == u".be") return QStringLiteral("Belgique");
  if (fin == u".es") return QStringLiteral("Espagne");
  return QString();
}

// The tests run in order and a later match replaces an earlier one: "Martin SARL" with an address
// ending in ".org" gives "ASSO". The blank before SARL and SAS means the form has to follow other
// text in the name.
QString StatutJuridique(const QString& raisonSociale, const QString& email) {
  QString statut;
  if (raisonSociale.contains(u" SARL")) statut = QStringLiteral("SARL");
  if (raisonSociale.contains(u" SAS")) statut = QStringLiteral("SAS");
  if (email.endsWith(u".org")) statut = QStringLiteral("ASSO");
  return statut;
}

QString DetailReception(const MessageAClasser& message) {
  return QStringLiteral("Réception E-mail de : ") + message.nomExpediteur + u'<' + message.emailExpediteur + u'>' +
         CorpsDuDetail(message);
}

QString DetailCreation(const MessageAClasser& message) {
  QString detail = QStringLiteral("Creation auto par E-mail de : ") + message.nomExpediteur;
  // The address is added only if it holds an "@" and the sender's name does not, so a sender whose
  // name is already an address is not written twice.
  if (message.emailExpediteur.contains(u'@') && !message.nomExpediteur.contains(u'@'))
    detail += u'<' + message.emailExpediteur + u'>';
  return detail + CorpsDuDetail(message);
}

bool AjouterEntreeJournal(Base& base, qint64 numSoc, const MessageAClasser& message, const QString& detail) {
  JournalEvenements::Entree entree;
  entree.numSoc = numSoc;
  // Both the event and the creation date take the message's own time; only dtMAJ records when the
  // entry was really written.
  entree.dateEvenement = message.dateHeure;
  entree.dateCreation = message.dateHeure;
  entree.utilisateur = QStringLiteral("Systeme");
  entree.detail = detail;
  entree.dtMAJ = Maintenant();
  return JournalEvenements::Ajouter(base, entree).has_value();
}

void ContactParDomaine(Base& base, const MessageAClasser& message, ClassementEnCours& c, qint64 numSoc) {
  using F = FicheSignature;
  // The signature supplies the name, telephones and function, but the contact's e-mail is
  // c.adresse, the address the message came from. Name and function are cut to 30 and 50
  // characters before the insert.
  const FicheSignature fiche = AnalyserExpediteur(message, c.adresse);
  c.contactDeclencheur =
      AjouterContact(base, numSoc, NomPropre(fiche[F::Prenom]), fiche[F::Nom].left(30),
                     TelephoneEnregistre(fiche[F::Telephone]), fiche[F::Mobile], c.adresse, fiche[F::Fonction].left(50));
}

// Works from the record already held in c.fiche and does not parse the message again. The surname
// is a fixed text, and the e-mail is the record's own, not c.adresse.
void ContactTelephoneSeul(Base& base, ClassementEnCours& c, qint64 numSoc) {
  using F = FicheSignature;
  const FicheSignature& fiche = c.fiche;
  c.contactDeclencheur = AjouterContact(base, numSoc, NomPropre(fiche[F::Prenom]), QStringLiteral("Non précisé"),
                                        TelephoneEnregistre(fiche[F::Telephone]), fiche[F::Mobile], fiche[F::Email],
                                        fiche[F::Fonction].left(50));
}

void NomDeRepli(const MessageAClasser& message, ClassementEnCours& c) {
  // A name guessed earlier wins; this step only fills a gap.
  if (!c.societeSupposee.isEmpty()) return;
  using F = FicheSignature;
  // The trailing blank of "PARTICULIER " stays when the name is empty: every
  // nameless sender of a mail provider then joins that one company.
  if (c.sourceConnue) {
    // Surname first, then first name: Nom "Durand" and Prenom "Luc" give "PARTICULIER Durand Luc".
    c.societeSupposee = QStringLiteral("PARTICULIER ") + c.fiche[F::Nom] + u' ' + c.fiche[F::Prenom];
    // CreerProspect takes a known source's record as it is, so the name must be written there too.
    // For other senders FicheDuProspect copies societeSupposee itself.
    c.fiche[F::RaisonSociale] = c.societeSupposee;
  } else {
    c.societeSupposee = QStringLiteral("PARTICULIER ") + NormaliserTexte(message.nomExpediteur);
  }
}

bool ContactDansSocieteDuNom(Base& base, const MessageAClasser& message, ClassementEnCours& c) {
  // The name is cut before the search because stored names are cut as well; a guess of 60
  // characters would otherwise match nothing.
  const SocieteTrouvee societe = SocieteDuNom(base, c.societeSupposee.left(kLongueurRaisonSociale));
  if (societe.num == 0) return false;
  const QString nom = NomDepuisAdresse(c.adresse);
  QString prenom;
  QString nomSeul = nom;
  // Splits at the first blank: "J. Dupont" gives first name "J." and surname "Dupont". Without a
  // blank the whole text is the surname and the first name stays empty.
  const qsizetype blanc = nom.indexOf(u' ');
  if (blanc >= 0) {
    prenom = NomPropre(nom.left(blanc));
    nomSeul = nom.mid(blanc + 1).trimmed();
  }
  c.contactDeclencheur = AjouterContact(base, societe.num, prenom, nomSeul, QString(), QString(), c.adresse, QString());
  AjouterEntreeJournal(base, societe.num, message, DetailReception(message));
  // From here the message belongs to this company. The return value says that the company was
  // found; whether the contact was inserted shows in contactDeclencheur, which is 0 after a failed
  // insert.
  c.numSoc = societe.num;
  c.resultat = QStringLiteral("Ajout contact ") + nom + QStringLiteral(" dans la société ") + societe.raisonSociale;
  return true;
}

namespace {

// The record of a sender who is not a known source, completed from the
// sender's name and address.
FicheSignature FicheDuProspect(const MessageAClasser& message, const ClassementEnCours& c) {
  using F = FicheSignature;
  FicheSignature fiche = AnalyserExpediteur(message, c.adresse);
  fiche[F::Email] = message.emailExpediteur;
  // Order of preference for the company name: societeSupposee when set, else the signature's, else
  // one derived from the e-mail. The override therefore has to come after this line.
  if (fiche[F::RaisonSociale].isEmpty()) fiche[F::RaisonSociale] = TraitementChaines::SocieteDepuisEmail(fiche[F::Email]);
  if (!c.societeSupposee.isEmpty()) fiche[F::RaisonSociale] = c.societeSupposee;
  const QString& nom = message.nomExpediteur;
  const qsizetype blanc = nom.indexOf(u' ');
  if (blanc >= 0) {
    const QString premier = nom.left(blanc);
    // The sender's display name replaces the signature's when the signature has no surname or when
    // the first word is a known first name. With "Service Client" and a surname in the signature,
    // the signature stays unless "Service" counts as a first name.
    if (fiche[F::Nom].isEmpty() || TraitementChaines::EstPrenom(premier)) {
      fiche[F::Prenom] = premier;
      fiche[F::Nom] = nom.mid(blanc + 1);
    }
  } else if (fiche[F::Nom].isEmpty()) {
    const qsizetype arobase = nom.indexOf(u'@');
    fiche[F::Nom] = NomPropre(NormaliserTexte(arobase < 0 ? nom : nom.left(arobase + 1)));
  }
  return fiche;
}

// Requires a company name or an e-mail, plus a second element: the other of the two, or an
// address, mobile or telephone. Company and telephone suffice, as do e-mail and mobile; a
// telephone alone does not.
bool Suffisante(const FicheSignature& fiche) {
  using F = FicheSignature;
  const bool societe = !fiche[F::RaisonSociale].isEmpty();
  const bool email = !fiche[F::Email].isEmpty();
  const bool coordonnees =
      !fiche[F::Adresse1].isEmpty() || !fiche[F::Mobile].isEmpty() || !fiche[F::Telephone].isEmpty();
  return ((societe && email) || coordonnees) && (societe || email);
}

QString SiteDuProspect(const FicheSignature& fiche, const QString& adresse) {
  QString site = fiche[FicheSignature::SiteWeb];
  // Drops whatever follows a "<" in the signature's site. If nothing is left, this cut leads to
  // the fallback below.
  const qsizetype chevron = site.indexOf(u'<');
  if (chevron >= 0) site = site.left(chevron);
  if (site.isEmpty() && !TraitementChaines::SocieteDepuisEmail(adresse).isEmpty())
    site = QStringLiteral("www.") + adresse.mid(adresse.indexOf(u'@') + 1);
  return site;
}

}  // namespace

// Leaves c untouched unless the company row is inserted. Messages that carry a type, and addresses
// containing "reply" in any letter case, such as a no-reply sender, create nothing.
void CreerProspect(Base& base, const MessageAClasser& message, ClassementEnCours& c) {
  if (Principale::Coche(QStringLiteral("CreactionProspect")) != 1 || !message.type.isEmpty() ||
      c.adresse.toUpper().contains(u"REPLY"))
    return;
  using F = FicheSignature;
  FicheSignature fiche = c.sourceConnue ? c.fiche : FicheDuProspect(message, c);
  // Compared as it will be stored: an uncut name would never find the
  // company made for the previous mail of the same sender.
  fiche[F::RaisonSociale] = fiche[F::RaisonSociale].left(kLongueurRaisonSociale);
  // A company that already bears the name stops the creation, so a second mail from the same
  // sender does not add a duplicate.
  if (!Suffisante(fiche) || SocieteDuNom(base, fiche[F::RaisonSociale]).num != 0) return;

  const QString maintenant = Maintenant();
  const QString nomContact = QString(NomPropre(fiche[F::Prenom]) + u' ' + fiche[F::Nom]).trimmed();
  // Fourteen values are bound in the order of the placeholders; the other columns are constants in
  // the statement. Adding a column means changing the column list, the VALUES list and the bound
  // values together.
  const bool cree = base.Executer(
      QStringLiteral("INSERT INTO Societes (RaisonSociale, Adresse1, Adresse2, Telephone, CP, Ville, Email, Fax, IP, "
                     "Pays, SiteWeb, Effectif, CA, Categorie, NomContact, DateCreation, StatutJuridique, Free1, Free2, "
                     "Free3, Free4, Remarques, Proprietaire, APE, Siret, MaisonMere, DtMAJ) VALUES (?, ?, '', ?, ?, ?, "
                     "?, ?, ?, ?, ?, 0, 0, 'PROSPECTS AUTO', ?, ?, ?, '', '', '', '', '', '', '', '', '', ?)"),
      {fiche[F::RaisonSociale], fiche[F::Adresse1].left(50), fiche[F::Telephone].left(22), fiche[F::CP].left(7),
       fiche[F::Ville].left(30), fiche[F::Email].left(50), fiche[F::Fax].left(15), message.ip.left(17),
       PaysDepuisEmail(fiche[F::Email]), SiteDuProspect(fiche, c.adresse), nomContact,
       Horloge::TexteBase(QDateTime(Horloge::Aujourdhui(), QTime(0, 0))),
       StatutJuridique(fiche[F::RaisonSociale], fiche[F::Email]), maintenant});
  if (!cree) return;
  // Must be read before AjouterContact, whose own insert on the same Base would change the last
  // number.
  const qint64 numSoc = base.DernierNum();
  c.numSoc = numSoc;
  c.resultat = QStringLiteral("Creation ") + fiche[F::RaisonSociale];
  c.prospectCree = true;
  // A contact needs at least a surname or an address; otherwise the company stands alone and
  // contactDeclencheur keeps its value.
  if (!fiche[F::Nom].isEmpty() || !c.adresse.isEmpty())
    c.contactDeclencheur = AjouterContact(base, numSoc, NomPropre(fiche[F::Prenom]), fiche[F::Nom].left(30),
                                          fiche[F::Telephone].left(50), fiche[F::Mobile], fiche[F::Email].left(50),
                                          fiche[F::Fonction].left(50));
  AjouterEntreeJournal(base, numSoc, message, DetailCreation(message));
}

// Returns the very constant that SocieteDuNom runs, so a plan checked on it is the plan of the
// real search.
QStringList Recherches() { return {kSocieteDuNom}; }

}  // namespace CreateurProspects
