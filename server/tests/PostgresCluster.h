#pragma once
#include <sys/types.h>

#include <memory>
#include <string>

namespace gwnet::test {

// A throw-away PostgreSQL cluster for one test program: initdb into a mkdtemp folder, started
// with pg_ctl on a free loopback port, stopped by the postmaster's pid. Run as the `postgres`
// user when the tests run as root. Each test gets a database of its own.
class PostgresCluster {
public:
  // The cluster of this process, started on first use; throws std::runtime_error with the
  // reason when it cannot be started (and on every later call).
  static PostgresCluster& Shared();
  static void StopShared();

  // A new empty database; returns its postgresql:// address.
  std::string CreateDatabase();

  ~PostgresCluster();

private:
  PostgresCluster() = default;
  void Start();
  void Stop();
  void StartReaper();

  std::string _bin;
  std::string _dir;
  int _port = 0;
  pid_t _postmaster = 0;
  pid_t _reaper = 0;  // stops the cluster should this process die without stopping it
  int _databases = 0;
};

}  // namespace gwnet::test
