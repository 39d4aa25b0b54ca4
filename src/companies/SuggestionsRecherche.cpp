/*
 * Proposes company names for a typed beginning, from a text file of names reloaded when its date
 * changes. Names are sorted by folded key, so those sharing a beginning are neighbours and a
 * binary search finds the first.
 */
#include "companies/SuggestionsRecherche.h"

#include "core/Chemins.h"
#include "core/CleRecherche.h"
#include "core/Fichiers.h"

#include <QFileInfo>
#include <algorithm>
#include <numeric>

void SuggestionsRecherche::Charger(const QStringList& noms) {
  QStringList cles;
  cles.reserve(noms.size());
  for (const QString& nom : noms) cles << CleRecherche::Replier(nom);
  // Indexes are sorted rather than names, so that m_noms and m_cles get the same order and one
  // position serves both. Equal keys keep their incoming order.
  std::vector<qsizetype> ordre(noms.size());
  std::iota(ordre.begin(), ordre.end(), 0);
  std::stable_sort(ordre.begin(), ordre.end(), [&](qsizetype a, qsizetype b) { return cles[a] < cles[b]; });
  m_noms.clear();
  m_cles.clear();
  for (qsizetype i : ordre) {
    m_noms << noms[i];
    m_cles << cles[i];
  }
}

namespace {

QString FichierCache() { return Chemins::FichierTemporaire(QStringLiteral("CacheSoc.txt")); }

QDateTime DateCache() {
  const QFileInfo info(FichierCache());
  return info.exists() ? info.lastModified() : QDateTime();
}

}  // namespace

bool SuggestionsRecherche::CacheChange() const { return DateCache() != m_dateCache; }

void SuggestionsRecherche::ChargerCache() {
  const QString fichier = FichierCache();
  // Noted before reading, so a rewrite during the read still shows as a change.
  m_dateCache = DateCache();
  // Without a file, the names already loaded stay.
  if (!m_dateCache.isValid()) return;
  QStringList noms = Fichiers::LireFichier(fichier).split(QStringLiteral("\r\n"));
  noms.removeAll(QString());
  Charger(noms);
}

SuggestionsRecherche::Proposition SuggestionsRecherche::Proposer(const QString& texte) const {
  Proposition proposition;
  const QString cle = CleRecherche::Replier(texte);
  // With keys "alpha", "beta", "bravo", "delta" and the key "b", position is 1 and nombre 2; with
  // "c", position is 3 and nombre 0.
  const auto premier = std::lower_bound(m_cles.begin(), m_cles.end(), cle);
  if (premier == m_cles.end()) return proposition;
  proposition.position = int(premier - m_cles.begin());
  for (auto it = premier; it != m_cles.end() && proposition.nombre < kMaxVisibles && it->startsWith(cle); ++it)
    ++proposition.nombre;
  return proposition;
}
