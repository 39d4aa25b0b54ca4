/*
 * Serves appointments from a CalDAV collection, contacts from CardDAV address books and received
 * mail from a local Maildir. Each calendar or contact call builds a URL from a collection and an
 * id, sends one or more blocking HTTP requests through a common method, and converts the iCalendar
 * or vCard text to or from the program's types. Ids are decoded URL paths, so what a listing or a
 * creation returns can be given back to read, change or delete. Changes to existing items carry
 * the ETag that was read with them, so a concurrent edit is refused. Mail makes no network
 * request.
 */
#include "platform/outlook/OutlookDav.h"

#include "platform/outlook/VCard.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QUuid>
#include <QXmlStreamReader>
#include <algorithm>
#include <libical/ical.h>

namespace Outlook {
namespace {

const QString kInjoignable = QStringLiteral("Le serveur d'agenda et de contacts ne répond pas : ");

// The HTTP status itself becomes the error number. The last field is false here, as for the other
// errors of this code, and true just when no HTTP answer came.
ErreurAutomation Refus(int statut) {
  return {statut, QStringLiteral("Le serveur d'agenda et de contacts a refusé la demande (statut %1).").arg(statut), false};
}
// 412 is the status a server gives when the If-Match condition of a write fails.
ErreurAutomation Conflit() {
  return {412, QStringLiteral("L'élément a été modifié ailleurs entre sa lecture et son écriture : rien n'a été écrasé."),
          false};
}

QString NouvelUid() { return QUuid::createUuid().toString(QUuid::Id128); }

// A file name the store accepts for a UID (ours are letters, digits and "-").
QString NomDeFichier(const QString& uid) {
  QString nom;
  for (const QChar c : uid) nom += (c.isLetterOrNumber() && c.unicode() < 0x80) || c == u'-' || c == u'_' ? c : QChar(u'_');
  return nom;
}

// Without the escaping, a name holding "&" or "<" would make the request body malformed XML.
QByteArray Xml(const QString& texte) { return texte.toHtmlEscaped().toUtf8(); }

// ------------------------------------------------------------------ iCalendar

icaltimetype TempsIcal(const QDateTime& local, bool jour) {
  // An all-day date keeps the local calendar day and has no zone. Through UTC it could change day:
  // midnight on the 2nd at UTC+2 is 22:00 on the 1st.
  if (jour) {
    icaltimetype t = icaltime_null_time();
    t.year = local.date().year();
    t.month = local.date().month();
    t.day = local.date().day();
    t.is_date = 1;
    return t;
  }
  // A timed value is stored in UTC, so no VTIMEZONE has to be written: 10:00 at UTC+2 becomes
  // 08:00 UTC.
  const QDateTime utc = local.toUTC();
  icaltimetype t = icaltime_null_time();
  t.year = utc.date().year();
  t.month = utc.date().month();
  t.day = utc.date().day();
  t.hour = utc.time().hour();
  t.minute = utc.time().minute();
  t.second = utc.time().second();
  t.zone = icaltimezone_get_utc_timezone();
  return t;
}

// The reverse of TempsIcal, for other programs' values too. A null time gives an invalid
// QDateTime, a bare date gives local midnight, and a time with a zone goes through UTC to local
// time.
QDateTime DateLocale(icaltimetype t) {
  if (icaltime_is_null_time(t)) return {};
  if (t.is_date) return QDateTime(QDate(t.year, t.month, t.day), QTime(0, 0));
  if (t.zone && t.zone != icaltimezone_get_utc_timezone())
    t = icaltime_convert_to_zone(t, icaltimezone_get_utc_timezone());
  // A time still without a zone here is a floating one: its figures are taken as local time,
  // unshifted.
  const bool utc = t.zone == icaltimezone_get_utc_timezone();
  const QDateTime date(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second), utc ? Qt::UTC : Qt::LocalTime);
  return date.toLocalTime();
}

// libical returns a null pointer for a property the component lacks; that becomes a null QString.
QString Texte(const char* valeur) { return valeur ? QString::fromUtf8(valeur) : QString(); }

// The appointment of a VEVENT (its first start), and its component.
RendezVous Lire(icalcomponent* evenement, const QString& id) {
  RendezVous r;
  r.id = id;
  r.uid = Texte(icalcomponent_get_uid(evenement));
  const icaltimetype debut = icalcomponent_get_dtstart(evenement);
  r.debut = DateLocale(debut);
  r.journeeEntiere = debut.is_date;
  const icaltimetype fin = icalcomponent_get_dtend(evenement);
  // In minutes: 10:00 to 11:30 gives 90, and an all-day event of one ordinary day gives 1440. With
  // no end found, the duration keeps its default.
  if (!icaltime_is_null_time(fin)) r.duree = int(DateLocale(debut).secsTo(DateLocale(fin)) / 60);
  r.sujet = Texte(icalcomponent_get_summary(evenement));
  // Line ends become CRLF. CRLF is first reduced to LF, otherwise an existing "\r\n" would turn
  // into "\r\r\n".
  r.corps = Texte(icalcomponent_get_description(evenement)).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                .replace(u'\n', QStringLiteral("\r\n"));
  r.lieu = Texte(icalcomponent_get_location(evenement));
  QStringList categories, participants;
  // The property may occur several times. libical keeps the position of this walk inside the
  // component, so first and next must be called on the same component without another property
  // walk in between.
  for (icalproperty* p = icalcomponent_get_first_property(evenement, ICAL_CATEGORIES_PROPERTY); p;
       p = icalcomponent_get_next_property(evenement, ICAL_CATEGORIES_PROPERTY))
    categories << Texte(icalproperty_get_categories(p));
  r.categories = categories.join(QStringLiteral(", "));
  for (icalproperty* p = icalcomponent_get_first_property(evenement, ICAL_ATTENDEE_PROPERTY); p;
       p = icalcomponent_get_next_property(evenement, ICAL_ATTENDEE_PROPERTY)) {
    QString adresse = Texte(icalproperty_get_attendee(p));
    // Drops the seven characters of "mailto:", in either case, so participants holds bare
    // addresses; Ecrire puts the scheme back.
    if (adresse.startsWith(QStringLiteral("mailto:"), Qt::CaseInsensitive)) adresse = adresse.mid(7);
    participants << adresse;
  }
  r.participants = participants.join(QStringLiteral("; "));
  r.recurrent = icalcomponent_get_first_property(evenement, ICAL_RRULE_PROPERTY) != nullptr;
  if (icalproperty* classe = icalcomponent_get_first_property(evenement, ICAL_CLASS_PROPERTY))
    r.prive = icalproperty_get_class(classe) == ICAL_CLASS_PRIVATE;
  if (icalcomponent* alarme = icalcomponent_get_first_component(evenement, ICAL_VALARM_COMPONENT)) {
    if (icalproperty* declencheur = icalcomponent_get_first_property(alarme, ICAL_TRIGGER_PROPERTY)) {
      const icaltriggertype t = icalproperty_get_trigger(declencheur);
      r.rappel = true;
      // A trigger of -PT15M is -900 seconds, hence 15. The sign is dropped because the field
      // counts the minutes before the start.
      r.minutesRappel = std::abs(icaldurationtype_as_int(t.duration)) / 60;
    }
  }
  return r;
}

// Builds a calendar with one event from the fields of r, under the UID given apart. Each property
// or component added belongs to its parent from then on, so freeing the calendar at the end frees
// the whole tree.
QByteArray Ecrire(const RendezVous& r, const QString& uid) {
  icalcomponent* calendrier = icalcomponent_new_vcalendar();
  icalcomponent_add_property(calendrier, icalproperty_new_version("2.0"));
  icalcomponent_add_property(calendrier, icalproperty_new_prodid("-//Brennix//Agenda//FR"));
  icalcomponent* e = icalcomponent_new_vevent();
  icalcomponent_add_property(e, icalproperty_new_uid(uid.toUtf8().constData()));
  icalcomponent_add_property(e, icalproperty_new_dtstamp(TempsIcal(QDateTime::currentDateTime(), false)));
  icalcomponent_set_dtstart(e, TempsIcal(r.debut, r.journeeEntiere));
  // The end is exclusive. All-day: 1440 minutes ends on the next day, 2880 two days later, and 0
  // still counts as one day. Timed: 90 minutes adds 5400 seconds, multiplied in 64 bits so that a
  // long duration does not overflow.
  icalcomponent_set_dtend(e, TempsIcal(r.journeeEntiere ? r.debut.addDays(std::max(1, r.duree / 1440))
                                                        : r.debut.addSecs(qint64(r.duree) * 60),
                                       r.journeeEntiere));
  icalcomponent_set_summary(e, r.sujet.toUtf8().constData());
  // Back to plain LF, the reverse of what Lire does; libical escapes the line breaks itself.
  if (!r.corps.isEmpty())
    icalcomponent_set_description(e, QString(r.corps).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).toUtf8().constData());
  if (!r.lieu.isEmpty()) icalcomponent_set_location(e, r.lieu.toUtf8().constData());
  if (!r.categories.isEmpty()) icalcomponent_add_property(e, icalproperty_new_categories(r.categories.toUtf8().constData()));
  if (r.prive) icalcomponent_add_property(e, icalproperty_new_class(ICAL_CLASS_PRIVATE));
  // Splits the "; " list that Lire makes; the trim removes the blank left after each semicolon.
  for (const QString& adresse : r.participants.split(u';', Qt::SkipEmptyParts)) {
    icalproperty* p = icalproperty_new_attendee(("mailto:" + adresse.trimmed()).toUtf8().constData());
    icalproperty_add_parameter(p, icalparameter_new_role(ICAL_ROLE_REQPARTICIPANT));
    icalproperty_add_parameter(p, icalparameter_new_cn(adresse.trimmed().toUtf8().constData()));
    icalcomponent_add_property(e, p);
  }
  if (r.rappel) {
    icalcomponent* alarme = icalcomponent_new_valarm();
    // Negative means before the start: 15 minutes gives -900 seconds.
    icaltriggertype declencheur = icaltriggertype_from_int(-60 * r.minutesRappel);
    icalcomponent_add_property(alarme, icalproperty_new_trigger(declencheur));
    icalcomponent_add_property(alarme, icalproperty_new_action(ICAL_ACTION_DISPLAY));
    // iCalendar requires a description in a DISPLAY alarm.
    icalcomponent_add_property(alarme, icalproperty_new_description("Rappel"));
    icalcomponent_add_component(e, alarme);
  }
  icalcomponent_add_component(calendrier, e);
  // Copied into the QByteArray at once, as libical keeps ownership of the string it returns.
  const QByteArray texte(icalcomponent_as_ical_string(calendrier));
  icalcomponent_free(calendrier);
  return texte;
}

