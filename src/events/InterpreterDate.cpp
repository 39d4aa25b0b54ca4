// Date of a French free text: "rappeler demain", "RDV le 12 mars",
// "relancer dans 15j", "envoyer le devis" (a task without a date).

#include "core/ContexteEcrans.h"
#include "core/Dates.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/Principale.h"
#include "core/TraitementChaines.h"
#include "core/Traduction.h"
#include "events/ConventionsEvenements.h"
#include "events/LectureTexte.h"
#include "events/ModEvenements.h"

#include <cmath>

using LectureTexte::Mot;
using LectureTexte::NombreEnTete;

namespace {

QString JJMMAAAA(const QDate& jour) { return jour.toString(QStringLiteral("dd/MM/yyyy")); }

// today + n days, or nothing when the sum leaves the calendar.
QString JoursPlusTard(const QDate& aujourdhui, double n) {
  // The bounds are tested before the cast, because converting a non-finite or far too large double
  // to qint64 is undefined. 3.0e6 days is a little over 8,000 years in either direction.
  if (!std::isfinite(n) || std::abs(n) > 3.0e6) return QString();
  const QDate jour = aujourdhui.addDays(qint64(n));
  return jour.isValid() ? JJMMAAAA(jour) : QString();
}

std::optional<QDate> LireJour(const QString& texte) {
  const std::optional<QDateTime> lue = Dates::LireDate(texte);
  if (!lue || !lue->date().isValid()) return std::nullopt;
  return lue->date();
}

QString Nombre(double n) { return QString::number(qint64(n)); }

// A date text assembled from words is kept only when it is a real date.
QString SiDate(const QString& texte) { return LireJour(texte) ? texte : QString(); }

// The endings are compared on the key form, in capitals without accents. This list is narrower
// than the one in EstVerbeAction: ENVOYER or a word in CER does not pass here.
bool FinitParVerbe(const QString& mot) {
  return mot.endsWith(u"LER") || mot.endsWith(u"TER") || mot.endsWith(u"DRE") || mot.endsWith(u"VOIR");
}

// The explicit-date scan over the word list (with its four empty elements at
// the end). Telephone numbers in five groups are blanked in the list first.
class ScanDates {
 public:
  ScanDates(QStringList& mots, const QDate& aujourdhui) : m_mots(mots), m_aujourdhui(aujourdhui) {}

  // Tries the positions from left to right and stops at the first one that yields a date, so the
  // leftmost date of the text wins. Thanks to the empty elements at the end, the last word still
  // gets its turn as w0.
  QString Lire() {
    BlanchirTelephones();
    for (qsizetype p = 0; p <= m_mots.size() - 4; ++p) {
      const QString resultat = ReglesEnPosition(p);
      if (!resultat.isEmpty()) return resultat;
    }
    return QString();
  }

 private:
  // Five words in a row that start with a digit count as a telephone number; otherwise groups such
  // as 06 12 10 could be read as a date. The words are emptied rather than removed, so the other
  // positions hold. As m_mots refers to the caller's list, EstTacheSansDate later sees the emptied
  // words too.
  void BlanchirTelephones() {
    for (qsizetype p = 0; p <= m_mots.size() - 5; ++p) {
      bool numero = true;
      for (qsizetype k = p; k < p + 5 && numero; ++k) numero = TraitementChaines::CommenceParChiffre(m_mots.at(k));
      if (!numero) continue;
      for (qsizetype k = p; k < p + 5; ++k) m_mots[k].clear();
    }
  }

