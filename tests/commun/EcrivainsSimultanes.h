#pragma once
// Writer programs of tests/outils run side by side: each starts, says
// "pret" and waits for a line on its input, so that all of them are released
// at the same moment and then awaited.

#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

class EcrivainsSimultanes {
 public:
  // Starts the program once per argument list and waits until each is ready.
  ::testing::AssertionResult Demarrer(const QString& programme, const QList<QStringList>& arguments) {
    for (const QStringList& liste : arguments) {
      auto& ecrivain = m_ecrivains.emplace_back(std::make_unique<QProcess>());
      ecrivain->start(programme, liste);
      if (!ecrivain->waitForReadyRead()) return ::testing::AssertionFailure() << qPrintable(ecrivain->errorString());
      const QByteArray ligne = ecrivain->readLine().trimmed();
      if (ligne != "pret") return ::testing::AssertionFailure() << "au lieu de pret : " << ligne.constData();
    }
    return ::testing::AssertionSuccess();
  }

  // Releases every writer together and waits for each to end with code 0.
  ::testing::AssertionResult LacherEtAttendre() {
    for (auto& ecrivain : m_ecrivains) {
      ecrivain->write("\n");
      if (!ecrivain->waitForBytesWritten(-1)) return ::testing::AssertionFailure() << "écriture impossible";
    }
    for (auto& ecrivain : m_ecrivains) {
      if (!ecrivain->waitForFinished(-1)) return ::testing::AssertionFailure() << "sans fin";
      if (ecrivain->exitCode() != 0) return ::testing::AssertionFailure() << ecrivain->readAllStandardError().constData();
    }
    return ::testing::AssertionSuccess();
  }

 private:
  std::vector<std::unique_ptr<QProcess>> m_ecrivains;
};
