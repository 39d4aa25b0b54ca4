#pragma once
// The two conversions between a local event and its Google copy: the local
// text, company and title made from a Google event, and the Google event
// made from a local one (whether it is sent at all, its title and colour).

#include "sync/GCalEvent.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <optional>

// The companies of the base, looked up by number, and by name without
// regard to case (that index is made at its first use: a run whose Google
// events are all linked never needs it).
class SocietesGoogle {
 public:
  void Ajouter(qint64 num, const QString& raisonSociale);
  std::optional<qint64> ParNom(const QString& raisonSociale) const;
  std::optional<QString> ParNum(qint64 num) const;

 private:
  QHash<qint64, QString> m_parNum;
  mutable QHash<QString, qint64> m_parNom;
  mutable bool m_indexNoms = false;
};

// A row of Evenements as the synchronisation reads it.
struct EvenementLocal {
  qint64 num = 0;
  qint64 numSoc = 0;
  QDateTime date;
  QDateTime creation;
  QString utilisateur;
  QString detail;
  QDateTime dtMaj;
  QString dateTexte;  // DateEvenement as stored
};

namespace CorrespondanceGoogle {

// The local text of a Google event: its description with the place, the
// duration, the attendees and the private mark as lines.
QString TexteGoogle(const GCalEvent& g);
// The company of a Google event without link: its private RaisonSociale,
// the name before a title separator, or the one the text names; −1 for none.
qint64 SocieteGoogle(const GCalEvent& g, const QString& texteGoogle, const SocietesGoogle& societes);
// The text with its "Titre: " line when the title is not one the push
// writes; numSoc the event's company (rule of a linked event: lie true).
QString AvecLigneTitre(const QString& texteGoogle, const GCalEvent& g, qint64 numSoc, bool lie,
                       const SocietesGoogle& societes);
// The Google event of a local one; nullopt when its type is not sent.
std::optional<GCalEvent> EvenementGoogle(const EvenementLocal& r, const SocietesGoogle& societes);
// The local text brought up to the Google text: every occurrence of its
// cleaned form replaced, or, when a multi-line text does not hold it, its
// part before the origin and desktop-calendar markers.
QString TexteMisAJour(const QString& detail, const QString& texteGoogle);

}  // namespace CorrespondanceGoogle