  QString ReglesEnPosition(qsizetype p) {
    const QString& w0 = Mot(m_mots, p);
    const QString& w1 = Mot(m_mots, p + 1);
    const QString& w2 = Mot(m_mots, p + 2);
    const QString& w3 = Mot(m_mots, p + 3);
    const double n1 = NombreEnTete(w1);
    const double n2 = NombreEnTete(w2);
    const bool dans = w0 == u"DANS" || w0 == u"DS";
    const short m1 = TraitementChaines::NumeroMois(w1);
    QString resultat;
    // At one position a later rule overwrites an earlier one, but a rule that finds no valid date
    // leaves the previous result standing.
    auto poser = [&](const QString& date) {
      if (!date.isEmpty()) resultat = date;
    };
    // The ending DI catches day names such as LUNDI or VENDREDI. The range 1 to 31 keeps other
    // numbers out before JourDuMois casts the value to int.
    if ((w0 == u"LE" || w0 == u"DU" || w0 == u"AU" || w0.endsWith(u"DI")) && n1 > 0 && n1 < 32)
      poser(JourDuMois(w1, w2, w3));
    if (dans && n1 > 0) {
      if (w2 == u"JOUR" || w2 == u"JOURS") poser(JoursPlusTard(m_aujourdhui, n1));
      // Months and years are fixed lengths here, not calendar steps: "dans 2 mois" adds 60 days
      // and "dans 1 an" adds 365.
      if (w2 == u"MOIS") poser(JoursPlusTard(m_aujourdhui, 30 * n1));
      if (w2 == u"SEMAINE" || w2 == u"SEMAINES") poser(JoursPlusTard(m_aujourdhui, 7 * n1));
      if (w2 == u"AN" || w2 == u"ANS") poser(JoursPlusTard(m_aujourdhui, 365 * n1));
    }
    if (m1 > 0) {
      // A month without a day gets a conventional one: 10 for "en", 15 for "mi", 5 for "début", 25
      // for "fin". The word after the month is passed on because it may be a year.
      if (w0 == u"EN") poser(PartieDuMois(QStringLiteral("10"), m1, w2));
      if (w0 == u"MI") poser(PartieDuMois(QStringLiteral("15"), m1, w2));
      if (w0 == u"DEBUT") poser(PartieDuMois(QStringLiteral("5"), m1, w2));
      if (w0 == u"FIN") poser(PartieDuMois(QStringLiteral("25"), m1, w2));
    }
    // Preparer has turned the slashes into blanks, so 12/03/2027 arrives as three words. They are
    // joined again, checked, and written back as DD/MM/YYYY.
    if (NombreEnTete(w0) > 0 && n1 > 0 && n2 > 0) {
      const QString tape = w0 + u'/' + w1 + u'/' + w2;
      if (TraitementChaines::EstUneDate(tape))
        if (const std::optional<QDate> jour = LireJour(tape)) poser(JJMMAAAA(*jour));
    }
    // Day and month without a year, after a verb or after the first word of the text whatever it
    // is (element 0 is empty because the key starts with a blank). "RDV 12/3" gives 12/3 of the
    // current year, even when that day is past. A number in w3 rules the reading out.
    if ((FinitParVerbe(w0) || p == 1) && n1 > 0 && n1 < 32 && n2 > 0 && n2 < 13 && NombreEnTete(w3) == 0)
      poser(SiDate(w1 + u'/' + w2 + u'/' + QString::number(m_aujourdhui.year())));
    return resultat;
  }

