/*
 * Runs a mailbox retrieval as one blocking call, and passes filing and classification on to the
 * routines that do them. LireMails waits in a nested event loop, so other events, even the
 * destruction of the window, can happen before it returns; a non-null m_releve marks the run in
 * progress. EnregistrerFenetresMail hands core the callbacks and window factories of the mail
 * folder.
 */
#include "mail/FormRecupMails.h"

#include "core/ServicesDossiers.h"
#include "mail/ModEmails.h"

#include "mail/ClasseurCourrier.h"

#include "core/ExportCSV.h"
#include "core/Fenetres.h"
#include "core/NumerosTelephone.h"
#include "mail/FormEnvoiSMS.h"
#include "mail/FormAppelTel.h"
#include "mail/NomsMail.h"
#include "mail/Numerotation.h"
#include "mail/FormEnvoiMail.h"
#include "core/ModTelephone.h"
#include "mail/FormMessagerie.h"
#include "mail/FormTchat.h"
#include "mail/StockageMessages.h"
#include "mail/ReleveurPop3.h"
#include "core/Principale.h"

#include <QEventLoop>

FormRecupMails::FormRecupMails(QWidget* parent) : QWidget(parent) {
  setWindowTitle(QStringLiteral("Récupération des e-mails"));
  POP3 = Principale::Texte(QStringLiteral("POP3"));
  PortPOP = Principale::Texte(QStringLiteral("PorPOP"));
}

// Deleting the run emits its destroyed signal, which ends the loop of a LireMails still waiting;
// with no run, m_releve is null and the delete does nothing.
FormRecupMails::~FormRecupMails() { delete m_releve; }

void FormRecupMails::LireMails() {
  if (m_releve) return;
  auto* releve = new ReleveurPop3(POP3, PortPOP, TailleMessage, this);
  m_releve = releve;
  QEventLoop boucle;
  connect(releve, &ReleveurPop3::Fin, &boucle, &QEventLoop::quit);
  // The window unloaded meanwhile (shutdown) takes the run with it.
  connect(releve, &QObject::destroyed, &boucle, &QEventLoop::quit);
  const QPointer<FormRecupMails> garde(this);
  releve->Demarrer();
  // A run that ends inside Demarrer sends Fin before the loop runs, where quit has no effect; exec
  // would then wait for a signal already gone.
  if (!releve->EstTermine()) boucle.exec();
  // garde is null if the window was destroyed during the wait, and m_releve, a member of it, must
  // not be touched then. Otherwise the delete also nulls the QPointer, which lets the next call
  // start.
  if (garde) delete m_releve;
}

void FormRecupMails::MAJbaseCourrier() { ClasseurCourrier().MAJbaseCourrier(); }

void FormRecupMails::AnalyserDonnees(const MessageRecu& message, const QString& origine) {
  ::AnalyserDonnees(message, origine, TailleMessage);
}

void EnregistrerFenetresMail() {
  // The automatic processes send their template e-mails through core.
  DefinirEnvoyeurMailProcessus(&EnvoyerEmailSMTP);
  // The campaign run sends through the one sending routine.
  DefinirEnvoyeurEmail([](const QString& expediteur, const QString& destinataire, const QString& sujet,
                          const QString& texte, const QString& html, const SuiviRemise& suivi) {
    return ::EnvoyerEmail(expediteur, destinataire, QString(), QString(), sujet, texte, html, QString(), false, false,
                          false, suivi);
  });
  DefinirPreparateurEmail([](const QString& expediteur, const QString& destinataire, const QString& sujet,
                             const QString& html) { ::PreparerEmail(expediteur, destinataire, sujet, html); });
  // The campaign screen's calls dial through core.
  DefinirNumeroteur([](const QString& numero) { return ::Numeroter(numero); });
  // Registers factories: no window is built until its lambda is called.
  Fenetres::Enregistrer(NomsMail::FormRecupMails::Nom, [] { return new FormRecupMails; });
  Fenetres::Enregistrer(NomsMail::FormMessagerie::Nom, [] { return new FormMessagerie; });
  EnregistrerFormEnvoiSMS();
  Fenetres::Enregistrer(NomsMail::FormTchat::Nom, [] { return new FormTchat; });
  Fenetres::Enregistrer(NomsMail::FormEnvoiMail::Nom, [] { return new FormEnvoiMail; });
  Fenetres::Enregistrer(NomsMail::FormAppelTel::Nom, [] { return new FormAppelTel; });
  DefinirFormateurTelephone([](const QString& numero) { return FormaterNumero(numero, 5, 0); });
  DefinirFormateurNumeros([](const QString& numero, int mode) { return FormaterNumero(numero, mode); });
}
