/*
 * Runs one poll as a chain of callbacks rather than a blocking call. Tick asks the loop for leave,
 * Lire sends the read, Lu acts on what came back, and Finir turns the outcome into the loop's own
 * ending and emits TickFini. A request goes from Lu to the dispatcher, its page goes back through
 * Repondre, and the callback either starts Lire again or ends the tick. A tick accepted by
 * DebuterTick has to reach FinirTick.
 */
#include "remote/TickRelais.h"

#include "core/Horloge.h"
#include "remote/BoucleInterrogation.h"
#include "remote/FormRemote.h"
#include "remote/LecteurReponse.h"
#include "remote/RelaisWeb.h"
#include "remote/TraiterRequete.h"

#include <QPointer>

namespace remote {

TickRelais::TickRelais(FormRemote& etat, BoucleInterrogation& boucle, RelaisWeb& relais, Traitement traiter)
    : m_etat(etat), m_boucle(boucle), m_relais(relais), m_traiter(traiter ? std::move(traiter) : Traitement(TraiterRequete)) {}

void TickRelais::Tick() {
  if (!m_boucle.DebuterTick()) return;
  // Reset here and not in Lire, which runs again for each further request of the same tick.
  m_servies = 0;
  Lire();
}

void TickRelais::Lire() {
  // The answer may arrive after this object is destroyed, so the callback tests garde before it
  // touches a member.
  const QPointer<TickRelais> garde(this);
  m_relais.LireRequete(m_etat.IDSession, Horloge::Maintenant().time().toString(QStringLiteral("HH:mm:ss")),
                       [this, garde](IssueRelais issue, const QString& reponse) {
                         if (garde) Lu(issue, reponse);
                       });
}

void TickRelais::Lu(IssueRelais issue, const QString& reponse) {
  using Fin = BoucleInterrogation::Fin;
  // A read that times out counts as an error too; only the later Repondre and AcquitterReveil
  // calls can pass DelaiDepasse on to Finir.
  if (issue != IssueRelais::Ok) return Finir(IssueRelais::Erreur);
  const ReponseRelais lue = LireReponseRelais(reponse, Horloge::Aujourdhui());
  // After requests served in this tick, the relay's "empty" leaves the last
  // request shown.
  if (lue.genre == ReponseRelais::Genre::Inactive) {
    if (m_servies == 0) m_etat.Resultat = reponse;
    return Finir(IssueRelais::Ok);
  }
  m_etat.Resultat = reponse;

  const QDateTime maintenant = Horloge::Maintenant();
  m_etat.AjouterAuJournal(maintenant.toString(QStringLiteral("dd/MM/yyyy")) + u' ' +
                          maintenant.toString(QStringLiteral("HH:mm:ss")) + u' ' + reponse);
  const QPointer<TickRelais> garde(this);
  switch (lue.genre) {
    case ReponseRelais::Genre::Inactive: break;
    case ReponseRelais::Genre::EnLigne:
      // Nothing is posted, and the idle counter does not move.
      m_boucle.FinirTick(Fin::Interrompue);
      Q_EMIT TickFini();
      return;
    case ReponseRelais::Genre::Reveil:
      m_boucle.Reveiller();
      m_relais.AcquitterReveil(m_etat.IDSession, [this, garde](IssueRelais fin) {
        if (garde) Finir(fin);
      });
      return;
    case ReponseRelais::Genre::DateIllisible: return Finir(IssueRelais::Erreur);
    case ReponseRelais::Genre::Requete: {
      m_etat.UtilRequete = lue.utilisateur;
      m_etat.DateRequete = lue.dateRequete;
      m_etat.Resultat = lue.requete;
      // Terminer is tested after this call because handling the request is what may set it.
      // DelaiDepasse is then used only for its mapping to Interrompue in Finir.
      const QString page = m_traiter(lue.requete, lue.utilisateur);
      // The stop request ends the program: the relay gets no answer.
      if (m_etat.Terminer) return Finir(IssueRelais::DelaiDepasse);
      m_relais.Repondre(m_etat.IDSession, page, [this, garde](IssueRelais fin) {
        if (!garde) return;
        // Every request waiting at the relay is served in this tick: the
        // relay is read again at once, until it has nothing pending.
        if (fin == IssueRelais::Ok && ++m_servies < kRequetesParTour) return Lire();
        // Reached when the answer failed, or when the 500th one brings m_servies up to
        // kRequetesParTour; the tick then ends as Complete without another read.
        Finir(fin);
      });
      return;
    }
  }
}

void TickRelais::Finir(IssueRelais issue) {
  using Fin = BoucleInterrogation::Fin;
  switch (issue) {
    case IssueRelais::Ok: m_boucle.FinirTick(Fin::Complete); break;
    case IssueRelais::DelaiDepasse: m_boucle.FinirTick(Fin::Interrompue); break;
    case IssueRelais::Erreur: m_boucle.FinirTick(Fin::Erreur); break;
  }
  Q_EMIT TickFini();
}

}  // namespace remote
