// Time of day of a French free text: "RDV à 14h30", "ce soir", "déjeuner",
// "dans 20 minutes". When the text names none, the current time.

#include "core/Horloge.h"
#include "core/Traduction.h"
#include "events/LectureTexte.h"
#include "events/ModEvenements.h"

#include <cmath>

using LectureTexte::Mot;
using LectureTexte::NombreEnTete;

namespace {

const QString kVousAvezEcrit = QStringLiteral("VOUS AVEZ ECRIT");

void CouperApresEntete(QString& texte, const QString& entete) {
  const qsizetype position = texte.indexOf(entete);
  if (position >= 0) texte = texte.mid(position + 17);
}

// Parts of the day, read as hours only when the text has no word "à".
void RemplacerMomentsDuJour(QString& texte) {
  // With "à" an explicit hour is likely to follow: in "le matin à 10h" a 09H30 put in for the
  // morning would come first and win in HeureDesMots.
  if (texte.contains(QStringLiteral(" A "))) return;
  // Must run before RemplacerUnites, whose " MIDI " row would otherwise turn the afternoon into
  // 12H.
  texte.replace(QStringLiteral(" APRES MIDI"), QStringLiteral(" 14H "));
  texte.replace(QStringLiteral(" SOIR "), QStringLiteral(" 17H "));
  // "matin de" is no time: hidden from the next row, then restored.
  texte.replace(QStringLiteral(" MATIN DE"), QStringLiteral(" MATINDE "));
  texte.replace(QStringLiteral(" MATIN "), QStringLiteral(" 09H30 "));
  texte.replace(QStringLiteral(" MATINDE"), QStringLiteral(" MATIN DE "));
}

// The H row comes last and splits numbers from their unit: "14H30" becomes "14 H 30". It also cuts
// ordinary words, so texts compared after this step must be written the same way, like AUJOURD H
// UI in HeureParDefaut.
void RemplacerUnites(QString& texte) {
  static const std::pair<QString, QString> kRemplacements[] = {
      {QStringLiteral(" MIDI "), QStringLiteral(" 12H ")},      {QStringLiteral(" MATINS "), QStringLiteral(" 09H30 ")},
      {QStringLiteral(" RTT "), QStringLiteral(" 09H ")},       {QStringLiteral(" MATERNITE "), QStringLiteral(" 09H ")},
      {QStringLiteral(" CONGES "), QStringLiteral(" 09H ")},    {QStringLiteral("MINUTES"), QStringLiteral("MN")},
      {QStringLiteral("MINUTE "), QStringLiteral("MN")},        {QStringLiteral("MIN "), QStringLiteral("MN")},
      {QStringLiteral("MINS "), QStringLiteral("MN")},          {QStringLiteral("MN"), QStringLiteral(" MN")},
      {QStringLiteral("HEURES"), QStringLiteral("H")},          {QStringLiteral("HEURE"), QStringLiteral("H")},
      {QStringLiteral("H"), QStringLiteral(" H ")},
  };
  for (const auto& [phrase, remplacement] : kRemplacements) texte.replace(phrase, remplacement);
  // HeureDesMots compares direct neighbours, so an empty word between a number and its unit would
  // hide the time. Each pass roughly halves a run of blanks; two passes bring four down to one.
  texte.replace(QStringLiteral("  "), QStringLiteral(" "));
  texte.replace(QStringLiteral("  "), QStringLiteral(" "));
}

// The time of day n units of seconds after the given time, past midnight
// wrapping round to the next day's time.
QString ApresDelai(const QTime& depart, double n, int secondesParUnite) {
  // Whole days are removed first, which keeps the seconds small enough for QTime::addSecs: 26
  // hours after 10:00 is 7200 seconds, so 12:00:00. An infinite product gives NaN here and is
  // rejected below.
  const double secondes = std::fmod(n * secondesParUnite, 86400.0);
  if (!std::isfinite(secondes)) return QString();
  return depart.addSecs(qint64(secondes)).toString(QStringLiteral("HH:mm:ss"));
}

bool EstDans(const QString& mot) { return mot == u"DANS" || mot == u"DS"; }

bool EstMinutes(const QString& mot) {
  return mot == u"MN" || mot == u"MINUTES" || mot == u"MINUTE" || mot == u"MIN" || mot == u"MINS";
}

bool EstDuree(const QString& mot) { return mot == u"PENDANT" || mot == u"PDT" || mot == u"DURANT"; }

// Hours and minutes named in the word list, empty when none.
QString HeureDesMots(const QStringList& mots, const QDateTime& maintenant) {
  // The seconds are dropped, so "dans 20 minutes" at 10:15:42 gives 10:35:00.
  const QTime pile(maintenant.time().hour(), maintenant.time().minute());
  QString heure;
  for (qsizetype i = 1; i < mots.size() - 1; ++i) {
    const double n = NombreEnTete(mots.at(i));
    const QString& avant = Mot(mots, i - 1);
    const QString& apres = Mot(mots, i + 1);
    // A delay is only remembered while the scan goes on; a clock time found later returns at once
    // and takes precedence.
    if (n > 0 && EstDans(avant) && apres == u"H") {
      heure = ApresDelai(pile, n, 3600);
    } else if (n > 0 && EstDans(avant) && EstMinutes(apres)) {
      heure = ApresDelai(pile, n, 60);
    } else if (n > 0 && n < 24 && apres == u"H" && !EstDuree(avant)) {
      // Hours from 1 to 5 are taken as afternoon: "3h" gives 15, while "6h" stays 6.
      const int heures = n < 6 ? int(n) + 12 : int(n);
      const QString& motMinutes = Mot(mots, i + 2);
      // A following word without a leading number means a full hour: "14 H DEVIS" gives 14:00.
      const QString minutes = NombreEnTete(motMinutes) == 0 ? QStringLiteral("00") : motMinutes;
      return QString::number(heures) + u':' + minutes;
    }
    // Long texts are not searched to the end: element 21 is the last one examined.
    if (i > 20) break;
  }
  return heure;
}

QString HeureParDefaut(const QString& texte, const QDateTime& maintenant) {
  QString repas;
  if (texte.contains(QStringLiteral("DEJEUNER"))) repas = QStringLiteral("12:30");
  // Must follow the DEJEUNER test, since PETIT DEJEUNER contains that word as well.
  if (texte.contains(QStringLiteral("PETIT DEJEUNER"))) repas = QStringLiteral("08:30");
  if (texte.contains(QStringLiteral("DINER"))) repas = QStringLiteral("19:30");
  if (!repas.isEmpty()) return repas;
  static const QString kUrgences[] = {QStringLiteral("AUJOURD H UI"),   QStringLiteral("IMMEDIATEMENT"),
                                      QStringLiteral("CET APRES MIDI"), QStringLiteral("MAINTENANT"),
                                      QStringLiteral("DANS LA JOURNEE"), QStringLiteral("URGENT")};
  for (const QString& urgence : kUrgences) {
    // 0.02 of a day: 28 minutes 48 seconds.
    if (texte.contains(urgence)) return maintenant.addSecs(1728).toString(QStringLiteral("HH:mm"));
  }
  // EstTacheSansDate recognises "no time named" by this exact HH:mm form, so the two formats must
  // change together.
  return maintenant.toString(QStringLiteral("HH:mm"));
}

}  // namespace

QString InterpreterHeure(const QString& texte, const QDateTime& maintenant) {
  QString prepare = LectureTexte::TextePrepare(texte.left(200));
  CouperApresEntete(prepare, kVousAvezEcrit);
  CouperApresEntete(prepare, LectureTexte::Cle(Traduire(kVousAvezEcrit)));
  // The parts of the day come first: the next step rewrites MIDI and cuts words at each H.
  RemplacerMomentsDuJour(prepare);
  RemplacerUnites(prepare);
  const QStringList mots = QString(prepare + u' ').split(u' ');
  const QString heure = HeureDesMots(mots, maintenant);
  return heure.isEmpty() ? HeureParDefaut(prepare, maintenant) : heure;
}

QString InterpreterHeure(const QString& texte) { return InterpreterHeure(texte, Horloge::Maintenant()); }
