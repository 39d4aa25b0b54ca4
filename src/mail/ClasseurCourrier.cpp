/*
 * Files the stored messages one at a time. MAJbaseCourrier loads the whole selection into memory,
 * then Classer opens a transaction per message, claims the row, lets Traiter choose the path
 * (bounce, call notice or matching with a company) and has Clore write the outcome. One
 * ClassementEnCours travels through these steps and carries what each has found to the next.
 * Screen notices and attachments wait for the commit, and the received-mail triggers wait in
 * m_declencheurs until the connection is closed.
 */
#include "mail/ClasseurCourrier.h"

#include "companies/NomsSocietes.h"
#include "core/JournalEvenements.h"
#include "core/BaseDonnees.h"
#include "core/Chemins.h"
#include "core/DeclenchementProcessus.h"
#include "core/Ecrans.h"
#include "core/Fenetres.h"
#include "core/Fichiers.h"
#include "core/Notificateur.h"
#include "core/Horloge.h"
#include "core/Logs.h"
#include "core/Principale.h"
#include "core/RechercheAppelant.h"
#include "core/Schema.h"
#include "core/TraitementChaines.h"
#include "events/AnalyseSignature.h"
#include "platform/courrier/MessageRecu.h"

#include <QDir>
#include <QFileInfo>
#include <vector>

using TraitementChaines::NormaliserTexte;
using TraitementChaines::SocieteDepuisEmail;
using F = FicheSignature;

