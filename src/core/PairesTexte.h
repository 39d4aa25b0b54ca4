#pragma once
// The two-character pieces of a text made of matching keys (upper-case
// letters, digits, blanks; every other character counts as one class): a word
// can only be in the text when each of its pieces is, which lets a reader that
// looks for many words in one text pass over most of them without a search.

#include <QStringView>
#include <bitset>

class PairesTexte {
 public:
  explicit PairesTexte(QStringView texte) {
    for (qsizetype i = 0; i + 1 < texte.size(); ++i) m_bits.set(Index(texte[i], texte[i + 1]));
  }
  // False only when the word cannot be in the text.
  bool PeutContenir(QStringView mot) const {
    for (qsizetype i = 0; i + 1 < mot.size(); ++i)
      if (!m_bits.test(Index(mot[i], mot[i + 1]))) return false;
    return true;
  }

 private:
  static constexpr int kClasses = 38;
  static int Classe(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'A' && u <= u'Z') return u - u'A';
    if (u >= u'0' && u <= u'9') return 26 + (u - u'0');
    if (u == u' ') return 36;
    return 37;
  }
  static int Index(QChar a, QChar b) { return Classe(a) * kClasses + Classe(b); }
  std::bitset<kClasses * kClasses> m_bits;
};
