#include "game/board/BoardRules.h"

#include <algorithm>
#include <numeric>

#include "engine/util/Random.h"

namespace NimboBlocks {

int Board::BlockCount() const {
  return static_cast<int>(std::count_if(colors.begin(), colors.end(), [](int c) { return c != kEmpty; }));
}

// ---- neighbours --------------------------------------------------------------------------------

std::array<CellPos, 4> CrossVectors(const Board& b, CellPos p) {
  std::array<CellPos, 4> out;
  for (size_t i = 0; i < kAround.size(); ++i) {
    CellPos n{p.x + kAround[i].x, p.y + kAround[i].y};
    out[i] = b.Inside(n) ? n : kOutside;
  }
  return out;
}

std::vector<int> GetColors(int maxColor) {
  std::vector<int> out;
  for (int c = 0; c < std::min(maxColor, kColorCount); ++c) out.push_back(c);
  return out;
}

int BottomEmptyRow(const Board& b, int x) {
  for (int y = 0; y < b.height; ++y)
    if (b.At({x, y}) != kEmpty) return y - 1;
  return b.height - 1;
}

// ---- group search ------------------------------------------------------------------------------

namespace {

// The search's working memory, kept between searches so that a search allocates only the groups
// it returns (one thread: the frame loop's; tests and bots on other threads get their own).
struct GroupSearchScratch {
  struct Frame {
    int x, y;
    int next;  // the next neighbour to look at
  };
  std::vector<uint8_t> visited;  // per cell: reached by an earlier growth of this search
  std::vector<Frame> stack;
  std::vector<int> group;
};

}  // namespace

std::vector<std::vector<int>> FindGroups(const Board& b, bool skipMoving) {
  static thread_local GroupSearchScratch scratch;
  std::vector<std::vector<int>> groups;
  const size_t n = b.colors.size();
  const bool watchMoving = skipMoving && !b.moving.empty();
  const int* colors = b.colors.data();
  const uint8_t* moving = watchMoving ? b.moving.data() : nullptr;
  // A cell links when it holds a block that is not on its way.
  auto linkable = [&](int i) { return colors[i] != kEmpty && !(moving && moving[i]); };
  std::vector<uint8_t>& visited = scratch.visited;
  visited.assign(n, 0);
  auto& stack = scratch.stack;
  auto& group = scratch.group;
  // A growth reaches the whole run of linked same-coloured cells, so a cell it reached never
  // starts or joins another group.
  for (int si = 0; si < int(n); ++si) {
    if (visited[size_t(si)] || !linkable(si)) continue;
    // 1. Grow the group depth first: each neighbour joins and is grown at once.
    const int color = colors[si];
    visited[size_t(si)] = 1;
    group.assign(1, si);
    stack.assign(1, {si % b.width, si / b.width, 0});
    while (!stack.empty()) {
      GroupSearchScratch::Frame& f = stack.back();
      if (f.next == 4) {
        stack.pop_back();
        continue;
      }
      const CellPos d = kAround[size_t(f.next)];
      ++f.next;
      const int qx = f.x + d.x, qy = f.y + d.y;
      if (qx < 0 || qx >= b.width || qy < 0 || qy >= b.height) continue;
      const int qi = qx + qy * b.width;
      if (visited[size_t(qi)] || colors[qi] != color || !linkable(qi)) continue;
      visited[size_t(qi)] = 1;
      group.push_back(qi);
      stack.push_back({qx, qy, 0});
    }
    // 2. Two or more make a group.
    if (group.size() > 1) groups.emplace_back(group.begin(), group.end());
  }
  return groups;
}

std::vector<int> GroupAt(const std::vector<std::vector<int>>& groups, int index) {
  for (auto& g : groups)
    if (std::find(g.begin(), g.end(), index) != g.end()) return g;
  return {};
}

std::vector<int> HintGroup(const std::vector<std::vector<int>>& groups) {
  const std::vector<int>* best = nullptr;
  for (auto& g : groups)
    if (!best || g.size() > best->size()) best = &g;
  return best ? *best : std::vector<int>{};
}

// ---- fall and closing columns ------------------------------------------------------------------

namespace {
void Move(Board& b, int from, int to, std::vector<CellMove>& moves) {
  b.colors[size_t(to)] = b.colors[size_t(from)];
  b.colors[size_t(from)] = kEmpty;
  if (!b.moving.empty()) {
    b.moving[size_t(to)] = b.moving[size_t(from)];
    b.moving[size_t(from)] = 0;
  }
  moves.push_back({from, to});
}
}  // namespace

int FallLanding(const Board& b, CellPos p) {
  int landing = -1;
  for (int below = p.y + 1; below < b.height && b.At({p.x, below}) == kEmpty; ++below) landing = b.Index({p.x, below});
  return landing;
}

std::vector<CellMove> ApplyFall(Board& b) {
  std::vector<CellMove> moves;
  for (int x = 0; x < b.width; ++x) {
    for (int y = b.height - 1; y >= 0; --y) {
      CellPos p{x, y};
      if (!b.Occupied(p) || b.Moving(p)) continue;
      const int landing = FallLanding(b, p);
      if (landing >= 0) Move(b, b.Index(p), landing, moves);
    }
  }
  return moves;
}

int MoveLeftLength(const Board& b, int endX) {
  int empty = 0;
  for (int x = 0; x < endX; ++x) {
    bool any = false;
    for (int y = 0; y < b.height && !any; ++y) any = b.At({x, y}) != kEmpty;
    empty += !any;
  }
  return empty;
}

std::vector<CellMove> ApplyCloseColumns(Board& b) {
  std::vector<CellMove> moves;
  for (int endX = 1; endX < b.width; ++endX) {
    int length = MoveLeftLength(b, endX);
    if (length == 0) continue;
    for (int y = b.height - 1; y >= 0; --y) {
      CellPos p{endX, y};
      if (!b.Occupied(p) || b.Moving(p)) continue;
      CellPos dest{endX - length, y};
      if (dest.x < 0 || b.At(dest) != kEmpty) continue;
      Move(b, b.Index(p), b.Index(dest), moves);
    }
  }
  return moves;
}

// ---- generation --------------------------------------------------------------------------------

double DrawClosed01(engine::Random& rng) {
  // 53 random bits over 2^53 - 1: both 0 and 1 can come out.
  return static_cast<double>(rng.Next() >> 11) / 9007199254740991.0;
}

namespace {

// True when no neighbour of `p` outside the group has the group's colour.
bool CanExpand(const Board& b, CellPos p, const std::vector<int>& group, int color) {
  for (CellPos n : CrossVectors(b, p)) {
    if (n == kOutside || !b.Occupied(n)) continue;
    int ni = b.Index(n);
    if (b.colors[size_t(ni)] == color && std::find(group.begin(), group.end(), ni) == group.end()) return false;
  }
  return true;
}

void ExpandGenerated(Board& b, std::vector<int>& group, float difficulty, engine::Random& rng) {
  const int color = b.colors[size_t(group.front())];
  for (;;) {
    // 1. Empty cells next to the group that touch no other block of its colour.
    std::vector<int> candidates;
    for (int cell : group) {
      for (CellPos n : CrossVectors(b, b.Pos(cell))) {
        if (n == kOutside) continue;
        int ni = b.Index(n);
        if (std::find(candidates.begin(), candidates.end(), ni) != candidates.end() || b.Occupied(n)) continue;
        if (CanExpand(b, n, group, color)) candidates.push_back(ni);
      }
    }
    // 2. None, or the draw says stop.
    if (candidates.empty()) return;
    if (!(DrawClosed01(rng) <= 1.0 - difficulty)) return;
    // 3. One more block of the group's colour.
    int chosen = rng.Choice(candidates);
    b.colors[size_t(chosen)] = color;
    group.push_back(chosen);
  }
}

}  // namespace

Board GenerateBoard(int width, int height, int maxColor, float difficulty, engine::Random& rng) {
  Board b(width, height);
  const std::vector<int> palette = GetColors(maxColor);
  for (int x = 0; x < width; ++x) {
    for (int y = height - 1; y >= 0; --y) {
      CellPos p{x, y};
      if (b.Occupied(p)) continue;  // filled by a group grown from an earlier cell
      // A seed unlike its neighbours where possible.
      std::vector<int> colors = palette;
      for (CellPos n : CrossVectors(b, p))
        if (n != kOutside && b.Occupied(n)) std::erase(colors, b.At(n));
      if (colors.empty()) colors = palette;
      b.At(p) = rng.Choice(colors);  // an empty palette gives BLUE
      std::vector<int> group{b.Index(p)};
      ExpandGenerated(b, group, difficulty, rng);
    }
  }
  return b;
}

// ---- colour refresh ----------------------------------------------------------------------------

namespace {

struct RefreshAttempt {
  const Board& from;
  std::vector<int>& to;
  std::array<int, kColorCount>& budget;
  float difficulty;
  engine::Random& rng;