namespace {

// Rows of another type, such as 'NEWS' or 'SPAM', are not selected and keep MajBase at 0.
const QString kSelection = QStringLiteral(
    "SELECT Num, nomExpediteur, EmailExpediteur, Type, Sujet, Contenu, DateHeure, IP FROM Messages "
    "WHERE MajBase = 0 AND EmailExpediteur <> '' AND (Type = '' OR Type = 'A/R')");

// The claim: only the instance whose update changed the row files it.
const QString kPrise = QStringLiteral("UPDATE Messages SET MajBase = -1 WHERE Num = ? AND MajBase = 0");

// The inner join needs a contact: a company that has none gives no row here, even when its name
// matches.
const QString kContactsDuNom = QStringLiteral(
    "SELECT s.RaisonSociale, s.Num AS NumSoc, c.Num AS NumContact FROM Societes s JOIN Contacts c ON c.NumSoc = s.Num "
    "WHERE s.RaisonSociale = ? LIMIT 1");
const QString kContactsDeLAdresse = QStringLiteral(
    "SELECT s.RaisonSociale, s.Num AS NumSoc, c.Num AS NumContact FROM Contacts c JOIN Societes s ON s.Num = c.NumSoc "
    "WHERE c.Email = ? LIMIT 1");
// The value bound to this look-up starts at the "@" of the address (see Rapprocher), so the SQL
// expression has to give the domain in that same form.
const QString kContactsDuDomaine =
    QStringLiteral(
        "SELECT s.RaisonSociale, s.Num AS NumSoc, c.Num AS NumContact FROM Contacts c JOIN Societes s ON s.Num = "
        "c.NumSoc WHERE %1 = ? LIMIT 1")
        .arg(Schema::DomaineEmail(QStringLiteral("c.Email")));
const QString kEntreeSystem = QStringLiteral(
    "SELECT 1 FROM Evenements WHERE NumSoc = ? AND DateEvenement = ? AND Utilisateur = 'System' LIMIT 1");
// Without coalesce, a NULL Remarques would stay NULL, since NULL || text is NULL in SQL. Each
// contact that carries the address gets the remark.
const QString kEmailIncorrect = QStringLiteral(
    "UPDATE Contacts SET Remarques = coalesce(Remarques, '') || ' Email incorrect. ', DtMAJ = ? WHERE Email = ?");

void AfficherInfo(const QString& texte) {
  Fenetres::Appeler(QString::fromLatin1(Ecrans::FormBasDePage::Nom), Ecrans::FormBasDePage::AfficherInfo, texte);
}

// A text that does not start with a yyyy-MM-dd date gives an invalid QDate, which equals neither
// today nor yesterday in Classer, so such a message queues no trigger.
QDate JourDe(const QString& dateHeure) { return QDate::fromString(dateHeure.left(10), QStringLiteral("yyyy-MM-dd")); }

// The leading digits of a text as a number; 0 when it starts otherwise.
qint64 NombreEnTete(const QString& texte) {
  // Stopping at 18 digits keeps the number within qint64, so the conversion cannot overflow. "42
  // Dupont" gives 42.
  qsizetype n = 0;
  while (n < texte.size() && n < 18 && texte.at(n).isDigit()) ++n;
  return n == 0 ? 0 : texte.left(n).toLongLong();
}

// The flag lignes tells a row with blank fields from no row at all. Rapprocher relies on it: a row
// without a company name gets no journal entry, but it also prevents the creation of a prospect.
struct Rapprochement {
  bool lignes = false;
  QString raisonSociale;
  qint64 numSoc = 0;
  qint64 numContact = 0;
};

Rapprochement Chercher(Base& base, const QString& sql, const QString& valeur) {
  Enregistrements r = base.OuvrirEnregistrements(sql, {valeur});
  if (r.Erreur().EstErreur() || r.EstFin()) return {};
  return {true, r.Texte(QStringLiteral("RaisonSociale")), r.Entier(QStringLiteral("NumSoc")),
          r.Entier(QStringLiteral("NumContact"))};
}

// echec separates a selection that could not be opened from an empty one: the caller stops without
// a message on the first and shows a count of 0 on the second.
std::vector<MessageAClasser> LireSelection(Base& base, bool& echec) {
  std::vector<MessageAClasser> messages;
  Enregistrements r = base.OuvrirEnregistrements(kSelection);
  echec = r.Erreur().EstErreur();
  for (; !echec && !r.EstFin(); r.Suivant()) {
    MessageAClasser m;
    m.num = r.Entier(QStringLiteral("Num"));
    m.nomExpediteur = r.Texte(QStringLiteral("nomExpediteur"));
    m.emailExpediteur = r.Texte(QStringLiteral("EmailExpediteur"));
    m.type = r.Texte(QStringLiteral("Type"));
    m.sujet = r.Texte(QStringLiteral("Sujet"));
    m.contenu = r.Texte(QStringLiteral("Contenu"));
    m.dateHeure = r.Texte(QStringLiteral("DateHeure"));
    m.ip = r.Texte(QStringLiteral("IP"));
    messages.push_back(std::move(m));
  }
  return messages;
}

}  // namespace

// Gathers the statements declared above with those of CreateurProspects; a look-up added to the
// filing has to be added here to be covered too.
QStringList ClasseurCourrier::Recherches() {
  QStringList sql{kSelection, kPrise, kContactsDuNom, kContactsDeLAdresse, kContactsDuDomaine, kEntreeSystem,
                  kEmailIncorrect};
  return sql + CreateurProspects::Recherches();
}

void ClasseurCourrier::MAJbaseCourrier() {
  m_declencheurs.clear();
  std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  bool echec = false;
  // Read whole before any write: an open record set would hold its read lock
  // through the transactions of the messages.
  const std::vector<MessageAClasser> messages = LireSelection(*base, echec);
  if (echec) {
    // The local hold on the base is given up before the connection is closed, here as at the
    // normal end.
    base.reset();
    FermerConnexion();
    return;
  }
  if (messages.empty()) {
    AfficherInfo(QStringLiteral(" - Fin de MAJ Emails (0)"));
  } else {
    for (const MessageAClasser& message : messages) {
      AfficherInfo(QStringLiteral("Maj base courrier (") + message.nomExpediteur + u')');
      // The answer is not used: a message that another instance took, or that could not be
      // committed, does not stop the ones after it.
      Classer(*base, message);
    }
    AfficherInfo(QStringLiteral(" - Fin de MAJ Emails (n)"));
  }
  base.reset();
  FermerConnexion();
  AfficherInfo(QString());

  // The list is moved out of the member first, so the loop runs over a local copy that a new call
  // to MAJbaseCourrier could not change.
  const QList<Declencheur> declencheurs = std::exchange(m_declencheurs, {});
  for (const Declencheur& d : declencheurs) {
    // The leading "::" reaches the global Declencheur; without it the name would mean the private
    // struct of this class.
    DeclencherProcessus(::Declencheur::MailRecu, {d.numSoc, d.numContact, d.sujet}, QStringLiteral("0"));
  }
}