// The occurrences of a VEVENT that start in [du, au): the recurrence
// expanded, its excluded dates left out.
QList<RendezVous> Occurrences(icalcomponent* e, const QString& id, const QDateTime& du, const QDateTime& au) {
  // Each occurrence is a copy of this master with its own start, so they share its id, duration
  // and text.
  const RendezVous maitre = Lire(e, id);
  icalproperty* regle = icalcomponent_get_first_property(e, ICAL_RRULE_PROPERTY);
  // Without a rule the event is its own single occurrence, kept when du <= start < au: one that
  // starts exactly at au belongs to the next window.
  if (!regle) {
    if (maitre.debut >= du && maitre.debut < au) return {maitre};
    return {};
  }
  // Converted to local time like the occurrences below, so an exclusion written in another zone
  // still equals the start it removes.
  QList<QDateTime> exclues;
  for (icalproperty* p = icalcomponent_get_first_property(e, ICAL_EXDATE_PROPERTY); p;
       p = icalcomponent_get_next_property(e, ICAL_EXDATE_PROPERTY))
    exclues << DateLocale(icalproperty_get_exdate(p));
  QList<RendezVous> occurrences;
  icalrecur_iterator* iterateur = icalrecur_iterator_new(icalproperty_get_rrule(regle), icalcomponent_get_dtstart(e));
  // The iterator is null when libical cannot use the rule. The step limit bounds a rule without an
  // end whose start lies very far before the window.
  for (int garde = 0; iterateur && garde < 100000; ++garde) {
    const icaltimetype t = icalrecur_iterator_next(iterateur);
    if (icaltime_is_null_time(t)) break;
    const QDateTime debut = DateLocale(t);
    // The iterator gives starts in rising order, so the first one at or past au ends the search,
    // while those before du are merely skipped.
    if (debut >= au) break;
    if (debut < du || exclues.contains(debut)) continue;
    RendezVous occurrence = maitre;
    occurrence.debut = debut;
    occurrences << occurrence;
  }
  if (iterateur) icalrecur_iterator_free(iterateur);
  return occurrences;
}

