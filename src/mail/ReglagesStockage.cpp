/*
 * Lets a thread work from its own copy of the settings, through a thread-local pointer that is
 * null until a ReglagesDuFil sets it.
 */
#include "mail/ReglagesStockage.h"

#include "core/Principale.h"

namespace {
thread_local const ReglagesStockage* t_reglages = nullptr;
}

ReglagesStockage ReglagesStockage::DesParametres() {
  return {Principale::Texte(QStringLiteral("MonEmail")), Principale::Texte(QStringLiteral("EmailSociete")),
          Principale::Texte(QStringLiteral("CodeUtilisateur")), Principale::Utilisateur()};
}

ReglagesStockage ReglagesStockageEnCours() { return t_reglages ? *t_reglages : ReglagesStockage::DesParametres(); }

ReglagesDuFil::ReglagesDuFil(const ReglagesStockage& reglages) : m_precedents(t_reglages), m_reglages(reglages) {
  t_reglages = &m_reglages;
}

// Restoring the earlier pointer lets these objects nest, provided they are destroyed in reverse
// order.
ReglagesDuFil::~ReglagesDuFil() { t_reglages = m_precedents; }
