#pragma once
// Names of the mail screens that other folders reach
// (how a screen names another: docs/architecture.md).

#include "core/ContratsEcrans.h"

namespace NomsMail {

namespace FormAppelTel {
// The call dialog: openers hand it the contact's name and numbers
// (PreparerAppel), the company card calls Ok_Click before it shows another
// company.
inline constexpr char Nom[] = "FormAppelTel";
inline constexpr char Ok_Click[] = "Ok_Click()";
// (name shown, numbers one per line as CR LF separates them).
inline constexpr char PreparerAppel[] = "PreparerAppel(QString,QString)";
inline constexpr char BoiteNom[] = "Nom";
inline constexpr char Text1[] = "Text1";
inline constexpr const char* Methodes[] = {Ok_Click, PreparerAppel};
inline constexpr const char* Boites[] = {BoiteNom, Text1};
inline constexpr Fenetres::Contrat Contrat{.ecran = Nom, .methodes = Methodes, .boites = Boites};
}  // namespace FormAppelTel

namespace FormRecupMails {
// The hidden mail worker: the start-up and the background round ask it to
// fetch and file; the desktop mail import hands it each message (a
// MessageRecu and the origin "Outlook"), then asks for the filing once.
inline constexpr char Nom[] = "FormRecupMails";
inline constexpr char LireMails[] = "LireMails()";
inline constexpr char MAJbaseCourrier[] = "MAJbaseCourrier()";
inline constexpr char AnalyserDonnees[] = "AnalyserDonnees(MessageRecu,QString)";
inline constexpr const char* Methodes[] = {LireMails, MAJbaseCourrier, AnalyserDonnees};
inline constexpr Fenetres::Contrat Contrat{.ecran = Nom, .methodes = Methodes};
}  // namespace FormRecupMails

namespace FormEnvoiSMS {
// The SMS window: openers bring it to the front, then hand it the contact's
// number (PrendreContact), which reads the contact.
inline constexpr char Nom[] = "FormEnvoiSMS";
inline constexpr char PrendreContact[] = "PrendreContact(QString)";
inline constexpr char NumContact[] = "NumContact";
inline constexpr const char* Methodes[] = {PrendreContact};
inline constexpr const char* Boites[] = {NumContact};
inline constexpr Fenetres::Contrat Contrat{.ecran = Nom, .methodes = Methodes, .boites = Boites};
}  // namespace FormEnvoiSMS

namespace FormTchat {
// The chat window: the bottom bar opens it; EcrireLog (text) adds an entry of
// the current user to the conversation.
inline constexpr char Nom[] = "FormTchat";
inline constexpr char EcrireLog[] = "EcrireLog(QString)";
inline constexpr const char* Methodes[] = {EcrireLog};
inline constexpr Fenetres::Contrat Contrat{.ecran = Nom, .methodes = Methodes};
}  // namespace FormTchat

namespace FormEnvoiMail {
// The composer: openers bring it to the front, may prepare it
// (AfficherRepondre), say whom and what the mail is about through its
// methods (its boxes NumSoc and NumContact hold "-1" for none), put HTML into its editor (SetEditorHtml), load a named template
// (AfficherModele), turn the received mail in its boxes into a reply
// (Repondre_Click) and hand it the documents staged in PjToSend (pjToSend). The message view HTMLED shows the page its
// property url names; File1 lists the attachments, Frame4 holds the editor.
inline constexpr char Nom[] = "FormEnvoiMail";
inline constexpr char AfficherRepondre[] = "AfficherRepondre()";
inline constexpr char SetEditorHtml[] = "SetEditorHtml(QString)";
inline constexpr char ImageBouton_Click[] = "ImageBouton_Click(int)";
inline constexpr char InitListe[] = "InitListe()";
inline constexpr char AfficherModele[] = "AfficherModele(QString)";
inline constexpr char Repondre_Click[] = "Repondre_Click()";
inline constexpr char pjToSend[] = "pjToSend()";
// Whom the mail goes to: its company, its contact ("" leaves the box as it
// is) and the To box, written in that order.
inline constexpr char Adresser[] = "Adresser(QString,QString,QString)";
// The company card's mail to its contact: (company, contact's name, To box);
// the focus goes to the subject.
inline constexpr char AdresserContact[] = "AdresserContact(QString,QString,QString)";
// What the mail is about: its company and its contact ("" leaves the
// contact box as it is).
inline constexpr char Rattacher[] = "Rattacher(QString,QString)";
// A received mail shown for an answer: (page of the message view, From box,
// subject).
inline constexpr char MontrerMailRecu[] = "MontrerMailRecu(QString,QString,QString)";
// Shows a page in the message view HTMLED.
inline constexpr char MontrerMessage[] = "MontrerMessage(QString)";
// Puts the keyboard focus in the subject box.
inline constexpr char FocaliserSujet[] = "FocaliserSujet()";
inline constexpr char Emetteur[] = "Emetteur";
inline constexpr char Destinataire[] = "Destinataire";
inline constexpr char Copie[] = "Copie";
inline constexpr char CopieI[] = "CopieI";
inline constexpr char BoiteNom[] = "Nom";
inline constexpr char Prenom[] = "Prenom";
inline constexpr char Sujet[] = "Sujet";
inline constexpr char NumSoc[] = "NumSoc";
inline constexpr char NumContact[] = "NumContact";
inline constexpr char HTMLED[] = "HTMLED";
inline constexpr char File1[] = "File1";
inline constexpr char Frame4[] = "Frame4";
inline constexpr char ListeModeles[] = "ListeModeles";
inline constexpr char AccuseReception[] = "AccuseReception";
inline constexpr char AvisLecture[] = "AvisLecture";
inline constexpr const char* Methodes[] = {AfficherRepondre, SetEditorHtml, ImageBouton_Click, InitListe,
                                           AfficherModele,   Repondre_Click, pjToSend,      Adresser,
                                           MontrerMessage,   FocaliserSujet,  MontrerMailRecu, AdresserContact,
                                           Rattacher};
inline constexpr const char* Boites[] = {Emetteur, Destinataire, Copie,   CopieI, BoiteNom,     Prenom,
                                         Sujet,    NumSoc,       NumContact, HTMLED, ListeModeles, AccuseReception,
                                         AvisLecture, File1, Frame4};
inline constexpr Fenetres::Contrat Contrat{.ecran = Nom, .methodes = Methodes, .boites = Boites};
}  // namespace FormEnvoiMail

namespace FormMessagerie {
// The inbox: rebuilds its list (a company's number, 0 the user's own), its
// folder tree whose folder nodes are keyed by their captions.
inline constexpr char Nom[] = "FormMessagerie";
inline constexpr char ChargerListe[] = "ChargerListe(int)";
inline constexpr char TreeView1[] = "TreeView1";
// Opens a folder of the tree by its key (scrolled into view; "Messages
// reçus" closed unless it is the one), or expands a list of keys in order.
inline constexpr char OuvrirDossier[] = "OuvrirDossier(QString)";
inline constexpr char DeplierDossiers[] = "DeplierDossiers(QStringList)";
inline constexpr const char* Methodes[] = {ChargerListe, OuvrirDossier, DeplierDossiers};
inline constexpr const char* Boites[] = {TreeView1};
inline constexpr Fenetres::Contrat Contrat{.ecran = Nom, .methodes = Methodes, .boites = Boites};
}  // namespace FormMessagerie

// Every screen above, for the test that checks them against the registry.
inline constexpr Fenetres::Contrat Contrats[] = {FormAppelTel::Contrat, FormRecupMails::Contrat,  FormEnvoiSMS::Contrat,
                                                 FormTchat::Contrat,    FormEnvoiMail::Contrat, FormMessagerie::Contrat};

}  // namespace NomsMail
