/*
 * Turns calendar events into Google-style JSON and reads them back. There are two readers:
 * fromJson parses a text and hands it to fromObject, which keeps the dates in UTC, while
 * fromJSONObject walks a parsed value by dotted paths and converts the dates to local time. On the
 * way out, evtToJson and MAJevtToJson take local dates, turn them into UTC timestamps through
 * GoogleJson::Horodatage and give no body at all when one of those dates does not exist. An object
 * does not record whether its dates are UTC or local, so each reader has to be paired with a
 * writer that expects the same.
 */
#include "sync/GCalEvent.h"

#include "core/Horloge.h"
#include "core/JSON.h"
#include "core/Logs.h"
#include "core/Principale.h"
#include "sync/TimeMod.h"

#include <QLocale>
#include <QRegularExpression>
#include <memory>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Stands for a date that is missing or unreadable, and is also what Clear sets. It differs from
// the 30/12/1899 that the constructor sets, so a new event and a cleared one do not compare equal
// on their dates.
QDateTime DateVide() { return QDateTime(QDate(1900, 1, 1), QTime(0, 0)); }
QDateTime DateZeroEnregistrement() { return QDateTime(QDate(1899, 12, 30), QTime(0, 0)); }

// One step of a path: a member name and, for name[i], the index.
struct Etape {
  QString nom;
  // -1 means the step has no index; Atteindre then stays on the member itself instead of entering
  // a list.
  qsizetype indice = -1;
};

// Cuts at the dots, then splits each piece into a name and an optional index: "attendees[0].email"
// gives (attendees, 0) and (email, -1). A piece with misplaced brackets, such as "a[x]" or "a[1",
// rejects the whole path.
std::optional<QList<Etape>> DecouperChemin(const QString& chemin) {
  static const QRegularExpression kEtape(QStringLiteral("^([^\\[\\]]*)(?:\\[(\\d+)\\])?$"));
  QList<Etape> etapes;
  for (const QString& morceau : chemin.split(u'.')) {
    const QRegularExpressionMatch m = kEtape.match(morceau);
    if (!m.hasMatch()) return std::nullopt;
    Etape etape{m.captured(1)};
    if (m.hasCaptured(2)) etape.indice = m.captured(2).toLongLong();
    etapes.append(etape);
  }
  return etapes;
}

// Follows the steps from the root, each one needing a dictionary to look its name up in. A
// malformed path, a step through something that is not a dictionary or an index past the end of
// its list all end in a default value, so callers can ask for optional members without testing
// each level.
ValeurJson Atteindre(const ValeurJson& racine, const QString& chemin) {
  const auto etapes = DecouperChemin(chemin);
  if (!etapes) return {};
  ValeurJson courant = racine;
  for (const Etape& etape : *etapes) {
    const auto dictionnaire = courant.Dictionnaire();
    if (!dictionnaire) return {};
    courant = dictionnaire->Valeur(etape.nom);
    if (etape.indice < 0) continue;
    const auto liste = courant.Liste();
    // A negative index has already left through the line above the list look-up, so only the upper
    // bound needs a test.
    if (!liste || etape.indice >= liste->Nombre()) return {};
    courant = liste->Element(etape.indice);
  }
  return courant;
}

// The text of a member value; numbers read as their plain text.
QString TexteValeur(const ValeurJson& valeur) {
  if (valeur.Type() == ValeurJson::Genre::Nombre) return valeur.Nombre().Texte(u'.');
  return valeur.Texte();
}

// Used by fromObject, which therefore stores 01/01/1900 for an all-day event, as that has no
// "dateTime".
QDateTime DateOuVide(const QString& horodatage) { return GoogleJson::LireHorodatage(horodatage).value_or(DateVide()); }

// CR LF pairs as line feeds, without the one final line break.
QString DescriptionEnvoyee(const QString& description) {
  QString texte = description;
  // The pairs are replaced first, so that one chop takes off a whole final line break: "a\r\n\r\n"
  // becomes "a\n\n", then "a\n".
  texte.replace(kCrLf, QStringLiteral("\n"));
  if (texte.endsWith(u'\n')) texte.chop(1);
  return texte;
}

