#include "PostgresCluster.h"

#include <fcntl.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <glob.h>
#include <optional>
#include <stdexcept>
#include <thread>

namespace gwnet::test {

namespace {

std::unique_ptr<PostgresCluster> shared;
std::optional<std::string> sharedFailure;

std::string FindBinaries() {
  glob_t found{};
  std::string bin;
  if (glob("/usr/lib/postgresql/*/bin/initdb", 0, nullptr, &found) == 0 && found.gl_pathc > 0) {
    bin = std::filesystem::path(found.gl_pathv[found.gl_pathc - 1]).parent_path().string();
  }
  globfree(&found);
  if (bin.empty()) {
    throw std::runtime_error(
        "PostgreSQL server binaries not found (/usr/lib/postgresql/*/bin/initdb); install the Debian package "
        "'postgresql' (scripts/install-deps.sh does)");
  }
  return bin;
}

int FreePort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t size = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  int port = ntohs(address.sin_port);
  close(fd);
  return port;
}

// Runs a command, as the postgres user when we are root; returns its exit code.
int RunAsOwner(const std::string& command) {
  std::string line = geteuid() == 0 ? "runuser -u postgres -- " + command : command;
  int status = std::system(line.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void Admin(int port, const std::string& sql) {
  std::string conninfo = "host=127.0.0.1 port=" + std::to_string(port) + " user=postgres dbname=postgres";
  PGconn* conn = PQconnectdb(conninfo.c_str());
  if (PQstatus(conn) != CONNECTION_OK) {
    std::string message = PQerrorMessage(conn);
    PQfinish(conn);
    throw std::runtime_error("cannot reach the test cluster: " + message);
  }
  PGresult* result = PQexec(conn, sql.c_str());
  bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
  std::string message = PQresultErrorMessage(result);
  PQclear(result);
  PQfinish(conn);
  if (!ok) {
    throw std::runtime_error(sql + ": " + message);
  }
}

}  // namespace

PostgresCluster& PostgresCluster::Shared() {
  if (sharedFailure) {
    throw std::runtime_error(*sharedFailure);
  }
  if (!shared) {
    try {
      std::unique_ptr<PostgresCluster> cluster(new PostgresCluster());
      cluster->Start();
      shared = std::move(cluster);
    } catch (const std::exception& error) {
      sharedFailure = error.what();
      throw;
    }
  }
  return *shared;
}

void PostgresCluster::StopShared() { shared.reset(); }

PostgresCluster::~PostgresCluster() { Stop(); }

void PostgresCluster::Start() {
  // 1. binaries and a private folder the server user owns
  _bin = FindBinaries();
  char pattern[] = "/tmp/gwnet-pg-XXXXXX";
  if (!mkdtemp(pattern)) {
    throw std::runtime_error("mkdtemp failed");
  }
  _dir = pattern;
  if (geteuid() == 0) {
    passwd* owner = getpwnam("postgres");
    if (!owner) {
      throw std::runtime_error("running as root, but there is no 'postgres' user to run PostgreSQL as");
    }
    if (chown(_dir.c_str(), owner->pw_uid, owner->pw_gid) != 0) {
      throw std::runtime_error("cannot hand " + _dir + " to the postgres user");
    }
  }
  // 2. initdb, then start on a free port with the socket inside the folder
  std::string data = _dir + "/data";
  if (RunAsOwner(_bin + "/initdb -D " + data + " -U postgres -A trust --no-sync -E UTF8 > " + _dir +
                 "/initdb.log 2>&1") != 0) {
    throw std::runtime_error("initdb failed; see " + _dir + "/initdb.log");
  }
  for (int attempt = 0; attempt < 3 && _postmaster == 0; ++attempt) {
    _port = FreePort();
    std::string options = "-c listen_addresses=127.0.0.1 -p " + std::to_string(_port) + " -k " + _dir +
                          " -c fsync=off -c max_connections=200";
    if (RunAsOwner(_bin + "/pg_ctl -D " + data + " -o '" + options + "' -l " + _dir + "/server.log -w -t 60 start > " +
                   _dir + "/pg_ctl.log 2>&1") != 0) {
      continue;
    }
    std::ifstream pidFile(data + "/postmaster.pid");
    pidFile >> _postmaster;
  }
  if (_postmaster == 0) {
    throw std::runtime_error("PostgreSQL did not start; see " + _dir + "/server.log");
  }
  StartReaper();
}

// A child that waits for the end of this process (the end of a pipe only this process holds)
// and then stops the postmaster and removes the folder: a test program killed by a time-out
// or a closed pipe leaves no cluster behind. Only async-signal-safe calls after fork.
void PostgresCluster::StartReaper() {
  int link[2];
  if (pipe2(link, O_CLOEXEC) != 0) {
    return;
  }
  pid_t postmaster = _postmaster;
  const char* dir = _dir.c_str();
  pid_t reaper = fork();
  if (reaper == 0) {
    setpgid(0, 0);  // a Ctrl-C for the tests is not for the reaper
    close(link[1]);
    char byte;
    while (read(link[0], &byte, 1) > 0) {
    }
    kill(postmaster, SIGINT);
    for (int i = 0; i < 600 && kill(postmaster, 0) == 0; ++i) {
      usleep(50000);
    }
    execl("/bin/rm", "rm", "-rf", dir, static_cast<char*>(nullptr));
    _exit(0);
  }
  close(link[0]);
  if (reaper > 0) {
    _reaper = reaper;  // the write end stays open, unused, for the life of this process
  } else {
    close(link[1]);
  }
}

void PostgresCluster::Stop() {
  if (_reaper > 0) {
    kill(_reaper, SIGKILL);
    waitpid(_reaper, nullptr, 0);
    _reaper = 0;
  }
  if (_postmaster > 0) {
    kill(_postmaster, SIGINT);  // fast shutdown
    for (int i = 0; i < 300 && kill(_postmaster, 0) == 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    _postmaster = 0;
  }
  if (!_dir.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(_dir, ignored);
    _dir.clear();
  }
}

std::string PostgresCluster::CreateDatabase() {
  std::string name = "gwnet_" + std::to_string(getpid()) + "_" + std::to_string(++_databases);
  Admin(_port, "CREATE DATABASE " + name);
  return "postgresql://postgres@127.0.0.1:" + std::to_string(_port) + "/" + name;
}

}  // namespace gwnet::test
