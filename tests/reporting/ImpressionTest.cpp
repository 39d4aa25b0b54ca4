/*
 * Prepares the workstation for print tests, fills its tables and gives back the printed text.
 * Societe and Evenement complete a map of fields and pass it to Inserer, whose row number links an
 * event to its company. After printing, DernierePage reads the last page recorded by apercu, and
 * Entre cuts a section out of it.
 */
#include "ImpressionTest.h"

#include "core/Horloge.h"
#include "core/PageImprimee.h"
#include "core/Principale.h"
#include "reporting/ActionsCochees.h"

#include <QStringList>

void ImpressionTest::SetUp() {
  BaseTest::SetUp();
  Horloge::Fixer(QDateTime(QDate(2026, 3, 11), QTime(12, 0)));
  Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("martin"));
  PageImprimee::Reglages::Courants().delaiMs = 300;
  apercu = std::make_unique<ApercuTemoin>();
}

void ImpressionTest::TearDown() {
  apercu.reset();
  ActionsCochees::Definir(nullptr);
  // These settings outlive the test, so defaults are put back; otherwise the delay of 300 would
  // carry over to the next one.
  PageImprimee::Reglages::Courants() = PageImprimee::Reglages();
  BaseTest::TearDown();
}

qint64 ImpressionTest::Inserer(const QString& table, const QVariantMap& champs) {
  QStringList marques;
  QVariantList valeurs;
  for (auto it = champs.cbegin(); it != champs.cend(); ++it) {
    marques << QStringLiteral("?");
    valeurs << it.value();
  }
  const bool ecrit = base->Executer(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                        .arg(table, QStringList(champs.keys()).join(u','), marques.join(u',')),
                                    valeurs);
  EXPECT_TRUE(ecrit) << base->DerniereErreur().description.toStdString();
  return base->DernierNum();
}

qint64 ImpressionTest::Societe(const QString& nom, const QVariantMap& champs) {
  QVariantMap ligne = champs;
  ligne.insert(QStringLiteral("RaisonSociale"), nom);
  return Inserer(QStringLiteral("Societes"), ligne);
}

qint64 ImpressionTest::Evenement(qint64 numSoc, const QString& date, const QString& detail, const QVariantMap& champs) {
  QVariantMap ligne = champs;
  ligne.insert(QStringLiteral("NumSoc"), numSoc);
  ligne.insert(QStringLiteral("DateEvenement"), date);
  // Creation date and user are only defaults that champs may override, whereas company, date and
  // detail always come from the arguments.
  if (!ligne.contains(QStringLiteral("DateCreationEvt"))) ligne.insert(QStringLiteral("DateCreationEvt"), QStringLiteral("2026-01-05 09:00:00"));
  if (!ligne.contains(QStringLiteral("Utilisateur"))) ligne.insert(QStringLiteral("Utilisateur"), QStringLiteral("martin"));
  ligne.insert(QStringLiteral("Detail"), detail);
  return Inserer(QStringLiteral("Evenements"), ligne);
}

QStringList ImpressionTest::DernierePage() const {
  // A placeholder line makes a comparison fail readably, where last() on an empty list would be
  // invalid.
  if (apercu->Fichiers().isEmpty()) return {QStringLiteral("<aucune page>")};
  return ApercuTemoin::Lignes(apercu->Fichiers().last());
}

// Both bounds are left out: in a, b, c, d, from a to d gives mid(1, 2), so b and c. Without debut
// the result is empty; without fin it runs to the end.
QStringList ImpressionTest::Entre(const QStringList& lignes, const QString& debut, const QString& fin) {
  const qsizetype depart = lignes.indexOf(debut);
  if (depart < 0) return {};
  const qsizetype arrivee = lignes.indexOf(fin, depart + 1);
  return lignes.mid(depart + 1, arrivee < 0 ? -1 : arrivee - depart - 1);
}
