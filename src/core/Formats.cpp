/*
 * Turns numbers and dates into text by patterns, in French form. Nombre gets its pattern parsed by
 * Analyser, through a per-thread table, has Chiffres round the value into plain digit strings,
 * then lays those digits over the placeholders: PartieEntiere does the left of the decimal point,
 * a loop in Nombre the right. Date works through its pattern one run of equal letters at a time,
 * and TexteDateJet rewrites a stored date without any pattern.
 */
#include "core/Formats.h"

#include "core/Decimal.h"

#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace Formats {

namespace {

const QChar kSeparateurDecimal = u',';
const QChar kSeparateurMilliers = u' ';

bool EstChiffreMotif(QChar c) { return c == u'0' || c == u'#'; }

// The integer and decimal digits of |valeur| rounded to `decimales`, half
// away from zero, on the value's shortest decimal text.
void Chiffres(double valeur, int decimales, QString& entiers, QString& fraction) {
  // Fifteen significant digits hide the binary error: 1.005, held slightly below that, gives the
  // text 1.005 and rounds to 1.01 at two decimals.
  QString plein = QString::number(std::abs(valeur), 'g', 15);
  // An exponent has to be written out, since the cutting at the point below needs plain digits.
  if (plein.contains(u'e')) {
    const std::optional<Decimal> lu = Decimal::Lire(plein);
    plein = lu ? lu->Texte(u'.') : QStringLiteral("0");
  }
  const qsizetype point = plein.indexOf(u'.');
  QString e = point < 0 ? plein : plein.left(point);
  QString f = point < 0 ? QString() : plein.mid(point + 1);
  const bool arrondirHaut = f.size() > decimales && f.at(decimales) >= u'5';
  // The rounding digit was read above, before this cuts it off or pads a short fraction with
  // zeros.
  f.resize(decimales, u'0');
  if (arrondirHaut) {
    QString tout = e + f;
    qsizetype i = tout.size() - 1;
    // Carries through the nines: 9.99 at one decimal joins 9 and 9, becomes 00, takes a 1 in front
    // and is cut again as 10 and 0.
    for (; i >= 0; --i) {
      if (tout.at(i) == u'9') {
        tout[i] = u'0';
      } else {
        tout[i] = QChar(tout.at(i).unicode() + 1);
        break;
      }
    }
    if (i < 0) tout.prepend(u'1');
    e = tout.left(tout.size() - decimales);
    f = tout.right(decimales);
  }
  qsizetype zeros = 0;
  while (zeros < e.size() && e.at(zeros) == u'0') ++zeros;
  // A value below 1 has no integer digits at all, so that "#" shows nothing for it and "0" fills
  // in its own 0.
  entiers = e.mid(zeros);
  fraction = f;
}

// Pattern text without its quoting: literal characters are marked so that
// a quoted "0" is not a placeholder. "%" is a literal that also scales.
struct Element {
  QChar c;
  bool litteral;
};

QList<Element> Decouper(const QString& motif, bool& pourcent) {
  QList<Element> elements;
  for (qsizetype i = 0; i < motif.size(); ++i) {
    const QChar c = motif.at(i);
    if (c == u'\\' && i + 1 < motif.size()) {
      elements.append({motif.at(++i), true});
    } else if (c == u'"') {
      // A quote left open runs to the end of the pattern.
      for (++i; i < motif.size() && motif.at(i) != u'"'; ++i) elements.append({motif.at(i), true});
    } else {
      if (c == u'%') pourcent = true;
      // Points and commas stay unmarked for Analyser, which gives them their meaning.
      elements.append({c, !EstChiffreMotif(c) && c != u'.' && c != u','});
    }
  }
  return elements;
}

bool EstPlace(const Element& e) { return !e.litteral && EstChiffreMotif(e.c); }

QString Litteraux(const QList<Element>& elements, qsizetype debut, qsizetype fin) {
  QString texte;
  for (qsizetype i = debut; i < fin; ++i)
    if (elements.at(i).litteral) texte.append(elements.at(i).c);
  return texte;
}

// The integer part: literals before the first placeholder and after the
// last one always show; those between placeholders once a digit stands on
// their left. Digits fill the placeholders right to left, the leftmost
// taking the rest.
QString PartieEntiere(const QList<Element>& motif, const QString& entiers, bool grouper) {
  qsizetype premier = -1;
  qsizetype dernier = -1;
  qsizetype places = 0;
  for (qsizetype i = 0; i < motif.size(); ++i) {
    if (!EstPlace(motif.at(i))) continue;
    if (premier < 0) premier = i;
    dernier = i;
    ++places;
  }
  if (places == 0) return Litteraux(motif, 0, motif.size());
  QString corps;
  QString enAttente;
  qsizetype reste = entiers.size();
  qsizetype vus = 0;
  for (qsizetype i = dernier; i >= premier; --i) {
    const Element& e = motif.at(i);
    if (!EstPlace(e)) {
      if (e.litteral) enAttente.prepend(e.c);
      continue;
    }
    ++vus;
    QString chiffres;
    // The leftmost placeholder takes all the digits still left: 12345 in "##-##" gives 123-45,
    // while 45 gives 45 and the waiting dash is dropped.
    if (vus == places) {
      chiffres = entiers.left(reste);
      reste = 0;
    } else if (reste > 0) {
      chiffres = entiers.at(--reste);
    }
    if (chiffres.isEmpty() && e.c == u'0') chiffres = QStringLiteral("0");
    if (chiffres.isEmpty()) continue;
    corps.prepend(enAttente);
    enAttente.clear();
    corps.prepend(chiffres);
  }
  if (grouper) {
    // Only the run of leading digits is grouped by thousands.
    qsizetype fin = 0;
    while (fin < corps.size() && corps.at(fin).isDigit()) ++fin;
    // Goes from right to left, so the positions still to come do not shift: 1234567 is cut at 4,
    // then at 1.
    for (qsizetype p = fin - 3; p > 0; p -= 3) corps.insert(p, kSeparateurMilliers);
  }
  return Litteraux(motif, 0, premier) + corps + Litteraux(motif, dernier + 1, motif.size());
}

// A pattern read once: its integer and decimal parts.
struct Motif {
  QList<Element> entier;
  QList<Element> decimal;
  bool pourcent = false;
  bool grouper = false;
  // Number of decimals to round to. In "0.0#" it is 2 and obligatoires is 1, the count of decimals
  // that stay even when they are zeros.
  int places = 0;
  int obligatoires = 0;
};

Motif Analyser(const QString& texte) {
  Motif m;
  const QList<Element> elements = Decouper(texte, m.pourcent);
  bool point = false;
  for (const Element& e : elements) {
    if (!e.litteral && e.c == u'.' && !point) {
      point = true;
      continue;
    }
    // A comma left of the point only switches grouping on, wherever it stands; right of the point
    // it is ignored.
    if (point) {
      if (e.litteral || EstChiffreMotif(e.c)) m.decimal.append(e);
    } else if (!e.litteral && e.c == u',') {
      m.grouper = true;
    } else {
      m.entier.append(e);
    }
  }
  for (const Element& e : m.decimal) {
    if (!EstPlace(e)) continue;
    ++m.places;
    if (e.c == u'0') ++m.obligatoires;
  }
  return m;
}

// The few patterns of the program, each read once per thread.
const Motif& MotifLu(const QString& texte) {
  thread_local QHash<QString, Motif> lus;
  auto it = lus.constFind(texte);
  if (it == lus.constEnd()) {
    // Keeps the table to 65 patterns at most. Clearing or inserting can invalidate references
    // given out earlier, so a caller must be done with one before asking for another.
    if (lus.size() > 64) lus.clear();
    it = lus.insert(texte, Analyser(texte));
  }
  return *it;
}

}  // namespace

