#include <gtest/gtest.h>

#include "PostgresCluster.h"

namespace {

// Stops the shared PostgreSQL cluster, if a test started one, when the program ends.
class PostgresShutdown : public ::testing::Environment {
public:
  void TearDown() override { gwnet::test::PostgresCluster::StopShared(); }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new PostgresShutdown);
  return RUN_ALL_TESTS();
}
