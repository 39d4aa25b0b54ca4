/*
 * Sends single events to the Google calendar, reads or deletes them, lists the recent changes and
 * creates the local SyncGCal table. Event addresses are built from AgendaIdGoogle at the moment of
 * the call, so the calendar must be set before it. The event requests go through
 * GoogleServices::Echanger, which handles the token and waits in a local event loop; window
 * events, and the code they start, can therefore run before a call returns. postEvent and
 * getdelEvent leave their outcome in the shared retourGoogle, to be read before the next call
 * overwrites it, whereas findEvents reports only through its return value.
 */
#include "sync/GCalModule.h"

#include "core/BaseDonnees.h"
#include "core/ContexteEcrans.h"
#include "core/Dates.h"
#include "core/Horloge.h"
#include "core/JSON.h"
#include "core/Logs.h"
#include "core/MessageBox.h"
#include "core/Principale.h"
#include "core/ProtectionParametres.h"
#include "sync/GoogleServices.h"
#include "sync/TableSyncGCal.h"
#include "sync/TimeMod.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QUrl>

namespace {

const QString kEvenements = QStringLiteral("/events");

// An identifier "a#b@c" becomes "a%23b%40c". The encoded form is pure ASCII, so the Latin-1
// conversion loses nothing.
QString Segment(const QString& texte) { return QString::fromLatin1(QUrl::toPercentEncoding(texte)); }

// ".../calendar/v3/calendars/<calendar>/events", each identifier one
// percent-encoded segment ("#" or "/" of an identifier stays inside it).
QString AdresseEvenements() {
  return GoogleServices::AdresseApi() + QStringLiteral("/calendar/v3/calendars/") + Segment(AgendaIdGoogle()) +
         kEvenements;
}
QString AdresseEvenement(const QString& idGoogle) { return AdresseEvenements() + u'/' + Segment(idGoogle); }

void Debug(const char* procedure, const char* etiquette, const QString& valeur) {
  Logs::LogDebug(QLatin1String(procedure), QLatin1String(etiquette), GoogleServices::Masquer(valeur));
}

// The UTC text of a local time for updatedMin; a time of the hour skipped at
// the change to daylight time is taken as the first time after it.
QString HorodatageBorne(const QDateTime& local) {
  QDateTime instant = local;
  // Horodatage gives nullopt inside the skipped hour, so the time moves forward until it gives a
  // text. The first step reaches the next full minute (40 s from 02:30:20) and the following ones
  // add 60 s each. A time outside the skipped hour returns on the first pass, unchanged.
  for (int minutes = 0; minutes <= 180; ++minutes) {
    if (const auto texte = GoogleJson::Horodatage(instant)) return *texte;
    instant = instant.addSecs(60 - instant.time().second());
  }
  // Last resort when no minute of the search could be converted: one hour before the given time,
  // or an empty text if that fails too.
  return GoogleJson::Horodatage(local.addSecs(-3600)).value_or(QString());
}

}  // namespace

QString& retourGoogle() {
  static QString retour;
  return retour;
}

QString& AgendaIdGoogle() { return Contexte::Parametres().agendaId; }

QDateTime& DebutSynchroGoogle() {
  static QDateTime debut;
  return debut;
}

void postEvent(GCalEvent& evenement, const QString& idGoogle) {
  const bool insertion = idGoogle.isEmpty();
  // No body means that a date of the event cannot be converted; the function then stops before any
  // request is sent.
  const std::optional<QString> corps = insertion ? evenement.evtToJson() : evenement.MAJevtToJson();
  if (!corps) {
    retourGoogle() = QStringLiteral("erreur");
    Debug("postEvent", "retourGoogle", retourGoogle());
    return;
  }
  // idGoogle only chooses between insertion and replacement. The replaced event is addressed by
  // evenement.IdGoogle, which must be filled before the call.
  const QString adresse = insertion ? AdresseEvenements() : AdresseEvenement(evenement.IdGoogle);
  QString erreur;
  const auto reponse = GoogleServices::Echanger(insertion ? "POST" : "PUT", adresse, corps->toUtf8(), &erreur, false);
  if (!reponse) {
    Debug("postEvent", "resp et reqresp vide", erreur);
    retourGoogle() = QStringLiteral("erreur réponse vide");
    return;
  }
  const QString texte = QString::fromUtf8(reponse->corps);
  if (insertion) {
    if (reponse->statut == 200) {
      // The record takes over Google's values, its new identifier among them, which a later
      // replacement needs for its address.
      evenement.fromJson(texte);
      retourGoogle() = QStringLiteral("200");
      return;
    }
    Debug("postEvent", "resp.BodyStr", texte);
    Debug("postEvent", "http.LastErrorText", erreur);
    retourGoogle() = QString::number(reponse->statut);
    return;
  }
  if (reponse->statut == 200) {
    retourGoogle() = QStringLiteral("200");
    Debug("postEvent", "retourGoogleOK", retourGoogle());
    return;
  }
  // A replacement keeps only these two statuses as text for the caller to tell apart; other
  // failures, a 500 for example, become "erreur". An insertion reports whatever status it
  // received.
  if (reponse->statut == 404 || reponse->statut == 400) {
    retourGoogle() = QString::number(reponse->statut);
    Debug("postEvent", "retourGoogle", retourGoogle());
    Debug("postEvent", "ReqResp", texte);
    return;
  }
  retourGoogle() = QStringLiteral("erreur");
  Debug("postEvent", "retourGoogle", retourGoogle());
}

