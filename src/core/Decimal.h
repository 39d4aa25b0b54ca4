#pragma once
// An exact decimal number: a sign, decimal digits and a power of ten. Amounts
// typed by the user are rounded on their digits, so that a typed 1,005 is the
// halfway case it looks like, and JSON numbers keep every digit they were
// written with.

#include <QString>
#include <QStringView>
#include <optional>

class Decimal {
 public:
  Decimal() = default;  // zero
  static Decimal DepuisEntier(qint64 valeur);
  // chiffres: decimal digits (at least none); the value is
  // ±chiffres × 10^exposant.
  static Decimal DepuisChiffres(bool negatif, QStringView chiffres, qint64 exposant);
  // Strict reading of [+-]digits[.digits][(e|E)[+-]digits] with "." as the
  // decimal point whatever the regional settings; at least one digit before
  // the exponent, and digits after an exponent letter.
  static std::optional<Decimal> Lire(QStringView texte);

  // Rounded to that many decimals, a halfway value going to the even
  // neighbour.
  Decimal Arrondi(int decimales) const;
  // The value as the 96-bit decimal type holds it: at most 28 decimals (the
  // rest rounded off) and at most 79228162514264337593543950335 without its
  // decimal point; nullopt when it does not fit.
  std::optional<Decimal> AuFormatDecimal96() const;

  bool EstNul() const { return m_chiffres.isEmpty(); }
  double VersDouble() const;
  // Plain notation without an exponent or trailing zeros, in the regional
  // form: "-1,5", "1500", "0,001" with the comma.
  QString Texte(QChar separateurDecimal = u',') const;

  friend bool operator==(const Decimal& a, const Decimal& b) {
    return a.m_negatif == b.m_negatif && a.m_exposant == b.m_exposant && a.m_chiffres == b.m_chiffres;
  }

 private:
  void Normaliser();

  bool m_negatif = false;
  QString m_chiffres;  // no leading or trailing zero; empty for zero
  qint64 m_exposant = 0;
};