// A line feed not preceded by a carriage return becomes CR LF.
QString LignesLocales(const QString& texte) {
  QString resultat;
  resultat.reserve(texte.size());
  for (qsizetype i = 0; i < texte.size(); ++i) {
    // Looks back in the source text, not in the result, so existing pairs are left alone:
    // "a\nb\r\nc" becomes "a\r\nb\r\nc". The test on 0 keeps a leading line feed from reading
    // before the start of the text.
    if (texte.at(i) == u'\n' && (i == 0 || texte.at(i - 1) != u'\r')) resultat += u'\r';
    resultat += texte.at(i);
  }
  return resultat;
}

// Builds a JSON object by chained calls. The dictionary is held by a shared pointer, so copying an
// Objet does not copy its members: a member added through one copy shows in the other. This is
// also what lets DateHeure return an object filled through a temporary.
class Objet {
 public:
  Objet() : m_dictionnaire(std::make_shared<DictionnaireJson>()) {}
  Objet& Texte(const char* cle, const QString& valeur) {
    m_dictionnaire->Ajouter(QLatin1String(cle), ValeurJson(valeur));
    return *this;
  }
  Objet& Membre(const char* cle, const Objet& objet) {
    m_dictionnaire->Ajouter(QLatin1String(cle), objet.Valeur());
    return *this;
  }
  ValeurJson Valeur() const { return ValeurJson(m_dictionnaire); }

 private:
  std::shared_ptr<DictionnaireJson> m_dictionnaire;
};

// The body written on one line and traced in the debug log.
QString Terminer(const Objet& objet, const QString& nom) {
  QString texte = JSON::EcrireJson(objet.Valeur());
  texte.remove(u'\r');
  texte.remove(u'\n');
  Logs::LogDebug(nom, nom, texte);
  return texte;
}

// The timestamps of the body's dates, in order; nullopt with the reason
// logged when one of them does not exist in local time.
std::optional<QStringList> Horodatages(const QList<QDateTime>& dates, const QString& nom, const QString& numLoc) {
  // The texts keep the order of the dates given, and callers pick them out by position; changing
  // the list in a caller means changing its at() indexes too. One impossible date drops the whole
  // set, so no body goes out with a date missing.
  QStringList textes;
  for (const QDateTime& date : dates) {
    const auto texte = GoogleJson::Horodatage(date);
    if (!texte) {
      Logs::LogErreur(nom, 0,
                      QStringLiteral("L'évènement %1 tombe dans l'heure sautée au passage à l'heure d'été (%2) : il n'est "
                                     "pas envoyé.")
                          .arg(numLoc, date.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))));
      return std::nullopt;
    }
    textes.append(*texte);
  }
  return textes;
}

Objet DateHeure(const QString& horodatage) { return Objet().Texte("dateTime", horodatage); }

}  // namespace

