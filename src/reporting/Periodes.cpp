/*
 * Date arithmetic for the statistics periods; only LirePremierMois touches the settings, reading
 * through Principale and writing back a value it had to replace.
 */
#include "reporting/Periodes.h"

#include "core/Principale.h"

namespace Periodes {

int PremierMois(const QString& texte) {
  bool nombre = false;
  const int mois = texte.trimmed().toInt(&nombre);
  // Only 0 and text that is no number are replaced here; 13 or -2 passes through, and
  // DebutExercice then falls back to January.
  return nombre && mois != 0 ? mois : 1;
}

int LirePremierMois() {
  const QString texte = Principale::Texte(QStringLiteral("PremierMois"));
  const int mois = PremierMois(texte);
  bool nombre = false;
  const int lu = texte.trimmed().toInt(&nombre);
  if (!nombre || lu == 0) (void)Principale::Public.DefinirTexte(QStringLiteral("PremierMois"), QStringLiteral("1"));
  return mois;
}

QDate DebutExercice(int premierMois, const QDate& aujourdhui) {
  const QDate debut(aujourdhui.year(), premierMois, 1);
  // A month outside 1 to 12 reads as no date: the first of January then.
  if (!debut.isValid()) return QDate(aujourdhui.year(), 1, 1);
  return debut > aujourdhui ? debut.addDays(-365) : debut;
}

QDate DebutAnneeGlissante(const QDate& aujourdhui) {
  const QDate avant = aujourdhui.addDays(-334);
  return QDate(avant.year(), avant.month(), 1);
}

QStringList LegendesMois(const QDate& aujourdhui) {
  static const QStringList kMois = QStringLiteral("JAN FEV MAR AVR MAI JUI JUI AOU SEP OCT NOV DEC").split(u' ');
  QStringList legendes;
  // Months count from 1 and the list from 0, so i = 0 already gives the next month: in March,
  // index 3 is AVR.
  for (int i = 0; i < 12; ++i) legendes << kMois.at((aujourdhui.month() + i) % 12);
  return legendes;
}

}  // namespace Periodes
