#include "mail/MotifsTexte.h"


MotifsTexte::MotifsTexte(const QStringList& motifs) : m_motifs(motifs), m_classe(65536, 0) {
  for (const QString& motif : motifs)
    for (QChar c : motif)
      if (m_classe[c.unicode()] == 0) m_classe[c.unicode()] = std::uint8_t(m_classes++);

  // The trie, then the failure links breadth first, folded into a complete
  // transition table.
  std::vector<std::vector<int>> trie(1, std::vector<int>(m_classes, 0));
  m_sorties.assign(1, 0);
  for (qsizetype i = 0; i < motifs.size() && i < 64; ++i) {
    if (motifs[i].isEmpty()) continue;
    m_plusLong = qMax(m_plusLong, motifs[i].size());
    int etat = 0;
    for (QChar c : motifs[i]) {
      const int k = m_classe[c.unicode()];
      if (trie[etat][k] == 0) {
        trie.emplace_back(m_classes, 0);
        m_sorties.push_back(0);
        trie[etat][k] = int(trie.size()) - 1;
      }
      etat = trie[etat][k];
    }
    m_sorties[etat] |= std::uint64_t(1) << i;
    m_tous |= std::uint64_t(1) << i;
  }
  const int n = int(trie.size());
  m_transitions.assign(size_t(n) * m_classes, 0);
  std::vector<int> repli(n, 0), file;
  for (int k = 0; k < m_classes; ++k) {
    m_transitions[k] = trie[0][k];
    if (trie[0][k]) file.push_back(trie[0][k]);
  }
  for (size_t tete = 0; tete < file.size(); ++tete) {
    const int e = file[tete];
    m_sorties[e] |= m_sorties[repli[e]];
    for (int k = 0; k < m_classes; ++k) {
      const int s = trie[e][k];
      if (s) {
        repli[s] = m_transitions[size_t(repli[e]) * m_classes + k];
        m_transitions[size_t(e) * m_classes + k] = s;
        file.push_back(s);
      } else {
        m_transitions[size_t(e) * m_classes + k] = m_transitions[size_t(repli[e]) * m_classes + k];
      }
    }
  }
  m_pas.resize(m_transitions.size());
  for (size_t k = 0; k < m_transitions.size(); ++k) {
    const int suivant = m_transitions[k];
    m_pas[k] = std::uint32_t(suivant * m_classes) | (m_sorties[size_t(suivant)] != 0 ? kSortie : 0);
  }
}

// A long text is read in four parts at once: four independent walks that the
// processor overlaps. A walk starts from the root as many characters before
// its part as the longest text holds: the automaton's state only depends on
// that many last characters, so from its part on it is the state of a walk
// from the start, and what it finds before its part is found by the walk
// of the part before. The walks step through m_pas, where a state is its
// row's offset and carries kSortie when it ends a text: one load a step, and
// the outputs looked up only at such a state.
std::uint64_t MotifsTexte::Trouves(QStringView texte) const {
  const char16_t* p = texte.utf16();
  const qsizetype n = texte.size();
  const std::uint32_t* pas = m_pas.data();
  const std::uint8_t* classe = m_classe.data();
  const auto sorties = [this](std::uint32_t e) { return m_sorties[(e & ~kSortie) / std::uint32_t(m_classes)]; };
  std::uint64_t trouves = 0;
  constexpr int kVoies = 4;
  if (n < 16 * m_plusLong + 4096) {
    std::uint32_t e = 0;
    for (qsizetype i = 0; i < n; ++i) {
      e = pas[(e & ~kSortie) + classe[p[i]]];
      if ((e & kSortie) == 0) continue;
      trouves |= sorties(e);
      if (trouves == m_tous) break;
    }
    return trouves;
  }
  qsizetype position[kVoies], debut[kVoies], fin[kVoies];
  std::uint32_t e[kVoies];
  const char16_t* debuts[kVoies];
  for (int v = 0; v < kVoies; ++v) {
    debut[v] = n / kVoies * v;
    fin[v] = v + 1 == kVoies ? n : n / kVoies * (v + 1);
    position[v] = qMax<qsizetype>(0, debut[v] - m_plusLong);
    e[v] = 0;
    debuts[v] = p + position[v];
  }
  qsizetype ensemble = fin[0] - position[0];
  for (int v = 1; v < kVoies; ++v) ensemble = qMin(ensemble, fin[v] - position[v]);
  for (qsizetype k = 0; k < ensemble; ++k) {
    std::uint32_t une = 0;
#pragma GCC unroll 4
    for (int v = 0; v < kVoies; ++v) {
      e[v] = pas[(e[v] & ~kSortie) + classe[debuts[v][k]]];
      une |= e[v];
    }
    if ((une & kSortie) == 0) continue;
    for (int v = 0; v < kVoies; ++v)
      if ((e[v] & kSortie) != 0 && position[v] + k >= debut[v]) trouves |= sorties(e[v]);
    if (trouves == m_tous) return trouves;
  }
  for (int v = 0; v < kVoies; ++v) {
    for (qsizetype i = position[v] + ensemble; i < fin[v]; ++i) {
      e[v] = pas[(e[v] & ~kSortie) + classe[p[i]]];
      if ((e[v] & kSortie) != 0 && i >= debut[v]) trouves |= sorties(e[v]);
    }
  }
  return trouves;
}

