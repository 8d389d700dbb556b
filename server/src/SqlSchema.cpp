/*
 * Keeps the table and index definitions as one text with two placeholder words and fills in the
 * wording of the store that asks. Every statement carries IF NOT EXISTS, so the text can run at
 * each start without touching existing tables or rows; for the same reason an altered column here
 * does not reach a table that already exists. A table that others refer to stands before them in
 * the text.
 */
#include "SqlSchema.h"

#include <utility>

namespace gwnet {

namespace {

// $ID: an id column that numbers itself; $INT: a 64-bit integer.
const char* kSchema = R"SQL(
CREATE TABLE IF NOT EXISTS players (
  id $ID,
  openid TEXT UNIQUE,
  nickname TEXT NOT NULL DEFAULT '',
  avatarurl TEXT NOT NULL DEFAULT '',
  loginday $INT NOT NULL DEFAULT 0,
  continuousloginday $INT NOT NULL DEFAULT 0,
  last_login_day $INT NOT NULL DEFAULT -1,
  videonum $INT NOT NULL DEFAULT 0,
  totalcash $INT NOT NULL DEFAULT 0 CHECK (totalcash >= 0),
  totalpay $INT NOT NULL DEFAULT 0,
  maxlevel $INT NOT NULL DEFAULT 0,
  created_at TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS orders (
  id $ID,
  player_id $INT NOT NULL REFERENCES players(id),
  degree $INT NOT NULL,
  type TEXT NOT NULL,
  cash $INT NOT NULL,
  openid TEXT NOT NULL,
  status $INT NOT NULL,
  insert_time TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS orders_by_player ON orders(player_id, degree);
CREATE INDEX IF NOT EXISTS orders_by_status ON orders(status);
CREATE TABLE IF NOT EXISTS order_events (
  id $ID,
  order_id $INT NOT NULL REFERENCES orders(id),
  old_status $INT,
  new_status $INT NOT NULL,
  at TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS order_events_by_order ON order_events(order_id);
CREATE TABLE IF NOT EXISTS ledger (
  id $ID,
  player_id $INT NOT NULL REFERENCES players(id),
  old_value $INT NOT NULL,
  new_value $INT NOT NULL,
  source TEXT NOT NULL,
  at TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS ledger_by_player ON ledger(player_id);
CREATE TABLE IF NOT EXISTS week_scores (
  week TEXT NOT NULL,
  player_id $INT NOT NULL REFERENCES players(id),
  value $INT NOT NULL,
  reached_at TEXT NOT NULL,
  PRIMARY KEY (week, player_id)
);
CREATE INDEX IF NOT EXISTS week_scores_by_value ON week_scores(week, value DESC, reached_at, player_id);
CREATE TABLE IF NOT EXISTS operator_actions (
  id $ID,
  at TEXT NOT NULL,
  operator TEXT NOT NULL,
  subject TEXT NOT NULL,
  detail TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS operator_actions_by_subject ON operator_actions(subject);
CREATE TABLE IF NOT EXISTS config_versions (
  id $ID,
  at TEXT NOT NULL,
  operator TEXT NOT NULL,
  body TEXT NOT NULL
);
)SQL";

}  // namespace

std::string SqlSchema(const std::string& idColumn, const std::string& integer) {
  std::string text = kSchema;
  // Neither placeholder is the beginning of the other, so the search for "$ID" cannot hit "$INT"
  // and the order of the two passes does not matter.
  for (const auto& [word, replacement] : {std::pair<std::string, const std::string&>{"$ID", idColumn},
                                          std::pair<std::string, const std::string&>{"$INT", integer}}) {
    // The search resumes behind the inserted words, so a replacement is not scanned again and the
    // loop ends even if it held the placeholder. With "INTEGER" for "$INT", "cash $INT NOT NULL"
    // becomes "cash INTEGER NOT NULL".
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + replacement.size())) {
      text.replace(at, word.size(), replacement);
    }
  }
  return text;
}

}  // namespace gwnet
