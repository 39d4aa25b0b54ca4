#pragma once
// One Google calendar event while the synchronisation reads events from the
// user's Google calendar or sends local events to it: the fields as the
// program uses them (texts and local date-times), the two readers of
// Google's JSON, the two request bodies, and two plain-text renderings.
// Every conversion between local time and UTC goes through TimeMod.

#include "core/ValeurJson.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

class GCalEvent {
 public:
  QString Titre;
  QString Lieu;
  QString Description;  // line breaks are CR LF
  QDateTime Debut;      // local, except after fromObject (UTC, as Google sent it)
  QDateTime Fin;
  QString NumLoc;  // Num of the linked local event, as text
  QString IdCouleur;
  QString IdGoogle;
  QDateTime DateCreation;
  QDateTime DateMaj;
  QString Statut;  // "cancelled" for a removed event
  QString Visibilite;
  QString IdRecurrence;
  QString RaisonSociale;
  QStringList NomsParticipants;
  QStringList EmailsParticipants;

  GCalEvent();

  // A JSON-like text built by plain concatenation (no escaping).
  QString toJsonString() const;
  // Seven labelled lines joined by CR LF.
  QString ToString() const;
  // Fill from the JSON text of one event; false, and nothing changed, when the
  // text holds no JSON object.
  bool fromJson(const QString& texte);
  // Fill from the object the JSON reader gave for one event; false, and
  // nothing changed, without a start or an end member.
  bool fromObject(const DictionnaireJson& objet);
  // Fill from one element of the "items" list of an event-list answer.
  void fromJSONObject(const ValeurJson& element);
  void Clear();
  // The bodies that create, and that replace, the event on Google's side;
  // nullopt when one of the dates falls in the hour skipped at the change to
  // daylight time (the reason goes to the error log).
  std::optional<QString> evtToJson() const;
  std::optional<QString> MAJevtToJson() const;
  // The local date-time in UTC with the offset in force now, whatever the date.
  QDateTime LocalTimeToUTC(const QDateTime& local) const;
};

namespace GoogleJson {

// The text found at a path of member names joined by "." with array elements
// written name[i] (from 0): "extendedProperties.private.NumLoc",
// "attendees[2].email". An absent path, or one that ends on no text, reads as
// empty text.
QString TexteChemin(const ValeurJson& racine, const QString& chemin);
// The size of the array at the path; 0 when absent.
qsizetype TailleChemin(const ValeurJson& racine, const QString& chemin);

// An RFC 3339 timestamp as Google writes it ("2019-03-14T09:30:00.000Z",
// "...+01:00") as a UTC date-time; nullopt when unreadable or empty.
std::optional<QDateTime> LireHorodatage(const QString& texte);
// A local date-time as the bodies send it: "YYYY-MM-DDTHH:mm:ss.000+00:00"
// of its first UTC reading; nullopt in the skipped hour.
std::optional<QString> Horodatage(const QDateTime& local);

}  // namespace GoogleJson
