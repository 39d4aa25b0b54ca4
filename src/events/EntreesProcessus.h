#pragma once
// The process side of the follow-up load and of the pane of opportunities
// and processes: the journal rows that automatic processes wrote (notices
// "(PRC", tasks "(TRC") become the items of ListeOpportunites, each starting
// with the event number as six digits and "N"; a task not yet run asks the
// pane to come forward. No widget here: PanneauProcessus shows it.

#include "events/ChargeurSuivi.h"

#include <QStringList>
#include <functional>
#include <optional>

class Base;

namespace Processus {

inline const QString kEnteteListe = QStringLiteral("Date                   Processus automatisés");
inline const QString kQuestion = QStringLiteral("Qu'est-ce qu'un processus automatisé ?");
inline const QString kIntroduction =
    QStringLiteral("Un processus automatique sera généré à partir des actions suivantes :");
inline constexpr int kPointsQuestion = 12;
inline constexpr int kPointsListe = 8;

// The item of a row (the three kinds of process rows); nullopt for a row of
// none of them, or one whose task line is missing.
std::optional<QString> Item(const LigneSuivi& ligne);
// Whether the event text names a process task not yet run.
bool TacheEnAttente(const QString& texteEvenement);
// The event number an item starts with (0 when none).
int NumeroItem(const QString& item);

// The explanation shown in place of an empty list: the question when no
// process is defined, else the introduction and one line per process of
// table Processus ("- " + trigger label + " " + parameter). A table that
// cannot be read leaves the introduction alone.
struct Explication {
  QString texte;
  int points = kPointsQuestion;
};
Explication Expliquer(int nombreProcessus, Base* base);

// The manual run: the number typed is handed to DeclencherProcessus as its
// trigger, for the company shown (also given as the recipient). Only a
// whole number of 0 to 32767 is valid ("abc" would otherwise run trigger 0).
struct ExecutionManuelle {
  bool valide = false;
  int declencheur = 0;
  qint64 numSoc = 0;
};
ExecutionManuelle PreparerExecutionManuelle(const QString& reponse, qint64 numSoc);

}  // namespace Processus

// The hooks of the follow-up load that fill ListeOpportunites.
class EntreesProcessus : public CrochetsSuivi {
 public:
  // Called at the end of every load: the items (kept as they were while a
  // search text is typed) and whether a process task is pending.
  using Fin = std::function<void(const QStringList& items, bool tacheEnAttente)>;
  explicit EntreesProcessus(Fin fin = {}) : m_fin(std::move(fin)) {}

  void Preparer(const QString& recherche) override;
  void Ligne(const LigneSuivi& ligne, const QString& texteEvenement, const QString& recherche) override;
  void Terminer() override;

  const QStringList& Items() const { return m_items; }
  bool TacheEnAttente() const { return m_tacheEnAttente; }

 private:
  Fin m_fin;
  QStringList m_items;
  bool m_tacheEnAttente = false;
};