// The resources of a multistatus answer: href with its data text.
struct Ressource {
  // Decoded by Identifiant, so it can be compared with QUrl paths and used as an id.
  QString href;
  QByteArray etag;
  QByteArray donnees;
  QString nom;
  QString creation;  // the last segment of the href, for the making order
  bool carnet = false;
};

// Collects one Ressource between the start and the end of each response element. Elements are
// matched by local name, whatever prefix the server uses. On malformed XML the reader stops, and
// the responses already closed are still returned.
QList<Ressource> LireMultistatus(const QByteArray& corps) {
  QList<Ressource> ressources;
  QXmlStreamReader xml(corps);
  Ressource courante;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement()) {
      const QStringView nom = xml.name();
      // Starts from an empty record, so a property missing from one response does not keep the
      // value of the previous one.
      if (nom == u"response") courante = Ressource();
      else if (nom == u"href") courante.href = Identifiant(xml.readElementText());
      else if (nom == u"getetag") courante.etag = xml.readElementText().toUtf8();
      else if (nom == u"calendar-data" || nom == u"address-data") courante.donnees = xml.readElementText().toUtf8();
      else if (nom == u"displayname") courante.nom = xml.readElementText();
      else if (nom == u"addressbook") courante.carnet = true;
    } else if (xml.isEndElement() && xml.name() == u"response") {
      // The final slash of a collection is removed first: "/u/a/" gives "a", where the text after
      // the last slash would be empty.
      QString href = courante.href;
      if (href.endsWith(u'/')) href.chop(1);
      courante.creation = href.mid(href.lastIndexOf(u'/') + 1);
      ressources << courante;
    }
  }
  return ressources;
}

// The bounds are converted to UTC because the format ends in a literal Z. The server's time-range
// keeps events that overlap the range, including those begun earlier; Occurrences then narrows
// them to starts inside it.
QByteArray RequeteCalendrier(const QDateTime& du, const QDateTime& au) {
  const QString format = QStringLiteral("yyyyMMddTHHmmssZ");
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
         "<C:calendar-query xmlns:D=\"DAV:\" xmlns:C=\"urn:ietf:params:xml:ns:caldav\">"
         "<D:prop><D:getetag/><C:calendar-data/></D:prop>"
         "<C:filter><C:comp-filter name=\"VCALENDAR\"><C:comp-filter name=\"VEVENT\">"
         "<C:time-range start=\"" +
         du.toUTC().toString(format).toLatin1() + "\" end=\"" + au.toUTC().toString(format).toLatin1() +
         "\"/></C:comp-filter></C:comp-filter></C:filter></C:calendar-query>";
}

const QByteArray kRequeteCarnet =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
    "<C:addressbook-query xmlns:D=\"DAV:\" xmlns:C=\"urn:ietf:params:xml:ns:carddav\">"
    "<D:prop><D:getetag/><C:address-data/></D:prop></C:addressbook-query>";