bool ClasseurCourrier::Classer(Base& base, const MessageAClasser& message) {
  ClassementEnCours c;
  {
    // The inner block ends the transaction before the cache, the signal, the attachments and the
    // triggers are dealt with.
    Transaction transaction(base);
    if (!transaction.EstOuverte()) return false;
    // The claim comes before any other write. Zero changed rows means the message was claimed
    // after the selection was read, so nothing may be written for it here.
    if (!base.Executer(kPrise, {message.num}) || base.LignesModifiees() != 1) return false;
    Traiter(base, message, c);
    const bool alerte = Clore(base, message, c);
    if (!transaction.Valider()) {
      // Nothing of the message was kept, its claim neither: the next run
      // files it.
      Logs::LogErreur(QStringLiteral("MAJbaseCourrier"), base.DerniereErreur().code,
                      base.DerniereErreur().description);
      return false;
    }
    // Sent only after the commit, so the screen is not told of a result that was rolled back.
    if (alerte)
      Fenetres::Appeler(QString::fromLatin1(NomsSocietes::FormProspect::Nom), NomsSocietes::FormProspect::AjoutAlerte,
                        int(c.numSoc));
  }
  if (c.prospectCree) {
    // Emptied before the signal, so that whatever the signal sets off does not read content cached
    // before the prospect existed.
    Fichiers::ViderCache();
    // The company screen lists the new prospect at once, once it is in the
    // file.
    Q_EMIT Notificateur::Instance().SocieteModifiee(int(c.numSoc));
  }
  // Only Rapprocher sets this flag: receipts, delivery failures and call notices save no
  // attachments.
  if (c.apresRapprochement) EnregistrerPiecesJointes(message, c);
  const QDate jour = JourDe(message.dateHeure);
  const QDate aujourdhui = Horloge::Aujourdhui();
  // A backlog does not launch processes for old mail: on 12 March, messages dated 12 or 11 March
  // are queued, those of 10 March are not.
  if (jour == aujourdhui || jour == aujourdhui.addDays(-1))
    m_declencheurs.append({c.numSoc, c.contactDeclencheur, message.sujet});
  return true;
}

void ClasseurCourrier::Traiter(Base& base, const MessageAClasser& message, ClassementEnCours& c) {
  c.adresse = message.emailExpediteur.trimmed().toLower();
  // An address holding "image0" counts as no address, which sends Rapprocher to the search by
  // company name.
  if (c.adresse.contains(u"image0")) c.adresse.clear();
  c.societeSupposee = SocieteDepuisEmail(c.adresse);

  if (message.type == u"A/R") {
    Retour(base, message, c);
    return;
  }
  // For a known source the sender is only a go-between. The address and company read from the
  // signature in the text replace those of the sender, even when they come out empty.
  if (SourceConnue(message)) {
    c.sourceConnue = true;
    c.fiche = FicheSignature::Lire(
        AnalyserSignature(QStringLiteral("    ") + QString(message.contenu).remove(kSuffixeRelais)));
    c.adresse = c.fiche[F::Email].trimmed();
    c.societeSupposee = c.fiche[F::RaisonSociale].trimmed();
    // A telephone number alone makes a call notice; with an address or a company name the message
    // goes through the ordinary matching.
    if (!c.fiche[F::Telephone].isEmpty() && c.adresse.isEmpty() && c.societeSupposee.isEmpty()) {
      AvisAppel(base, message, c);
      return;
    }
  }
  Rapprocher(base, message, c);
}

