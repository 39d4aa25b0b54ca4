#pragma once
// The block of the external agendas page that sets up the calendar and
// contacts server and the mail folder (the personal settings OutlookServeur,
// OutlookDavAgenda, OutlookDavCarnets, OutlookDavUtilisateur,
// OutlookDavMotDePasse, stored protected, and OutlookMaildir): a switch, the
// boxes of the dialog's fields, a folder picker for the Maildir and a
// "Tester la connexion" button that says what the server answered.

#include "platform/outlook/OutlookDav.h"

#include <QString>
#include <functional>

class QWidget;

namespace ServeurAgenda {

inline const QString kTester = QStringLiteral("Tester la connexion");

// The block, its boxes made by the dialog (bound to the fields of the same name).
QWidget* Construire(QWidget* parent, const std::function<QWidget*(const char*, QWidget*)>& boite);
// The switch from the stored setting.
void Charger(QWidget* bloc);
// The switch into the setting, before the dialog saves them all.
void Appliquer(QWidget* bloc);

// The server's settings as the boxes hold them now.
Outlook::ReglagesDav ReglagesDuBloc(QWidget* bloc);
// Asks the calendar, the books and the mail folder; the French text of
// what each answered.
QString Tester(const Outlook::ReglagesDav& reglages);

// The Maildir's folder the user picks from the one given (empty: cancelled);
// tests replace it.
using ChoixDossier = std::function<QString(QWidget*, const QString&)>;
ChoixDossier& ChoixDossierCourant();

}  // namespace ServeurAgenda
