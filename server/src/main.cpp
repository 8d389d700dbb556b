// gwnet-server: the backend of Nimbo Blocks.
//
//   gwnet-server [--listen HOST:PORT] [--db URL] [--settings FILE] [--threads N] [--workers N]
//                [--db-pool N] [--clock-shift SECONDS]
//   gwnet-server orders list [--status N]
//   gwnet-server orders approve|reject|paying|paid|failed|norealname ORDERID
//   gwnet-server orders history ORDERID
//   gwnet-server ledger PLAYERID
//   gwnet-server hash-password        (the password on standard input; prints its hash)
//
// URL is sqlite:PATH (default sqlite:gwnet.db) or postgresql://USER@HOST:PORT/DBNAME.

#include <malloc.h>
#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>
#include <string>
#include <vector>

#include "ActionError.h"
#include "InfoActions.h"
#include "OrderReview.h"
#include "RequestLog.h"
#include "ServerSettings.h"
#include "SqlDatabase.h"
#include "admin/PasswordHash.h"
#include "gwnet/EmbeddedServer.h"

#ifndef GWNET_DEFAULT_SETTINGS
#define GWNET_DEFAULT_SETTINGS "server-settings.json"
#endif

namespace {

using namespace gwnet;

constexpr int kExitRefused = 1;
constexpr int kExitUsage = 2;

struct Options {
  std::string listen = "127.0.0.1:8080";
  std::string db = "sqlite:gwnet.db";
  std::string settings;
  std::string consoleListen;  // empty: the settings' console.listen
  size_t threads = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 16);  // event loops
  size_t workers = 64;
  size_t dbPool = 0;  // 0: one per thread on SQLite, 16 on PostgreSQL
  int64_t clockShift = 0;
  std::optional<int64_t> status;
  std::string web;                       // --web DIR: the browser build served beside the backend
  std::vector<std::string> allowOrigins;  // --allow-origin ORIGIN, repeatable
  std::vector<std::string> words;  // the command and its arguments
};

std::optional<int64_t> ParseInt(const std::string& text) {
  int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

std::ostream& UsageText(std::ostream& out) {
  return out << "usage: gwnet-server [--listen HOST:PORT] [--db sqlite:PATH|postgresql://...] [--settings FILE]\n"
            << "                    [--threads N] [--workers N] [--db-pool N] [--clock-shift SECONDS]\n"
            << "                    [--web DIR] [--allow-origin SCHEME://HOST[:PORT]]...\n"
            << "       gwnet-server orders list [--status N]\n"
            << "       gwnet-server orders approve|reject|paying|paid|failed|norealname ORDERID\n"
            << "       gwnet-server orders history ORDERID\n"
            << "       gwnet-server ledger PLAYERID\n"
            << "       gwnet-server hash-password   (reads the password from standard input)\n"
            << "       [--console-listen HOST:PORT] serves the operator console there\n"
            << "       gwnet-server --help | --version\n";
}

int Usage(const std::string& problem) {
  UsageText(std::cerr << "gwnet-server: " << problem << "\n");
  return kExitUsage;
}

std::optional<Options> ParseOptions(int argc, char** argv, std::string& problem) {
  Options options;
  const char* fromEnvironment = std::getenv("GWNET_SETTINGS");
  options.settings = fromEnvironment ? fromEnvironment : GWNET_DEFAULT_SETTINGS;
  for (int i = 1; i < argc; ++i) {
    std::string word = argv[i];
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= argc) {
        problem = word + " needs a value";
        return std::nullopt;
      }
      return std::string(argv[++i]);
    };
    auto number = [&]() -> std::optional<int64_t> {
      auto text = value();
      if (!text) {
        return std::nullopt;
      }
      if (auto parsed = ParseInt(*text)) {
        return parsed;
      }
      problem = word + " needs a whole number";
      return std::nullopt;
    };
    if (word == "--web" || word == "--allow-origin") {
      auto text = value();
      if (!text) {
        return std::nullopt;
      }
      if (word == "--web") options.web = *text;
      else options.allowOrigins.push_back(*text);
    } else if (word == "--listen" || word == "--db" || word == "--settings" || word == "--console-listen") {
      auto text = value();
      if (!text) return std::nullopt;
      (word == "--listen" ? options.listen : word == "--db" ? options.db
                          : word == "--settings" ? options.settings : options.consoleListen) = *text;
    } else if (word == "--threads" || word == "--workers" || word == "--db-pool" || word == "--clock-shift" ||
               word == "--status") {
      auto parsed = number();
      if (!parsed) return std::nullopt;
      if (word == "--clock-shift") options.clockShift = *parsed;
      else if (word == "--status") options.status = *parsed;
      else if (*parsed < 1 || *parsed > 1024) { problem = word + " must be 1 to 1024"; return std::nullopt; }
      else (word == "--threads" ? options.threads : word == "--workers" ? options.workers : options.dbPool) =
          static_cast<size_t>(*parsed);
    } else if (word.rfind("--", 0) == 0) {
      problem = "unknown option " + word;
      return std::nullopt;
    } else {
      options.words.push_back(word);
    }
  }
  return options;
}

