/*
 * Builds, reads, rounds and prints exact decimals held as a sign, a string of digits and a power
 * of ten. Values made from digits go through DepuisChiffres, which normalises them; equality,
 * EstNul and the halfway test of Arrondi depend on that single form. AuFormatDecimal96 calls
 * Arrondi repeatedly, giving up one decimal at a time until the value fits.
 */
#include "core/Decimal.h"

#include <cstdlib>

namespace {

// Exponents beyond this say nothing more about a value held by a double or
// the 96-bit decimal type; keeping them bounded keeps the texts short.
constexpr qint64 kExposantMax = 1'000'000;

constexpr QStringView kMaximum96 = u"79228162514264337593543950335";
constexpr int kDecimalesMax96 = 28;

bool EstChiffre(QChar c) { return c >= u'0' && c <= u'9'; }

qint64 Borner(qint64 exposant) { return qBound(-kExposantMax, exposant, kExposantMax); }

// Adds one to a string of digits, carrying to the left.
QString PlusUn(QString chiffres) {
  for (qsizetype i = chiffres.size() - 1; i >= 0; --i) {
    if (chiffres.at(i) != u'9') {
      chiffres[i] = QChar(chiffres.at(i).unicode() + 1);
      return chiffres;
    }
    chiffres[i] = u'0';
  }
  // Reached when all digits were 9 or there were none: "99" becomes "100", and "" becomes "1", as
  // when 0.7 is rounded to no decimals.
  return u'1' + chiffres;
}

}  // namespace

Decimal Decimal::DepuisEntier(qint64 valeur) {
  const bool negatif = valeur < 0;
  QString chiffres = QString::number(valeur);
  // The sign is cut from the text because the lowest qint64 has no positive counterpart to negate
  // to.
  if (negatif) chiffres.remove(0, 1);
  return DepuisChiffres(negatif, chiffres, 0);
}

Decimal Decimal::DepuisChiffres(bool negatif, QStringView chiffres, qint64 exposant) {
  Decimal d;
  d.m_negatif = negatif;
  d.m_chiffres = chiffres.toString();
  d.m_exposant = Borner(exposant);
  d.Normaliser();
  return d;
}

std::optional<Decimal> Decimal::Lire(QStringView texte) {
  qsizetype i = 0;
  const qsizetype n = texte.size();
  bool negatif = false;
  if (i < n && (texte[i] == u'+' || texte[i] == u'-')) negatif = texte[i++] == u'-';
  QString chiffres;
  qint64 decimales = 0;
  while (i < n && EstChiffre(texte[i])) chiffres += texte[i++];
  if (i < n && texte[i] == u'.') {
    ++i;
    while (i < n && EstChiffre(texte[i])) {
      chiffres += texte[i++];
      ++decimales;
    }
  }
  if (chiffres.isEmpty()) return std::nullopt;
  qint64 exposant = 0;
  if (i < n && (texte[i] == u'e' || texte[i] == u'E')) {
    ++i;
    bool exposantNegatif = false;
    if (i < n && (texte[i] == u'+' || texte[i] == u'-')) exposantNegatif = texte[i++] == u'-';
    // Bounding after each digit keeps a very long exponent from overflowing.
    if (i >= n || !EstChiffre(texte[i])) return std::nullopt;
    while (i < n && EstChiffre(texte[i])) exposant = Borner(exposant * 10 + (texte[i++].unicode() - u'0'));
    if (exposantNegatif) exposant = -exposant;
  }
  if (i != n) return std::nullopt;
  // Digits after the point lower the exponent: "12.50e3" gives 1250 with exponent 3 - 2 = 1,
  // normalised to 125 × 10^2.
  return DepuisChiffres(negatif, chiffres, exposant - decimales);
}

