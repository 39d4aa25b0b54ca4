#pragma once
// Telephone numbers: one international digit form by the rules of fifteen
// countries, written in the form each use needs.

#include <QLocale>
#include <QString>

// The forms of FormaterNumero.
namespace FormeNumero {
constexpr int Affichage = 0;      // +33(0)6 12 34 56 78
constexpr int Enregistree = 1;    // 0033612345678
constexpr int Numerotation = 2;   // same digits as Enregistree
constexpr int Comparaison = 3;    // same digits as Enregistree
constexpr int Nationale = 4;      // 0612345678 for FR ES CH LU BE DE
constexpr int Exportation = 5;    // 06 12 34 56 78, foreign numbers as Affichage
}  // namespace FormeNumero

// The number in the form of the mode, its country being the one typed in
// `paysCourant` (a country name such as "Belgique", or a code), else the
// country of the system language, else France. Text shorter than six
// characters comes back unchanged; a mode outside 0 to 5 gives "", as does a
// text without any digit. The number ends at its first letter once digits
// have started ("01 23 45 67 89 poste 12" is 01 23 45 67 89).
QString FormaterNumero(const QString& numero, int mode, const QString& paysCourant, const QLocale& langueSysteme);

// The same with the country of the company shown on the companies screen
// (none when it is not loaded) and the system's language; the third argument
// is not used.
QString FormaterNumero(const QString& numero, int mode, int option = 0);

// FormaterNumero for the many numbers of one page, the country read once: a
// French number written nationally, ten digits and nothing else (most
// numbers of a French base), is written at once; any other goes through
// FormaterNumero.
class FormateurDeNumeros {
 public:
  FormateurDeNumeros(int mode, const QString& paysCourant, const QLocale& langueSysteme);
  // FormaterNumero(numero, mode, paysCourant, langueSysteme).
  QString Formater(const QString& numero) const;
  // True when a national French number (ten digits, a 0 then another digit,
  // not 0212) is written grouped by two as it is.
  bool GroupeParDeux() const { return m_national; }

 private:
  int m_mode;
  QString m_pays;
  QLocale m_langue;
  bool m_national;  // the exportation form of French numbers
};

// The country code of a language ("FR", "CH", "" when the language is not one
// of the fifteen countries' own).
QString PaysDeLaLangue(const QLocale& langue);
QString PaysParDefaut();
