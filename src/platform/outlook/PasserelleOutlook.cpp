/*
 * Gives the gateway its fallback answers and holds the pieces that back-ends share. Base-class
 * operations return ErreurAbsent, so a back-end overrides only what it supports. A Mail defers
 * reading its message to a source shared by its copies, and EcrirePieceJointe draws on that
 * message to save an attachment. The gateway in use sits in one process-wide pointer, which is
 * filled with OutlookAbsent when it is asked for while empty.
 */
#include "platform/outlook/PasserelleOutlook.h"

#include <QFile>

namespace Outlook {

namespace {

// A listing that has nothing to give but the error.
class LectureEnErreur : public LectureMails {
 public:
  explicit LectureEnErreur(ErreurAutomation erreur) : m_erreur(std::move(erreur)) {}
  // The same error comes back on each call and Absent never does, so a loop over the mails must
  // stop on an error as well as at the end.
  Resultat<Mail> Suivant() override { return m_erreur; }

 private:
  ErreurAutomation m_erreur;
};

std::shared_ptr<PasserelleOutlook>& Courante() {
  // A function-local static is built on first use, so callers do not depend on the initialisation
  // order of globals. It starts out null.
  static std::shared_ptr<PasserelleOutlook> passerelle;
  return passerelle;
}

}  // namespace

// Shared by the copies of a Mail: once one copy has read the message, the others find it in place.
// Either member may be empty, according to the constructor used.
struct Mail::Source {
  std::function<MessageRecu()> lecture;
  std::optional<MessageRecu> message;
};

Mail::Mail(QString id, QDateTime envoye, std::function<MessageRecu()> lecture)
    : id(std::move(id)), envoye(std::move(envoye)), m_source(std::make_shared<Source>(Source{std::move(lecture), {}})) {}

Mail::Mail(QString id, QDateTime envoye, MessageRecu message)
    : id(std::move(id)), envoye(std::move(envoye)), m_source(std::make_shared<Source>(Source{{}, std::move(message)})) {}

// Const, yet it fills the cache, because the pointer is const and not the Source behind it. The
// returned reference points into that Source, so it lasts only while some copy of the mail does.
const MessageRecu& Mail::Message() const {
  static const MessageRecu vide;
  if (!m_source) return vide;
  if (!m_source->message) m_source->message = m_source->lecture ? m_source->lecture() : MessageRecu();
  return *m_source->message;
}

ErreurAutomation ErreurAbsent() { return {429, QStringLiteral("Outlook n'est pas disponible sur ce poste"), true}; }

ErreurAutomation PasserelleOutlook::Ouvrir() { return ErreurAbsent(); }
// Goes through the virtual Ouvrir(), so a back-end that overrides only that one is still opened
// here; the account list is left untouched.
ErreurAutomation PasserelleOutlook::Ouvrir(QStringList&) { return Ouvrir(); }
ErreurAutomation PasserelleOutlook::AjouterPieceJointe(ElementOutlook&, const QString&) { return ErreurAbsent(); }
ErreurAutomation PasserelleOutlook::Remettre(const ElementOutlook&, bool) { return ErreurAbsent(); }

Resultat<RendezVous> PasserelleOutlook::RendezVousParId(const QString&) { return ErreurAbsent(); }
Resultat<RendezVous> PasserelleOutlook::RendezVousADebut(const QDateTime&) { return ErreurAbsent(); }
Resultat<QList<RendezVous>> PasserelleOutlook::OccurrencesEntre(const QDateTime&, const QDateTime&) {
  return ErreurAbsent();
}
Resultat<QString> PasserelleOutlook::CreerRendezVous(const RendezVous&) { return ErreurAbsent(); }
ErreurAutomation PasserelleOutlook::ModifierRendezVous(const QString&, const QString&, const QString&, const QDateTime&) {
  return ErreurAbsent();
}
ErreurAutomation PasserelleOutlook::SupprimerRendezVous(const QString&) { return ErreurAbsent(); }

Resultat<Dossier> PasserelleOutlook::DossierContacts() { return ErreurAbsent(); }
Resultat<QList<Dossier>> PasserelleOutlook::SousDossiers(const Dossier&) { return ErreurAbsent(); }
Resultat<Dossier> PasserelleOutlook::CreerSousDossier(const Dossier&, const QString&) { return ErreurAbsent(); }
Resultat<Contact> PasserelleOutlook::ChercherContact(const Dossier&, const std::optional<QString>&,
                                                    const std::optional<QString>&, const std::optional<QString>&) {
  return ErreurAbsent();
}
Resultat<QString> PasserelleOutlook::CreerContact(const Dossier&, const Contact&) { return ErreurAbsent(); }
Resultat<Contact> PasserelleOutlook::LireContact(const QString&) { return ErreurAbsent(); }
ErreurAutomation PasserelleOutlook::EcrireContact(const QString&, const Contact&) { return ErreurAbsent(); }
Resultat<Dossier> PasserelleOutlook::ChoisirDossier() { return ErreurAbsent(); }
Resultat<QList<Contact>> PasserelleOutlook::ElementsDu(const Dossier&) { return ErreurAbsent(); }

Resultat<Dossier> PasserelleOutlook::BoiteDeReception() { return ErreurAbsent(); }
std::unique_ptr<LectureMails> PasserelleOutlook::MailsRecus(const Dossier&) {
  // A listing is returned rather than null, so the caller meets the error at its first Suivant.
  return std::make_unique<LectureEnErreur>(ErreurAbsent());
}
ErreurAutomation PasserelleOutlook::EnregistrerPieceJointe(const Mail&, int, const QString&) { return ErreurAbsent(); }
Resultat<Contact> PasserelleOutlook::ContactDeLExpediteur(const Mail&) { return ErreurAbsent(); }

ErreurAutomation EcrirePieceJointe(const Mail& mail, int piece, const QString& chemin) {
  // Pieces count from 1: with two attachments, 1 and 2 pass while 0 and 3 are refused before the
  // file is touched.
  if (piece < 1 || piece > mail.Message().NombrePiecesJointes())
    return {-2147352567, QStringLiteral("La pièce jointe %1 n'existe pas.").arg(piece), false};
  const QByteArray contenu = mail.Message().ContenuPieceJointe(piece);
  QFile fichier(chemin);
  // WriteOnly truncates a file already at this path. A short write counts as a failure, just like
  // a failed open.
  if (!fichier.open(QIODevice::WriteOnly) || fichier.write(contenu) != contenu.size())
    return {-2147352567, QStringLiteral("La pièce jointe n'a pas pu être enregistrée : ") + chemin, false};
  return {};
}

PasserelleOutlook& PasserelleOutlookCourante() {
  // Also runs after the pointer was reset to null, so the reference returned always has an object
  // behind it.
  if (!Courante()) Courante() = std::make_shared<OutlookAbsent>();
  return *Courante();
}

void DefinirPasserelleOutlook(std::shared_ptr<PasserelleOutlook> passerelle) { Courante() = std::move(passerelle); }

}  // namespace Outlook
