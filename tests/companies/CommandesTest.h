#pragma once
// The company screen over a real database with the card's boxes and pick
// lists that the list commands read, the screens they open registered, a
// fixed clock and scripted answers to the input box.

#include "ListeTest.h"
#include "core/BoiteSaisie.h"

#include <QDateTime>

class CommandesTest : public ListeTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Shows the company on the card: its number, name, category, main contact.
  void Montrer(qint64 num);
  void Selectionner(const QList<qint64>& numeros);

  QVariant Valeur(const QString& sql, const QVariantList& parametres = {}) const;
  // The Detail of the company's events, in order.
  QStringList Historique(qint64 numSoc) const;
  QString Categorie(qint64 num) const;
  qint64 Nombre(const QString& table, qint64 numSoc) const;
  // A copy of the four tables the commands change, to compare before and after.
  QStringList Instantane() const;
  qint64 Evenement(qint64 numSoc, const QString& detail);
  qint64 Document(qint64 numSoc, const QString& reference);
  QString LireTexte(const QString& chemin) const;
  QString Journal() const;

  // Index of the category menu's item of that caption, -1 when none.
  int ItemCategorie(const QString& categorie) const;

  const QDateTime maintenant{QDate(2026, 3, 9), QTime(14, 5, 30)};
  const QString maintenantBase = QStringLiteral("2026-03-09 14:05:30");
  std::shared_ptr<RepondeurSaisieScripte> saisies;
};
