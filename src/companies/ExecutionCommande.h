#pragma once
// What the list commands share: the company numbers of a selection, checked
// before they reach SQL, and the run of a command's statements in one
// transaction, so that all its rows change or none.

#include "core/Base.h"

#include <QList>
#include <QString>
#include <functional>

namespace CommandesListe {

// The numbers of a selection text (numbers separated by blanks or commas),
// in order, duplicates kept; a part that is not a positive whole number is
// left out.
QList<qint64> Numeros(const QString& selection);

// The statements of one command. The first statement that fails ends the
// run: the later ones are not executed and Terminer rolls everything back.
class ExecutionCommande {
 public:
  explicit ExecutionCommande(Base& base);
  ExecutionCommande(const ExecutionCommande&) = delete;
  ExecutionCommande& operator=(const ExecutionCommande&) = delete;

  bool Executer(const QString& sql, const QVariantList& parametres = {});
  // A read inside the transaction; an empty record set once the run failed.
  Enregistrements Lire(const QString& sql, const QVariantList& parametres = {});
  // A write of the journal writer on the command's connection, inside its
  // transaction; nom names it for the error and for DefinirPanne.
  bool Journal(const QString& nom, const std::function<bool(Base&)>& ecriture);
  bool EnEchec() const { return !m_ok; }
  // Commits when every statement succeeded; rolls back otherwise.
  bool Terminer();
  // What failed, for the error log.
  QString Erreur() const { return m_erreur; }

  // Tests: a statement (or a journal write by its name) for which the function answers true fails as a
  // statement refused by the engine would. An empty function: none fails.
  static void DefinirPanne(std::function<bool(const QString& sql)> panne);

 private:
  bool Echouer(const QString& erreur);

  Base& m_base;
  Transaction m_transaction;
  bool m_ok;
  QString m_erreur;
};

}  // namespace CommandesListe
