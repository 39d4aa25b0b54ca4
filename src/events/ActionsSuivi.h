#pragma once
// What the clicks on the follow-up tree do, apart from the widgets: the
// campaign or web address a line names, the states of the event menu, and
// the mail view of a received e-mail.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace Suivi {

// The campaign a line opens: a line starting "Campagne" (letter case
// counts) names it after "(CPG".
std::optional<int> CampagneDeLigne(const QString& texte);

// The web address a line holds, for the desktop's opener: from the first
// "http" (or "www", given the http scheme) to the next blank, kept only
// when it is a real http or https address. Empty otherwise.
QString AdresseDeLigne(const QString& texte);

// The entries of the event menu of the main window that the tree sets.
struct MenuEvenements {
  bool repondreActif = false;   // "Ouvrir l'E-mail": the event is a received mail
  bool dunlithVisible = false;  // "Ouvrir dans Dunlith" and the separator before it
  bool effectueActif = true;    // "Marquer comme effectué"
  bool agendaActif = false;     // "Envoyer vers Google Agenda"
};

// The node that a right click pops the menu up for.
struct NoeudClique {
  QString texte;
  bool aDesEnfants = false;
  QString textePremierEnfant;
  bool gras = false;
};

// Sets the menu for that node; categorie is the company's category box,
// compteGoogle the Google account setting.
void PreparerMenu(MenuEvenements& menu, const NoeudClique& noeud, const QString& categorie,
                  const QString& compteGoogle);

// The page that shows a received mail in the composer: the mail's text,
// escaped, its line breaks as <br>, in grey Arial. The text is outside input
// (the inbox), so no markup of its own reaches the page.
QString PageEmail(const QString& detail);

// Sender and subject of a mail filed in the journal: the first and second
// lines from the character after their first ":" (the whole line without
// one); the subject is empty for a one-line text.
QString EmetteurDuMail(const QStringList& lignes);
QString SujetDuMail(const QStringList& lignes);

// A company number as the action editor's box holds it: a leading blank
// for a positive number.
QString NumeroPourEditeur(int numero);

}  // namespace Suivi
