#include "remote/LecteurReponse.h"

#include "core/Dates.h"

namespace remote {

namespace {

// The part of the reply that is the relay's own: all of it, except for a
// phone's request naming its user (" util " or an event change before the
// first ":"), whose text after that ":" is the phone's and may hold any word
// ("Réunion online demain" is a new entry, not the relay's status).
QStringView PartieDuRelais(const QString& reponse) {
  const qsizetype deuxPoints = reponse.indexOf(u':');
  if (deuxPoints < 0) return reponse;
  const qsizetype util = reponse.indexOf(QLatin1String(" util "));
  const bool requete = (util >= 0 && util < deuxPoints) || reponse.contains(QLatin1String("majevt|"));
  return requete ? QStringView(reponse).left(deuxPoints) : QStringView(reponse);
}

}  // namespace

ReponseRelais LireReponseRelais(const QString& reponse, const QDate& aujourdhui) {
  ReponseRelais lue;
  if (reponse.isEmpty() || reponse == u"empty") return lue;
  const QStringView relais = PartieDuRelais(reponse);
  if (relais.contains(QLatin1String("online"))) {
    lue.genre = ReponseRelais::Genre::EnLigne;
    return lue;
  }
  if (relais.contains(QLatin1String("wakeup"))) {
    lue.genre = ReponseRelais::Genre::Reveil;
    return lue;
  }

  // The user: the second field of an event change, else what follows
  // " util " (from the fifth character when it is absent), up to ":".
  QString utilisateur;
  if (reponse.contains(QLatin1String("majevt|"))) {
    utilisateur = reponse.section(u'|', 1, 1);
  } else {
    const qsizetype util = reponse.indexOf(QLatin1String(" util "));
    utilisateur = reponse.mid(util >= 0 ? util + 5 : 4);
  }
  const qsizetype deuxPoints = utilisateur.indexOf(u':');
  if (deuxPoints >= 0) utilisateur.truncate(deuxPoints);
  lue.utilisateur = utilisateur.trimmed();

  lue.dateRequete = aujourdhui;
  if (reponse.contains(QLatin1String("reqcal")) && reponse.contains(u'|')) {
    const auto date = Dates::LireDate(reponse.mid(reponse.indexOf(u'|') + 1).trimmed());
    if (!date || !date->date().isValid() || Dates::EstDateZero(*date)) {
      lue.genre = ReponseRelais::Genre::DateIllisible;
      return lue;
    }
    lue.dateRequete = date->date();
  }

  lue.requete = reponse;
  const qsizetype separateur = reponse.indexOf(u':');
  if (separateur >= 0) lue.requete = reponse.mid(separateur + 2);
  // The phone's main page opened without a request: "Bonjour <user>". Only
  // at the start, as the dispatcher reads it: a new entry's text may greet.
  if (lue.requete.startsWith(QLatin1String("Bonjour"))) lue.utilisateur = lue.requete.mid(8);
  lue.genre = ReponseRelais::Genre::Requete;
  return lue;
}

}  // namespace remote