  // "le 12 mars", "du 3/4", "lundi 21": a day, then perhaps a month and a year.
  QString JourDuMois(const QString& w1, const QString& w2, const QString& w3) const {
    const int d = int(NombreEnTete(w1));
    const double n2 = NombreEnTete(w2);
    const double n3 = NombreEnTete(w3);
    const short mois = TraitementChaines::NumeroMois(w2);
    const int Y = m_aujourdhui.year();
    const int M = m_aujourdhui.month();
    if ((n2 > 0 && n2 < 13) || mois > 0) {
      if (mois >= 1) {
        // With a month name only the months are compared: in May 2026 "le 12 mars" gives
        // 12/3/2027, while in February 2026 it gives 12/3/2026.
        const QString annee = mois >= M ? (n3 > Y ? Nombre(n3) : QString::number(Y)) : QString::number(Y + 1);
        return SiDate(QString::number(d) + u'/' + QString::number(mois) + u'/' + annee);
      }
      // A typed year of this century is taken as written.
      if (n3 >= 2000 && n3 <= 2099) return SiDate(QString::number(d) + u'/' + Nombre(n2) + u'/' + w3);
      const QString tape = w1 + u'/' + w2 + u'/';
      const std::optional<QDate> jour = LireJour(tape + QString::number(Y));
      if (!jour) return QString();
      // A numeric date without a year may lie up to 15 days back before it is moved to next year.
      // On 20/05/2026, "le 10/5" stays in 2026, whereas "le 3/5" is before 05/05 and becomes
      // 3/5/2027.
      if (*jour < m_aujourdhui.addDays(-15)) return SiDate(tape + QString::number(Y + 1));
      return tape + QString::number(Y);
    }
    // "lundi 14h" passes the 1 to 31 test as well, but 14 is an hour there, not a day of the
    // month.
    if (w1.contains(u'H') || w2 == u"H") return QString();
    const QDate ceMois(Y, M, 1);
    // A day alone means its next occurrence, today excluded: on the 21st, "le 21" is the 21st of
    // next month. Starting from the first of the month lets addMonths cross the year end without
    // clamping the day. A day the chosen month lacks, such as 31 in June, gives no date and the
    // scan goes on.
    const QDate debut = d > m_aujourdhui.day() ? ceMois : ceMois.addMonths(1);
    const QDate jour(debut.year(), debut.month(), d);
    return jour.isValid() ? JJMMAAAA(jour) : QString();
  }

  // "en mars", "mi-janvier", "début mars 2027", "fin juin".
  QString PartieDuMois(const QString& jour, short mois, const QString& w2) const {
    const double n2 = NombreEnTete(w2);
    const int Y = m_aujourdhui.year();
    QString annee;
    QString texteJour = jour;
    // Only a number from 2011 up to 19 years ahead is accepted as a year; any other word after the
    // month leaves the choice to the calendar.
    if (n2 > 2010 && n2 < Y + 20) {
      annee = Nombre(n2);
      if (jour == u"5") texteJour = QStringLiteral("05");
    } else {
      // The current month still counts as this year: "en mars" typed on 28 March gives 10/3 of the
      // same year, "en mars" typed in April gives next year.
      annee = QString::number(m_aujourdhui.month() > mois ? Y + 1 : Y);
    }
    // No validity test is needed, as the days 5 to 25 exist in every month.
    return texteJour + u'/' + QString::number(mois) + u'/' + annee;
  }

