#pragma once
// What the quick panel's lists show and what a choice in them opens: the
// planned actions of a day, the templates and the web links filled into the
// panel's widgets; a message, a template, a report, a link or a quickly typed
// action handed to the screen that shows it.

#include <QDate>
#include <QString>

class QListWidget;
class QTreeWidget;

namespace ListesPopMenu {

// The current user's planned actions of that day, two lines each: the time
// and the company, then the type of the action.
void RemplirActionsJour(QTreeWidget& arbre, const QDate& jour);
// The names of the document templates.
void RemplirModeles(QTreeWidget& arbre);
// The web links that take a company name, "TITRE<tabs>address" a line.
void RemplirLiens(QListWidget& liste);

// The number after the key's first letter, 0 when none.
int NumeroDeCle(const QString& cle);
// The address of a link line with the company's name put in, encoded.
QString AdresseDuLien(const QString& ligne, const QString& societe);

// Shows message `numero` in the composer; false when there is no such message.
bool OuvrirMessage(int numero);
// The generation screen on that template for the company on display.
void OuvrirModele(const QString& nom);
void OuvrirRapport(const QString& texte);
// The capture browser on that address.
void OuvrirLien(const QString& adresse);
// The action editor on a new action of that text, for the company the text names.
void SaisirAction(const QString& texte);
// Starts the background round of automatic processes unless one already runs.
void LancerProcessus();

}  // namespace ListesPopMenu