// An 'A/R' message without one of the three phrases, compared with case, changes no contact and
// gets no result text; Clore still marks it filed.
void ClasseurCourrier::Retour(Base& base, const MessageAClasser& message, ClassementEnCours& c) {
  const QString& contenu = message.contenu;
  const bool echec = contenu.contains(u"could not be delivered") || contenu.contains(u"permanent error") ||
                     contenu.contains(u"mailbox unavailable");
  if (!echec) return;
  // The first address of the bounce text: often the unreachable one, but it
  // may be the user's own.
  const FicheSignature fiche = FicheSignature::Lire(AnalyserSignature(QStringLiteral("    ") + contenu));
  if (!fiche[F::Email].isEmpty())
    static_cast<void>(base.Executer(kEmailIncorrect, {Horloge::MaintenantTexteBase(), fiche[F::Email]}));
  c.resultat = QStringLiteral("Mail invalide");
}

// An address of 50 characters or more counts as a known source without looking at the settings. A
// shorter one must equal, once both are normalised, one of the four EmailConnu settings whose
// matching Anal box is ticked.
bool ClasseurCourrier::SourceConnue(const MessageAClasser& message) {
  if (message.emailExpediteur.size() >= 50) return true;
  const QString expediteur = NormaliserTexte(message.emailExpediteur);
  for (int k = 1; k <= 4; ++k) {
    const QString n = QString::number(k);
    if (NormaliserTexte(Principale::Texte(QStringLiteral("EmailConnu") + n)) == expediteur &&
        Principale::Coche(QStringLiteral("Anal") + n) == 1)
      return true;
  }
  return false;
}

void ClasseurCourrier::AvisAppel(Base& base, const MessageAClasser& message, ClassementEnCours& c) {
  const QString appelants = RechercherAppelant(c.fiche[F::Telephone]);
  // The answer of the caller search is expected to begin with the company number; text without
  // leading digits gives 0 and is treated as an unknown caller.
  c.numSoc = NombreEnTete(appelants);
  if (c.numSoc <= 0) {
    c.resultat = QStringLiteral("No inconnu, cliquer pour qualifier");
    return;
  }
  const QString appelant = QString(appelants).remove(QString::number(c.numSoc));
  // The entry bears the day of filing at midnight, not the date of the message.
  const QString aujourdhui = Horloge::TexteBase(QDateTime(Horloge::Aujourdhui(), QTime(0, 0)));
  JournalEvenements::Entree entree;
  entree.numSoc = c.numSoc;
  entree.dateEvenement = aujourdhui;
  entree.dateCreation = aujourdhui;
  entree.utilisateur = QStringLiteral("Systeme");
  entree.detail = message.contenu + u' ' + appelant;
  entree.dtMAJ = Horloge::MaintenantTexteBase();
  static_cast<void>(JournalEvenements::Ajouter(base, entree));
  c.resultat = QStringLiteral("Ajout evt. ") + appelant;
}

