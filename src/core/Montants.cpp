/*
 * Reads an amount from typed text and rounds it before it becomes a double. ValeurArrondie turns
 * commas into points, LecteurNombre scans the digits into a Decimal, and the rounding is done on
 * that exact value.
 */
#include "core/Montants.h"

#include "core/Decimal.h"
#include "core/Principale.h"

#include <cmath>

namespace Montants {

namespace {

// The plain numeric scan of the design: optional sign, digits, at most one
// decimal point, an optional exponent (E or D, optional sign, digits).
class LecteurNombre {
 public:
  // Keeps only a view: the text must outlive the reader.
  explicit LecteurNombre(QStringView texte) : m_texte(texte) {}

  Decimal Lire() {
    bool negatif = false;
    if (Courant() == u'+' || Courant() == u'-') {
      negatif = Courant() == u'-';
      Avancer();
    }
    QString chiffres;
    qint64 decimales = 0;
    bool point = false;
    for (;; Avancer()) {
      const QChar c = Courant();
      if (EstChiffre(c)) {
        chiffres += c;
        if (point) ++decimales;
      } else if (c == u'.' && !point) {
        point = true;
      } else {
        break;
      }
    }
    if (chiffres.isEmpty()) return Decimal();
    // The digits are kept without their point and the exponent makes up for it: "12.5" gives "125"
    // and -1, "1.5E3" gives "15" and 3 - 1 = 2.
    return Decimal::DepuisChiffres(negatif, chiffres, LireExposant() - decimales);
  }

 private:
  static bool EstChiffre(QChar c) { return c >= u'0' && c <= u'9'; }
  static bool EstPasse(QChar c) { return c == u' ' || c == u'\t' || c == u'\n'; }

  // Passes over blanks before looking, so "1 234" reads as 1234. At the end it gives a null
  // character, which ends every loop here.
  QChar Courant() {
    while (m_position < m_texte.size() && EstPasse(m_texte[m_position])) ++m_position;
    return m_position < m_texte.size() ? m_texte[m_position] : QChar();
  }
  void Avancer() { ++m_position; }

  qint64 LireExposant() {
    const QChar lettre = Courant().toUpper();
    if (lettre != u'E' && lettre != u'D') return 0;
    Avancer();
    bool negatif = false;
    if (Courant() == u'+' || Courant() == u'-') {
      negatif = Courant() == u'-';
      Avancer();
    }
    qint64 exposant = 0;
    // The cap keeps a long run of digits from overflowing the 64-bit exponent.
    for (; EstChiffre(Courant()); Avancer()) exposant = qMin<qint64>(exposant * 10 + (Courant().unicode() - u'0'), 1'000'000);
    return negatif ? -exposant : exposant;
  }

  QStringView m_texte;
  qsizetype m_position = 0;
};

}  // namespace

double ValeurArrondie(const QString& texte) {
  QString pointe = texte;
  pointe.replace(u',', u'.');
  // As a double 2.675 lies just below the half; as a Decimal it is exactly halfway, so two
  // decimals give 2.68. A negative FinDeci counts as 0.
  const Decimal valeur = LecteurNombre(pointe).Lire().Arrondi(qMax(Principale::FinDeci, 0));
  const double resultat = valeur.VersDouble();
  // Beyond the range of a double there is no amount to give.
  return std::isfinite(resultat) ? resultat : 0.0;
}

}  // namespace Montants