namespace GoogleJson {

QString TexteChemin(const ValeurJson& racine, const QString& chemin) { return TexteValeur(Atteindre(racine, chemin)); }

// A missing member and one that is not a list both count as 0, so a loop over the result simply
// does not run.
qsizetype TailleChemin(const ValeurJson& racine, const QString& chemin) {
  const auto liste = Atteindre(racine, chemin).Liste();
  return liste ? liste->Nombre() : 0;
}

// Accepts only a text that carries its own offset or Z, and gives the instant in UTC:
// "2024-07-01T14:30:15.250+02:00" becomes 12:30:15 UTC. An empty text, an unreadable one or a bare
// date gives nullopt, leaving the fallback to the caller.
std::optional<QDateTime> LireHorodatage(const QString& texte) {
  if (texte.trimmed().isEmpty()) return std::nullopt;
  QDateTime lu = QDateTime::fromString(texte.trimmed(), Qt::ISODateWithMs);
  if (!lu.isValid()) return std::nullopt;
  if (lu.timeSpec() == Qt::LocalTime) return std::nullopt;  // no offset: not a Google timestamp
  lu = lu.toUTC();
  // Rebuilt from hours, minutes and seconds to drop the milliseconds, so that instants compare to
  // the second.
  return QDateTime(lu.date(), QTime(lu.time().hour(), lu.time().minute(), lu.time().second()), Qt::UTC);
}

// The local time may match no instant, when the clocks jump over it, and then there is no text; if
// several match, the first is used. The offset is written as a fixed "+00:00", so the instants
// must be in UTC: 14:30 in a zone two hours ahead gives "T12:30:00.000+00:00".
std::optional<QString> Horodatage(const QDateTime& local) {
  const QList<QDateTime> instants = TimeMod::DecalagesFuseau(local);
  if (instants.isEmpty()) return std::nullopt;
  return instants.first().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QStringLiteral(".000+00:00");
}

}  // namespace GoogleJson

GCalEvent::GCalEvent()
    : Debut(DateZeroEnregistrement()),
      Fin(DateZeroEnregistrement()),
      DateCreation(DateZeroEnregistrement()),
      DateMaj(DateZeroEnregistrement()) {}

// Writes the clock reading of Debut and Fin as UTC without converting it: 14:30 comes out as
// "14:30:00Z". That suits dates left by fromJson, not the local ones of fromJSONObject.
QString GCalEvent::toJsonString() const {
  auto horodatage = [](const QDateTime& date) {
    return QDateTime(date.date(), date.time(), Qt::UTC).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ"));
  };
  QStringList lignes{QStringLiteral("{ ")};
  if (!IdGoogle.isEmpty()) lignes << QStringLiteral(" \"id\": \"") + IdGoogle + QStringLiteral("\",");
  lignes << QStringLiteral(" \"summary\": \"") + Titre + QStringLiteral("\",")
         << QStringLiteral(" \"description\": \"") + Description + QStringLiteral("\",")
         << QStringLiteral(" \"location\": \"") + Lieu + QStringLiteral("\",")
         << QStringLiteral(" \"colorId\": \"") + IdCouleur + QStringLiteral("\",")
         << QStringLiteral(" \"start\": {  \"dateTime\": \"") + horodatage(Debut) +
                QStringLiteral("\",  \"timeZone\": \"Etc/UTC\" },")
         << QStringLiteral(" \"end\": {  \"dateTime\": \"") + horodatage(Fin) +
                QStringLiteral("\",  \"timeZone\": \"Etc/UTC\" },")
         << QStringLiteral(" \"extendedProperties\": {    \"private\": {")
         << QStringLiteral(" \"Editeur\": \"Quorvel\",") << QStringLiteral(" \"NumLoc\": \"") + NumLoc + QStringLiteral("\"}  }")
         << QStringLiteral("}");
  return lignes.join(kCrLf);
}

QString GCalEvent::ToString() const {
  // A trace for the logs: dates in the C locale's short form.
  const QLocale locale = QLocale::c();
  auto date = [&](const QDateTime& d) { return locale.toString(d, QLocale::ShortFormat); };
  return QStringList{QStringLiteral("Titre:") + Titre,        QStringLiteral("Description:") + Description,
                     QStringLiteral("Lieu:") + Lieu,          QStringLiteral("Debut:") + date(Debut),
                     QStringLiteral("Fin:") + date(Fin),      QStringLiteral("NumLoc:") + NumLoc,
                     QStringLiteral("IdGoogle:") + IdGoogle}
      .join(kCrLf);
}

// Returns false, with the event untouched, when the text does not hold a JSON object.
bool GCalEvent::fromJson(const QString& texte) {
  const auto objet = JSON::AnalyserJson(texte).Dictionnaire();
  if (!objet) return false;
  return fromObject(*objet);
}

