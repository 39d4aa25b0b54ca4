/*
 * Answers the Outlook gateway's calls from data held in memory. Appointments, folders, contacts
 * and mails are stored under identifiers issued by NouvelId, with separate lists that keep their
 * order. The gateway methods start with Appel, which logs and counts the call and can return an
 * error scheduled by EchouerAppel, while the Ajouter methods fill the store without being logged.
 * Appointments are also indexed, single ones by the minute they start and recurring ones in a list
 * whose occurrences are worked out on demand, so any change of start must take the item out of the
 * index and put it back.
 */
#include "platform/outlook/OutlookMemoire.h"

#include <QCryptographicHash>
#include <algorithm>

namespace Outlook {

namespace {

const QString kClasseContact = QStringLiteral("IPM.Contact");

}  // namespace

// The mails of a folder, newest first; each file is read only when its
// message is asked for.
class OutlookMemoire::Lecture : public LectureMails {
 public:
  // Takes its own copy of the list, so mails added to the folder later do not appear in a reading
  // already begun. The OutlookMemoire is held by reference and must outlive the reading.
  Lecture(OutlookMemoire& outlook, QList<MailMemoire> mails) : m_outlook(outlook), m_mails(std::move(mails)) {
    // The sort is stable: mails sent at the same instant stay in the order they were added.
    std::stable_sort(m_mails.begin(), m_mails.end(),
                     [](const MailMemoire& a, const MailMemoire& b) { return a.envoye > b.envoye; });
  }
  Resultat<Mail> Suivant() override {
    // A negative limit means no failure. With a limit of 2, two mails are given and the third call
    // fails, even in a folder of exactly two mails, because this test comes before the end-of-list
    // test. The position does not move on failure, so further calls fail too.
    if (m_outlook.m_listageEchoueApres >= 0 && m_position >= m_outlook.m_listageEchoueApres)
      return ErreurAutomation{-2147352567, QStringLiteral("La lecture du dossier a échoué."), false};
    if (m_position >= m_mails.size()) return Resultat<Mail>::Absent();
    const MailMemoire& m = m_mails.at(m_position++);
    // Counts the mails handed out, whether or not their file is ever opened.
    ++m_outlook.m_mailsLus;
    // The path is copied so that the loader stored in the Mail does not depend on this reading
    // still being alive.
    const QString fichier = m.fichier;
    return Mail(m.id, m.envoye, [fichier] { return MessageRecu::DepuisFichier(fichier); });
  }

