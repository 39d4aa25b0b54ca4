#pragma once
// A workstation with an empty database, the clock on Wednesday 11/03/2026
// 12:00, the login "martin", and a print layer that records the pages it is
// given (ready at once unless a test says otherwise).

#include "ApercuTemoin.h"
#include "BaseTest.h"

#include <QVariantMap>
#include <memory>

class ImpressionTest : public BaseTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  qint64 Inserer(const QString& table, const QVariantMap& champs);
  qint64 Societe(const QString& nom, const QVariantMap& champs = {});
  qint64 Evenement(qint64 numSoc, const QString& date, const QString& detail, const QVariantMap& champs = {});
  // The lines of the last page given to the print layer.
  QStringList DernierePage() const;
  // The lines between the first line equal to debut and the next equal to fin.
  static QStringList Entre(const QStringList& lignes, const QString& debut, const QString& fin);

  std::unique_ptr<ApercuTemoin> apercu;
};