bool GCalEvent::fromObject(const DictionnaireJson& objet) {
  const auto debut = objet.Valeur(QStringLiteral("start")).Dictionnaire();
  const auto fin = objet.Valeur(QStringLiteral("end")).Dictionnaire();
  // Tested before the first assignment, so a refused object leaves the event exactly as it was.
  if (!debut || !fin) return false;
  const QDateTime debutUtc = DateOuVide(TexteValeur(debut->Valeur(QStringLiteral("dateTime"))));
  const QDateTime finUtc = DateOuVide(TexteValeur(fin->Valeur(QStringLiteral("dateTime"))));
  IdGoogle = TexteValeur(objet.Valeur(QStringLiteral("id")));
  Titre = TexteValeur(objet.Valeur(QStringLiteral("summary")));
  Lieu = TexteValeur(objet.Valeur(QStringLiteral("location")));
  Description = TexteValeur(objet.Valeur(QStringLiteral("description")));
  Debut = debutUtc;
  Fin = finUtc;
  if (const auto etendues = objet.Valeur(QStringLiteral("extendedProperties")).Dictionnaire()) {
    if (const auto privees = etendues->Valeur(QStringLiteral("private")).Dictionnaire()) {
      // NumLoc is replaced only when the member is present; otherwise the value already held
      // stays, unlike the title, place or description, which are overwritten in any case.
      if (privees->Contient(QStringLiteral("NumLoc"))) NumLoc = TexteValeur(privees->Valeur(QStringLiteral("NumLoc")));
    }
  }
  IdCouleur = TexteValeur(objet.Valeur(QStringLiteral("colorId")));
  return true;
}

// Fills the event from one element with its dates in local time. There is no return value: absent
// dates become 01/01/1900. The participants are added to the lists already held, so an object
// being reused must go through Clear first.
void GCalEvent::fromJSONObject(const ValeurJson& element) {
  auto texte = [&](const char* chemin) { return GoogleJson::TexteChemin(element, QLatin1String(chemin)); };
  auto local = [&](const char* chemin) {
    const auto utc = GoogleJson::LireHorodatage(texte(chemin));
    return utc ? TimeMod::UtcVersLocal(*utc) : DateVide();
  };
  // An all-day event gives "date" instead of "dateTime": it is that day, as
  // an event without time of day (midnight); one day long ends where it
  // starts, a longer one at the start of its (excluded) end day.
  auto jour = [&](const char* chemin) -> std::optional<QDateTime> {
    const QDate date = QDate::fromString(texte(chemin).trimmed(), Qt::ISODate);
    if (!date.isValid()) return std::nullopt;
    return QDateTime(date, QTime(0, 0));
  };
  IdGoogle = texte("id");
  Titre = texte("summary");
  Lieu = texte("location");
  Description = LignesLocales(texte("description"));
  Debut = local("start.dateTime");
  Fin = local("end.dateTime");
  // The all-day reading is tried only when there is no start time at all; a start time that is
  // present but unreadable keeps 01/01/1900.
  if (texte("start.dateTime").isEmpty()) {
    if (const auto debutJour = jour("start.date")) {
      Debut = *debutJour;
      const auto finJour = jour("end.date");
      // From 10/05 to an end date of 11/05 is one day, so Fin equals Debut; with an end date of
      // 13/05, Fin is 13/05 at midnight. A missing end date also gives Debut.
      Fin = finJour && *finJour > Debut.addDays(1) ? *finJour : Debut;
    }
  }
  NumLoc = texte("extendedProperties.private.NumLoc");
  RaisonSociale = texte("extendedProperties.private.RaisonSociale");
  IdCouleur = texte("colorId");
  DateCreation = local("created");
  DateMaj = local("updated");
  Statut = texte("status");
  const qsizetype participants = GoogleJson::TailleChemin(element, QStringLiteral("attendees"));
  for (qsizetype i = 0; i < participants; ++i) {
    const QString prefixe = QStringLiteral("attendees[%1].").arg(i);
    // Both lists grow by one for each participant, even one without a name, so the same index
    // always refers to the same person.
    EmailsParticipants.append(GoogleJson::TexteChemin(element, prefixe + QStringLiteral("email")));
    NomsParticipants.append(GoogleJson::TexteChemin(element, prefixe + QStringLiteral("displayName")));
  }
  IdRecurrence = texte("recurringEventId");
  Visibilite = texte("visibility");
}

