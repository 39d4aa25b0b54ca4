#pragma once
// The company names offered under the search box while the user types. The
// names are kept in the order of the comparison the look-up uses (lower
// case, character code by character code), so that every name that begins
// with the typed text follows the position found.

#include <QDateTime>
#include <QString>
#include <QStringList>

class SuggestionsRecherche {
 public:
  static constexpr int kMaxVisibles = 15;
  static constexpr int kHauteurEntree = 200;  // twips

  // Sorts the names; the order of the list given does not matter.
  void Charger(const QStringList& noms);
  // The names of the company-name cache of the temporary folder, when it
  // exists.
  void ChargerCache();
  // The cache was written (or removed) since it was last read: the start of
  // the program removes it and its background run writes it anew, often after
  // the company screen was loaded.
  bool CacheChange() const;
  const QStringList& Noms() const { return m_noms; }

  struct Proposition {
    // First entry that does not sort before the text; -1 when every entry
    // sorts before it.
    int position = -1;
    // Entries from the position on that begin with the text, at most 15.
    int nombre = 0;
    bool Visible() const { return nombre > 0; }
    int HauteurTwips() const { return kHauteurEntree * nombre + kHauteurEntree; }
  };
  Proposition Proposer(const QString& texte) const;

 private:
  QStringList m_noms;
  QStringList m_cles;  // the names in lower case, same order
  QDateTime m_dateCache;  // of the cache read last; invalid when none was
};
