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
}

std::uint64_t MotifsTexte::Trouves(QStringView texte) const {
  std::uint64_t trouves = 0;
  int etat = 0;
  const char16_t* p = texte.utf16();
  const qsizetype n = texte.size();
  for (qsizetype i = 0; i < n; ++i) {
    etat = m_transitions[size_t(etat) * m_classes + m_classe[p[i]]];
    trouves |= m_sorties[etat];
    if (trouves == m_tous) break;
  }
  return trouves;
}

std::uint64_t MotifsTexte::Bit(QStringView motif) const {
  for (qsizetype i = 0; i < m_motifs.size() && i < 64; ++i)
    if (!m_motifs[i].isEmpty() && m_motifs[i] == motif) return std::uint64_t(1) << i;
  return 0;
}

QString Majuscules(QStringView texte) {
  struct Table {
    char16_t caracteres[256][2];
    std::uint8_t longueurs[256];
  };
  static const Table table = [] {
    Table t{};
    for (int c = 0; c < 256; ++c) {
      const QString haute = QString(QChar(char16_t(c))).toUpper();
      Q_ASSERT(haute.size() >= 1 && haute.size() <= 2);
      t.longueurs[c] = std::uint8_t(haute.size());
      for (qsizetype i = 0; i < haute.size(); ++i) t.caracteres[c][i] = haute.at(i).unicode();
    }
    return t;
  }();
  const char16_t* p = texte.utf16();
  const qsizetype n = texte.size();
  std::vector<char16_t> resultat;
  resultat.reserve(size_t(n) + 16);
  for (qsizetype i = 0; i < n;) {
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
