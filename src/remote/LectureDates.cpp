#include "remote/LectureDates.h"

#include "core/Dates.h"
#include "core/Horloge.h"
#include "core/TraitementChaines.h"
#include "remote/ModFonctionnel.h"

#include <QDate>
#include <QStringList>
#include <optional>

namespace remote {

namespace {

using TraitementChaines::CommenceParChiffre;
using TraitementChaines::NormaliserTexte;
using TraitementChaines::NumeroMois;

const QString kTacheSansDate = QStringLiteral("01/01/2030");
// The largest number a word is read as: more digits add nothing a date or
// a time could use, and keep the sums below in range.
constexpr qint64 kNombreMax = 999999999;

QString TexteCourt(const QDate& date) { return date.toString(QStringLiteral("dd/MM/yyyy")); }

// The value of the digits a word begins with; 0 for a word that begins with
// none (1ER counts 1, LE 0).
qint64 Nombre(const QString& mot) {
  qint64 valeur = 0;
  for (const QChar c : mot) {
    if (c < u'0' || c > u'9') break;
    valeur = std::min(kNombreMax, valeur * 10 + (c.unicode() - u'0'));
  }
  return valeur;
}

QString Mot(const QStringList& mots, qsizetype position) {
  return position >= 0 && position < mots.size() ? mots.at(position) : QString();
}

// " " + the key + " ", as every search below expects it.
QString TexteDeTravail(const QString& texte) { return u' ' + NormaliserTexte(texte) + u' '; }

// Keeps what starts `decalage` characters after the phrase's first one.
void CouperApres(QString& texte, const QString& phrase, qsizetype decalage) {
  const qsizetype position = texte.indexOf(phrase);
  if (position >= 0) texte = texte.mid(position + decalage);
}

// This year when the month is the current one or later, else the next.
int AnneePourMois(const QDate& aujourdhui, int mois) {
  return mois >= aujourdhui.month() ? aujourdhui.year() : aujourdhui.year() + 1;
}

QString Assemble(qint64 jour, qint64 mois, const QString& annee) {
  return QString::number(jour) + u'/' + QString::number(mois) + u'/' + annee;
}

// A date past year 9999 names no day a calendar could show: no result.
std::optional<QString> AjouterJours(const QDate& aujourdhui, qint64 jours) {
  const QDate date = aujourdhui.addDays(jours);
  if (!date.isValid() || date.year() > 9999) return std::nullopt;
  return TexteCourt(date);
}

// Rule A3: day d of this month (running on into the next), later by a
// month when that day has passed.
std::optional<QString> JourDuMois(const QDate& aujourdhui, qint64 jour) {
  if (aujourdhui.day() == jour) return std::nullopt;
  QDate date = QDate(aujourdhui.year(), aujourdhui.month(), 1).addDays(jour - 1);
  if (aujourdhui.day() > jour) date = date.addDays(aujourdhui.month() % 2 == 1 ? 30 : 31);
  return TexteCourt(date);
}

bool EstDans(const QString& mot) { return mot == u"DANS" || mot == u"DS"; }

// The rules of one position of the word list; the last one that applies
// gives the result.
std::optional<QString> LireMots(const QStringList& mots, qsizetype p, const QDate& aujourdhui) {
  const QString w0 = Mot(mots, p), w1 = Mot(mots, p + 1), w2 = Mot(mots, p + 2), w3 = Mot(mots, p + 3);
  const qint64 n1 = Nombre(w1), n2 = Nombre(w2), n3 = Nombre(w3);
  const int mois1 = NumeroMois(w1), mois2 = NumeroMois(w2);
  const QString annee = QString::number(aujourdhui.year());
  std::optional<QString> resultat;
  const auto poser = [&](std::optional<QString> valeur) {
    if (valeur) resultat = std::move(valeur);
  };

  // A: a day number after LE, DU, AU or a weekday name.
  if ((w0 == u"LE" || w0 == u"DU" || w0 == u"AU" || w0.endsWith(u"DI")) && n1 >= 1 && n1 <= 31) {
    if (mois2 >= 1 && mois2 <= 12) {
      poser(Assemble(n1, mois2, QString::number(AnneePourMois(aujourdhui, mois2))));
    } else if (mois2 == 0 && n2 >= 1 && n2 <= 12) {
      // A typed year of this century is taken as written.
      poser(Assemble(n1, n2, n3 >= 2000 && n3 <= 2099 ? w3 : annee));
    } else {
      poser(JourDuMois(aujourdhui, n1));
    }
  }
  // B to E: DANS n JOURS, MOIS, SEMAINES, ANS.
  if (EstDans(w0) && n1 > 0) {
    if (w2 == u"JOUR" || w2 == u"JOURS") poser(AjouterJours(aujourdhui, n1));
    if (w2 == u"MOIS") poser(AjouterJours(aujourdhui, 30 * n1));
    if (w2 == u"SEMAINE" || w2 == u"SEMAINES") poser(AjouterJours(aujourdhui, 7 * n1));
    if (w2 == u"AN" || w2 == u"ANS") poser(AjouterJours(aujourdhui, 365 * n1));
  }
  // F: LE 12 MARS 2031.
  if ((w0 == u"LE" || w0 == u"AU") && n1 > 0 && mois2 > 0 && n3 > 2000) poser(Assemble(n1, mois2, w3));
  // G to J: EN, MI, DEBUT, FIN and a month.
  if (mois1 > 0) {
    const QString anneeMois = QString::number(AnneePourMois(aujourdhui, mois1));
    if (w0 == u"EN") poser(Assemble(aujourdhui.day(), mois1, anneeMois));
    if (w0 == u"MI") poser(Assemble(15, mois1, anneeMois));
    if (w0 == u"DEBUT") poser(Assemble(5, mois1, anneeMois));
    if (w0 == u"FIN") poser(Assemble(25, mois1, anneeMois));
  }
  // K: three numbers that make a date.
  if (Nombre(w0) > 0 && n1 > 0 && n2 > 0) {
    const QString texte = w0 + u'/' + w1 + u'/' + w2;
    if (TraitementChaines::EstUneDate(texte)) {
      if (const auto date = Dates::LireDate(texte)) poser(TexteCourt(date->date()));
    }
  }
  // L: RAPPELER 12 03, or two numbers at the start of the text.
  const bool verbe = w0.endsWith(u"LER") || w0.endsWith(u"LEZ") || w0.endsWith(u"TER") || w0.endsWith(u"DRE") ||
                     w0.endsWith(u"VOIR");
  if ((verbe || p == 1) && n1 >= 1 && n1 <= 31 && n2 >= 1 && n2 <= 12 && n3 == 0)
    poser(w1 + u'/' + w2 + u'/' + annee);
  return resultat;
}

// A date that falls on a weekend is moved to the Monday; a text that names
// no real day stays as it is.
QString HorsWeekEnd(const QString& texte) {
  const QStringList parties = texte.split(u'/');
  if (parties.size() != 3) return texte;
  bool ok[3];
  const QDate date(parties.at(2).toInt(&ok[2]), parties.at(1).toInt(&ok[1]), parties.at(0).toInt(&ok[0]));
  if (!ok[0] || !ok[1] || !ok[2] || !date.isValid()) return texte;
  QDate deplacee = date;
  if (deplacee.dayOfWeek() == Qt::Sunday) deplacee = deplacee.addDays(1);
  if (deplacee.dayOfWeek() == Qt::Saturday) deplacee = deplacee.addDays(2);
  return deplacee == date ? texte : TexteCourt(deplacee);
}

}  // namespace

QString InterpreterDate(const QString& texte) {
  const QDate aujourdhui = Horloge::Aujourdhui();
  QString t = TexteDeTravail(texte);
  CouperApres(t, QStringLiteral("VOUS AVEZ ECRIT"), 17);
  CouperApres(t, QStringLiteral("YOU HAVE WROTE"), 16);

  static const char* const kRemplacements[][2] = {
      {" UN ", " 1 "},   {"AUJOURD HUI", nullptr}, {" ONE ", " 1 "}, {" UNE ", " 1 "},
      {" DEUX ", " 2 "}, {" TWO ", " 2 "},         {" TROIS ", " 3 "}, {" SIX ", " 6 "},
      {"/", " "},        {"0J ", "0 JOURS "},      {"5J ", "5 JOURS "}};
  for (const auto& [cherche, remplace] : kRemplacements) {
    t.replace(QLatin1String(cherche),
              remplace ? QString(QLatin1String(remplace)) : QStringLiteral("LE ") + TexteCourt(aujourdhui));
  }
  const qsizetype jusque = t.indexOf(QLatin1String("JUSQU"));
  if (jusque >= 0) t.truncate(jusque + 5);

  std::optional<QString> resultat;
  const struct {
    QString texte;
    int jours;
  } kRelatifs[] = {{QStringLiteral(" DEMAIN "), 1},
                   {QStringLiteral(" HIER "), -1},
                   {QStringLiteral(" AVANT HIER "), -2},
                   {QStringLiteral(" SEMAINE DERNIERE "), -7},
                   {QStringLiteral(" MOIS DERNIER "), -30},
                   {u' ' + Traduire(QStringLiteral("APRES DEMAIN")) + u' ', 2},
                   {u' ' + Traduire(QStringLiteral("LE MOIS PROCHAIN")) + u' ', 30},
                   {u' ' + Traduire(QStringLiteral("SEMAINE PROCHAINE")) + u' ', 7}};
  for (const auto& relatif : kRelatifs) {
    if (t.contains(relatif.texte)) resultat = TexteCourt(aujourdhui.addDays(relatif.jours));
  }

  QStringList mots = QString(t + QStringLiteral("   ")).split(u' ');
  const qsizetype derniere = mots.size() - 1 - 3;
  // Five numbers in a row (a telephone number in pairs) are no date.
  for (qsizetype p = 0; p <= derniere; ++p) {
    bool cinqNombres = true;
    for (qsizetype k = p; k < p + 5; ++k) cinqNombres = cinqNombres && CommenceParChiffre(Mot(mots, k));
    if (cinqNombres) {
      for (qsizetype k = p; k < p + 5; ++k) mots[k].clear();
    }
  }
  if (!resultat) {
    for (qsizetype p = 0; p <= derniere && !resultat; ++p) resultat = LireMots(mots, p, aujourdhui);
  }
  if (resultat) return HorsWeekEnd(*resultat);

  // A weekday named anywhere: its next occurrence, weekend or not.
  static const char* const kJours[] = {"DIMANCHE", "LUNDI", "MARDI", "MERCREDI", "JEUDI", "VENDREDI", "SAMEDI"};
  static const int kNumerosQt[] = {7, 1, 2, 3, 4, 5, 6};
  for (int j = 0; j < 7; ++j) {
    if (!t.contains(QLatin1String(kJours[j]))) continue;
    int ecart = (kNumerosQt[j] - aujourdhui.dayOfWeek() + 7) % 7;
    if (ecart == 0) ecart = 7;
    return TexteCourt(aujourdhui.addDays(ecart));
  }

  // No date and no time: a task to do some day ("APPELER CLIENT").
  if (InterpreterHeure(t) == Horloge::Maintenant().time().toString(QStringLiteral("HH:mm"))) {
    const QString mot = Mot(mots, 1) == u"CONCERNANT" ? Mot(mots, 3) : Mot(mots, 1);
    if (mot.endsWith(u"ER") || mot.endsWith(u"VOIR") || mot.endsWith(u"DRE")) return kTacheSansDate;
  }
  return TexteCourt(aujourdhui);
}

QString InterpreterHeure(const QString& texte) {
  const QTime maintenant = Horloge::Maintenant().time();
  QString t = TexteDeTravail(texte.left(100));
  const QString ecrit = Traduire(QStringLiteral("VOUS AVEZ ECRIT"));
  CouperApres(t, ecrit, 17);
  CouperApres(t, ecrit, 17);

  static const char* const kRemplacements[][2] = {
      {" APRES MIDI", " 14H "}, {" MIDI ", " 12H "},       {" SOIR ", " 17H "},     {" MATIN DE", " MATINDE "},
      {" MATIN ", " 09H30 "},   {" MATINDE", " MATIN DE "}, {" MATINS ", " 09H30 "}, {" RTT ", " 09H "},
      {" MATERNITE ", " 09H "}, {" CONGES ", " 09H "},     {"MINUTES", "MN"},       {"MINUTE ", "MN"},
      {"MN", " MN"},            {"HEURES", "H"},           {"HEURE", "H"},          {"H", " H "},
      {"  ", " "},              {"  ", " "}};
  for (const auto& [cherche, remplace] : kRemplacements) t.replace(QLatin1String(cherche), QLatin1String(remplace));

  const QStringList mots = QString(t + u' ').split(u' ');
  std::optional<QString> resultat;
  for (qsizetype i = 1; i <= mots.size() - 2 && i <= 21; ++i) {
    const qint64 v = Nombre(mots.at(i));
    if (v <= 0) continue;
    const QString avant = mots.at(i - 1), apres = mots.at(i + 1);
    if (EstDans(avant) && apres == u"H") {
      resultat = maintenant.addSecs(int((v % 24) * 3600)).toString(QStringLiteral("HH:mm:ss"));
      continue;
    }
    if (EstDans(avant) && (apres == u"MN" || apres == u"MINUTES" || apres == u"MINUTE")) {
      resultat = maintenant.addSecs(int((v % 1440) * 60)).toString(QStringLiteral("HH:mm:ss"));
      continue;
    }
    if (apres == u"H" && avant != u"PENDANT" && avant != u"DURANT") {
      const qint64 heure = v < 6 ? v + 12 : v;
      const qint64 minutes = Nombre(Mot(mots, i + 2));
      return QString::number(heure) + u':' + QStringLiteral("%1").arg(minutes, 2, 10, QChar(u'0'));
    }
  }
  if (resultat) return *resultat;

  if (t.contains(QLatin1String("DINER")) || t.contains(QLatin1String(" D NER "))) return QStringLiteral("19:30");
  if (t.contains(QLatin1String("PETIT DEJEUNER"))) return QStringLiteral("08:30");
  if (t.contains(QLatin1String("DEJEUNER"))) return QStringLiteral("12:30");

  static const char* const kUrgences[] = {"IMMEDIATEMENT", "AUJOURD H UI", "MAINTENANT", "DANS LA JOURNEE", "URGENT"};
  for (const char* urgence : kUrgences) {
    // 0.02 of a day.
    if (t.contains(QLatin1String(urgence))) return maintenant.addSecs(1728).toString(QStringLiteral("HH:mm"));
  }
  return maintenant.toString(QStringLiteral("HH:mm"));
}

}  // namespace remote
