// Length of the action a French free text describes, in minutes: "réunion
// pendant 2h", "du 3 mars au 5 mars", "de 9h à 12h30", or a default chosen by
// the activity the text names.

#include "core/Dates.h"
#include "core/Horloge.h"
#include "events/LectureTexte.h"
#include "events/ModEvenements.h"

#include <cmath>
#include <limits>

using LectureTexte::Mot;
using LectureTexte::NombreEnTete;

namespace {

// avantMidi is the text before " MIDI" became " 12H"; " APRES MIDI " can only be found there.
int DureeParActivite(const QString& texte, const QString& avantMidi) {
  int minutes = 30;
  if (texte.size() < 100) {
    const bool conges = texte.contains(QStringLiteral(" CONGES ")) || texte.contains(QStringLiteral(" RTT "));
    const bool demiJournee = texte.contains(QStringLiteral(" MATIN ")) || avantMidi.contains(QStringLiteral(" APRES MIDI "));
    // Leave is recognised in short texts only: 240 minutes for half a day, 620 for a whole one. An
    // activity found below still replaces this value.
    if (conges) minutes = demiJournee ? 240 : 620;
  }
  static const std::pair<QString, int> kActivites[] = {
      {QStringLiteral(" MATERNITE "), 620}, {QStringLiteral("DINER"), 90},         {QStringLiteral("DEJEUNER"), 60},
      {QStringLiteral("REUNION"), 90},      {QStringLiteral("TELEPHON"), 15},      {QStringLiteral("APPEL"), 15},
      {QStringLiteral("CONTACTER"), 15},    {QStringLiteral("FORMATION"), 180},    {QStringLiteral("FACTURE"), 15},
      {QStringLiteral("IMPRESSION ELEM"), 15}, {QStringLiteral("COMMANDE"), 15},   {QStringLiteral("DEVIS"), 15},
      {QStringLiteral("PROPAL"), 15},       {QStringLiteral(" TEL "), 15},         {QStringLiteral(" FERIE "), 620},
      {QStringLiteral(" DEMO "), 45},       {QStringLiteral(" MAIL "), 15},        {QStringLiteral(" CREATION SOCIETE "), 15},
  };
  // There is no early exit, so the last matching row decides: "réunion devis" matches 90 first,
  // then 15, and gives 15. An appointment, tested after the table, overrides them all with 60.
  for (const auto& [mot, duree] : kActivites) {
    if (texte.contains(mot)) minutes = duree;
  }
  if (texte.contains(QStringLiteral("RENDEZ VOUS")) || texte.contains(QStringLiteral("RDV"))) minutes = 60;
  return minutes;
}

// A cheap filter before the word scan. It may say yes to a text without any length, since " DE "
// and " A " can stand anywhere; InterpreterDuree then falls back to the default.
bool DureeEnoncee(const QString& texte) {
  static const QString kMots[] = {QStringLiteral("PENDANT "), QStringLiteral(" PDT "),   QStringLiteral("TOUTE L"),
                                  QStringLiteral(" DURANT "), QStringLiteral(" DURER "), QStringLiteral(" DUREE "),
                                  QStringLiteral(" JUSQU ")};
  for (const QString& mot : kMots) {
    if (texte.contains(mot)) return true;
  }
  return (texte.contains(QStringLiteral(" DE ")) && texte.contains(QStringLiteral(" A "))) ||
         (texte.contains(QStringLiteral(" DU ")) && texte.contains(QStringLiteral(" AU ")));
}

// A fragment that names no date does not give nullopt: InterpreterDate answers with its own
// fallbacks, down to today.
std::optional<QDate> JourInterprete(const QString& texte) {
  const std::optional<QDateTime> lue = Dates::LireDate(InterpreterDate(texte));
  if (!lue || !lue->date().isValid()) return std::nullopt;
  return lue->date();
}

// Half hours are turned into decimals so that two times can be subtracted: 12H30 is read as 12.5.
double NombreDemiHeures(const QString& mot) {
  QString lu = mot;
  lu.replace(QStringLiteral("H30"), QStringLiteral(".5"));
  return NombreEnTete(lu);
}

bool EstMotDuree(const QString& mot) {
  return mot == u"PENDANT" || mot == u"PDT" || mot == u"DURANT" || mot == u"DURER" || mot == u"DUREE";
}

// Rewrites the words after "pendant" into a number and a unit.
void NormaliserLongueur(QStringList& mots, qsizetype i) {
  // The look-ahead may pass the end of a text cut at "pour": it reads empty
  // words there.
  while (mots.size() <= i + 3) mots.append(QString());
  // These references point into the list, so it must not grow any more from here on; the padding
  // above has to come first.
  QString& w1 = mots[i + 1];
  QString& w2 = mots[i + 2];
  const QString& w3 = mots.at(i + 3);
  if (w1 == u"UN" || w1 == u"UNE") w1 = QStringLiteral("1");
  // The order of the steps matters. "UNE DEMI HEURE" becomes 1 DEMI HEURE, then 1/2 H here, and
  // the half-hour test below makes it 30 MN.
  if (w1 == u"1" && w2 == u"DEMI" && (w3.startsWith(u'H') || w3.startsWith(u'J'))) {
    const QChar unite = w3.at(0);
    w1 = QStringLiteral("1/2");
    w2 = QString(unite);
  }
  if (w1 == u"DEUX") w1 = QStringLiteral("2");
  if (w1 == u"TROIS") w1 = QStringLiteral("3");
  if (w1 == u"SIX") w1 = QStringLiteral("6");
  if (w1 == u"DIX") w1 = QStringLiteral("10");
  const std::pair<QString, QString> fractions[] = {{QStringLiteral("1/4"), QStringLiteral("15")},
                                                   {QStringLiteral("3/4"), QStringLiteral("45")}};
  if ((w1 == u"1/2" && w2.startsWith(u'H')) || w1.startsWith(u"1/2H")) {
    w1 = QStringLiteral("30");
    w2 = QStringLiteral("MN");
  }
  for (const auto& [fraction, minutes] : fractions) {
    if (w1 == fraction || w1.startsWith(fraction + u'H')) {
      w1 = minutes;
      w2 = QStringLiteral("MN");
    }
  }
}

// The length a "pendant" word states, in minutes (not yet bounded).
std::optional<double> LongueurEnoncee(const QString& w1, const QString& w2) {
  // Expects words already rewritten by NormaliserLongueur. The unit tests follow one another
  // without else, so a later match replaces an earlier one; a number without a known unit gives
  // nullopt.
  const double n = NombreEnTete(w1);
  if (!(n > 0)) return std::nullopt;
  std::optional<double> minutes;
  // Seconds are rounded to whole minutes, so 90 seconds give 2 and 20 seconds give 0.
  if (w1.endsWith(u'S') || w2 == u"S" || w2 == u"SECONDES") minutes = std::nearbyint(n / 60);
  if (w1.endsWith(u'N') || w2 == u"MINUTES" || w2 == u"MINUTE" || w2 == u"MIN" || w2 == u"MINS" || w2 == u"MN")
    minutes = n;
  // Up to 12 hours are clock time: 2H gives 120. Beyond that each hour counts 180 minutes, so 24H
  // gives 4320, as much as three days at 1440.
  if (w1.endsWith(u'H') || w2 == u"HEURES" || w2 == u"H" || w2 == u"HEURE") minutes = n * (n <= 12 ? 60 : 180);
  const qsizetype h = w1.indexOf(u'H');
  // "1H30" gives 60 + 30 = 90. A word ending in H is left out, or this line would undo the rule
  // above for more than 12 hours.
  if (h > 0 && !w1.endsWith(u'H')) minutes = n * 60 + NombreEnTete(QStringView(w1).mid(h + 1));
  if (w1.endsWith(u'J') || w2.startsWith(u'J')) minutes = n * 1440;
  if (w2 == u"SEMAINES" || w2 == u"SEMAINE") minutes = n * 10080;
  if (w2 == u"MOIS") minutes = n * 43200;
  if (w2 == u"ANS" || w2 == u"AN" || w2 == u"ANNEES") minutes = n * 525600;
  return minutes;
}

}  // namespace

