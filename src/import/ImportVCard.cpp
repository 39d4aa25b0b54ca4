/*
 * Turns the cards of a vCard file into companies, contacts and history events. The entry point on
 * the shared database runs the import, shows the end message, then passes the last company written
 * to the companies screen. The import parses the whole file first, then hands the cards one at a
 * time to ImporterCarte, which writes each in a transaction of its own, so a refused card leaves
 * the earlier ones in place. The outcomes are gathered in an IssueVCard, from which
 * MessageFinVCard builds the text for the user.
 */
#include "import/ImportVCard.h"

#include "companies/NomsSocietes.h"
#include "core/BaseDonnees.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/JournalEvenements.h"
#include "core/MessageBox.h"
#include "core/Principale.h"
#include "core/Systeme.h"
#include "core/TraitementChaines.h"
#include "import/LecteurVCard.h"
#include "import/LigneImport.h"
#include "import/LignesVierges.h"

#include <QFile>
#include <QFileInfo>
#include <QWidget>

namespace Reprise {

namespace {

// The cut is made on the raw note, before its entities are decoded.
constexpr qsizetype kLongueurNote = 250;

struct Noms {
  QString prenom, nom;
};

// The first part is the first name when it is a known one, else the name.
Noms Separer(const QString& nom) {
  // A semicolon wins over a space, and only the first separator cuts. "Zoe Dupre" gives the first
  // name "Zoe" if that is a known one; "Dupre;Zoe" gives the name "Dupre" and the first name "Zoe"
  // if "Dupre" is not. With a single word the other part stays empty.
  const QChar separateur = nom.contains(u';') ? u';' : u' ';
  const qsizetype position = nom.indexOf(separateur);
  const QString premiere = position < 0 ? nom : nom.left(position);
  const QString reste = position < 0 ? QString() : nom.mid(position + 1);
  if (TraitementChaines::EstPrenom(premiere)) return {premiere, reste};
  return {reste, premiere};
}

// A card without an address gives empty text for each component asked for.
QString Composante(const CarteVCard& carte, int i) { return carte.adresse ? carte.adresse->value(i) : QString(); }

}  // namespace

namespace {

enum class IssueCarte { Importee, AdresseConnue, SansNom, Refusee };

// One card, all or nothing; numSoc receives its company.
IssueCarte ImporterCarte(Base& base, const CarteVCard& carte, const QString& utilisateur, qint64& numSoc) {
  const QString nom = carte.nom.value_or(QString());
  const QString organisation = carte.organisation.value_or(QString()).trimmed();
  // The full name or the family name is enough to make a contact; with neither, the card needs an
  // organisation to be imported at all.
  const bool avecNom = !nom.isEmpty() || !carte.nomFamille.value_or(QString()).isEmpty();
  if (!avecNom && organisation.isEmpty()) return IssueCarte::SansNom;
  const QString email = carte.email.value_or(QString());
  // A card without an address is not the card of every contact that has none.
  if (!email.isEmpty()) {
    // Each card is committed before the next is read, so this also finds a contact created by an
    // earlier card of the same file.
    Enregistrements connu =
        base.OuvrirEnregistrements(QStringLiteral("SELECT Num FROM Contacts WHERE Email = ? LIMIT 1"), {email});
    // A failed query must not pass for an unknown address, which would let a duplicate in.
    if (!connu.EstOuvert() || connu.Erreur().EstErreur()) return IssueCarte::Refusee;
    if (!connu.EstFin()) return IssueCarte::AdresseConnue;
  }

  const QString maintenant = Horloge::MaintenantTexteBase();
  Transaction transaction(base);
  if (!transaction.EstOuverte()) return IssueCarte::Refusee;
  Enregistrements societe =
      base.OuvrirEnregistrements(QStringLiteral("SELECT Num FROM Societes WHERE RaisonSociale = ? LIMIT 1"), {organisation});
  if (!societe.EstOuvert() || societe.Erreur().EstErreur()) return IssueCarte::Refusee;
  // 0 stands for "no such company" and leads to its creation below.
  numSoc = societe.EstFin() ? 0 : societe.Entier(0);
  societe.Fermer();
  if (numSoc == 0) {
    LigneImport nouvelle =
        LigneImport::Vierge(QStringLiteral("Societes"), LignesVierges::ColonnesVierges(base, QStringLiteral("Societes"), 1));
    nouvelle.Definir(QStringLiteral("RaisonSociale"), TraitementChaines::NormaliserTexte(organisation));
    // The components are counted from 0 in the order of the vCard address: 1 is the complement, 2
    // the street, 3 the town, 5 the postcode, 6 the country. The region, 4, is not kept.
    nouvelle.Definir(QStringLiteral("Adresse1"), Composante(carte, 2));
    nouvelle.Definir(QStringLiteral("Adresse2"), Composante(carte, 1));
    nouvelle.Definir(QStringLiteral("CP"), Composante(carte, 5));
    nouvelle.Definir(QStringLiteral("Ville"), Composante(carte, 3));
    nouvelle.Definir(QStringLiteral("Pays"), Composante(carte, 6));
    nouvelle.Definir(QStringLiteral("DateClient"), QVariant());
    nouvelle.Definir(QStringLiteral("NomContact"), nom);
    const QString travail = carte.telTravail.value_or(QString());
    // The company takes the work number, or the other number when there is none. The contact below
    // takes the other number and the mobile, not the work one.
    nouvelle.Definir(QStringLiteral("Telephone"), !travail.isEmpty() ? travail : carte.telAutre.value_or(QString()));
    if (carte.fax) nouvelle.Definir(QStringLiteral("Fax"), *carte.fax);
    nouvelle.Definir(QStringLiteral("DateCreation"), Horloge::TexteBase(QDateTime(Horloge::Aujourdhui(), QTime(0, 0))));
    nouvelle.Definir(QStringLiteral("SiteWeb"), carte.url.value_or(QString()));
    nouvelle.Definir(QStringLiteral("Free4"), Systeme::DecoderEntites(carte.note.value_or(QString()).left(kLongueurNote)));
    nouvelle.Definir(QStringLiteral("Email"), email);
    nouvelle.Definir(QStringLiteral("Categorie"), QStringLiteral("DRAG AND DROP VCARD"));
    nouvelle.Definir(QStringLiteral("DtMAJ"), maintenant);
    const std::optional<qint64> num = nouvelle.Enregistrer(base);
    if (!num) return IssueCarte::Refusee;
    numSoc = *num;
  }
  // The event is written for a company found as well as for a new one. It shares the card's
  // transaction, so a failure here also undoes the company just created.
  JournalEvenements::Entree entree;
  entree.numSoc = numSoc;
  entree.dateEvenement = maintenant;
  entree.dateCreation = maintenant;
  entree.utilisateur = QStringLiteral("Systeme");
  entree.detail = QStringLiteral("Création par fichier VCF, par ") + utilisateur;
  entree.dtMAJ = maintenant;
  if (!JournalEvenements::Ajouter(base, entree)) return IssueCarte::Refusee;

  if (avecNom) {
    LigneImport contact =
        LigneImport::Vierge(QStringLiteral("Contacts"), LignesVierges::ColonnesVierges(base, QStringLiteral("Contacts"), 2));
    // N gives the name by its components; FN alone is split by the name rule.
    const Noms noms = carte.nomFamille ? Noms{carte.prenom.value_or(QString()), *carte.nomFamille} : Separer(nom);
    contact.Definir(QStringLiteral("Prenom"), noms.prenom);
    contact.Definir(QStringLiteral("Nom"), noms.nom);
    // Only the fields present on the card are set; the rest keep the values of the blank row.
    if (carte.titre) contact.Definir(QStringLiteral("Fonction"), *carte.titre);
    if (carte.telAutre) contact.Definir(QStringLiteral("Telephone"), *carte.telAutre);
    if (carte.telMobile) contact.Definir(QStringLiteral("Mobile"), *carte.telMobile);
    if (carte.email) contact.Definir(QStringLiteral("Email"), *carte.email);
    contact.Definir(QStringLiteral("NumSoc"), numSoc);
    contact.Definir(QStringLiteral("DtMAJ"), maintenant);
    if (!contact.Enregistrer(base)) return IssueCarte::Refusee;
  }
  // A commit that fails counts as a refusal, so a card is reported as imported only once it is
  // stored.
  return transaction.Valider() ? IssueCarte::Importee : IssueCarte::Refusee;
}

}  // namespace

IssueVCard ImporterVCard(Base& base, const QString& chemin, const QString& utilisateur) {
  IssueVCard issue;
  // A missing file leaves reussi true and lu false: the caller sees no failure, and the end
  // message is empty.
  if (!QFileInfo(chemin).isFile()) return issue;
  QFile fichier(chemin);
  if (!fichier.open(QIODevice::ReadOnly)) return {.reussi = false};
  const QList<CarteVCard> cartes = LireVCards(fichier.readAll());
  issue.lu = true;
  issue.cartes = static_cast<int>(cartes.size());
  bool refusParLaBase = false;
  for (qsizetype i = 0; i < cartes.size(); ++i) {
    const CarteVCard& carte = cartes.at(i);
    // Reset for each card: ImporterCarte may set it and still be refused at a later step, so only
    // an imported card passes it on to the result.
    qint64 numSoc = 0;
    const IssueCarte resultat = ImporterCarte(base, carte, utilisateur, numSoc);
    if (resultat == IssueCarte::Importee) {
      ++issue.importees;
      issue.ecrit = true;
      issue.numSoc = numSoc;
      continue;
    }
    QString qui = carte.nom.value_or(QString());
    if (qui.isEmpty()) qui = carte.organisation.value_or(QString());
    // Cards are numbered from 1 for the user: the one at index 2, with neither name nor
    // organisation, is listed as "carte 3".
    if (qui.isEmpty()) qui = QStringLiteral("carte %1").arg(i + 1);
    switch (resultat) {
      case IssueCarte::AdresseConnue: qui += QStringLiteral(" : adresse e-mail déjà connue"); break;
      case IssueCarte::SansNom: qui += QStringLiteral(" : ni nom ni société"); break;
      default:
        qui += QStringLiteral(" : refusée par la base de données");
        refusParLaBase = true;
        break;
    }
    issue.refus << qui;
  }
  // Nothing written because the database refused: the caller says it failed.
  if (refusParLaBase && issue.importees == 0) issue.reussi = false;
  return issue;
}

QString MessageFinVCard(const IssueVCard& issue) {
  if (!issue.lu || (issue.refus.isEmpty() && issue.cartes == 1)) return QString();
  const int refusees = static_cast<int>(issue.refus.size());
  // With 3 cards of which one is refused, the text counts 2 imported and 1 not imported, then
  // gives a colon and one line per refusal.
  QString message = QStringLiteral("%1 carte(s) de visite importée(s), %2 non importée(s)").arg(issue.importees).arg(refusees);
  if (issue.cartes == 0) message = QStringLiteral("Le fichier ne contient aucune carte de visite");
  if (refusees > 0) message += QStringLiteral(" :\n") + issue.refus.join(u'\n');
  return message + u'.';
}

}  // namespace Reprise

bool ImporterVCard(const QString& chemin) {
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return false;
  const Reprise::IssueVCard issue = Reprise::ImporterVCard(*base, chemin, Principale::Utilisateur());
  if (!issue.reussi) return false;
  if (const QString fin = Reprise::MessageFinVCard(issue); !fin.isEmpty()) AfficherMessage(fin, 0);
  const QString prospect = QLatin1String(NomsSocietes::FormProspect::Nom);
  QWidget* ecran = Fenetres::Instance(prospect);
  // The screen is told only when it is visible and not minimized; the result of the import does
  // not depend on it.
  if (ecran && ecran->isVisible() && !ecran->window()->isMinimized())
    Fenetres::Appeler(prospect, NomsSocietes::FormProspect::AfficherItem, issue.numSoc);
  return true;
}
