#include "mail/FormRecupMails.h"

#include "mail/ClasseurCourrier.h"

#include "core/ExportCSV.h"
#include "core/Fenetres.h"
#include "core/NumerosTelephone.h"
#include "mail/FormEnvoiSMS.h"
#include "mail/FormAppelTel.h"
#include "mail/NomsMail.h"
#include "mail/FormEnvoiMail.h"
#include "core/ModTelephone.h"
#include "mail/FormMessagerie.h"
#include "mail/FormTchat.h"
#include "mail/StockageMessages.h"

FormRecupMails::FormRecupMails(QWidget* parent) : QWidget(parent) {
  setWindowTitle(QStringLiteral("Récupération des e-mails"));
}

// The mailbox reader comes with the mail subsystem; until then there is
// nothing to read.
void FormRecupMails::LireMails() {}
void FormRecupMails::MAJbaseCourrier() { ClasseurCourrier().MAJbaseCourrier(); }

void FormRecupMails::AnalyserDonnees(const MessageRecu& message, const QString& origine) {
  ::AnalyserDonnees(message, origine, TailleMessage);
}

void EnregistrerFenetresMail() {
  Fenetres::Enregistrer(NomsMail::FormRecupMails::Nom, [] { return new FormRecupMails; });
  Fenetres::Enregistrer(NomsMail::FormMessagerie::Nom, [] { return new FormMessagerie; });
  EnregistrerFormEnvoiSMS();
  Fenetres::Enregistrer(NomsMail::FormTchat::Nom, [] { return new FormTchat; });
  Fenetres::Enregistrer(NomsMail::FormEnvoiMail::Nom, [] { return new FormEnvoiMail; });
  Fenetres::Enregistrer(NomsMail::FormAppelTel::Nom, [] { return new FormAppelTel; });
  DefinirFormateurTelephone([](const QString& numero) { return FormaterNumero(numero, 5, 0); });
  DefinirFormateurNumeros([](const QString& numero, int mode) { return FormaterNumero(numero, mode); });
}
