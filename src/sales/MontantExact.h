#pragma once
// Exact decimal arithmetic of financial documents: a value in millionths,
// so that 2,675 is the halfway case it looks like and sums do not drift as
// binary numbers do.

#include <QString>
#include <QtGlobal>

class MontantExact {
 public:
  static constexpr qint64 kEchelle = 1'000'000;

  MontantExact() = default;
  static MontantExact DepuisMillioniemes(qint64 v) {
    MontantExact m;
    m.m_v = v;
    return m;
  }
  static MontantExact DepuisEntier(qint64 v) { return DepuisMillioniemes(v * kEchelle); }

  // The number a text begins with, as the editor's fields are read: a comma
  // is a decimal point, blanks are passed over, the reading stops at the
  // first character that cannot continue the number; 0 when there is none.
  // Digits beyond the sixth decimal are rounded off.
  static MontantExact Lire(const QString& texte);

  // Rounded to that many decimals (0 to 6), halves to the even neighbour or
  // away from zero.
  MontantExact ArrondiPair(int decimales) const;
  MontantExact ArrondiLoinDeZero(int decimales) const;

  // The shortest decimal text, with a decimal comma ("1234,5", "-3", "0,25").
  QString Texte() const;
  // Written with a format pattern (Formats::Nombre), the value first
  // rounded half away from zero to the pattern's decimals.
  QString Formater(const QString& motif) const;
  double VersDouble() const { return double(m_v) / kEchelle; }
  qint64 Millioniemes() const { return m_v; }
  bool EstNul() const { return m_v == 0; }

  friend MontantExact operator+(MontantExact a, MontantExact b) { return DepuisMillioniemes(a.m_v + b.m_v); }
  friend MontantExact operator-(MontantExact a, MontantExact b) { return DepuisMillioniemes(a.m_v - b.m_v); }
  // Products and quotients are rounded half away from zero to the millionth.
  friend MontantExact operator*(MontantExact a, MontantExact b);
  // Division by zero gives nullopt-like behaviour through ok.
  static MontantExact Diviser(MontantExact a, MontantExact b, bool* ok);
  friend bool operator==(MontantExact a, MontantExact b) { return a.m_v == b.m_v; }
  friend bool operator<(MontantExact a, MontantExact b) { return a.m_v < b.m_v; }
  friend bool operator>(MontantExact a, MontantExact b) { return a.m_v > b.m_v; }

 private:
  qint64 m_v = 0;
};