// Searches from the surest clue to the weakest: the exact address, then its domain. The company
// name serves only when there is no address. A match leads to a journal entry, no match to a new
// contact or prospect.
void ClasseurCourrier::Rapprocher(Base& base, const MessageAClasser& message, ClassementEnCours& c) {
  c.apresRapprochement = true;
  Rapprochement r;
  if (c.adresse.isEmpty()) {
    // Cut to the length limit of company names, so that a longer name can still equal one stored
    // at that length.
    r = Chercher(base, kContactsDuNom, c.societeSupposee.left(CreateurProspects::kLongueurRaisonSociale));
  } else {
    r = Chercher(base, kContactsDeLAdresse, c.adresse);
    c.parAdresseExacte = r.lignes;
    if (!r.lignes && !SocieteDepuisEmail(c.adresse).isEmpty()) {
      r = Chercher(base, kContactsDuDomaine, c.adresse.mid(c.adresse.indexOf(u'@')));
      c.rechercheDomaine = true;
    }
  }
  if (r.lignes && !r.raisonSociale.trimmed().isEmpty()) {
    c.contactDeclencheur = r.numContact;
    // The duplicate check looks for "System" entries at midnight, which
    // this filing never writes ("Systeme", dated with the time): kept as the
    // rule stands, it only withholds entries other programs wrote so.
    const ValeurLue doublon = base.Valeur(kEntreeSystem, {r.numSoc, QString(message.dateHeure.left(10) + QStringLiteral(" 00:00:00"))});
    if (!message.contenu.isEmpty() && doublon.AucuneLigne()) {
      static_cast<void>(
          CreateurProspects::AjouterEntreeJournal(base, r.numSoc, message, CreateurProspects::DetailReception(message)));
      c.numSoc = r.numSoc;
      c.resultat = QStringLiteral("Ajout evt. ") + r.raisonSociale;
      // A match by domain alone means the company is known but this address is not, so the contact
      // is handled too. The other branch covers a signature that gives a telephone number without
      // name or address.
      if (c.rechercheDomaine && !c.parAdresseExacte)
        CreateurProspects::ContactParDomaine(base, message, c, r.numSoc);
      else if (c.sourceConnue && !c.fiche[F::Telephone].isEmpty() && c.fiche[F::Nom].isEmpty() &&
               c.fiche[F::Email].isEmpty())
        CreateurProspects::ContactTelephoneSeul(base, c, r.numSoc);
    }
  }
  CreateurProspects::NomDeRepli(message, c);
  // Any row found, even one whose journal entry was withheld, rules out a creation. Otherwise a
  // contact in a company of that name is tried first, and a prospect is created only when that
  // returns false.
  if (r.lignes) return;
  if (!CreateurProspects::ContactDansSocieteDuNom(base, message, c)) CreateurProspects::CreerProspect(base, message, c);
}

// Works from the raw message file named after the message number, and does nothing when the
// RecupPJ box is unticked or the file is gone. It runs after the commit, so a failure is logged
// and the message stays filed.
void ClasseurCourrier::EnregistrerPiecesJointes(const MessageAClasser& message, const ClassementEnCours& c) {
  if (Principale::Coche(QStringLiteral("RecupPJ")) != 1) return;
  const QString brut = Chemins::FichierEmail(message.num);
  if (!QFileInfo::exists(brut)) return;
  const MessageRecu courriel = MessageRecu::DepuisFichier(brut);
  const QString dossier = Principale::Chemin + QStringLiteral("/PJ/S") + QString::number(c.numSoc);
  QDir().mkpath(dossier);
  if (courriel.EnregistrerPiecesJointes(dossier + u'/') != 1)
    Logs::LogErreur(QStringLiteral("MAJbaseCourrier"), 0, courriel.DerniereErreur());
}

// Returns whether the message deserves an alert: it has a result text or a supposed company. Only
// then are NumSoc and ResultatMAJ written. If the update fails, a shorter one writes just the mark
// and the date.
bool ClasseurCourrier::Clore(Base& base, const MessageAClasser& message, const ClassementEnCours& c) {
  const QString maintenant = Horloge::MaintenantTexteBase();
  const bool alerte = !c.resultat.isEmpty() || !c.societeSupposee.isEmpty();
  const bool ecrit =
      alerte ? base.Executer(QStringLiteral("UPDATE Messages SET MajBase = -1, NumSoc = ?, ResultatMAJ = ?, DtMAJ = ? "
                                            "WHERE Num = ?"),
                             {c.numSoc, c.resultat, maintenant, message.num})
             : base.Executer(QStringLiteral("UPDATE Messages SET MajBase = -1, DtMAJ = ? WHERE Num = ?"),
                             {maintenant, message.num});
  // Marked by its own key: other rows with the same text are other messages.
  if (!ecrit)
    static_cast<void>(base.Executer(QStringLiteral("UPDATE Messages SET MajBase = -1, DtMAJ = ? WHERE Num = ?"),
                                    {maintenant, message.num}));
  return alerte;
}
