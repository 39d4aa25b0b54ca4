#pragma once
// A workstation of its own for Telvane's routines: the environment's folders
// in a temporary folder, Telvane's state as in a fresh process, the current
// folder given back after the test.

#include "EnvironnementTest.h"
#include "core/Base.h"
#include "core/Schema.h"
#include "remote/FormRemote.h"
#include "remote/ModMajBase.h"
#include "remote/ModSysteme.h"

#include <QDir>
#include <QFile>

class TelvaneTest : public EnvironnementTest {
 protected:
  void SetUp() override {
    EnvironnementTest::SetUp();
    m_courant = QDir::currentPath();
    // The register of running programs of this test only: Telvane refuses
    // to start twice, and the tests of another suite running at the same
    // time must not count as a second Telvane.
    m_runtime = qgetenv("XDG_RUNTIME_DIR");
    const QString runtime = Dossier(QStringLiteral("runtime"));
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    remote::FormRemote::Instance().Reinitialiser();
    remote::InstallerEcrivainJournal();
  }
  void TearDown() override {
    remote::FormRemote::Instance().Reinitialiser();
    QDir::setCurrent(m_courant);
    if (m_runtime.isNull())
      qunsetenv("XDG_RUNTIME_DIR");
    else
      qputenv("XDG_RUNTIME_DIR", m_runtime);
    EnvironnementTest::TearDown();
  }

  // A folder under the temporary folder holding an empty database.
  QString DossierAvecBase(const QString& relatif) {
    const QString dossier = Dossier(relatif);
    EXPECT_TRUE(Schema::CreerBaseVide(dossier + QStringLiteral("/Brennix.dat")));
    return dossier;
  }
  // The server's database: an empty one in the folder, Telvane serving it
  // under the tests' session identifier; its connection.
  std::shared_ptr<Base> BaseServie(const QString& relatif = QStringLiteral("base")) {
    const QString dossier = DossierAvecBase(relatif);
    remote::FormRemote::Instance().DefinirChemin(dossier);
    remote::FormRemote::Instance().IDSession = QStringLiteral("140503123456019");
    return remote::OuvrirBase();
  }
  // The local product folder as the environment makes it: the all-users
  // folder when it holds the database.
  QString ProduitLocal() { return DossierAvecBase(QStringLiteral("ProgramData/Brennix")); }

  static void Ecrire(const QString& chemin, const QByteArray& octets) {
    QFile fichier(chemin);
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    fichier.write(octets);
  }

  // Records of this run's error logs for the procedure.
  int RecordsErreur(const QString& procedure) const {
    return int(JournalErreurs().count(QStringLiteral("Error in ") + procedure));
  }

 private:
  QString m_courant;
  QByteArray m_runtime;
};