 private:
  OutlookMemoire& m_outlook;
  QList<MailMemoire> m_mails;
  qsizetype m_position = 0;
};

// The two root folders take the first two identifiers, the contacts root before the inbox. Neither
// has a parent.
OutlookMemoire::OutlookMemoire() {
  m_racineContacts = NouvelId();
  m_dossiers.insert(m_racineContacts, {{m_racineContacts, QStringLiteral("Contacts"), kClasseContact}, {}, {}, {}});
  m_boiteReception = NouvelId();
  m_dossiers.insert(m_boiteReception,
                    {{m_boiteReception, QStringLiteral("Boîte de réception"), QStringLiteral("IPM.Note")}, {}, {}, {}});
}

// The identifier is the SHA-1 of a counter in hex, 40 characters long, so the same sequence of
// additions gives the same identifiers on each run. Each one is remembered in m_emis for good,
// which lets the reading methods tell an item since deleted (Absent) from an identifier never
// issued (an error).
QString OutlookMemoire::NouvelId() {
  const QByteArray graine = "outlook-memoire-" + QByteArray::number(++m_suivant);
  const QString id = QString::fromLatin1(QCryptographicHash::hash(graine, QCryptographicHash::Sha1).toHex());
  m_emis.insert(id);
  return id;
}

// Returns nothing when the call may go on, or the error planned for this call number. The call is
// logged and counted in both cases, so a failed call also uses up a number.
std::optional<ErreurAutomation> OutlookMemoire::Appel(const QString& appel) {
  m_appels << appel;
  const auto echec = m_echecs.constFind(++m_numeroAppel);
  if (echec == m_echecs.cend()) return std::nullopt;
  return *echec;
}

// Counts from the calls already made: n = 1 is the next call. After 4 calls, EchouerAppel(2) files
// the error under 6, so call 5 passes and call 6 fails.
void OutlookMemoire::EchouerAppel(int n, const ErreurAutomation& erreur) { m_echecs.insert(m_numeroAppel + n, erreur); }

ErreurAutomation OutlookMemoire::Inconnu(const QString& id) const {
  return {-2147221233, QStringLiteral("L'élément « %1 » est inconnu de cet Outlook.").arg(id), false};
}

ErreurAutomation OutlookMemoire::Ouvrir() {
  if (auto e = Appel(QStringLiteral("Ouvrir"))) return *e;
  return {};
}

// The account list is written only on success; a planned failure leaves the caller's list as it
// was.
ErreurAutomation OutlookMemoire::Ouvrir(QStringList& comptes) {
  if (auto e = Appel(QStringLiteral("Ouvrir"))) return *e;
  comptes = {QStringLiteral("Compte principal")};
  return {};
}

// ------------------------------------------------------------------ calendar

QDateTime OutlookMemoire::Minute(const QDateTime& instant) {
  // Drops seconds and milliseconds, so 09:30:45 becomes 09:30:00. The result is built from date
  // and time alone, hence in local time. Index keys and searched times both go through here, which
  // makes them comparable.
  return QDateTime(instant.date(), QTime(instant.time().hour(), instant.time().minute()));
}

// The appointment must already be in m_rendezVous, since its recurrence and start decide where it
// is filed.
void OutlookMemoire::Indexer(const QString& id) {
  const Maitre& maitre = m_rendezVous[id];
  if (maitre.recurrence)
    m_recurrents << id;
  else
    m_parMinute[Minute(maitre.rendezVous.debut)] << id;
}

// Must run before the start is changed or the item removed: the key is recomputed from the stored
// start, and a new start would look in the wrong minute and leave the old entry behind.
void OutlookMemoire::Desindexer(const QString& id) {
  const Maitre& maitre = m_rendezVous[id];
  if (maitre.recurrence) {
    m_recurrents.removeAll(id);
    return;
  }
  auto ids = m_parMinute.find(Minute(maitre.rendezVous.debut));
  if (ids == m_parMinute.end()) return;
  ids->removeAll(id);
  // Empty minutes are dropped, so the index holds only minutes that have an appointment.
  if (ids->isEmpty()) m_parMinute.erase(ids);
}

QString OutlookMemoire::AjouterRendezVous(const RendezVous& rendezVous, const std::optional<Recurrence>& recurrence) {
  const QString id = NouvelId();
  Maitre maitre{rendezVous, recurrence};
  // The stored copy gets the new identifier and a recurrent flag deduced from the recurrence;
  // whatever the caller put in those two fields is replaced.
  maitre.rendezVous.id = id;
  maitre.rendezVous.recurrent = recurrence.has_value();
  m_rendezVous.insert(id, maitre);
  m_ordreRendezVous << id;
  Indexer(id);
  return id;
}

// Expands a series from its first start, by 1 or 7 days. Each occurrence is a copy of the master
// with another start, so all share the master's identifier. A single appointment gives itself.
QList<RendezVous> OutlookMemoire::Occurrences(const Maitre& maitre) const {
  if (!maitre.recurrence) return {maitre.rendezVous};
  const Recurrence& r = *maitre.recurrence;
  const int pas = r.frequence == Recurrence::Frequence::Quotidienne ? 1 : 7;
  QList<RendezVous> occurrences;
  QDateTime debut = maitre.rendezVous.debut;
  // The bound of 10000 steps ends a series whose count or end date is very far off.
  for (int i = 0; i < 10000; ++i, debut = debut.addDays(pas)) {
    // A positive count takes precedence over the end date. Without one, the end date is included,
    // and a series with neither has no occurrences.
    if (r.nombre > 0 && i >= r.nombre) break;
    if (r.nombre <= 0 && (!r.jusquau.isValid() || debut.date() > r.jusquau)) break;
    // An excluded date still uses up one of the count: a weekly series of 3 from 6 January with 13
    // January excluded gives 6 and 20 January, not 27.
    if (r.exceptions.contains(debut.date())) continue;
    RendezVous occurrence = maitre.rendezVous;
    occurrence.debut = debut;
    occurrences << occurrence;
  }
  return occurrences;
}

Resultat<RendezVous> OutlookMemoire::RendezVousParId(const QString& id) {
  if (auto e = Appel(QStringLiteral("RendezVousParId ") + id)) return *e;
  const auto trouve = m_rendezVous.constFind(id);
  // For a series this is the master, with the start of its first occurrence.
  if (trouve != m_rendezVous.cend()) return trouve->rendezVous;
  if (m_emis.contains(id)) return Resultat<RendezVous>::Absent();
  return Inconnu(id);
}

Resultat<RendezVous> OutlookMemoire::RendezVousADebut(const QDateTime& minute) {
  if (auto e = Appel(QStringLiteral("RendezVousADebut"))) return *e;
  const QDateTime cible = Minute(minute);
  // The first made among the single ones of that minute and the recurring
  // ones with an occurrence then.
  std::optional<std::pair<qsizetype, RendezVous>> premier;
  // Keeps the candidate with the lowest rank in m_ordreRendezVous, the order of creation, so
  // single and recurring appointments compete on equal terms.
  const auto garder = [&](const QString& id, const RendezVous& r) {
    const qsizetype rang = m_ordreRendezVous.indexOf(id);
    if (!premier || rang < premier->first) premier = {rang, r};
  };
  const auto simples = m_parMinute.constFind(cible);
  if (simples != m_parMinute.cend() && !simples->isEmpty())
    garder(simples->first(), m_rendezVous.value(simples->first()).rendezVous);
  for (const QString& id : m_recurrents) {
    for (const RendezVous& r : Occurrences(m_rendezVous.value(id)))
      if (Minute(r.debut) == cible) {
        garder(id, r);
        // One match is enough, as the rank belongs to the series and not to the occurrence.
        break;
      }
  }
  if (premier) return premier->second;
  return Resultat<RendezVous>::Absent();
}

// The range includes du and excludes au, so adjoining ranges never return an occurrence twice.
// Only the start counts: an appointment begun before du is left out even if it is still running.
// Equal starts stay in creation order.
Resultat<QList<RendezVous>> OutlookMemoire::OccurrencesEntre(const QDateTime& du, const QDateTime& au) {
  if (auto e = Appel(QStringLiteral("OccurrencesEntre"))) return *e;
  QList<RendezVous> liste;
  for (const QString& id : m_ordreRendezVous) {
    for (const RendezVous& r : Occurrences(m_rendezVous.value(id)))
      if (r.debut >= du && r.debut < au) liste << r;
  }
  std::stable_sort(liste.begin(), liste.end(), [](const RendezVous& a, const RendezVous& b) { return a.debut < b.debut; });
  return liste;
}

Resultat<QString> OutlookMemoire::CreerRendezVous(const RendezVous& rendezVous) {
  if (auto e = Appel(QStringLiteral("CreerRendezVous ") + rendezVous.sujet)) return *e;
  RendezVous sans = rendezVous;
  sans.recurrent = false;
  return AjouterRendezVous(sans);
}

// On a series the new start moves the whole series, since occurrences are computed from it; the
// excluded dates stay where they were.
ErreurAutomation OutlookMemoire::ModifierRendezVous(const QString& id, const QString& sujet, const QString& corps,
                                                    const QDateTime& debut) {
  if (auto e = Appel(QStringLiteral("ModifierRendezVous ") + id)) return *e;
  auto trouve = m_rendezVous.find(id);
  if (trouve == m_rendezVous.end()) return Inconnu(id);
  Desindexer(id);
  trouve->rendezVous.sujet = sujet;
  trouve->rendezVous.corps = corps;
  trouve->rendezVous.debut = debut;
  Indexer(id);
  return {};
}

// A deleted identifier then reads as Absent through RendezVousParId, but changing or deleting it
// again is an error.
ErreurAutomation OutlookMemoire::SupprimerRendezVous(const QString& id) {
  if (auto e = Appel(QStringLiteral("SupprimerRendezVous ") + id)) return *e;
  if (!m_rendezVous.contains(id)) return Inconnu(id);
  Desindexer(id);
  m_rendezVous.remove(id);
  m_ordreRendezVous.removeAll(id);
  return {};
}

// ------------------------------------------------------------------ contacts

Resultat<Dossier> OutlookMemoire::DossierContacts() {
  if (auto e = Appel(QStringLiteral("DossierContacts"))) return *e;
  return m_dossiers.value(m_racineContacts).dossier;
}

Resultat<QList<Dossier>> OutlookMemoire::SousDossiers(const Dossier& dossier) {
  if (auto e = Appel(QStringLiteral("SousDossiers ") + dossier.nom)) return *e;
  const auto trouve = m_dossiers.constFind(dossier.id);
  if (trouve == m_dossiers.cend()) return Inconnu(dossier.id);
  QList<Dossier> enfants;
  for (const QString& id : trouve->enfants) enfants << m_dossiers.value(id).dossier;
  return enfants;
}

Dossier OutlookMemoire::AjouterDossier(const Dossier& parent, const QString& nom, const QString& classeMessages) {
  const QString id = NouvelId();
  m_dossiers.insert(id, {{id, nom, classeMessages}, parent.id, {}, {}});
  m_dossiers[parent.id].enfants << id;
  return m_dossiers.value(id).dossier;
}

Resultat<Dossier> OutlookMemoire::CreerSousDossier(const Dossier& parent, const QString& nom) {
  if (auto e = Appel(QStringLiteral("CreerSousDossier ") + nom)) return *e;
  // Needed before AjouterDossier, which indexes the parent without checking and would otherwise
  // create an empty entry for an unknown identifier.
  if (!m_dossiers.contains(parent.id)) return Inconnu(parent.id);
  if (m_creationDossierEchoue)
    return ErreurAutomation{-2147352567, QStringLiteral("Le dossier « %1 » n'a pas pu être créé.").arg(nom), false};
  // The new folder inherits its parent's message class.
  return AjouterDossier(parent, nom, m_dossiers.value(parent.id).dossier.classeMessages);
}

// A criterion not given accepts every contact, while one given as an empty string must equal the
// property. Comparison is exact, case included.
bool OutlookMemoire::Correspond(const Contact& contact, const std::optional<QString>& nom,
                                const std::optional<QString>& prenom, const std::optional<QString>& email) const {
  return (!nom || contact.Propriete(QStringLiteral("LastName")) == *nom) &&
         (!prenom || contact.Propriete(QStringLiteral("FirstName")) == *prenom) &&
         (!email || contact.Propriete(QStringLiteral("Email1Address")) == *email);
}

Resultat<Contact> OutlookMemoire::ChercherContact(const Dossier& dossier, const std::optional<QString>& nom,
                                                  const std::optional<QString>& prenom,
                                                  const std::optional<QString>& email) {
  if (auto e = Appel(QStringLiteral("ChercherContact ") + dossier.nom)) return *e;
  const auto trouve = m_dossiers.constFind(dossier.id);
  if (trouve == m_dossiers.cend()) return Inconnu(dossier.id);
  // Contacts are tried in the order they were added and the first match wins; with no criteria at
  // all, that is the folder's first contact. Subfolders are not searched.
  for (const QString& id : trouve->elements) {
    const Contact& contact = m_contacts[id];
    if (Correspond(contact, nom, prenom, email)) return contact;
  }
  return Resultat<Contact>::Absent();
}

Resultat<QString> OutlookMemoire::CreerContact(const Dossier& dossier, const Contact& contact) {
  if (auto e = Appel(QStringLiteral("CreerContact ") + dossier.nom)) return *e;
  auto trouve = m_dossiers.find(dossier.id);
  if (trouve == m_dossiers.end()) return Inconnu(dossier.id);
  Contact nouveau = contact;
  nouveau.id = NouvelId();
  // An empty class is taken from the folder and a missing creation date becomes the present time;
  // values supplied by the caller are kept.
  if (nouveau.classeMessages.isEmpty()) nouveau.classeMessages = trouve->dossier.classeMessages;
  if (!nouveau.creation.isValid()) nouveau.creation = QDateTime::currentDateTime();
  m_contacts.insert(nouveau.id, nouveau);
  trouve->elements << nouveau.id;
  return nouveau.id;
}

Resultat<Contact> OutlookMemoire::LireContact(const QString& id) {
  if (auto e = Appel(QStringLiteral("LireContact ") + id)) return *e;
  const auto trouve = m_contacts.constFind(id);
  if (trouve != m_contacts.cend()) return *trouve;
  if (m_emis.contains(id)) return Resultat<Contact>::Absent();
  return Inconnu(id);
}

ErreurAutomation OutlookMemoire::EcrireContact(const QString& id, const Contact& contact) {
  if (auto e = Appel(QStringLiteral("EcrireContact ") + id)) return *e;
  auto trouve = m_contacts.find(id);
  if (trouve == m_contacts.end()) return Inconnu(id);
  // Set aside because the assignment below replaces the whole contact. Identifier, class and
  // creation date survive a write; every other field takes the caller's value, so properties
  // missing from it are lost.
  const QString classe = trouve->classeMessages;
  const QDateTime creation = trouve->creation;
  *trouve = contact;
  trouve->id = id;
  trouve->classeMessages = classe;
  trouve->creation = creation;
  return {};
}

// Each call consumes one prepared answer, in order. An exhausted queue and a prepared answer
// without a folder both give Absent.
Resultat<Dossier> OutlookMemoire::ChoisirDossier() {
  if (auto e = Appel(QStringLiteral("ChoisirDossier"))) return *e;
  if (m_choix.empty()) return Resultat<Dossier>::Absent();
  const std::optional<Dossier> choix = m_choix.front();
  m_choix.pop_front();
  if (!choix) return Resultat<Dossier>::Absent();
  return *choix;
}

Resultat<QList<Contact>> OutlookMemoire::ElementsDu(const Dossier& dossier) {
  if (auto e = Appel(QStringLiteral("ElementsDu ") + dossier.nom)) return *e;
  const auto trouve = m_dossiers.constFind(dossier.id);
  if (trouve == m_dossiers.cend()) return Inconnu(dossier.id);
  QList<Contact> elements;
  for (const QString& id : trouve->elements) elements << m_contacts.value(id);
  return elements;
}

// ------------------------------------------------------------------ mail

Resultat<Dossier> OutlookMemoire::BoiteDeReception() {
  if (auto e = Appel(QStringLiteral("BoiteDeReception"))) return *e;
  return m_dossiers.value(m_boiteReception).dossier;
}

// Without a folder the mail goes to the inbox. The order of addition matters only between equal
// dates, as the reading sorts by date sent.
QString OutlookMemoire::AjouterMail(const QString& fichierEml, const QDateTime& envoye, const Dossier* dossier) {
  const QString id = NouvelId();
  m_mails[dossier ? dossier->id : m_boiteReception] << MailMemoire{id, fichierEml, envoye};
  return id;
}

std::unique_ptr<LectureMails> OutlookMemoire::MailsRecus(const Dossier& dossier) {
  Appel(QStringLiteral("MailsRecus ") + dossier.nom);
  // A folder with no mails gives an empty reading, whose first Suivant returns Absent unless a
  // listing failure is set.
  return std::make_unique<Lecture>(*this, m_mails.value(dossier.id));
}

ErreurAutomation OutlookMemoire::EnregistrerPieceJointe(const Mail& mail, int piece, const QString& chemin) {
  if (auto e = Appel(QStringLiteral("EnregistrerPieceJointe %1").arg(piece))) return *e;
  return EcrirePieceJointe(mail, piece, chemin);
}

Resultat<Contact> OutlookMemoire::ContactDeLExpediteur(const Mail& mail) {
  if (auto e = Appel(QStringLiteral("ContactDeLExpediteur"))) return *e;
  // Looked up by the mail's identifier, not by the sender's address; a mail with no contact
  // registered for it gives Absent.
  const auto trouve = m_expediteurs.constFind(mail.id);
  if (trouve == m_expediteurs.cend()) return Resultat<Contact>::Absent();
  return *trouve;
}

}  // namespace Outlook