void GCalEvent::Clear() {
  Debut = Fin = DateCreation = DateMaj = DateVide();
  for (QString* champ : {&IdGoogle, &Titre, &Lieu, &Description, &NumLoc, &IdCouleur, &Statut, &RaisonSociale,
                         &Visibilite, &IdRecurrence})
    champ->clear();
  NomsParticipants.clear();
  // The two lists go together: keeping the e-mail addresses of the previous
  // event would pair them with the next event's names.
  EmailsParticipants.clear();
}

// The full body, with the identifier, creation and update dates and creator. Debut, Fin,
// DateCreation and DateMaj must all be valid local times, or nullopt comes back once the reason is
// logged.
std::optional<QString> GCalEvent::evtToJson() const {
  const QString nom = QStringLiteral("evtToJson");
  const auto dates = Horodatages({DateCreation, DateMaj, Debut, Fin}, nom, NumLoc);
  if (!dates) return std::nullopt;
  Objet corps;
  corps.Texte("id", IdGoogle)
      .Texte("summary", Titre)
      .Texte("created", dates->at(0))
      .Texte("updated", dates->at(1))
      .Texte("description", DescriptionEnvoyee(Description))
      .Texte("location", Lieu)
      .Texte("colorId", IdCouleur)
      .Membre("creator", Objet().Texte("email", Principale::Perso.Texte(QStringLiteral("MonEmail"))))
      .Membre("start", DateHeure(dates->at(2)))
      .Membre("end", DateHeure(dates->at(3)));
  if (!Visibilite.isEmpty()) corps.Texte("visibility", Visibilite);
  corps.Membre("extendedProperties",
               Objet().Membre("private", Objet()
                                             .Texte("Editeur", QStringLiteral("Quorvel"))
                                             .Texte("NumLoc", NumLoc)
                                             .Texte("RaisonSociale", RaisonSociale)));
  return Terminer(corps, nom);
}

// The shorter body for a change: no identifier, creation date, update date or creator. Place,
// visibility and RaisonSociale are left out when empty, whereas title, description and colour are
// written even when empty. Only Debut and Fin can make it fail.
std::optional<QString> GCalEvent::MAJevtToJson() const {
  const QString nom = QStringLiteral("MAJevtToJson");
  const auto dates = Horodatages({Debut, Fin}, nom, NumLoc);
  if (!dates) return std::nullopt;
  Objet corps;
  corps.Texte("summary", Titre).Texte("description", DescriptionEnvoyee(Description));
  if (!Lieu.isEmpty()) corps.Texte("location", Lieu);
  corps.Texte("colorId", IdCouleur).Membre("start", DateHeure(dates->at(0))).Membre("end", DateHeure(dates->at(1)));
  if (!Visibilite.isEmpty()) corps.Texte("visibility", Visibilite);
  if (!RaisonSociale.isEmpty())
    corps.Membre("extendedProperties", Objet().Membre("private", Objet().Texte("RaisonSociale", RaisonSociale)));
  return Terminer(corps, nom);
}

// Subtracts the offset in force at the current time, whatever the date passed in: with an offset
// of two hours, 14:00 gives 12:00 UTC. The JSON bodies do not use it; their offset comes from the
// event's own date.
QDateTime GCalEvent::LocalTimeToUTC(const QDateTime& local) const {
  const int decalage = TimeMod::Fuseau().offsetFromUtc(Horloge::Maintenant());
  return QDateTime(local.date(), local.time(), Qt::UTC).addSecs(-decalage);
}
