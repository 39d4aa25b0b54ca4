#pragma once
// A workstation with an empty journal, the clock on Thursday 17 December
// 2026 at 10:07:23, weekends worked, and the given login.

#include "BaseTest.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Horloge.h"
#include "core/Principale.h"

#include <QFile>

class JournalTest : public BaseTest {
 protected:
  explicit JournalTest(QString login = QStringLiteral("marc")) : m_login(std::move(login)) {}
  void SetUp() override {
    BaseTest::SetUp();
    Horloge::Fixer(QDateTime(QDate(2026, 12, 17), QTime(10, 7, 23)));
    Principale::Perso.DefinirCoche(QStringLiteral("WE"), 0);
    Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), m_login);
  }

  // Adds a row to the journal and gives its number.
  qint64 AjouterLigne(qint64 numSoc, const QString& date, const QString& creation, const QString& utilisateur, const QString& detail) {
    EXPECT_TRUE(base->Executer(QStringLiteral("INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, Utilisateur, "
                                              "Detail) VALUES (?, ?, ?, ?, ?)"),
                               {numSoc, date, creation, utilisateur, detail}));
    return base->DernierNum();
  }
  // The bytes of a file, "<absent>" when it cannot be read.
  static QByteArray Octets(const QString& chemin) {
    QFile fichier(chemin);
    return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray("<absent>");
  }

 private:
  QString m_login;
};