// The sent time of a mail file, read from its header lines alone (the body
// is read when the message is asked for); the file's time when the mail has
// no date that can be read.
QDateTime DateEnvoi(const QFileInfo& f) {
  QFile fichier(f.absoluteFilePath());
  QByteArray entetes;
  if (fichier.open(QIODevice::ReadOnly)) {
    while (!fichier.atEnd()) {
      const QByteArray ligne = fichier.readLine();
      entetes += ligne;
      // The empty line that ends the headers, in either line-end form. A large attachment below it
      // is not read.
      if (ligne == "\r\n" || ligne == "\n") break;
    }
  }
  const QDateTime date = MessageRecu::DepuisOctets(entetes).Date();
  return date.isValid() ? date : f.lastModified();
}

// The delivery time a Maildir file name starts with ("1767225600.M20P4.poste:2,S"),
// in seconds since 1970; nullopt for a name of another form.
std::optional<QDateTime> HeureDeLivraison(const QString& nom) {
  // Anchored at the start and closed by a dot, so "12.eml" (too few digits) is not taken for a
  // delivery time.
  static const QRegularExpression motif(QStringLiteral("^(\\d{9,11})\\."));
  const QRegularExpressionMatch m = motif.match(nom);
  if (!m.hasMatch()) return std::nullopt;
  return QDateTime::fromSecsSinceEpoch(m.captured(1).toLongLong());
}

// The mails of a Maildir, the latest delivered first: by the delivery time
// of the file's name, else the mail's Date header, else the file's time (a
// Maildir restored from a copy keeps its names, not its file times). Each
// file's body is read only when its message is asked for.
class LectureMaildir : public LectureMails {
 public:
  // Lists and sorts the whole folder up front, opening each file for its headers. The "tmp" folder
  // is left out, since a Maildir keeps unfinished deliveries there.
  explicit LectureMaildir(const QString& dossier) {
    for (const char* sous : {"new", "cur"}) {
      const QDir d(dossier + u'/' + QLatin1String(sous));
      for (const QFileInfo& f : d.entryInfoList(QDir::Files)) {
        const QDateTime envoye = DateEnvoi(f);
        // Two times are kept: the sent time shown with the mail, and the one that ranks it, which
        // falls back to the sent time when the file name gives none.
        m_fichiers.append({f, envoye, HeureDeLivraison(f.fileName()).value_or(envoye)});
      }
    }
    // Compared with ">" for the latest first; being stable, the sort leaves equal times in listing
    // order.
    std::stable_sort(m_fichiers.begin(), m_fichiers.end(), [](const Fichier& a, const Fichier& b) { return a.ordre > b.ordre; });
  }
  // Gives one mail per call and advances; once the list is used up, each further call answers
  // Absent.
  Resultat<Mail> Suivant() override {
    if (m_position >= m_fichiers.size()) return Resultat<Mail>::Absent();
    const Fichier& f = m_fichiers.at(m_position++);
    const QString chemin = f.info.absoluteFilePath();
    // The path is captured by value, so the message can still be loaded after this reader is gone.
    return Mail(chemin, f.envoye, [chemin] { return MessageRecu::DepuisFichier(chemin); });
  }

 private:
  struct Fichier {
    QFileInfo info;
    QDateTime envoye;
    QDateTime ordre;
  };
  QList<Fichier> m_fichiers;
  qsizetype m_position = 0;
};

}  // namespace

QString Identifiant(const QString& href) {
  QString texte = href.trimmed();
  if (texte.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive) ||
      texte.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive))
    return QUrl(texte).path(QUrl::FullyDecoded);
  return QUrl::fromPercentEncoding(texte.toUtf8());
}

// The scheme, host and port come from the collection, even for an id written as a full address. An
// id beginning with a slash replaces the whole path; another is placed beside the collection's
// last segment.
QUrl AdresseDe(const QUrl& collection, const QString& id) {
  QUrl adresse = collection;
  adresse.setQuery(QString());
  adresse.setFragment(QString());
  const QString chemin = Identifiant(id);
  if (chemin.startsWith(u'/')) {
    adresse.setPath(chemin, QUrl::DecodedMode);
    return adresse;
  }
  QString base = collection.path(QUrl::FullyDecoded);
  // Keeps the path up to its last slash: "/cal/u/" with "x.ics" gives "/cal/u/x.ics", but "/cal/u"
  // would give "/cal/x.ics". A collection address therefore needs its final slash.
  base = base.left(base.lastIndexOf(u'/') + 1);
  adresse.setPath(base + chemin, QUrl::DecodedMode);
  return adresse;
}

OutlookDav::OutlookDav(ReglagesDav reglages)
    : m_reglages(std::move(reglages)), m_reseau(std::make_unique<QNetworkAccessManager>()) {}

// Defined here, where QNetworkAccessManager is a complete type, as the unique_ptr needs to delete
// it.
OutlookDav::~OutlookDav() = default;

