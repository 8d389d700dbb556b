#include "sim/SimOptions.h"

#include <charconv>
#include <sstream>

namespace NimboBlocks::sim {

namespace {

// The whole text must be one number within lo..hi, both ends included. "12x" stops from_chars at
// the x, so p differs from end; an empty or overflowing text sets ec. `out` may already hold the
// number when the range check fails.
bool ToInt(const std::string& text, long long lo, long long hi, long long& out) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && p == end && out >= lo && out <= hi;
}

// std::stod throws when there is no number or it is out of range, and the catch turns that into
// false. It also accepts a number with text behind it, so `used` is compared with the size: "2s"
// uses 1 of 2 characters and is refused. NaN fails both range comparisons.
bool ToDouble(const std::string& text, double lo, double hi, double& out) {
  try {
    size_t used = 0;
    out = std::stod(text, &used);
    return used == text.size() && out >= lo && out <= hi;
  } catch (...) {
    return false;
  }
}

}  // namespace

std::string SimHelpText() {
  return R"(nimbo-sim: plays many games of a game configuration on the board rules and reports
the pass rate and score of every level, and what the rewards credit a player.

Usage: nimbo-sim [options]

  --config FILE          the game configuration (default: the shipped GameConfigDefault.json;
                         - reads it from standard input)
  --server-settings FILE the withdrawal tiers (default: server/config/server-settings.json)
  --user-defaults FILE   the starting prop stock (default: the shipped UserDataDefault.json)
  --strategy LIST        comma-separated: largest, random, greedy, hint (default: all four)
  --games N              games per strategy for the level figures (default 1000)
  --players N            players per strategy for the reward figures (default 200)
  --days N               days each player plays (default 30)
  --minutes M            play time a day in minutes (default 20)
  --think S              seconds a player thinks before each tap (default 2)
  --video S              seconds of one rewarded video (default 30)
  --nuser-tiny           the new-user reward is taken without its video (the small amount)
  --level-video          the level reward is taken with a video (counts towards the tiers)
  --no-props             the players use no props
  --no-withdraw          tiers are only marked reachable, the balance is never paid out
  --max-levels N         a game that passes N levels is stopped there (default 200)
  --board WxH            the board size (default 8x8)
  --seed N               the seed of the random source (default 1)
  --json                 JSON on standard output instead of the table (members: sim/README.md)
  --no-progress          no progress bar (it is drawn only when standard error is a terminal)
  --help                 this text
)";
}

bool ParseSimOptions(const std::vector<std::string>& args, SimOptions& o, std::string& error, bool& help) {
  help = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value; see --help";
        return false;
      }
      // Moves `i` onto the value, so the loop's own step goes on to the next option. `a` still
      // refers to the option's name, which the error texts need.
      out = args[++i];
      return true;
    };
    auto integer = [&](long long lo, long long hi, long long& out) {
      std::string v;
      if (!value(v)) return false;
      if (!ToInt(v, lo, hi, out)) {
        error = a + " takes a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) + ", not '" + v + "'";
        return false;
      }
      return true;
    };
    auto real = [&](double lo, double hi, double& out) {
      std::string v;
      if (!value(v)) return false;
      if (!ToDouble(v, lo, hi, out)) {
        // A stream writes the bounds in short form, 1440 where std::to_string would give
        // 1440.000000.
        std::ostringstream s;
        s << a << " takes a number from " << lo << " to " << hi << ", not '" << v << "'";
        error = s.str();
        return false;
      }
      return true;
    };
    long long n = 0;
    if (a == "--help" || a == "-h") {
      // Returns at once, so arguments after --help are not checked, while a bad one before it has
      // already failed.
      help = true;
      return true;
    } else if (a == "--config") {
      if (!value(o.configFile)) return false;
    } else if (a == "--server-settings") {
      if (!value(o.serverSettingsFile)) return false;
    } else if (a == "--user-defaults") {
      if (!value(o.userDefaultsFile)) return false;
    } else if (a == "--strategy") {
      std::string list;
      if (!value(list)) return false;
      // Drops the defaults, so the list replaces them instead of adding to them.
      o.strategies.clear();
      std::istringstream in(list);
      // Names keep their order and a name given twice is kept twice. An empty list yields no name,
      // so the loop body is skipped and the check below reports it.
      for (std::string name; std::getline(in, name, ',');) {
        auto s = StrategyFromName(name);
        if (!s) {
          error = "unknown strategy '" + name + "'; choose from largest, random, greedy, hint";
          return false;
        }
        o.strategies.push_back(*s);
      }
      if (o.strategies.empty()) {
        error = "--strategy needs at least one of largest, random, greedy, hint";
        return false;
      }
    } else if (a == "--games") {
      // 0 is allowed and leaves this part of the run out. The upper bounds here and below fit an
      // int, so the casts lose nothing.
      if (!integer(0, 100000000, n)) return false;
      o.games = int(n);
    } else if (a == "--players") {
      if (!integer(0, 10000000, n)) return false;
      o.players = int(n);
    } else if (a == "--days") {
      if (!integer(1, 3650, n)) return false;
      o.days = int(n);
    } else if (a == "--minutes") {
      if (!real(0, 1440, o.minutesPerDay)) return false;
    } else if (a == "--think") {
      if (!real(0, 3600, o.thinkSeconds)) return false;
    } else if (a == "--video") {
      if (!real(0, 3600, o.videoSeconds)) return false;
    } else if (a == "--nuser-tiny") {
      o.nuserVideo = false;
    } else if (a == "--level-video") {
      o.levelVideo = true;
    } else if (a == "--no-props") {
      o.props = false;
    } else if (a == "--no-withdraw") {
      o.withdraw = false;
    } else if (a == "--max-levels") {
      if (!integer(1, 100000, n)) return false;
      o.maxLevels = int(n);
    } else if (a == "--board") {
      std::string v;
      if (!value(v)) return false;
      const size_t xPos = v.find('x');
      long long w = 0, h = 0;
      // The missing x is tested first: npos + 1 wraps to 0, and "8" would otherwise be read as 8
      // by 8. The split is at the first x, so "8x8x8" leaves "8x8" as the height, which ToInt
      // refuses.
      if (xPos == std::string::npos || !ToInt(v.substr(0, xPos), 1, 64, w) || !ToInt(v.substr(xPos + 1), 1, 64, h)) {
        error = "--board takes WxH with each side from 1 to 64, for example 8x8, not '" + v + "'";
        return false;
      }
      o.width = int(w);
      o.height = int(h);
    } else if (a == "--seed") {
      std::string v;
      if (!value(v)) return false;
      unsigned long long s = 0;
      // Read as unsigned here, not through ToInt, so that seeds up to 2^64 - 1 are accepted. For
      // an unsigned type from_chars takes no minus sign, so "-1" is refused.
      auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), s);
      if (ec != std::errc() || p != v.data() + v.size()) {
        error = "--seed takes a whole number from 0, not '" + v + "'";
        return false;
      }
      o.seed = s;
    } else if (a == "--json") {
      o.json = true;
    } else if (a == "--no-progress") {
      o.progress = false;
    } else {
      error = "unknown option '" + a + "'; see --help";
      return false;
    }
  }
  return true;
}

}  // namespace NimboBlocks::sim
