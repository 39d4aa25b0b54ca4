/*
 * Turns dates typed in the French manner into values, values into the store's date text, and steps
 * a date by one month. LireDate trims the text and hands it to LecteurDate, a one-shot scanner
 * whose methods share one position; LecteurDate::LireDate puts that position back between the
 * forms it tries, so each starts from the same place. DateSQL on a text goes through that scanner,
 * while its other overloads format at once. The two month steps share ChangerDeMois, which reads
 * the global DateReference and sets it when it is unset.
 */
#include "core/Dates.h"

#include "core/Horloge.h"

namespace Dates {

namespace {

const QDate kJourZero(1899, 12, 30);

// Month names and the abbreviations of the French regional settings, as the
// user types them (accents or not, any case, abbreviations with or without
// their dot).
int MoisDuNom(QStringView mot) {
  struct Nom {
    QStringView nom;
    int mois;
  };
  static const Nom kNoms[] = {
      {u"janvier", 1},   {u"janv", 1},   {u"février", 2}, {u"fevrier", 2},   {u"févr", 2},     {u"fevr", 2},
      {u"fév", 2},       {u"fev", 2},    {u"mars", 3},    {u"avril", 4},     {u"avr", 4},      {u"mai", 5},
      {u"juin", 6},      {u"juillet", 7}, {u"juil", 7},   {u"août", 8},      {u"aout", 8},     {u"septembre", 9},
      {u"sept", 9},      {u"octobre", 10}, {u"oct", 10},  {u"novembre", 11}, {u"nov", 11},     {u"décembre", 12},
      {u"decembre", 12}, {u"déc", 12},   {u"dec", 12}};
  for (const Nom& n : kNoms) {
    if (mot.compare(n.nom, Qt::CaseInsensitive) == 0) return n.mois;
  }
  return 0;
}

bool EstNomDeJour(QStringView mot) {
  static const QStringView kJours[] = {u"lundi", u"mardi", u"mercredi", u"jeudi", u"vendredi", u"samedi", u"dimanche"};
  for (QStringView jour : kJours) {
    if (mot.compare(jour, Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

// The number of digits typed decides, not the value: "24" gives 2024 and "30" gives 1930, while
// "0024" stays year 24, which DateValide then refuses.
int AnneeSurQuatreChiffres(int annee, qsizetype chiffres) {
  if (chiffres > 2) return annee;
  return annee < 30 ? 2000 + annee : 1900 + annee;
}

// QDate does the calendar check, so 31 April and 29 February 2023 give nullopt, as do years
// outside 100 to 9999.
std::optional<QDate> DateValide(int annee, int mois, int jour) {
  if (annee < 100 || annee > 9999) return std::nullopt;
  const QDate date(annee, mois, jour);
  if (!date.isValid()) return std::nullopt;
  return date;
}

// A scanner over the trimmed text; each Lire... either consumes what it read
// or leaves the position where it was.
class LecteurDate {
 public:
  explicit LecteurDate(QStringView texte) : m_texte(texte) {}

  // The whole text must be used up, either by the date or by the date and a time after it;
  // anything left over fails the reading. With no date in front, "14:30" lands on kJourZero.
  std::optional<QDateTime> Lire() {
    SauterNomDeJour();
    const std::optional<QDate> date = LireDate();
    SauterBlancs();
    if (date && Fini()) return QDateTime(*date, QTime(0, 0));
    const std::optional<QTime> heure = LireHeure();
    SauterBlancs();
    if (!heure || !Fini()) return std::nullopt;
    return QDateTime(date.value_or(kJourZero), *heure);
  }

 private:
  struct Nombre {
    int valeur;
    qsizetype chiffres;
  };

  bool Fini() const { return m_position >= m_texte.size(); }
  // At the end this gives the null character, which is no blank, letter, digit or separator, so
  // the loops below stop there without a bounds test of their own.
  QChar Courant() const { return Fini() ? QChar() : m_texte[m_position]; }
  bool EstBlanc() const { return Courant() == u' ' || Courant() == u'\t'; }
  bool EstLettre() const { return Courant().isLetter(); }

  bool SauterBlancs() {
    const qsizetype debut = m_position;
    while (EstBlanc()) ++m_position;
    return m_position > debut;
  }

  bool Passer(QChar c) {
    if (Courant() != c) return false;
    ++m_position;
    return true;
  }

  // One to four digits.
  std::optional<Nombre> LireNombre() {
    const qsizetype debut = m_position;
    int valeur = 0;
    // A fifth digit is read so that the count exceeds 4 and the whole number is refused instead of
    // being split after its fourth digit. The limit of 128 keeps out the digits of other scripts,
    // for which subtracting '0' gives no digit value.
    while (Courant().isDigit() && Courant().unicode() < 128 && m_position - debut < 5) {
      valeur = valeur * 10 + (Courant().unicode() - u'0');
      ++m_position;
    }
    const qsizetype chiffres = m_position - debut;
    if (chiffres == 0 || chiffres > 4) {
      m_position = debut;
      return std::nullopt;
    }
    return Nombre{valeur, chiffres};
  }

  QStringView LireMot() {
    const qsizetype debut = m_position;
    while (EstLettre()) ++m_position;
    return m_texte.mid(debut, m_position - debut);
  }

  int LireMois() {
    const qsizetype debut = m_position;
    // The whole run of letters must be a month name, so "marsouin" is not read as mars; the dot of
    // "janv." is consumed with the name.
    const int mois = MoisDuNom(LireMot());
    if (mois == 0) {
      m_position = debut;
      return 0;
    }
    Passer(u'.');
    return mois;
  }

  void SauterNomDeJour() {
    const qsizetype debut = m_position;
    // The name is dropped only if a blank follows it, after an optional comma; otherwise the
    // scanner returns to the first letter. It is not compared with the weekday of the date read.
    if (EstNomDeJour(LireMot())) {
      Passer(u',');
      if (SauterBlancs()) return;
    }
    m_position = debut;
  }

  // A year that is not the hour of a time following it.
  std::optional<int> LireAnnee() {
    const qsizetype debut = m_position;
    const std::optional<Nombre> annee = LireNombre();
    // A colon shows that the digits were an hour: in "7 mars 14:30" the 14 is given back and the
    // caller takes the current year.
    if (!annee || Courant() == u':') {
      m_position = debut;
      return std::nullopt;
    }
    return AnneeSurQuatreChiffres(annee->valeur, annee->chiffres);
  }

  std::optional<QDate> LireDate() {
    const qsizetype debut = m_position;
    std::optional<QDate> date = LireDateNumerique();
    if (!date) {
      m_position = debut;
      date = LireDateMoisEnLettres();
    }
    // Lire goes on to try a time from here, so a failed date must leave nothing consumed.
    if (!date) m_position = debut;
    return date;
  }

  // 07/03/2024, 7-3-24, 07.03, 2024-03-07, 7 mars 2024, 7-mars-2024.
  std::optional<QDate> LireDateNumerique() {
    const std::optional<Nombre> premier = LireNombre();
    if (!premier) return std::nullopt;
    const QChar separateur = Courant();
    if (separateur == u'/' || separateur == u'-' || separateur == u'.') {
      ++m_position;
      // LireMois does not move when it finds no name, so the second number can still be read from
      // the same place.
      if (const int mois = LireMois()) return LireFinMoisEnLettres(premier->valeur, mois);
      const std::optional<Nombre> second = LireNombre();
      if (!second) return std::nullopt;
      if (premier->chiffres == 4) {
        // Year first: 2024-03-07.
        if (!Passer(separateur)) return std::nullopt;
        const std::optional<Nombre> jour = LireNombre();
        // In "2024-03-14:30" the last number is an hour and no day is left, so the text is
        // refused.
        if (!jour || Courant() == u':') return std::nullopt;
        return DateValide(premier->valeur, second->valeur, jour->valeur);
      }
      const qsizetype apresSecond = m_position;
      std::optional<int> annee;
      if (Passer(separateur)) annee = LireAnnee();
      // Gives back a separator that no year follows. "07/03/" thus leaves its last slash unread
      // and Lire refuses it, while "07.03 14:30" stops after 03 and the time is read next.
      if (!annee) m_position = apresSecond;
      return DateValide(annee.value_or(Horloge::Aujourdhui().year()), second->valeur, premier->valeur);
    }
    if (!SauterBlancs()) return std::nullopt;
    const int mois = LireMois();
    if (!mois) return std::nullopt;
    return LireFinMoisEnLettres(premier->valeur, mois);
  }

  // The optional year after a month name.
  std::optional<QDate> LireFinMoisEnLettres(int jour, int mois) {
    const qsizetype apresMois = m_position;
    std::optional<int> annee;
    // One kind of separator is taken, and it is given back with the position if no year comes
    // after it.
    if (SauterBlancs() || Passer(u'-') || Passer(u'/')) annee = LireAnnee();
    if (!annee) m_position = apresMois;
    return DateValide(annee.value_or(Horloge::Aujourdhui().year()), mois, jour);
  }

  // mars 2024: the first of the month.
  std::optional<QDate> LireDateMoisEnLettres() {
    const int mois = LireMois();
    if (!mois || !SauterBlancs()) return std::nullopt;
    const std::optional<Nombre> annee = LireNombre();
    // "mars 24" is refused here, being neither a full year nor a day in front of its month.
    if (!annee || annee->chiffres < 3 || Courant() == u':') return std::nullopt;
    return DateValide(annee->valeur, mois, 1);
  }

  // 14:30 or 14:30:00.
  std::optional<QTime> LireHeure() {
    const std::optional<Nombre> heures = LireNombre();
    if (!heures || heures->chiffres > 2 || !Passer(u':')) return std::nullopt;
    const std::optional<Nombre> minutes = LireNombre();
    if (!minutes || minutes->chiffres > 2) return std::nullopt;
    int secondes = 0;
    if (Passer(u':')) {
      const std::optional<Nombre> s = LireNombre();
      if (!s || s->chiffres > 2) return std::nullopt;
      secondes = s->valeur;
    }
    // QTime refuses hour 24 and minute 60. One digit per part is enough: "9:5" is 09:05:00.
    const QTime heure(heures->valeur, minutes->valeur, secondes);
    if (!heure.isValid()) return std::nullopt;
    return heure;
  }

  QStringView m_texte;
  qsizetype m_position = 0;
};

// Year first and fields of fixed width make the order of the texts the order of the dates, which
// comparisons in SQL rely on.
QString TexteDuJour(const QDate& date) {
  return date.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
}

// pas must be 1 or -1, as only months 13 and 0 are carried into the next or previous year. The day
// comes from DateReference and not from date: with a reference on the 31st, January 2024 steps to
// 29 February and then to 31 March, so a short month does not shorten the ones after it.
QDate ChangerDeMois(const QDate& date, int pas) {
  if (EstDateZero(DateReference)) DateReference = QDateTime(Horloge::Aujourdhui(), QTime(0, 0));
  int annee = date.year();
  int mois = date.month() + pas;
  if (mois == 13) {
    mois = 1;
    ++annee;
  } else if (mois == 0) {
    mois = 12;
    --annee;
  }
  const int jour = qMin(DateReference.date().day(), QDate(annee, mois, 1).daysInMonth());
  return QDate(annee, mois, jour);
}

}  // namespace

QDateTime DateZero() { return QDateTime(kJourZero, QTime(0, 0)); }

bool EstDateZero(const QDateTime& instant) { return !instant.isValid() || instant == DateZero(); }

std::optional<QDateTime> LireDate(QStringView texte) {
  const QStringView nettoye = texte.trimmed();
  if (nettoye.isEmpty()) return std::nullopt;
  return LecteurDate(nettoye).Lire();
}

QString DateDuJour() { return Horloge::Aujourdhui().toString(QStringLiteral("dd/MM/yyyy")); }

std::optional<QString> DateSQL(const QString& texte) {
  const std::optional<QDateTime> instant = LireDate(texte);
  if (!instant) return std::nullopt;
  // A time alone is accepted too and gives the day zero, "1899-12-30 00:00:00".
  return TexteDuJour(instant->date());
}

QString DateSQL(const QDate& date) { return TexteDuJour(date); }

QString DateSQL(const QDateTime& instant) { return TexteDuJour(instant.date()); }

QDate AvancerMois(const QDate& date) { return ChangerDeMois(date, 1); }

QDate ReculerMois(const QDate& date) { return ChangerDeMois(date, -1); }

}  // namespace Dates
