// The test programs of the folders that write the journal run with the
// events folder's writer installed, as the program is once its folders have
// registered.

#include "events/EcrivainJournal.h"

#include <gtest/gtest.h>

namespace {

class InstallationJournal : public ::testing::Environment {
 public:
  void SetUp() override { EnregistrerJournalEvenements(); }
};

[[maybe_unused]] ::testing::Environment* const kInstallation = ::testing::AddGlobalTestEnvironment(new InstallationJournal);

}  // namespace
