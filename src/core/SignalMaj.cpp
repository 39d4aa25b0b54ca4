/*
 * Reads the signal line into its three fields, each falling back on its own to its unknown value,
 * and writes such a line.
 */
#include "core/SignalMaj.h"

#include "core/Ansi.h"
#include "core/TraitementChaines.h"

#include <QRegularExpression>
#include <QSaveFile>
#include <QStringList>
#include <cmath>

namespace SignalMaj {

Champs Lire(const QString& texte) {
  const QStringList champs = texte.split(u';');
  Champs lu;
  const double societe = TraitementChaines::ValeurEnTete(champs.value(0));
  lu.societe = societe < 0 ? -1 : int(std::lround(societe));
  if (champs.size() > 1) {
    const double evenement = TraitementChaines::ValeurEnTete(champs.at(1));
    // Zero is kept for a company but not for an event: "12;0;05/03/2024 10:15" gives company 12,
    // event -1 and 5 March 2024.
    lu.evenement = evenement <= 0 ? -1 : int(std::lround(evenement));
  }
  // Neither pattern is anchored at its end, so a time after the date is ignored; 31/02/2024
  // matches but gives an invalid QDate.
  static const QRegularExpression kFrancaise(QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{4})"));
  static const QRegularExpression kBase(QStringLiteral("^\\s*(\\d{4})-(\\d{2})-(\\d{2})"));
  const QString date = champs.value(2);
  if (const auto m = kFrancaise.match(date); m.hasMatch())
    lu.jour = QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
  else if (const auto b = kBase.match(date); b.hasMatch())
    lu.jour = QDate(b.captured(1).toInt(), b.captured(2).toInt(), b.captured(3).toInt());
  return lu;
}

bool Ecrire(const QString& dossier, qint64 societe, qint64 evenement, const QString& date) {
  QSaveFile fichier(dossier + QStringLiteral("/maj.txt"));
  if (!fichier.open(QIODevice::WriteOnly)) return false;
  fichier.write(Ansi::Encoder(QString::number(societe) + u';' + QString::number(evenement) + u';' + date + QStringLiteral("\r\n")));
  // The temporary file takes the final name only here; after a failed write this returns false.
  return fichier.commit();
}

}  // namespace SignalMaj