QString NombreGeneral(double valeur) {
  QString texte = QString::number(valeur, 'g', 15);
  if (texte.contains(u'e')) {
    if (const std::optional<Decimal> lu = Decimal::Lire(texte)) texte = lu->Texte(u'.');
  }
  texte.replace(u'.', kSeparateurDecimal);
  return texte;
}

QString Nombre(double valeur, const QString& motif) {
  // Infinities and NaN have no digits for Chiffres to cut.
  if (motif.isEmpty() || !std::isfinite(valeur)) return NombreGeneral(valeur);
  const Motif& m = MotifLu(motif);
  const QList<Element>& entier = m.entier;
  const QList<Element>& decimal = m.decimal;
  const bool grouper = m.grouper;
  const int places = m.places;
  const int obligatoires = m.obligatoires;
  // Scaled before rounding: 0.1234 in "0.0%" becomes 12.34 and shows as 12,3%.
  if (m.pourcent) valeur *= 100;
  QString entiers;
  QString fraction;
  Chiffres(valeur, places, entiers, fraction);
  // Judged after rounding, so that -0.004 in "0.00" shows as 0,00 without a minus sign.
  const bool nul = entiers.isEmpty() && std::all_of(fraction.begin(), fraction.end(), [](QChar c) { return c == u'0'; });
  QString sortie = PartieEntiere(entier, entiers, grouper);
  // Optional trailing digits that are zeros are dropped, and the separator
  // with them when no digit is left after it.
  QString f = fraction;
  while (f.size() > obligatoires && f.endsWith(u'0')) f.chop(1);
  if (!f.isEmpty()) sortie += kSeparateurDecimal;
  qsizetype k = 0;
  for (const Element& e : decimal) {
    if (EstPlace(e)) {
      if (k < f.size()) sortie.append(f.at(k));
      // Counts on past the digits that were dropped; literals among them still show.
      ++k;
    } else {
      sortie.append(e.c);
    }
  }
  if (valeur < 0 && !nul) sortie.prepend(u'-');
  return sortie;
}