std::unique_ptr<GCalEvent> getdelEvent(const QString& idGoogle, bool supprimer) {
  // Cleared first, so that an empty text after a null return means that no answer came, and not
  // the result of an earlier call.
  retourGoogle().clear();
  QString erreur;
  const auto reponse = GoogleServices::Echanger(supprimer ? "DELETE" : "GET", AdresseEvenement(idGoogle), {}, &erreur);
  if (!reponse) {
    Debug("getdelEvent", "http.LastErrorText", erreur);
    return nullptr;
  }
  if (reponse->statut != 200) {
    Debug("getdelEvent", "resp.BodyStr", QString::fromUtf8(reponse->corps));
    retourGoogle() = QString::number(reponse->statut);
    Debug("getdelEvent", "retourGoogleok", retourGoogle());
    return nullptr;
  }
  auto evenement = std::make_unique<GCalEvent>();
  evenement->fromJson(QString::fromUtf8(reponse->corps));
  retourGoogle() = QStringLiteral("200");
  return evenement;
}

std::optional<ValeurJson> findEvents(const QString& numLoc, const QDateTime& depuis) {
  RenouvelerJetonSurPlace();
  if (!JetonValide()) AfficherMessage(QStringLiteral("Erreur connexion Google Calendar"), 0);
  const QDateTime limite = Horloge::Maintenant().addDays(-28);
  // With now on 31 March the limit is 3 March: a depuis of 1 March is raised to 3 March, one of 20
  // March is kept.
  const QDateTime debut = depuis > limite ? depuis : limite;
  QString requete = QStringLiteral("updatedMin=") + Segment(HorodatageBorne(debut));
  // The whole pair is one parameter value, so its own "=" is encoded as well: NumLoc 12 is sent as
  // "NumLoc%3D12".
  if (!numLoc.isEmpty()) requete += QStringLiteral("&privateExtendedProperty=") + Segment(QStringLiteral("NumLoc=") + numLoc);
  auto elements = std::make_shared<ListeJson>();
  ValeurJson document;
  QString page;
  // Every page, the next one named by nextPageToken.
  do {
    QString adresse = AdresseEvenements() + QStringLiteral("/?") + requete;
    if (!page.isEmpty()) adresse += QStringLiteral("&pageToken=") + Segment(page);
    QString erreur;
    const auto reponse = GoogleServices::Echanger("GET", adresse, {}, &erreur);
    if (!reponse) {
      Debug("findEvents", "findEvents", erreur);
      // A failure on a later page drops the pages already gathered, so the caller never takes a
      // partial list for a complete one.
      return std::nullopt;
    }
    if (reponse->statut != 200) return std::nullopt;
    document = JSON::AnalyserJson(QString::fromUtf8(reponse->corps));
    const auto objet = document.Dictionnaire();
    if (!objet) return std::nullopt;
    if (const auto items = objet->Valeur(QStringLiteral("items")).Liste()) {
      for (const ValeurJson& element : items->Elements()) elements->Ajouter(element);
    }
    // The token is read from the page just received, and the next request repeats the same filters
    // with it. An empty text ends the loop.
    page = objet->Valeur(QStringLiteral("nextPageToken")).Texte();
  } while (!page.isEmpty());
  Debug("findEvents", "findEventsok", QStringLiteral("200"));
  auto resultat = std::make_shared<DictionnaireJson>();
  resultat->Ajouter(QStringLiteral("items"), ValeurJson(elements));
  return ValeurJson(resultat);
}

bool ListerAgendasGoogle(const QString& agendaId) {
  RenouvelerJetonSurPlace();
  QEventLoop boucle;
  bool fini = false;
  CalendarListReq([&](std::optional<GoogleServices::Reponse>) {
    fini = true;
    boucle.quit();
  });
  // The wait is skipped if the continuation has already run, because a quit before exec would not
  // end the loop. The captured locals stay alive until the continuation has set fini.
  if (!fini) boucle.exec();
  // A plain text search in the stored JSON body, not a comparison with each calendar's identifier;
  // an empty text is found in any body.
  return GoogleServices::Module().ReponseListeAgendas.contains(agendaId);
}

bool CreerTableSyncGCal() {
  const std::shared_ptr<Base> base = OuvrirBase();
  // The chain stops at the first failing statement. IF NOT EXISTS lets it run again on a base that
  // already has the table, and neither index forbids duplicate pairs.
  const bool creee =
      base &&
      base->Executer(QStringLiteral("CREATE TABLE IF NOT EXISTS SyncGCal (AgendaId TEXT, EventId TEXT, NumEvt TEXT, "
                                    "DtMaj DATETIME, Deleted BOOLEAN NOT NULL DEFAULT 0)")) &&
      base->Executer(QStringLiteral("CREATE INDEX IF NOT EXISTS SyncGCal_Evenement ON SyncGCal (AgendaId, EventId)")) &&
      base->Executer(QStringLiteral("CREATE INDEX IF NOT EXISTS SyncGCal_NumEvt ON SyncGCal (AgendaId, NumEvt)"));
  if (!creee) AfficherMessage(QStringLiteral("Echec de la création de la table 'SyncGCal'."), 0);
  return creee;
}