std::uint64_t MotifsTexte::Bit(QStringView motif) const {
  for (qsizetype i = 0; i < m_motifs.size() && i < 64; ++i)
    if (!m_motifs[i].isEmpty() && m_motifs[i] == motif) return std::uint64_t(1) << i;
  return 0;
}

namespace {

struct TableMajuscules {
  char16_t caracteres[256][2];
  std::uint8_t longueurs[256];
  // The upper case of each character that stays one character, else 0.
  char16_t simples[256];
};

const TableMajuscules& Majuscules256() {
  static const TableMajuscules table = [] {
    TableMajuscules t{};
    for (int c = 0; c < 256; ++c) {
      const QString haute = QString(QChar(char16_t(c))).toUpper();
      Q_ASSERT(haute.size() >= 1 && haute.size() <= 2);
      t.longueurs[c] = std::uint8_t(haute.size());
      for (qsizetype i = 0; i < haute.size(); ++i) t.caracteres[c][i] = haute.at(i).unicode();
      t.simples[c] = haute.size() == 1 ? haute.at(0).unicode() : 0;
    }
    return t;
  }();
  return table;
}

}  // namespace

const char16_t* MajusculesSimples() { return Majuscules256().simples; }

QString Majuscules(QStringView texte) {
  const TableMajuscules& table = Majuscules256();
  const char16_t* p = texte.utf16();
  const qsizetype n = texte.size();
  // Most texts hold only characters below U+0100 that stay one character:
  // they are written straight into the result.
  QString directe(n, Qt::Uninitialized);
  char16_t* d = reinterpret_cast<char16_t*>(directe.data());
  qsizetype i = 0;
  for (; i < n; ++i) {
    const char16_t c = p[i];
    if (c >= 256 || table.longueurs[c] != 1) break;
    d[i] = table.caracteres[c][0];
  }
  if (i == n) return directe;
  std::vector<char16_t> resultat;
  resultat.reserve(size_t(n) + 16);
  resultat.insert(resultat.end(), d, d + i);
  while (i < n) {
    const char16_t c = p[i];
    if (c < 256) {
      resultat.push_back(table.caracteres[c][0]);
      if (table.longueurs[c] == 2) resultat.push_back(table.caracteres[c][1]);
      ++i;
      continue;
    }
    qsizetype j = i;
    while (j < n && p[j] >= 256) ++j;
    const QString haute = texte.sliced(i, j - i).toString().toUpper();
    const char16_t* h = reinterpret_cast<const char16_t*>(haute.utf16());
    resultat.insert(resultat.end(), h, h + haute.size());
    i = j;
  }
  return QString(reinterpret_cast<const QChar*>(resultat.data()), qsizetype(resultat.size()));
}