void Decimal::Normaliser() {
  qsizetype debut = 0;
  while (debut < m_chiffres.size() && m_chiffres.at(debut) == u'0') ++debut;
  qsizetype fin = m_chiffres.size();
  while (fin > debut && m_chiffres.at(fin - 1) == u'0') --fin;
  // Zeros cut on the right go into the exponent, 1500 becoming 15 × 10^2; those cut on the left
  // change nothing.
  m_exposant = Borner(m_exposant + (m_chiffres.size() - fin));
  m_chiffres = m_chiffres.mid(debut, fin - debut);
  if (m_chiffres.isEmpty()) {
    // Zero has no sign, so "-0" equals "0".
    m_negatif = false;
    m_exposant = 0;
  }
}

Decimal Decimal::Arrondi(int decimales) const {
  if (m_exposant >= -qint64(decimales)) return *this;
  const qint64 aRetirer = -qint64(decimales) - m_exposant;
  // More digits to remove than there are means less than a tenth of the last place kept: 0.004 to
  // one decimal is zero.
  if (aRetirer > m_chiffres.size()) return Decimal();

  const qsizetype gardes = m_chiffres.size() - qsizetype(aRetirer);
  QString resultat = m_chiffres.left(gardes);
  const QChar premierRetire = m_chiffres.at(gardes);
  // The digits carry no trailing zero: anything after a 5 is above half.
  const bool moitieExacte = premierRetire == u'5' && aRetirer == 1;
  const bool dernierImpair = !resultat.isEmpty() && (resultat.back().unicode() - u'0') % 2 == 1;
  // For 1.005 to two decimals the 5 is an exact half and the kept 100 ends in an even digit, so
  // the result is 1; 1.015 keeps 101, which is odd, and gives 1.02.
  const bool arrondirAuDessus = premierRetire > u'5' || (premierRetire == u'5' && (!moitieExacte || dernierImpair));
  if (arrondirAuDessus) resultat = PlusUn(resultat);
  return DepuisChiffres(m_negatif, resultat, -qint64(decimales));
}

std::optional<Decimal> Decimal::AuFormatDecimal96() const {
  Decimal d = Arrondi(kDecimalesMax96);
  while (!d.EstNul()) {
    const qint64 decimales = d.m_exposant < 0 ? -d.m_exposant : 0;
    const qint64 longueurEntier = d.m_chiffres.size() + (d.m_exposant > 0 ? d.m_exposant : 0);
    // longueurEntier is the length of the number without its decimal point. Comparing the texts
    // ranks them as numbers only because both have 29 digits there.
    const bool tient = longueurEntier < kMaximum96.size() ||
                       (longueurEntier == kMaximum96.size() &&
                        QString(d.m_chiffres + QString(qsizetype(longueurEntier - d.m_chiffres.size()), u'0')) <=
                            kMaximum96);
    if (tient) return d;
    if (decimales == 0) return std::nullopt;
    d = d.Arrondi(int(decimales - 1));
  }
  return d;
}

double Decimal::VersDouble() const {
  if (EstNul()) return 0.0;
  const QByteArray texte = (m_negatif ? QByteArray("-") : QByteArray()) + m_chiffres.toLatin1() + 'e' +
                           QByteArray::number(m_exposant);
  // The text holds no decimal point, so strtod reads it alike under any locale.
  return std::strtod(texte.constData(), nullptr);
}

QString Decimal::Texte(QChar separateurDecimal) const {
  if (EstNul()) return QStringLiteral("0");
  QString texte;
  if (m_exposant >= 0) {
    texte = m_chiffres + QString(qsizetype(m_exposant), u'0');
  } else {
    // point is the place of the decimal mark among the digits: 15 × 10^-1 gives 1 and "1,5", while
    // 1 × 10^-3 gives -2, hence two zeros after the mark, "0,001".
    const qint64 point = m_chiffres.size() + m_exposant;
    if (point > 0)
      texte = m_chiffres.left(point) + separateurDecimal + m_chiffres.mid(point);
    else
      texte = u'0' + QString(separateurDecimal) + QString(qsizetype(-point), u'0') + m_chiffres;
  }
  return m_negatif ? u'-' + texte : texte;
}
