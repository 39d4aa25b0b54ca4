#pragma once
// The rules behind the agenda panel's mouse commands, apart from the widgets:
// which row may be marked done, the company the editor receives from a row's
// title or an undated task, the day of a grid cell, the number of a hidden
// text box, and the items of the user menu.

#include <QColor>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace Agenda {

// A recurring row (its title holds "récurrent") or a done one (grey blue)
// cannot be marked done.
bool PeutMarquerRealise(const QString& titre, const QColor& couleurTexte);

// The numeric value of a hidden number box, rounded; 0 for an empty or
// unreadable text.
int NumeroDeBoite(const QString& texte);

// The editor's company field from a row's title: the text before " - "
// followed by one blank, when " - " starts after the third character.
std::optional<QString> SocieteDuTitre(const QString& titre);
// The editor's company field from an undated task: the text before the first
// " - " followed by " -"; without " - ", its first character.
QString SocieteDeLaTache(const QString& texte);

// The day of grid cell k of the month of premierJour (day d lies in cell
// d + decalage); invalid for a cell outside the month.
QDate JourDeLaCellule(const QDate& premierJour, int decalage, int cellule);

// An item of the user menu: its number is the entry's number in the user
// list, so entries shorter than two characters leave a gap.
struct ElementUtilisateur {
  int index = 0;
  QString libelle;
  bool coche = false;
};
QList<ElementUtilisateur> ElementsMenuUtilisateurs(const QStringList& utilisateurs, const QString& utilisateurAffiche);

// Whether the funnel is the login's (blue) rather than another user's
// (orange).
inline bool FiltreDuLogin(const QString& utilisateurAffiche, const QString& login) { return utilisateurAffiche == login; }

}  // namespace Agenda