constexpr int kKeptFreeBytes = 16 * 1024 * 1024;

int Serve(const Options& options) {
  // 1. the address
  auto colon = options.listen.rfind(':');
  auto port = colon == std::string::npos ? std::nullopt : ParseInt(options.listen.substr(colon + 1));
  if (!port || *port < 0 || *port > 65535) {
    return Usage("--listen needs HOST:PORT, such as 127.0.0.1:8080 (port 0 takes a free port)");
  }
  // 2. freed memory stays with the process up to a few megabytes: handing it back at every
  //    free (the default above 128 KiB) costs each a system call and a TLB flush on every CPU
  //    the server runs on, many times a second on the writer
  mallopt(M_TRIM_THRESHOLD, kKeptFreeBytes);
  // 3. stop on SIGINT or SIGTERM: the signals are blocked in every thread and waited for here
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  // 4. the server on its threads
  EmbeddedServer::Options serverOptions;
  serverOptions.host = options.listen.substr(0, colon);
  serverOptions.port = static_cast<int>(*port);
  serverOptions.dbUrl = options.db;
  serverOptions.settingsPath = options.settings;
  serverOptions.threads = options.threads;
  serverOptions.workers = options.workers;
  serverOptions.dbPool = options.dbPool;
  serverOptions.clockShiftSeconds = options.clockShift;
  serverOptions.consoleListen = options.consoleListen;
  serverOptions.webDir = options.web;
  serverOptions.allowedOrigins = options.allowOrigins;
  std::string error;
  auto server = EmbeddedServer::Start(serverOptions, &error);
  if (!server) {
    std::cerr << "gwnet-server: " << error << "\n";
    return kExitRefused;
  }
  std::printf("listening on %s:%d\n", server->Host().c_str(), server->Port());
  if (server->ConsolePort() > 0) {
    std::printf("console on http://%s:%d/console/\n", server->ConsoleHost().c_str(), server->ConsolePort());
  }
  std::fflush(stdout);
  // 5. until a signal
  int received = 0;
  sigwait(&signals, &received);
  RequestLog::Write("stopping on signal " + std::to_string(received));
  server->Stop();
  return 0;
}

int Orders(const Options& options, const ServerSettings& settings, SqlDatabase& db) {
  OrderReview review(db, settings);
  const auto& words = options.words;
  if (words.size() == 2 && words[1] == "list") {
    std::cout << review.List(options.status);
    return 0;
  }
  if (words.size() != 3) {
    return Usage("orders needs a command and an order id");
  }
  auto orderId = ParseInt(words[2]);
  if (!orderId) {
    return Usage("the order id must be a whole number");
  }
  if (words[1] == "history") {
    std::cout << review.History(*orderId);
    return 0;
  }
  auto target = OrderReview::TargetOf(words[1]);
  if (!target) {
    return Usage("unknown orders command " + words[1]);
  }
  std::cout << review.Move(*orderId, *target, static_cast<int64_t>(std::time(nullptr)) + options.clockShift,
                           "(command line)");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // --help and --version answer alone, before any other word is read.
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "--help" || word == "-h") {
      UsageText(std::cout);
      return 0;
    }
    if (word == "--version") {
      std::cout << "gwnet-server " << GWNET_VERSION << "\n";
      return 0;
    }
  }
  std::string problem;
  auto options = ParseOptions(argc, argv, problem);
  if (!options) {
    return Usage(problem);
  }
  try {
    const auto& words = options->words;
    if (words.empty() || words[0] == "serve") {
      return Serve(*options);
    }
    if (words[0] == "hash-password" && words.size() == 1) {
      // read, never taken from the command line, where other users of the machine could see it
      std::string password;
      std::getline(std::cin, password);
      if (password.empty()) return Usage("hash-password reads the password from standard input");
      std::string hash = PasswordHash::Make(password);
      if (hash.empty()) {
        std::cerr << "gwnet-server: the password could not be hashed (out of memory?)\n";
        return kExitRefused;
      }
      std::cout << hash << "\n";
      return 0;
    }
    // 1. settings and the game configuration must both be sound before anything starts
    ServerSettings settings = ServerSettings::Load(options->settings);
    InfoActions::LoadGameConfig(settings.gameConfigPath);
    // 2. the store
    SqlDatabase::Options dbOptions;
    dbOptions.poolSize = 1;
    dbOptions.sqliteSynchronous = settings.sqliteSynchronous;
    auto db = SqlDatabase::Open(options->db, dbOptions);
    // 3. the command
    if (words[0] == "orders") {
      return Orders(*options, settings, *db);
    }
    if (words[0] == "ledger" && words.size() == 2 && ParseInt(words[1])) {
      std::cout << OrderReview(*db, settings).Ledger(*ParseInt(words[1]));
      return 0;
    }
    return Usage("unknown command " + words[0]);
  } catch (const ActionError& error) {
    std::cerr << "gwnet-server: " << error.what() << "\n";
    return kExitRefused;
  } catch (const std::exception& error) {
    std::cerr << "gwnet-server: " << error.what() << "\n";
    return kExitRefused;
  }
}