// Sends one request and waits in a local event loop, so the thread's other events run and may call
// back into the program meanwhile. An answer with an HTTP status, 404 and 500 included, is a value
// that callers must test; an error means that no status came.
Resultat<OutlookDav::Reponse> OutlookDav::Requete(const QByteArray& verbe, const QUrl& adresse, const QByteArray& corps,
                                                  const QList<std::pair<QByteArray, QByteArray>>& entetes) {
  QNetworkRequest requete(adresse);
  requete.setTransferTimeout(m_reglages.delaiMs);
  // The Basic credentials go with the first request instead of waiting for a 401; an empty user
  // name sends none.
  if (!m_reglages.utilisateur.isEmpty())
    requete.setRawHeader("Authorization",
                         "Basic " + (m_reglages.utilisateur + u':' + m_reglages.motDePasse).toUtf8().toBase64());
  for (const auto& [nom, valeur] : entetes) requete.setRawHeader(nom, valeur);
  QNetworkReply* reponse = m_reseau->sendCustomRequest(requete, verbe, corps);
  QEventLoop boucle;
  QObject::connect(reponse, &QNetworkReply::finished, &boucle, &QEventLoop::quit);
  if (!reponse->isFinished()) boucle.exec();
  const QVariant statut = reponse->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  Resultat<Reponse> resultat =
      statut.isValid() ? Resultat<Reponse>(Reponse{statut.toInt(), reponse->readAll(), reponse->rawHeader("ETag")})
                       : Resultat<Reponse>(ErreurAutomation{-2147023174, kInjoignable + reponse->errorString(), true});
  // The body and the ETag are already copied into the result. deleteLater lets Qt finish its own
  // handling of the reply first.
  reponse->deleteLater();
  return resultat;
}

// Returns nothing when the id lies inside the collection, an error when it does not. With
// "/cal/u/", the id "/cal/u/x.ics" passes, while "/cal/v/x.ics", "/cal/u/" itself and
// "/cal/u/../v/x.ics" are refused. Callers test it before sending, so a bad id makes no request.
std::optional<ErreurAutomation> OutlookDav::HorsCollection(const QString& id, const QUrl& collection) const {
  const QString chemin = AdresseDe(collection, id).path(QUrl::FullyDecoded);
  const QString racine = collection.path(QUrl::FullyDecoded);
  if (!chemin.contains(QStringLiteral("/../")) && chemin.startsWith(racine) && chemin != racine) return std::nullopt;
  return ErreurAutomation{-2147221233, QStringLiteral("L'élément « %1 » n'appartient pas à ce serveur d'agenda.").arg(id),
                          false};
}

// Depth 0 asks about the calendar collection alone, a small request that shows whether the server
// answers and accepts the login.
ErreurAutomation OutlookDav::Ouvrir() {
  const auto reponse = Requete("PROPFIND", m_reglages.agenda, {}, {{"Depth", "0"}});
  if (reponse.EstErreur()) return reponse.Erreur();
  if (reponse.Valeur().statut >= 400) return Refus(reponse.Valeur().statut);
  return {};
}

ErreurAutomation OutlookDav::Ouvrir(QStringList& comptes) {
  const ErreurAutomation erreur = Ouvrir();
  // The single account is the configured user; after an error the caller's list is left as it was.
  if (!erreur) comptes = {m_reglages.utilisateur};
  return erreur;
}

// ------------------------------------------------------------------ calendar

Resultat<RendezVous> OutlookDav::RendezVousParId(const QString& id) {
  if (auto hors = HorsCollection(id, m_reglages.agenda)) return *hors;
  const auto reponse = Requete("GET", AdresseDe(m_reglages.agenda, id));
  if (reponse.EstErreur()) return reponse.Erreur();
  // A deleted appointment is an answer, not a failure: the caller gets Absent and can tell it from
  // a refusal.
  if (reponse.Valeur().statut == 404 || reponse.Valeur().statut == 410) return Resultat<RendezVous>::Absent();
  if (reponse.Valeur().statut != 200) return Refus(reponse.Valeur().statut);
  icalcomponent* calendrier = icalcomponent_new_from_string(reponse.Valeur().corps.constData());
  icalcomponent* e = calendrier ? icalcomponent_get_first_component(calendrier, ICAL_VEVENT_COMPONENT) : nullptr;
  // The text may parse and still hold no event, a task for example, so the calendar must be freed
  // here too when it exists.
  if (!e) {
    if (calendrier) icalcomponent_free(calendrier);
    return ErreurAutomation{-2147352567, QStringLiteral("L'évènement « %1 » est illisible.").arg(id), false};
  }
  // Lire copies the texts into QStrings, so the libical tree can be freed straight after.
  const RendezVous r = Lire(e, id);
  icalcomponent_free(calendrier);
  return r;
}

Resultat<QList<RendezVous>> OutlookDav::OccurrencesEntre(const QDateTime& du, const QDateTime& au) {
  const auto reponse = Requete("REPORT", m_reglages.agenda, RequeteCalendrier(du, au),
                               {{"Depth", "1"}, {"Content-Type", "application/xml; charset=utf-8"}});
  if (reponse.EstErreur()) return reponse.Erreur();
  if (reponse.Valeur().statut != 207) return Refus(reponse.Valeur().statut);
  QList<RendezVous> liste;
  for (const auto& ressource : LireMultistatus(reponse.Valeur().corps)) {
    icalcomponent* calendrier = icalcomponent_new_from_string(ressource.donnees.constData());
    // A resource that cannot be parsed is passed over, so the others are still listed.
    if (!calendrier) continue;
    for (icalcomponent* e = icalcomponent_get_first_component(calendrier, ICAL_VEVENT_COMPONENT); e;
         e = icalcomponent_get_next_component(calendrier, ICAL_VEVENT_COMPONENT))
      liste << Occurrences(e, ressource.href, du, au);
    icalcomponent_free(calendrier);
  }
  // The answer is grouped by resource and a recurring event adds a run of dates, so the merged
  // list has to be put in time order.
  std::stable_sort(liste.begin(), liste.end(), [](const RendezVous& a, const RendezVous& b) { return a.debut < b.debut; });
  return liste;
}

