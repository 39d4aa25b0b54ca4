#include "remote/LecteurReponse.h"

#include "core/Dates.h"

namespace remote {

namespace {

// The reply split into the relay's own part and the phone's text. A phone's
// request is "<relay's part>: <phone's text>", the relay naming the phone's
// user in its part (" util <user>", or "maj|<user>" for the event form's
// change); everything after that first ":" is the phone's and may hold any
// word, "|" or ":" ("Réunion online demain", "majevt|Dupont:"). A reply that
// names no user is the relay's own, whole.
struct Parties {
  QStringView relais;
  bool requeteTelephone = false;
};

Parties Decouper(const QString& reponse) {
  const qsizetype deuxPoints = reponse.indexOf(u':');
  const QStringView avant = deuxPoints < 0 ? QStringView(reponse) : QStringView(reponse).left(deuxPoints);
  const bool nomme = avant.contains(QLatin1String(" util ")) || avant.contains(u'|') ||
                     (deuxPoints >= 0 && QStringView(reponse).mid(deuxPoints + 1).trimmed().startsWith(QLatin1String("majevt|")));
  return nomme ? Parties{avant, true} : Parties{reponse, false};
}

// The user the relay names in its part: what follows " util ", else the
// second "|" field of the change's "maj|<user>", else (a relay that names
// it otherwise) from its fifth character; up to the first ":".
QString UtilisateurDuRelais(QStringView relais) {
  QStringView utilisateur;
  const qsizetype util = relais.indexOf(QLatin1String(" util "));
  if (util >= 0) {
    utilisateur = relais.mid(util + 5);
  } else if (relais.contains(u'|')) {
    const qsizetype barre = relais.indexOf(u'|');
    utilisateur = relais.mid(barre + 1);
    const qsizetype suivante = utilisateur.indexOf(u'|');
    if (suivante >= 0) utilisateur = utilisateur.left(suivante);
  } else {
    utilisateur = relais.size() > 4 ? relais.mid(4) : QStringView();
  }
  const qsizetype deuxPoints = utilisateur.indexOf(u':');
  if (deuxPoints >= 0) utilisateur = utilisateur.left(deuxPoints);
  return utilisateur.trimmed().toString();
}

}  // namespace

ReponseRelais LireReponseRelais(const QString& reponse, const QDate& aujourdhui) {
  ReponseRelais lue;
  if (reponse.isEmpty() || reponse == u"empty") return lue;
  const Parties parties = Decouper(reponse);
  if (parties.relais.contains(QLatin1String("online"))) {
    lue.genre = ReponseRelais::Genre::EnLigne;
    return lue;
  }
  if (parties.relais.contains(QLatin1String("wakeup"))) {
    lue.genre = ReponseRelais::Genre::Reveil;
    return lue;
  }

  // The user is only ever the one the relay names before the first ":",
  // never a text of the phone's, wherever it stands.
  const qsizetype deuxPoints = reponse.indexOf(u':');
  lue.utilisateur = UtilisateurDuRelais(deuxPoints < 0 ? QStringView(reponse) : QStringView(reponse).left(deuxPoints));

  lue.requete = reponse;
  const qsizetype separateur = reponse.indexOf(u':');
  if (separateur >= 0) lue.requete = reponse.mid(separateur + 2);
  // The phone's main page opened without a request: "Bonjour <user>", the
  // relay's own text. A phone's text that greets names no one.
  if (!parties.requeteTelephone && lue.requete.startsWith(QLatin1String("Bonjour"))) lue.utilisateur = lue.requete.mid(8);

  // The week of a calendar request: "reqcal|<date>" as the request's code,
  // never a "reqcal" written in a phone's text.
  lue.dateRequete = aujourdhui;
  if (lue.requete.trimmed().startsWith(QLatin1String("reqcal")) && lue.requete.contains(u'|')) {
    const QString texte = lue.requete.mid(lue.requete.indexOf(u'|') + 1).trimmed();
    const auto date = Dates::LireDate(texte);
    if (!date || !date->date().isValid() || Dates::EstDateZero(*date)) {
      lue.genre = ReponseRelais::Genre::DateIllisible;
      lue.requete.clear();
      return lue;
    }
    lue.dateRequete = date->date();
  }
  lue.genre = ReponseRelais::Genre::Requete;
  return lue;
}

}  // namespace remote
