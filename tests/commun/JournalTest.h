#pragma once
// A workstation with an empty journal, the clock on Thursday 17 December
// 2026 at 10:07:23, weekends worked, and the given login.

#include "EnvironnementTest.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Horloge.h"
#include "core/Principale.h"

class JournalTest : public EnvironnementTest {
 protected:
  explicit JournalTest(QString login = QStringLiteral("marc")) : m_login(std::move(login)) {}
  void SetUp() override {
    EnvironnementTest::SetUp();
    ASSERT_TRUE(NouvelleBase());
    base = OuvrirBase();
    ASSERT_TRUE(base);
    Horloge::Fixer(QDateTime(QDate(2026, 12, 17), QTime(10, 7, 23)));
    Principale::Perso.DefinirCoche(QStringLiteral("WE"), 0);
    Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), m_login);
  }

  std::shared_ptr<Base> base;

 private:
  QString m_login;
};