Resultat<RendezVous> OutlookDav::RendezVousADebut(const QDateTime& minute) {
  // The seconds are dropped and the window is one minute long: 10:15:42 searches from 10:15:00 up
  // to, not including, 10:16:00. Of several matches the earliest is returned.
  const QDateTime debut(minute.date(), QTime(minute.time().hour(), minute.time().minute()));
  const auto liste = OccurrencesEntre(debut, debut.addSecs(60));
  if (liste.EstErreur()) return liste.Erreur();
  if (liste.Valeur().isEmpty()) return Resultat<RendezVous>::Absent();
  return liste.Valeur().first();
}

Resultat<QString> OutlookDav::CreerRendezVous(const RendezVous& rendezVous) {
  // The UID is the caller's when it gives one (chosen, and recorded in it,
  // before anything is sent), the address follows from it.
  const QString uid = rendezVous.uid.isEmpty() ? NouvelUid() : rendezVous.uid;
  const QUrl adresse = AdresseDe(m_reglages.agenda, NomDeFichier(uid) + QStringLiteral(".ics"));
  // "If-None-Match: *" makes the server refuse the write when the address is taken. Repeating a
  // creation with the same UID thus ends in a refusal instead of overwriting the first event.
  const auto reponse = Requete("PUT", adresse, Ecrire(rendezVous, uid),
                               {{"If-None-Match", "*"}, {"Content-Type", "text/calendar; charset=utf-8"}});
  if (reponse.EstErreur()) return reponse.Erreur();
  if (reponse.Valeur().statut != 201 && reponse.Valeur().statut != 204) return Refus(reponse.Valeur().statut);
  // This path is the new appointment's id, in the form the other methods take.
  return adresse.path(QUrl::FullyDecoded);
}

// Reads the event, changes three fields and writes it back. The duration is kept, so the end
// follows the start: 10:00 to 11:30 moved to 14:00 ends at 15:30.
ErreurAutomation OutlookDav::ModifierRendezVous(const QString& id, const QString& sujet, const QString& corps,
                                                const QDateTime& debut) {
  if (auto hors = HorsCollection(id, m_reglages.agenda)) return *hors;
  const QUrl adresse = AdresseDe(m_reglages.agenda, id);
  const auto lu = Requete("GET", adresse);
  if (lu.EstErreur()) return lu.Erreur();
  if (lu.Valeur().statut != 200) return Refus(lu.Valeur().statut);
  icalcomponent* calendrier = icalcomponent_new_from_string(lu.Valeur().corps.constData());
  icalcomponent* e = calendrier ? icalcomponent_get_first_component(calendrier, ICAL_VEVENT_COMPONENT) : nullptr;
  if (!e) {
    if (calendrier) icalcomponent_free(calendrier);
    return {-2147352567, QStringLiteral("L'évènement « %1 » est illisible.").arg(id), false};
  }
  RendezVous r = Lire(e, id);
  // The UID is written back unchanged, so that other calendar programs still see the same event.
  const QString uid = Texte(icalcomponent_get_uid(e));
  icalcomponent_free(calendrier);
  r.sujet = sujet;
  r.corps = corps;
  r.debut = debut;
  // The ETag of the read above ties the write to that version: if someone changed the event in
  // between, the server answers 412 and nothing is replaced.
  const auto ecrit = Requete("PUT", adresse, Ecrire(r, uid),
                             {{"If-Match", lu.Valeur().etag}, {"Content-Type", "text/calendar; charset=utf-8"}});
  if (ecrit.EstErreur()) return ecrit.Erreur();
  if (ecrit.Valeur().statut == 412) return Conflit();
  if (ecrit.Valeur().statut >= 300) return Refus(ecrit.Valeur().statut);
  return {};
}

// Deletes the whole resource. The occurrences of a recurring event share its id, so deleting by
// one of them removes the series.
ErreurAutomation OutlookDav::SupprimerRendezVous(const QString& id) {
  if (auto hors = HorsCollection(id, m_reglages.agenda)) return *hors;
  const auto reponse = Requete("DELETE", AdresseDe(m_reglages.agenda, id));
  if (reponse.EstErreur()) return reponse.Erreur();
  if (reponse.Valeur().statut >= 300) return Refus(reponse.Valeur().statut);
  return {};
}

// ------------------------------------------------------------------ contacts

// The contacts folder is the address book "contacts/" of the home, made
// when missing; its sub-folders are the home's other address books.
Resultat<Dossier> OutlookDav::DossierContacts() {
  // Resolved against the home's address, whose final slash matters here as well: without it
  // "contacts/" would replace the last segment.
  const QUrl adresse = m_reglages.carnets.resolved(QUrl(QStringLiteral("contacts/")));
  const auto present = Requete("PROPFIND", adresse, {}, {{"Depth", "0"}});
  if (present.EstErreur()) return present.Erreur();
  // Just a 404 leads to a creation; another unexpected status, such as a refused login, is
  // reported as it is.
  if (present.Valeur().statut == 404) {
    const auto cree = CreerCarnet(adresse, QStringLiteral("Contacts"));
    if (cree.EstErreur()) return cree.Erreur();
  } else if (present.Valeur().statut != 207) {
    return Refus(present.Valeur().statut);
  }
  return Dossier{adresse.path(QUrl::FullyDecoded), QStringLiteral("Contacts"), QStringLiteral("IPM.Contact")};
}

