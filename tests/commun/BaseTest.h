#pragma once
// A workstation of its own (EnvironnementTest) with a new empty database of
// the current schema in its database folder, open on the shared connection.

#include "EnvironnementTest.h"
#include "core/Base.h"

#include <memory>

class BaseTest : public EnvironnementTest {
 protected:
  void SetUp() override;

  std::shared_ptr<Base> base;
};
