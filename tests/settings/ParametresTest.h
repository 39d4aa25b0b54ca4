#pragma once
// A workstation with its database, its settings loaded (its own row and the
// shared "Systeme" row), the journal folder PJ and a scripted input box.

#include "BaseTest.h"
#include "core/BoiteSaisie.h"
#include "core/Parametres.h"
#include "core/Principale.h"
#include "core/Fichiers.h"

#include <QDir>

class ParametresTest : public BaseTest {
 protected:
  void SetUp() override {
    BaseTest::SetUp();
    QDir().mkpath(Principale::Chemin + QStringLiteral("/PJ"));
    ChargerParametres();
    saisies = RepondeurSaisieScripte::Installer();
  }
  void TearDown() override {
    DefinirRepondeurSaisie(nullptr);
    BaseTest::TearDown();
  }
  // The journal of the database folder.
  QString Journal() const;
  // The Parametres text of the row of that Windows user.
  QString ParametresDe(const QString& userName);

  std::shared_ptr<RepondeurSaisieScripte> saisies;
};

inline QString ParametresTest::Journal() const {
  QFile fichier(Principale::Chemin + QStringLiteral("/PJ/Log.txt"));
  if (!fichier.open(QIODevice::ReadOnly)) return QString();
  return Fichiers::DecoderTexte(fichier.readAll());
}

inline QString ParametresTest::ParametresDe(const QString& userName) {
  const QStringList lignes = Lignes(QStringLiteral("SELECT Parametres FROM Utilisateurs WHERE UserName = '%1'").arg(userName));
  return lignes.value(0);
}
