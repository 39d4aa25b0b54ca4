#pragma once
// The mail account page of the settings dialog as the SMTP channel uses it,
// through the dialog's named methods: while the dialog is loaded its account
// fields are the ones tried, and its log box Text1, while visible, shows the
// steps of a send.

#include <QString>

namespace DialogueParametres {

bool Charge();
// The log box's own visibility (the send test shows it, a click hides it).
bool JournalVisible();
void ViderJournal();
// While the log box is visible: adds the text and a line end...
void Ajouter(const QString& texte);
// ...or makes them its whole content.
void Remplacer(const QString& texte);
// CDOAuth, MotDePasseOut, CodeUtilisateurOut, SMTP, PorSMTP and UseSSL of
// the dialog into the main window's fields (not saved).
void CopierCompte();

}  // namespace DialogueParametres
