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
inline constexpr const char* Methodes[] = {AfficherParam, DonnerFocus};
// The sending test of the mail page: its journal, and the account boxes the
// test copies.
inline constexpr char Journal[] = "Text1";
inline constexpr char CDOAuth[] = "CDOAuth";
inline constexpr char MotDePasseOut[] = "MotDePasseOut";
inline constexpr char CodeUtilisateurOut[] = "CodeUtilisateurOut";
inline constexpr char SMTP[] = "SMTP";
inline constexpr char PorSMTP[] = "PorSMTP";
inline constexpr char UseSSL[] = "UseSSL";
// The address template of the e-mail-to-SMS gateway, on the telephony
// page 5; the SMS window gives it the focus.
inline constexpr char EmailSMS[] = "EmailSMS";
inline constexpr const char* Boites[] = {MonEmail, RaisonSociale, Adresse1,           Siret, Journal, CDOAuth,
                                         MotDePasseOut, CodeUtilisateurOut, SMTP, PorSMTP, UseSSL, EmailSMS};
inline constexpr Fenetres::Contrat Contrat{.ecran = Nom, .methodes = Methodes, .boites = Boites};
}  // namespace FormParametres

// Every screen above, for the test that checks them against the registry.
inline constexpr Fenetres::Contrat Contrats[] = {FormParametres::Contrat};

}  // namespace NomsParametres
