#pragma once
// Names of the settings screens that other folders reach
// (how a screen names another: docs/architecture.md).

#include "core/ContratsEcrans.h"

namespace NomsParametres {

namespace FormParametres {
// The settings dialog.
inline constexpr char Nom[] = "FormParametres";
inline constexpr char AfficherParam[] = "AfficherParam(int)";
// Gives the focus to one of its boxes by name.
inline constexpr char DonnerFocus[] = "DonnerFocus(QString)";
inline constexpr char MonEmail[] = "MonEmail";
// The firm's identity on page 0.
inline constexpr char RaisonSociale[] = "RaisonSociale";
inline constexpr char Adresse1[] = "Adresse1";
inline constexpr char Siret[] = "Siret";
// The sending test of the mail page: its log box, and the account as typed
// tried by the send that follows.
inline constexpr char JournalVisible[] = "JournalVisible()";
inline constexpr char ViderJournal[] = "ViderJournal()";
inline constexpr char AjouterAuJournal[] = "AjouterAuJournal(QString)";
inline constexpr char RemplacerJournal[] = "RemplacerJournal(QString)";
inline constexpr char CopierCompte[] = "CopierCompte()";
inline constexpr const char* Methodes[] = {AfficherParam, DonnerFocus, JournalVisible, ViderJournal, AjouterAuJournal,
                                           RemplacerJournal, CopierCompte};
// The address template of the e-mail-to-SMS gateway, on the telephony
// page 5; the SMS window gives it the focus.
inline constexpr char EmailSMS[] = "EmailSMS";
// The mail account boxes of page 4 that the SMTP sending reads while the
// dialog is loaded, and its log box.
inline constexpr char SMTP[] = "SMTP";
inline constexpr char PorSMTP[] = "PorSMTP";
inline constexpr char CDOAuth[] = "CDOAuth";
inline constexpr char CodeUtilisateurOut[] = "CodeUtilisateurOut";
inline constexpr char MotDePasseOut[] = "MotDePasseOut";
inline constexpr char UseSSL[] = "UseSSL";
inline constexpr char Text1[] = "Text1";
inline constexpr const char* Boites[] = {MonEmail, RaisonSociale,      Adresse1,      Siret,  EmailSMS, SMTP,
                                         PorSMTP,  CDOAuth, CodeUtilisateurOut, MotDePasseOut, UseSSL, Text1};
inline constexpr Fenetres::Contrat Contrat{.ecran = Nom, .methodes = Methodes, .boites = Boites};
}  // namespace FormParametres

// Every screen above, for the test that checks them against the registry.
inline constexpr Fenetres::Contrat Contrats[] = {FormParametres::Contrat};

}  // namespace NomsParametres
