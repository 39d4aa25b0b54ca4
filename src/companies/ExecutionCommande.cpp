/*
 * Runs the statements of one command inside a single transaction that the constructor opens, and
 * keeps one success flag that the later calls test first. The first failure stores its text and
 * lowers the flag; from then on statements, journal writes and reads return at once, so a caller
 * may chain them and look only at what Terminer answers. The failure function set by tests is
 * asked before the database is touched.
 */
#include "companies/ExecutionCommande.h"

#include <QRegularExpression>

namespace CommandesListe {

namespace {
// One function for the whole program: it stays in force for every later run until DefinirPanne
// replaces it.
std::function<bool(const QString&)>& Panne() {
  static std::function<bool(const QString&)> panne;
  return panne;
}
}  // namespace

QList<qint64> Numeros(const QString& selection) {
  static const QRegularExpression kSeparateurs(QStringLiteral("[\\s,]+"));
  QList<qint64> numeros;
  for (const QString& partie : selection.split(kSeparateurs, Qt::SkipEmptyParts)) {
    bool ok = false;
    const qint64 numero = partie.toLongLong(&ok);
    // The digit test refuses signed texts that toLongLong would take, such as "+12": "12, 0 -3
    // x7,12" gives 12 and 12.
    if (ok && numero > 0 && partie.at(0).isDigit()) numeros << numero;
  }
  return numeros;
}

ExecutionCommande::ExecutionCommande(Base& base) : m_base(base), m_transaction(base), m_ok(m_transaction.EstOuverte()) {
  if (!m_ok) m_erreur = m_base.DerniereErreur().description;
}

bool ExecutionCommande::Echouer(const QString& erreur) {
  m_ok = false;
  m_erreur = erreur;
  return false;
}

bool ExecutionCommande::Executer(const QString& sql, const QVariantList& parametres) {
  if (!m_ok) return false;
  if (Panne() && Panne()(sql)) return Echouer(QStringLiteral("échec provoqué : ") + sql);
  if (!m_base.Executer(sql, parametres)) return Echouer(m_base.DerniereErreur().description);
  return true;
}

bool ExecutionCommande::Journal(const QString& nom, const std::function<bool(Base&)>& ecriture) {
  if (!m_ok) return false;
  if (Panne() && Panne()(nom)) return Echouer(QStringLiteral("échec provoqué : ") + nom);
  if (!ecriture(m_base)) return Echouer(nom + QStringLiteral(" : ") + m_base.DerniereErreur().description);
  return true;
}

Enregistrements ExecutionCommande::Lire(const QString& sql, const QVariantList& parametres) {
  if (!m_ok) return Enregistrements();
  if (Panne() && Panne()(sql)) {
    Echouer(QStringLiteral("échec provoqué : ") + sql);
    return Enregistrements();
  }
  Enregistrements lignes = m_base.OuvrirEnregistrements(sql, parametres);
  if (!lignes.EstOuvert() || lignes.Erreur().EstErreur()) {
    Echouer(lignes.Erreur().EstErreur() ? lignes.Erreur().description : m_base.DerniereErreur().description);
    return Enregistrements();
  }
  return lignes;
}

bool ExecutionCommande::Terminer() {
  if (!m_ok) return false;
  // A refused commit is recorded like a refused statement, so EnEchec and Erreur tell of it too.
  if (!m_transaction.Valider()) return Echouer(m_base.DerniereErreur().description);
  return true;
}

void ExecutionCommande::DefinirPanne(std::function<bool(const QString&)> panne) { Panne() = std::move(panne); }

}  // namespace CommandesListe
