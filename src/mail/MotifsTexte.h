#pragma once
// Which of a few dozen fixed texts occur in a text, found in one pass over
// it (an Aho-Corasick automaton) instead of one search per text: the rules
// that classify mail ask of the same long text whether it holds each of
// their phrases. Matching is exact, character for character, and occurrences
// may overlap, as QString::contains finds them one by one.

#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <vector>

class MotifsTexte {
 public:
  // At most 64 non-empty texts; bit i of a result stands for motifs[i].
  explicit MotifsTexte(const QStringList& motifs);

  // The texts found in texte.
  std::uint64_t Trouves(QStringView texte) const;
  // The bit of a text given to the constructor (0 when it was not).
  std::uint64_t Bit(QStringView motif) const;
  std::uint64_t Tous() const { return m_tous; }

 private:
  QStringList m_motifs;
  std::uint64_t m_tous = 0;
  int m_classes = 1;                   // class 0: a character no text holds
  qsizetype m_plusLong = 0;            // the length of the longest text
  std::vector<std::uint8_t> m_classe;  // of every UTF-16 unit
  std::vector<int> m_transitions;      // state * m_classes + class
  // m_transitions as row offsets, kSortie on a state that ends a text.
  static constexpr std::uint32_t kSortie = 1u << 31;
  std::vector<std::uint32_t> m_pas;
  std::vector<std::uint64_t> m_sorties;
};

// QString::toUpper of texte, faster on the mail's texts: the characters below
// U+0100 (one or two characters each: "ß" gives "SS") from a table that Qt's
// own mapping filled, the runs of other characters mapped by Qt. Qt's upper
// case of a character does not depend on its neighbours, so the pieces give
// the whole.
QString Majuscules(QStringView texte);
// For each character below U+0100, its upper case when that is one character
// (what Majuscules writes for it), else 0 ("ß").
const char16_t* MajusculesSimples();
