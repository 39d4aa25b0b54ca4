#pragma once
// The external agendas page of the settings dialog, without its widgets:
// the Google account's validity, the calendars the user owns read from the
// calendar list, the forgetting of the Google state, and the sign-in and
// list requests of the synchronisation layer waited for while the window's
// events go on.

#include "sync/Form2.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace AgendasExternes {

inline const QString kAgendaDisparu = QStringLiteral("Cet agenda n'existe plus, veuillez en sélectionner un autre.");

// An address: an "@", and a "." after it.
bool CompteValide(const QString& compte);

struct Agenda {
  QString nom;
  QString id;
  bool operator==(const Agenda&) const = default;
};
// The calendars whose accessRole is "owner", in the answer's order; nullopt
// when the answer's "items" is empty or missing (the page then keeps the
// calendar chosen before).
std::optional<QList<Agenda>> AgendasProprietaires(const QString& reponse);
// Whether a calendar of that identifier is in the answer, whatever its role.
bool AgendaPresent(const QString& reponse, const QString& id);

// An account that is no address: the tokens, the last synchronisation time
// (01/01/1900), the sign-in window's account, the calendar chosen and both
// lists are forgotten.
void OublierGoogle();

// The calendar list asked again, the answer waited for: the text of a 200,
// else the text of the last list answered (the lists are rebuilt from it).
QString LireListe();

// The sign-in (ConnexionGoogle: the window, then the code's exchange);
// tests replace it.
using Connexion = std::function<ResultatConnexionGoogle()>;
Connexion& ConnexionCourante();

// "Se connecter": a changed account forgets the tokens; a sign-in when one
// is needed, whose outcome the user is told ("Connexion réussie",
// "Connexion refusée par Google"...); true when the account is authorised.
bool SeConnecter(const QString& compte);

// The list's calendars chosen after a fetch: the lists rebuilt from the
// answer, the first calendar chosen (empty lists: nothing chosen). False,
// with nothing changed but the lists emptied, when "items" is empty.
bool RemplirAgendas(const QString& reponse);

}  // namespace AgendasExternes