// Uses the MKCOL form with a body, which sets the address-book type and the display name in the
// same request, so no untyped or unnamed folder exists in between.
Resultat<Dossier> OutlookDav::CreerCarnet(const QUrl& adresse, const QString& nom) {
  const QByteArray demande =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?><D:mkcol xmlns:D=\"DAV:\" "
      "xmlns:C=\"urn:ietf:params:xml:ns:carddav\"><D:set><D:prop><D:resourcetype><D:collection/><C:addressbook/>"
      "</D:resourcetype><D:displayname>" +
      Xml(nom) + "</D:displayname></D:prop></D:set></D:mkcol>";
  const auto reponse = Requete("MKCOL", adresse, demande, {{"Content-Type", "application/xml; charset=utf-8"}});
  if (reponse.EstErreur()) return reponse.Erreur();
  if (reponse.Valeur().statut != 201) return Refus(reponse.Valeur().statut);
  return Dossier{adresse.path(QUrl::FullyDecoded), nom, QStringLiteral("IPM.Contact")};
}

// Lists the address-book home, whatever folder is given: the books are stored flat, and dossier
// just serves to leave itself out of the result.
Resultat<QList<Dossier>> OutlookDav::SousDossiers(const Dossier& dossier) {
  const QUrl parent = m_reglages.carnets;
  const QByteArray demande =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?><D:propfind xmlns:D=\"DAV:\"><D:prop><D:resourcetype/>"
      "<D:displayname/><D:creationdate/></D:prop></D:propfind>";
  // Depth 1 returns the home along with its direct children, which is why the home's own path is
  // filtered out below.
  const auto reponse = Requete("PROPFIND", parent, demande, {{"Depth", "1"}, {"Content-Type", "application/xml"}});
  if (reponse.EstErreur()) return reponse.Erreur();
  if (reponse.Valeur().statut != 207) return Refus(reponse.Valeur().statut);
  QList<std::pair<QString, Dossier>> carnets;
  for (const auto& r : LireMultistatus(reponse.Valeur().corps))
    if (r.carnet && r.href != dossier.id && r.href != parent.path(QUrl::FullyDecoded))
      carnets.append({r.creation, Dossier{r.href, r.nom, QStringLiteral("IPM.Contact")}});
  // The index order of the folders: the order they were made in (their
  // names begin with the time of their making).
  std::stable_sort(carnets.begin(), carnets.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  QList<Dossier> dossiers;
  for (const auto& [cle, d] : carnets) dossiers << d;
  return dossiers;
}

// The folder's address begins with the UTC time to the millisecond, then a counter in four digits,
// so that names sorted as text follow the making order: 0002 comes before 0010. The UID at the end
// keeps two programs creating at the same moment apart.
Resultat<Dossier> OutlookDav::CreerSousDossier(const Dossier&, const QString& nom) {
  const QString cle = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmsszzz")) +
                      QStringLiteral("%1").arg(++m_dossiersCrees, 4, 10, QChar(u'0'));
  return CreerCarnet(m_reglages.carnets.resolved(QUrl(cle + u'-' + NouvelUid() + u'/')), nom);
}

Resultat<QList<Contact>> OutlookDav::ElementsDu(const Dossier& dossier) {
  const auto reponse = Requete("REPORT", AdresseDe(m_reglages.carnets, dossier.id), kRequeteCarnet,
                               {{"Depth", "1"}, {"Content-Type", "application/xml; charset=utf-8"}});
  if (reponse.EstErreur()) return reponse.Erreur();
  if (reponse.Valeur().statut != 207) return Refus(reponse.Valeur().statut);
  QList<Contact> contacts;
  for (const auto& r : LireMultistatus(reponse.Valeur().corps)) {
    // A card that cannot be read is left out and does not make the listing fail.
    if (auto contact = VCard::Lire(QString::fromUtf8(r.donnees))) {
      contact->id = r.href;
      // The raw card and its ETag stay with the contact, so EcrireContact can merge and write
      // without another read.
      contact->source = QString::fromUtf8(r.donnees);
      contact->version = r.etag;
      contacts << *contact;
    }
  }
  // The oldest comes first; contacts with equal creation times keep the server's order.
  std::stable_sort(contacts.begin(), contacts.end(),
                   [](const Contact& a, const Contact& b) { return a.creation < b.creation; });
  return contacts;
}

// Loads the whole folder on each call and compares here. A criterion left out matches every
// contact, and a given one must be equal to the letter, case included. The first match is the one
// created earliest; with no criterion at all that is the first contact of the folder.
Resultat<Contact> OutlookDav::ChercherContact(const Dossier& dossier, const std::optional<QString>& nom,
                                              const std::optional<QString>& prenom, const std::optional<QString>& email) {
  const auto contacts = ElementsDu(dossier);
  if (contacts.EstErreur()) return contacts.Erreur();
  for (const Contact& c : contacts.Valeur()) {
    if ((!nom || c.Propriete(QStringLiteral("LastName")) == *nom) &&
        (!prenom || c.Propriete(QStringLiteral("FirstName")) == *prenom) &&
        (!email || c.Propriete(QStringLiteral("Email1Address")) == *email))
      return c;
  }
  return Resultat<Contact>::Absent();
}

Resultat<QString> OutlookDav::CreerContact(const Dossier& dossier, const Contact& contact) {
  const QString uid = NouvelUid();
  // The file lands inside the folder because dossier.id ends with a slash, as the paths made by
  // CreerCarnet do when given such an address.
  const QUrl adresse = AdresseDe(m_reglages.carnets, dossier.id).resolved(QUrl(uid + QStringLiteral(".vcf")));
  Contact date = contact;
  // ElementsDu sorts by this time, so a contact without one is given the present moment. The
  // change is made on a copy, as the caller's contact is const.
  if (!date.creation.isValid()) date.creation = QDateTime::currentDateTime();
  // As for appointments, the write is refused if the address already exists.
  const auto reponse = Requete("PUT", adresse, VCard::Ecrire(date, uid).toUtf8(),
                               {{"If-None-Match", "*"}, {"Content-Type", "text/vcard; charset=utf-8"}});
  if (reponse.EstErreur()) return reponse.Erreur();
  if (reponse.Valeur().statut != 201 && reponse.Valeur().statut != 204) return Refus(reponse.Valeur().statut);
  return adresse.path(QUrl::FullyDecoded);
}

Resultat<Contact> OutlookDav::LireContact(const QString& id) {
  if (auto hors = HorsCollection(id, m_reglages.carnets)) return *hors;
  const auto reponse = Requete("GET", AdresseDe(m_reglages.carnets, id));
  if (reponse.EstErreur()) return reponse.Erreur();
  if (reponse.Valeur().statut == 404 || reponse.Valeur().statut == 410) return Resultat<Contact>::Absent();
  if (reponse.Valeur().statut != 200) return Refus(reponse.Valeur().statut);
  auto contact = VCard::Lire(QString::fromUtf8(reponse.Valeur().corps));
  if (!contact) return ErreurAutomation{-2147352567, QStringLiteral("Le contact « %1 » est illisible.").arg(id), false};
  // The contact keeps the id the caller used; the card and ETag set next prepare it for
  // EcrireContact.
  contact->id = id;
  contact->source = QString::fromUtf8(reponse.Valeur().corps);
  contact->version = reponse.Valeur().etag;
  return *contact;
}

ErreurAutomation OutlookDav::EcrireContact(const QString& id, const Contact& contact) {
  if (auto hors = HorsCollection(id, m_reglages.carnets)) return *hors;
  const QUrl adresse = AdresseDe(m_reglages.carnets, id);
  // The server's card as it is now (as the contact was listed or read with
  // its ETag, else read again), changed in our fields only and sent back
  // with that ETag: what another device added stays, a change made in
  // between is refused.
  QString carte = contact.source;
  QByteArray version = contact.version;
  // When either is missing both are read again together, so the ETag sent belongs to the card that
  // was merged.
  if (carte.isEmpty() || version.isEmpty()) {
    const auto lu = Requete("GET", adresse);
    if (lu.EstErreur()) return lu.Erreur();
    if (lu.Valeur().statut != 200) return Refus(lu.Valeur().statut);
    carte = QString::fromUtf8(lu.Valeur().corps);
    version = lu.Valeur().etag;
  }
  // The merge needs a readable card as its base; an unreadable one is reported and left untouched
  // on the server.
  if (!VCard::Lire(carte)) return {-2147352567, QStringLiteral("Le contact « %1 » est illisible.").arg(id), false};
  QList<std::pair<QByteArray, QByteArray>> entetes{{"Content-Type", "text/vcard; charset=utf-8"}};
  // A server that gave no ETag gets the write without a condition, and a change made in between is
  // then not detected.
  if (!version.isEmpty()) entetes.append({"If-Match", version});
  const auto ecrit = Requete("PUT", adresse, VCard::Fusionner(carte, contact).toUtf8(), entetes);
  if (ecrit.EstErreur()) return ecrit.Erreur();
  if (ecrit.Valeur().statut == 412) return Conflit();
  if (ecrit.Valeur().statut >= 300) return Refus(ecrit.Valeur().statut);
  return {};
}

// ------------------------------------------------------------------ mail

Resultat<Dossier> OutlookDav::BoiteDeReception() {
  // The empty setting is tested apart because QDir takes an empty path as the current directory,
  // which exists.
  if (m_reglages.maildir.isEmpty() || !QDir(m_reglages.maildir).exists())
    return ErreurAutomation{-2147221233, QStringLiteral("Le dossier de courrier n'existe pas : ") + m_reglages.maildir, false};
  return Dossier{m_reglages.maildir, QStringLiteral("Boîte de réception"), QStringLiteral("IPM.Note")};
}

std::unique_ptr<LectureMails> OutlookDav::MailsRecus(const Dossier& dossier) {
  // The folder's id is its path on disk, as set by BoiteDeReception. Building the reader already
  // goes through the headers of all its mails, so the cost is paid here and not at the first
  // Suivant.
  return std::make_unique<LectureMaildir>(dossier.id);
}

ErreurAutomation OutlookDav::EnregistrerPieceJointe(const Mail& mail, int piece, const QString& chemin) {
  return EcrirePieceJointe(mail, piece, chemin);
}

}  // namespace Outlook
