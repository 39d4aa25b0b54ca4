/*
 * Holds amounts as a whole number of millionths and reads, rounds, multiplies, divides and writes
 * them. Reading, products, quotients and rounding away from zero work in 128 bits, then pass
 * through Borner, which clamps the result to 64 bits instead of letting it wrap. DiviserLoin gives
 * the half-away-from-zero rule to all of these but the reading, which looks at one digit. Only
 * Formater goes through a double, once the value has been rounded.
 */
#include "sales/MontantExact.h"

#include "core/Formats.h"

namespace {

bool EstPasse(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == QChar(0x00A0); }

qint64 Puissance(int n) {
  qint64 p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

// Integer division rounded half away from zero.
__int128 DiviserLoin(__int128 a, __int128 b) {
  const bool negatif = (a < 0) != (b < 0);
  if (a < 0) a = -a;
  if (b < 0) b = -b;
  __int128 q = a / b;
  // Doubling the remainder finds the half without fractions: 5 / 2 leaves 1, and 2 >= 2 lifts 2 to
  // 3. The signs were taken off before, so -5 / 2 gives -3.
  if ((a % b) * 2 >= b) ++q;
  return negatif ? -q : q;
}

// The lower bound is minus the maximum, not the type's minimum, so a clamped value can be negated
// in Texte without overflow.
qint64 Borner(__int128 v) {
  constexpr __int128 maxi = std::numeric_limits<qint64>::max();
  return qint64(v > maxi ? maxi : v < -maxi ? -maxi : v);
}

}  // namespace

MontantExact MontantExact::Lire(const QString& texte) {
  qsizetype i = 0;
  const auto courant = [&]() -> QChar {
    while (i < texte.size() && EstPasse(texte.at(i))) ++i;
    // The null character stands for the end of the text: it is neither digit nor separator, so the
    // loop below stops on it.
    return i < texte.size() ? texte.at(i) : QChar();
  };
  bool negatif = false;
  if (courant() == u'+' || courant() == u'-') {
    negatif = courant() == u'-';
    ++i;
  }
  __int128 entier = 0;
  qint64 fraction = 0;
  int decimales = 0;
  bool point = false;
  bool septieme = false;  // the first digit past the sixth decimal, for rounding
  bool vuChiffre = false;
  for (;; ++i) {
    const QChar c = courant();
    if (c >= u'0' && c <= u'9') {
      vuChiffre = true;
      const int chiffre = c.unicode() - u'0';
      if (!point) {
        // Further digits are dropped once the value reaches 2^100, which keeps the later scaling
        // by a million within 128 bits. Such a number is clamped by Borner anyway.
        if (entier < __int128(1) << 100) entier = entier * 10 + chiffre;
      } else if (decimales < 6) {
        fraction = fraction * 10 + chiffre;
        ++decimales;
      } else if (decimales == 6) {
        // Only the seventh decimal decides the rounding: 1,2345675 becomes 1234568 millionths.
        // Counting it makes later digits fall through both tests.
        septieme = chiffre >= 5;
        ++decimales;
      }
    } else if ((c == u'.' || c == u',') && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (!vuChiffre) return MontantExact();
  // Fills the fraction up to six places: the 5 of "2,5" becomes 500000.
  for (int d = qMin(decimales, 6); d < 6; ++d) fraction *= 10;
  __int128 v = entier * kEchelle + fraction + (septieme ? 1 : 0);
  return DepuisMillioniemes(Borner(negatif ? -v : v));
}

MontantExact MontantExact::ArrondiPair(int decimales) const {
  const qint64 pas = Puissance(6 - qBound(0, decimales, 6));
  qint64 q = m_v / pas;
  const qint64 reste = m_v % pas;
  const qint64 double_reste = (reste < 0 ? -reste : reste) * 2;
  // At the exact half only an odd quotient moves: to two decimals, 2,665 stays at 266 hundredths
  // while 2,675 goes from 267 to 268.
  if (double_reste > pas || (double_reste == pas && (q % 2 != 0))) q += m_v < 0 ? -1 : 1;
  return DepuisMillioniemes(q * pas);
}

MontantExact MontantExact::ArrondiLoinDeZero(int decimales) const {
  const qint64 pas = Puissance(6 - qBound(0, decimales, 6));
  return DepuisMillioniemes(Borner(DiviserLoin(m_v, pas) * pas));
}

QString MontantExact::Texte() const {
  const qint64 absolu = m_v < 0 ? -m_v : m_v;
  QString texte = QString::number(absolu / kEchelle);
  // The padding to six digits keeps the leading zeros: 0,05 gives "050000", trimmed to "05".
  QString fraction = QStringLiteral("%1").arg(absolu % kEchelle, 6, 10, QChar(u'0'));
  while (fraction.endsWith(u'0')) fraction.chop(1);
  if (!fraction.isEmpty()) texte += u',' + fraction;
  if (m_v < 0) texte.prepend(u'-');
  return texte;
}

QString MontantExact::Formater(const QString& motif) const {
  const qsizetype point = motif.indexOf(u'.');
  int decimales = 0;
  if (point >= 0)
    for (qsizetype i = point + 1; i < motif.size(); ++i)
      if (motif.at(i) == u'0' || motif.at(i) == u'#') ++decimales;
  // The pattern's own rounding works on the value's decimal text, which a
  // value rounded here first reproduces exactly.
  return Formats::Nombre(ArrondiLoinDeZero(qMin(decimales, 6)).VersDouble(), motif);
}

MontantExact operator*(MontantExact a, MontantExact b) {
  // The raw product counts millionths of millionths, so one scale is divided out: 2,5 x 0,5 is
  // 1250000000000, then 1250000, that is 1,25.
  return MontantExact::DepuisMillioniemes(Borner(DiviserLoin(__int128(a.m_v) * b.m_v, MontantExact::kEchelle)));
}

MontantExact MontantExact::Diviser(MontantExact a, MontantExact b, bool* ok) {
  if (b.m_v == 0) {
    if (ok) *ok = false;
    return MontantExact();
  }
  if (ok) *ok = true;
  // The dividend is scaled first, otherwise the two scales would cancel and leave a whole number:
  // 1 / 3 gives 333333 millionths.
  return DepuisMillioniemes(Borner(DiviserLoin(__int128(a.m_v) * kEchelle, b.m_v)));
}
