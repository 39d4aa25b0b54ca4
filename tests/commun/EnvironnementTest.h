#pragma once
// A workstation of its own for each test: every folder the program reads
// from the environment lies in a temporary folder, the main window's state
// is that of a fresh process, the message box is a scripted answerer, and no
// connection or screen is left from another test.

#include "ImpressionQt.h"
#include "core/MessageBox.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class EnvironnementTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Absolute path of a sub-folder of the temporary folder, created.
  QString Dossier(const QString& relatif) const;
  QString Racine() const { return m_dossier.path(); }
  // The database folder of the workstation (Principale::Chemin), with an
  // empty database of the current schema in it.
  bool NouvelleBase();
  // A file of the private temporary folder (<TEMP>/brennix-<login>).
  static QString Temporaire(const QString& nom);
  // A file of the workstation's log folder (BXLog of the private temporary
  // folder), and everything the error logs of that folder hold.
  QString FichierLog(const QString& nom) const { return Temporaire(QStringLiteral("BXLog/") + nom); }
  QString JournalErreurs() const;

  std::shared_ptr<RepondeurScripte> reponses;

 private:
  QTemporaryDir m_dossier;
};