  // A reference to the caller's list, which must outlive the scan and is modified by it.
  QStringList& m_mots;
  QDate m_aujourdhui;
};

// ENVOYER, VERIFIER, REDIGER and FAIRE are spelled out because none of the endings covers them.
bool EstVerbeAction(const QString& mot) {
  return mot.endsWith(u"LER") || mot.endsWith(u"TER") || mot.endsWith(u"DRE") || mot.endsWith(u"CER") ||
         mot.endsWith(u"VOIR") || mot == u"ENVOYER" || mot == u"VERIFIER" || mot == u"REDIGER" || mot == u"FAIRE";
}

bool EstNegation(const QString& mot) { return mot == u"PAS" || mot == u"JAMAIS" || mot == u"PLUS"; }

// A text that names no time and starts with an action verb is a task to do
// without a date ("envoyer le devis"; not "ne pas rappeler").
bool EstTacheSansDate(const QString& prepare, const QStringList& mots, const QDateTime& maintenant) {
  // InterpreterHeure answers with the current HH:mm when the text names no time, so equality means
  // "no time". Both sides must use the same instant and the same format, or the test would fail
  // for every such text.
  if (InterpreterHeure(prepare, maintenant) != maintenant.toString(QStringLiteral("HH:mm"))) return false;
  // Element 0 is empty, so normally the first four words are looked at. After a leading CONCERNANT
  // the search starts at the third word and covers five.
  const qsizetype debut = Mot(mots, 1) == u"CONCERNANT" ? 3 : 0;
  for (qsizetype i = debut; i <= debut + 4; ++i) {
    // At i = 0 the look-back asks for element -1, for which Mot returns an empty word.
    if (EstVerbeAction(Mot(mots, i)) && !EstNegation(Mot(mots, i - 1))) return true;
  }
  return false;
}

// The date box of the action editor, when the editor is open.
QString DateDeLEditeur() {
  const ActionEditee& action = Contexte::Action();
  if (!action.Charge()) return QString();
  const QString jour = action.JourJ();
  // The undated marker in the box is treated as no answer, so that the caller falls back to today.
  return Evenements::EstTexteSansDate(jour) ? QString() : jour;
}

void Preparer(QString& prepare, const QDate& aujourdhui) {
  // Everything from the done mark on is dropped, otherwise the date on which the task was carried
  // out could be read as the date of the event.
  qsizetype position = prepare.indexOf(QStringLiteral("TACHE EXECUTE"));
  if (position >= 0) prepare.truncate(position);
  position = prepare.indexOf(QStringLiteral("VOUS AVEZ ECRIT"));
  if (position >= 0) prepare = prepare.mid(position + 17);
  position = prepare.indexOf(QStringLiteral("YOU HAVE WROTE"));
  if (position >= 0) prepare = prepare.mid(position + 16);
  // The rows run from top to bottom and their order counts: the date put in for AUJOURD HUI
  // contains slashes, which the later "/" row splits into the separate words ScanDates expects.
  // The last two rows work on the final digit, so "15J " becomes "15 JOURS ".
  const std::pair<QString, QString> remplacements[] = {
      {QStringLiteral(" UN "), QStringLiteral(" 1 ")},
      {QStringLiteral("AUJOURD HUI"), QStringLiteral("LE ") + JJMMAAAA(aujourdhui)},
      {QStringLiteral(" ONE "), QStringLiteral(" 1 ")},
      {QStringLiteral(" UNE "), QStringLiteral(" 1 ")},
      {QStringLiteral(" DEUX "), QStringLiteral(" 2 ")},
      {QStringLiteral(" TWO "), QStringLiteral(" 2 ")},
      {QStringLiteral(" TROIS "), QStringLiteral(" 3 ")},
      {QStringLiteral(" SIX "), QStringLiteral(" 6 ")},
      {QStringLiteral("/"), QStringLiteral(" ")},
      {QStringLiteral("0J "), QStringLiteral("0 JOURS ")},
      {QStringLiteral("5J "), QStringLiteral("5 JOURS ")},
  };
  for (const auto& [phrase, remplacement] : remplacements) prepare.replace(phrase, remplacement);
  // The end of a range ("jusqu'au 15 mars") is not the date of the event.
  const QString jusqu = Traduire(QStringLiteral("JUSQU"));
  position = prepare.indexOf(jusqu);
  // Searching for an empty text succeeds at 0, so without the second test an empty translation
  // would cut the whole text down to one character.
  if (position >= 0 && !jusqu.isEmpty()) prepare.truncate(position + 1);
}

QString PhrasesRelatives(const QString& prepare, const QDate& aujourdhui) {
  auto traduit = [](const char* cle) -> QString { return u' ' + Traduire(QString::fromLatin1(cle)) + u' '; };
  // The last matching row wins, so a longer phrase must follow the one it contains: " APRES DEMAIN
  // " also contains " DEMAIN ", and " AVANT HIER " also contains " HIER ".
  const std::pair<QString, int> phrases[] = {
      {traduit("DEMAIN"), 1},
      {QStringLiteral(" HIER "), -1},
      {QStringLiteral(" AVANT HIER "), -2},
      {QStringLiteral(" SEMAINE DERNIERE "), -7},
      {QStringLiteral(" MOIS DERNIER "), -30},
      {traduit("APRES DEMAIN"), 2},
      {traduit("LE MOIS PROCHAIN"), 30},
      {traduit("SEMAINE PROCHAINE"), 7},
  };
  QString resultat;
  for (const auto& [phrase, jours] : phrases) {
    if (prepare.contains(phrase)) resultat = JJMMAAAA(aujourdhui.addDays(jours));
  }
  return resultat;
}

// Weekends are moved to the following Monday when the user does not work
// on them.
QString DecalerWeekEnd(const QString& date) {
  if (Principale::Coche(QStringLiteral("WE")) != 1) return date;
  const std::optional<QDate> lue = LireJour(date);
  if (!lue) return date;
  QDate jour = *lue;
  // A Sunday becomes a Monday here, so the Saturday test that follows cannot move it a second
  // time.
  if (jour.dayOfWeek() == Qt::Sunday) jour = jour.addDays(1);
  if (jour.dayOfWeek() == Qt::Saturday) jour = jour.addDays(2);
  // A date that did not move is returned as the text received, which keeps its typed form, such as
  // 5/3/2027.
  return jour == *lue ? date : JJMMAAAA(jour);
}

QString JourNomme(const QString& prepare, const QDate& aujourdhui) {
  // Sunday first: only the first name of this order counts.
  static const QString kJours[] = {QStringLiteral("DIMANCHE"), QStringLiteral("LUNDI"),    QStringLiteral("MARDI"),
                                   QStringLiteral("MERCREDI"), QStringLiteral("JEUDI"),    QStringLiteral("VENDREDI"),
                                   QStringLiteral("SAMEDI")};
  static const int kNumeros[] = {Qt::Sunday, Qt::Monday, Qt::Tuesday, Qt::Wednesday, Qt::Thursday, Qt::Friday, Qt::Saturday};
  for (int i = 0; i < 7; ++i) {
    if (!prepare.contains(kJours[i])) continue;
    // The gap runs from 1 to 7 days. On a Wednesday (3), "lundi" (1) gives (1 - 3 + 7) % 7 = 5
    // days, and "mercredi" gives 0, which the next line turns into a full week.
    int ecart = (kNumeros[i] - aujourdhui.dayOfWeek() + 7) % 7;
    if (ecart == 0) ecart = 7;
    return JJMMAAAA(aujourdhui.addDays(ecart));
  }
  return QString();
}

}  // namespace