  bool CanTake(CellPos p, const std::vector<int>& list, int t) const {
    for (CellPos n : CrossVectors(from, p)) {
      if (n == kOutside) continue;
      int ni = from.Index(n);
      if (to[size_t(ni)] == t && std::find(list.begin(), list.end(), ni) == list.end()) return false;
    }
    return true;
  }

  void ChangeColor(CellPos p) {
    // 1. Colours with budget left, 2. unlike the neighbours' new colours where possible.
    std::vector<int> candidates;
    for (int c = 0; c < kColorCount; ++c)
      if (budget[size_t(c)] > 0) candidates.push_back(c);
    std::vector<int> unlike = candidates;
    for (CellPos n : CrossVectors(from, p))
      if (n != kOutside) std::erase(unlike, to[size_t(from.Index(n))]);
    if (unlike.empty()) unlike = candidates;
    if (unlike.empty()) return;  // cannot happen: the budgets add up to the occupied cells
    int c = rng.Choice(unlike);
    to[size_t(from.Index(p))] = c;
    --budget[size_t(c)];
    // 3. Grow a group of that colour.
    std::vector<int> list{from.Index(p)};
    Expand(list);
  }

  void Expand(std::vector<int>& list) {
    const int t = to[size_t(list.front())];
    for (;;) {
      if (budget[size_t(t)] <= 0) return;
      std::vector<int> candidates;
      for (int cell : list) {
        for (CellPos n : CrossVectors(from, from.Pos(cell))) {
          if (n == kOutside) continue;
          int ni = from.Index(n);
          if (std::find(candidates.begin(), candidates.end(), ni) != candidates.end()) continue;
          if (from.colors[size_t(ni)] != kEmpty && to[size_t(ni)] == kEmpty && CanTake(n, list, t))
            candidates.push_back(ni);
        }
      }
      if (candidates.empty()) return;
      if (!(DrawClosed01(rng) <= 1.0 - difficulty)) return;
      int chosen = rng.Choice(candidates);
      to[size_t(chosen)] = t;
      list.push_back(chosen);
      --budget[size_t(t)];
    }
  }
};

std::array<int, kColorCount> CountColors(const Board& b) {
  std::array<int, kColorCount> counts{};
  for (int c : b.colors)
    if (c >= 0 && c < kColorCount) ++counts[size_t(c)];
  return counts;
}

// A cell whose value is no colour (a damaged save) keeps it and takes no part in the budgets.
void KeepUnknownColors(const Board& b, std::vector<int>& to) {
  for (size_t i = 0; i < b.colors.size(); ++i)
    if (b.colors[i] != kEmpty && (b.colors[i] < 0 || b.colors[i] >= kColorCount)) to[i] = b.colors[i];
}

// Blocks in walking order: each connected area of blocks from its first cell, breadth first,
// the largest area first, so that consecutive blocks of the walk are mostly neighbours.
std::vector<int> WalkOrder(const Board& b) {
  std::vector<std::vector<int>> areas;
  std::vector<uint8_t> seen(b.colors.size(), 0);
  for (int i = 0; i < static_cast<int>(b.colors.size()); ++i) {
    if (b.colors[size_t(i)] == kEmpty || seen[size_t(i)]) continue;
    std::vector<int> area{i};
    seen[size_t(i)] = 1;
    for (size_t k = 0; k < area.size(); ++k)
      for (CellPos n : CrossVectors(b, b.Pos(area[k]))) {
        if (n == kOutside || !b.Occupied(n) || seen[size_t(b.Index(n))]) continue;
        seen[size_t(b.Index(n))] = 1;
        area.push_back(b.Index(n));
      }
    areas.push_back(std::move(area));
  }
  std::stable_sort(areas.begin(), areas.end(), [](auto& a, auto& c) { return a.size() > c.size(); });
  std::vector<int> order;
  for (auto& a : areas) order.insert(order.end(), a.begin(), a.end());
  return order;
}

}  // namespace

RefreshResult RefreshColors(const Board& b, int maxColor, float difficulty, engine::Random& rng, int maxAttempts) {
  (void)maxColor;  // every colour on the board keeps its count, whatever the level's palette
  RefreshResult r;
  r.colors.assign(b.colors.size(), kEmpty);
  const std::array<int, kColorCount> counts = CountColors(b);
  // Random attempts until one makes a group.
  for (r.attempts = 1; r.attempts <= maxAttempts; ++r.attempts) {
    std::fill(r.colors.begin(), r.colors.end(), kEmpty);
    std::array<int, kColorCount> budget = counts;
    RefreshAttempt attempt{b, r.colors, budget, difficulty, rng};
    KeepUnknownColors(b, r.colors);
    for (int i = 0; i < static_cast<int>(b.colors.size()); ++i)
      if (b.colors[size_t(i)] != kEmpty && r.colors[size_t(i)] == kEmpty) attempt.ChangeColor(b.Pos(i));
    Board after = b;
    after.colors = r.colors;
    if (!FindGroups(after, false).empty()) {
      r.hasGroup = true;
      return r;
    }
  }
  r.attempts = maxAttempts;
  // Ordered arrangement: the colours by count, largest first, along the walk.
  r.fallback = true;
  std::vector<int> byCount(kColorCount);
  std::iota(byCount.begin(), byCount.end(), 0);
  std::stable_sort(byCount.begin(), byCount.end(), [&](int a, int c) { return counts[size_t(a)] > counts[size_t(c)]; });
  std::vector<int> order = WalkOrder(b);
  std::fill(r.colors.begin(), r.colors.end(), kEmpty);
  KeepUnknownColors(b, r.colors);
  std::erase_if(order, [&](int i) { return r.colors[size_t(i)] != kEmpty; });
  size_t k = 0;
  for (int c : byCount)
    for (int n = 0; n < counts[size_t(c)] && k < order.size(); ++n) r.colors[size_t(order[k++])] = c;
  Board after = b;
  after.colors = r.colors;
  r.hasGroup = !FindGroups(after, false).empty();
  return r;
}

// ---- scores ------------------------------------------------------------------------------------

int LevelEndBonus(int blocksLeft, int rewardMax, int unitScore, int perfectReward) {
  if (blocksLeft <= 0) return perfectReward;
  return std::max(0, rewardMax - blocksLeft * unitScore);
}

}  // namespace NimboBlocks
