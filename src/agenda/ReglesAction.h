#pragma once
// Rules of the action editor that hold no widget: the text shown for a
// stored Detail, the duration prefix of the free text, which commands the bar
// offers, and the orange highlight that fades back to white.

#include <QColor>
#include <QDate>
#include <QHash>
#include <QTime>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace ReglesAction {

// The entries of the duration list, in order.
const QStringList& Durees();
// The user-defined action types of the setting, one entry per piece,
// empty pieces included.
QStringList TypesActions(const QString& typesAct);

// The day a date box holds ("11/03/2026", "5/3/2027"); nullopt when it
// holds no date.
std::optional<QDate> LireJour(const QString& texte);
// The time of day a time box holds ("9:00", "09:30", "14:05:10"); nullopt
// when it holds none, an empty box included.
std::optional<QTime> LireHeure(const QString& texte);

struct TexteAffiche {
  QString texte;        // what the text box shows
  QString lienOutlook;  // "(OTL...)" cut off its end, parentheses included
};

// Detail without its outer blanks, double quotes as blanks, the Outlook tag
// cut off, and the line break that the save writes before the tag dropped,
// so that saving an action again does not make its text grow.
TexteAffiche DepuisDetail(const QString& detail);

// The free text with "Pendant <entry>, " in front: a leading prefix that an
// earlier choice wrote (one of the duration entries) is replaced, any other
// text is kept whole behind the new prefix.
QString AvecDuree(const QString& texte, const QString& entree);

struct Commandes {
  bool marquer = false;  // picture 5, mark done
  bool email = false;    // picture 2
};
// Mark done and e-mail are offered for a stored action (number above 0)
// that is not an information entry and not done yet.
Commandes CommandesVisibles(qint64 num, bool information, const QString& texte);

// The highlight of changed fields: step 1 is the orange of a field just
// filled, each tick moves every painted field one step lighter, and the
// tick after step 6 gives it white again. The steps live here, not in the
// widgets, so a tick never reads a colour back.
class Surbrillance {
 public:
  static const std::array<QColor, 6>& Etapes();
  static QColor Blanc() { return QColor(255, 255, 255); }

  void Peindre(const QString& champ) { m_etapes.insert(champ, 1); }
  void Oublier(const QString& champ) { m_etapes.remove(champ); }
  // The colour of a field now: its step, or white.
  QColor Couleur(const QString& champ) const;
  bool EstPeint(const QString& champ) const { return m_etapes.contains(champ); }
  // One tick: the fields whose colour changed, with their new colour.
  QList<std::pair<QString, QColor>> Tic();
  void Vider() { m_etapes.clear(); }

 private:
  QHash<QString, int> m_etapes;
};

}  // namespace ReglesAction