QString Date(const QDateTime& instant, const QString& motif) {
  // Day and month names are French whatever the system's language.
  static const QLocale francais(QLocale::French, QLocale::France);
  const QDate jour = instant.date();
  const QTime heure = instant.time();
  QString sortie;
  bool apresHeure = false;
  for (qsizetype i = 0; i < motif.size();) {
    const QChar c = motif.at(i).toLower();
    qsizetype n = 1;
    while (i + n < motif.size() && motif.at(i + n).toLower() == c) ++n;
    const QString deux = QStringLiteral("%1");
    switch (c.unicode()) {
      case u'd':
        if (n == 1) sortie += QString::number(jour.day());
        else if (n == 2) sortie += deux.arg(jour.day(), 2, 10, QChar(u'0'));
        else if (n == 3) sortie += francais.dayName(jour.dayOfWeek(), QLocale::ShortFormat);
        else sortie += francais.dayName(jour.dayOfWeek());
        apresHeure = false;
        break;
      case u'm':
        // One or two m after an hour are minutes: in "dd/mm hh:mm" the first pair is the month,
        // the second the minutes. Separators, n and s leave the flag as it is; d, m and y clear
        // it.
        if (apresHeure && n <= 2) {
          sortie += n == 1 ? QString::number(heure.minute()) : deux.arg(heure.minute(), 2, 10, QChar(u'0'));
        } else if (n == 1) sortie += QString::number(jour.month());
        else if (n == 2) sortie += deux.arg(jour.month(), 2, 10, QChar(u'0'));
        else if (n == 3) sortie += francais.monthName(jour.month(), QLocale::ShortFormat);
        else sortie += francais.monthName(jour.month());
        apresHeure = false;
        break;
      case u'y':
        sortie += n <= 2 ? deux.arg(jour.year() % 100, 2, 10, QChar(u'0')) : QString::number(jour.year());
        apresHeure = false;
        break;
      case u'h':
        sortie += n == 1 ? QString::number(heure.hour()) : deux.arg(heure.hour(), 2, 10, QChar(u'0'));
        apresHeure = true;
        break;
      case u'n':
        sortie += n == 1 ? QString::number(heure.minute()) : deux.arg(heure.minute(), 2, 10, QChar(u'0'));
        break;
      case u's':
        sortie += n == 1 ? QString::number(heure.second()) : deux.arg(heure.second(), 2, 10, QChar(u'0'));
        break;
      default:
        // Taken from the pattern itself rather than from the lowered letter, so its case is kept.
        sortie += motif.mid(i, n);
        break;
    }
    i += n;
  }
  return sortie;
}

QString TexteDateJet(const QString& stocke) {
  static const QRegularExpression forme(
      QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})(?: (\\d{2}):(\\d{2}):(\\d{2}))?$"));
  const QRegularExpressionMatch lu = forme.match(stocke);
  if (!lu.hasMatch()) return stocke;
  const QDate jour(lu.captured(1).toInt(), lu.captured(2).toInt(), lu.captured(3).toInt());
  const QTime heure = lu.captured(4).isEmpty()
                          ? QTime(0, 0)
                          : QTime(lu.captured(4).toInt(), lu.captured(5).toInt(), lu.captured(6).toInt());
  // A well-formed text that names no real day or time also comes back as stored.
  if (!jour.isValid() || !heure.isValid()) return stocke;
  const QString texteHeure = heure.toString(QStringLiteral("HH:mm:ss"));
  // Tested before midnight is, so "1899-12-30" alone gives 00:00:00 rather than a date.
  if (jour == QDate(1899, 12, 30)) return texteHeure;
  const QString texteJour = jour.toString(QStringLiteral("dd/MM/yyyy"));
  if (heure == QTime(0, 0)) return texteJour;
  return texteJour + u' ' + texteHeure;
}

}  // namespace Formats