// The sources are tried from the most to the least explicit: relative phrases, written dates, a
// day name, a task without a date, the editor's date and finally today. The result is therefore
// never empty.
QString InterpreterDate(const QString& texte, const QDateTime& maintenant) {
  const QDate aujourdhui = maintenant.date();
  // A pasted mail can be long: like every key, the first characters only.
  QString brut = texte.left(TraitementChaines::kLongueurCle);
  const qsizetype entete = brut.indexOf(Evenements::kEcrit);
  if (entete >= 0) brut = brut.mid(entete + 9);
  QString prepare = LectureTexte::TextePrepare(brut);
  Preparer(prepare, aujourdhui);

  QString resultat = PhrasesRelatives(prepare, aujourdhui);
  QStringList mots;
  if (resultat.isEmpty()) {
    // These three blanks and the one that TextePrepare adds produce the four empty elements at the
    // end of the list.
    mots = QString(prepare + QStringLiteral("   ")).split(u' ');
    resultat = ScanDates(mots, aujourdhui).Lire();
  }
  // Only dates from the phrases or the scan go through the weekend shift; the fallbacks below
  // return theirs unchanged.
  if (!resultat.isEmpty()) return DecalerWeekEnd(resultat);

  resultat = JourNomme(prepare, aujourdhui);
  if (resultat.isEmpty() && EstTacheSansDate(prepare, mots, maintenant)) resultat = Evenements::kTexteSansDate;
  if (resultat.isEmpty()) resultat = DateDeLEditeur();
  if (resultat.isEmpty()) resultat = JJMMAAAA(aujourdhui);
  return resultat;
}

// The clock is read once and handed down, so the date and the time comparison in EstTacheSansDate
// refer to the same instant.
QString InterpreterDate(const QString& texte) { return InterpreterDate(texte, Horloge::Maintenant()); }