std::optional<int> InterpreterDuree(const QString& texte) {
  const int longueur = texte.toLower().contains(QStringLiteral("durée")) ? 250 : 150;
  // The three filler words let the loop below, which stops three elements before the end, still
  // reach the last real word.
  QString prepare = u' ' + LectureTexte::Cle(texte.left(longueur)) + QStringLiteral(" T T T");
  // The purpose of the action ("pour le budget de 2 jours") does not count.
  qsizetype position = prepare.indexOf(QStringLiteral(" POUR "));
  if (position >= 0) prepare.truncate(position + 1);
  position = prepare.indexOf(QStringLiteral("VOUS AVEZ ECRIT"));
  if (position >= 0) prepare = prepare.mid(position + 16);
  const QString avantMidi = prepare;
  // Noon becomes an hour so that "de 9h à midi" can be computed as a range, 12 - 9 = 3 hours.
  prepare.replace(QStringLiteral(" MIDI"), QStringLiteral(" 12H"));

  const int parDefaut = DureeParActivite(prepare, avantMidi);
  if (!DureeEnoncee(prepare)) return parDefaut;

  QStringList mots = prepare.split(u' ');
  std::optional<double> duree;
  const bool au = prepare.contains(QStringLiteral(" AU "));
  // Every word is visited and a later length replaces an earlier one. The size is read again on
  // each turn because NormaliserLongueur may lengthen the list.
  for (qsizetype i = 1; i <= mots.size() - 3; ++i) {
    const QString w0 = Mot(mots, i);
    if (w0 == u"TOUTE" && (Mot(mots, i + 1) == u"LA" || Mot(mots, i + 1) == u"L")) {
      const QString& w2 = Mot(mots, i + 2);
      if (w2 == u"JOURNEE") duree = 620;
      // Only APRES is compared, because the MIDI of "après-midi" has been rewritten to 12H by now.
      if (w2 == u"MATINEE" || w2 == u"APRES") duree = 240;
    }
    if ((w0 == u"DU" || w0 == u"JUSQU") && au) {
      const qsizetype du = prepare.indexOf(QStringLiteral(" DU "));
      const qsizetype debut = du >= 0 ? du + 3 : 2;
      // The LE put in front gives ScanDates the word it requires before a day; prepare.mid starts
      // at the blank after DU, which keeps the two words apart.
      const std::optional<QDate> premier = JourInterprete(QStringLiteral("LE") + prepare.mid(debut));
      const std::optional<QDate> dernier =
          JourInterprete(QStringLiteral("LE") + prepare.mid(prepare.indexOf(QStringLiteral(" AU ")) + 3));
      // Both end days count: from 3 March to 5 March is 2 + 1 = 3 days, or 4320 minutes.
      if (premier && dernier) duree = double(premier->daysTo(*dernier) + 1) * 1440;
    }
    if (w0 == u"DE" && Mot(mots, i + 2) == u"A") {
      const double heures = NombreDemiHeures(Mot(mots, i + 3)) - NombreDemiHeures(Mot(mots, i + 1));
      // "de 9h à 12h30" gives 3.5 hours, so 210 minutes. A negative span or one above 500 minutes
      // is not believed and becomes 60.
      duree = heures < 0 || heures * 60 > 500 ? 60 : std::round(heures * 60);
    }
    if (EstMotDuree(w0)) {
      NormaliserLongueur(mots, i);
      if (const std::optional<double> enoncee = LongueurEnoncee(Mot(mots, i + 1), Mot(mots, i + 2)))
        duree = enoncee;
    }
  }
  if (!duree) return parDefaut;
  if (*duree < 0) return 30;
  // A length beyond what an integer of minutes holds ("pendant 9999 ans").
  if (!std::isfinite(*duree) || *duree > std::numeric_limits<int>::max()) return std::nullopt;
  return int(*duree);
}
