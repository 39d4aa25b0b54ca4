#pragma once
// A workstation of its own (EnvironnementTest) with a new empty database of
// the current schema in its database folder, open on the shared connection.

#include "EnvironnementTest.h"
#include "core/Base.h"

#include <QStringList>
#include <memory>

class BaseTest : public EnvironnementTest {
 protected:
  void SetUp() override;
  // The rows of a query on the shared connection, each its fields joined by "|".
  QStringList Lignes(const QString& sql);

  std::shared_ptr<Base> base;
};
