#!/usr/bin/env python3
"""Kills the game during play and checks what comes back. Not part of the tests.

The real headless program plays on one data folder, run after run. In each run it restores the
game, plays it (taps on the largest group), sometimes pauses it at a chosen moment (during a
crush, during the level end, on a settled board, right after a passed level), and is then killed
with SIGKILL by its process id: while paused, a moment after resuming, or without any pause.
Before the next run, and again once that run has restored the game, it checks:

  corrupt store      the save store passes SQLite's integrity check, GameData and UserData are
                     readable JSON, and no record was set aside as unreadable;
  forbidden board    the stored board and the restored board have no block above an empty cell
                     and no empty column left of a column with blocks;
  score too high     the restored score is at most the acknowledged score plus what the moment
                     of the pause could still bring (the crush in flight: 5 x n^2; a level end:
                     its largest bonus), a new level starts with the same score every time it
                     starts fresh, and a best score is never below the restored score;
  lost progress      the restored level and score are at least those acknowledged: at the last
                     pause (a level end paused comes back passed, at the next level, or lost, as
                     a new game, as its score and target decide), or at the last passed level
                     (which saves itself).

  scripts/kill-harness.py --binary build-test/nimbo-blocks --kills 200 --seed 1

Everything lives in a temporary folder, removed at the end unless --keep is given.
"""
import argparse
import json
import os
import random
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


class Game:
    """One run of the program, driven line by line."""

    def __init__(self, binary, seed, data_dir, settings_dir, log):
        env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
        env.setdefault("ASAN_OPTIONS", "detect_leaks=0")
        self.proc = subprocess.Popen(
            [binary, "--headless", "--seed", str(seed), "--data-dir", data_dir, "--settings-dir", settings_dir,
             "--script", "-"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=log, text=True, bufsize=1, env=env)

    def send(self, **command):
        self.proc.stdin.write(json.dumps(command) + "\n")
        self.proc.stdin.flush()
        line = self.proc.stdout.readline()
        if not line:
            raise RuntimeError("the program ended while answering %s" % command)
        return json.loads(line)

    def ok(self, **command):
        answer = self.send(**command)
        if not answer.get("ok"):
            raise RuntimeError("%s -> %s" % (command, answer))
        return answer

    def game(self):
        return self.ok(cmd="dump")["dump"]["game"]

    def kill(self):
        os.kill(self.proc.pid, signal.SIGKILL)
        self.proc.wait()


def largest_group(board):
    """A cell (x, y) of the largest group of two or more, or None."""
    h = len(board)
    w = len(board[0]) if h else 0
    seen = set()
    best, best_size = None, 1
    for y in range(h):
        for x in range(w):
            c = board[y][x]
            if c < 0 or (x, y) in seen:
                continue
            stack, size = [(x, y)], 0
            seen.add((x, y))
            while stack:
                px, py = stack.pop()
                size += 1
                for qx, qy in ((px - 1, py), (px + 1, py), (px, py - 1), (px, py + 1)):
                    if 0 <= qx < w and 0 <= qy < h and (qx, qy) not in seen and board[qy][qx] == c:
                        seen.add((qx, qy))
                        stack.append((qx, qy))
            if size > best_size:
                best, best_size = (x, y), size
    return best, best_size


def board_faults(board):
    """What the rules forbid in a board given as rows from the top (-1 empty)."""
    faults = []
    h = len(board)
    w = len(board[0]) if h else 0
    for x in range(w):
        for y in range(h - 1):
            if board[y][x] >= 0 and board[y + 1][x] < 0:
                faults.append("a block at (%d, %d) above an empty cell" % (x, y))
                break
    filled = [any(board[y][x] >= 0 for y in range(h)) for x in range(w)]
    for x in range(w - 1):
        if not filled[x] and any(filled[x + 1:]):
            faults.append("empty column %d left of a column with blocks" % x)
            break
    return faults


def board_of_saves(saves, width=8, height=8):
    board = [[-1] * width for _ in range(height)]
    for s in saves:
        i = s.get("index", -1)
        if 0 <= i < width * height:
            board[i // width][i % width] = s.get("color", 0)
    return board


def check_store(path):
    """(faults, GameData, UserData) of the save store."""
    faults = []
    db = sqlite3.connect("file:%s?mode=ro" % path, uri=True)
    try:
        if db.execute("PRAGMA integrity_check").fetchone()[0] != "ok":
            faults.append("integrity check failed")
        rows = dict(db.execute("SELECT key, json FROM records").fetchall())
    finally:
        db.close()
    records = {}
    for key in ("GameData", "UserData"):
        if key not in rows:
            continue
        try:
            records[key] = json.loads(rows[key])
        except ValueError:
            faults.append("%s is not JSON" % key)
    for key in rows:
        if ".corrupt." in key:
            faults.append("a record was set aside as unreadable: %s" % key)
    return faults, records.get("GameData"), records.get("UserData")


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--binary", default=os.path.join(ROOT, "build", "nimbo-blocks"))
    ap.add_argument("--kills", type=int, default=200)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--keep", action="store_true", help="keep the temporary folder")
    args = ap.parse_args()
    rng = random.Random(args.seed)

    work = tempfile.mkdtemp(prefix="nimbo-kills-")
    data_dir, settings_dir = os.path.join(work, "data"), os.path.join(work, "settings")
    os.makedirs(data_dir)
    shutil.copytree(os.path.join(ROOT, "assets", "settings"), settings_dir)
    # A finished tutorial and no interstitials: every run plays levels.
    user_path = os.path.join(settings_dir, "UserDataDefault.json")
    user = json.load(open(user_path))
    user["isFinishTutorial"] = True
    json.dump(user, open(user_path, "w"))
    config_path = os.path.join(settings_dir, "GameConfigDefault.json")
    config = json.load(open(config_path))
    config["adCtrl"] = {k: False for k in config.get("adCtrl", {})}
    json.dump(config, open(config_path, "w"))
    settle = config["levelSettlementConfig"]
    max_bonus = max(settle["rewardMax"], settle["perfectReward"])

    counts = {"kills": 0, "pauses": 0, "paused_in_crush": 0, "paused_in_level_end": 0, "passes": 0,
              "killed_while_paused": 0, "killed_without_pause": 0}
    faults = {"corrupt store": [], "forbidden board": [], "score too high": [], "lost progress": []}
    ack = None            # what the last save acknowledged: level, score, status, allowance
    fresh_starts = {}     # (game number, level) -> the score a fresh board of that level starts with
    game_number = 0
    started = time.time()
    log = open(os.path.join(work, "stderr.txt"), "w")

    def fault(kind, run, text):
        faults[kind].append("run %d: %s" % (run, text))

    for run in range(1, args.kills + 1):
        # 1. The store as the kill left it.
        store = os.path.join(data_dir, "save.db")
        saved_game = saved_user = None
        if os.path.exists(store):
            store_faults, saved_game, saved_user = check_store(store)
            for f in store_faults:
                fault("corrupt store", run, f)
            if saved_game:
                for f in board_faults(board_of_saves(saved_game.get("blockSaves") or [])):
                    fault("forbidden board", run, "stored: " + f)
        # 2. The game comes back.
        game = Game(args.binary, args.seed * 1000 + run, data_dir, settings_dir, log)
        try:
            game.ok(cmd="tapButton", handler="OnStartGameClick")
            game.send(cmd="waitUntil", path="game.isAllBlockReady", equals=True, timeout=30)
            g = game.game()
            level, score = g["level"], g["score"]
            fresh = saved_game is None or not (saved_game.get("blockSaves") or [])
            for f in board_faults(g["board"]):
                fault("forbidden board", run, "restored: " + f)
            if g["bestScore"] < score:
                fault("score too high", run, "best score %d below the score %d" % (g["bestScore"], score))
            if ack is not None:
                if ack["status"] == "LEVEL_END":
                    passed = (level, score) != (1, 0)
                    if passed and not (level == ack["level"] + 1 and score >= ack["target"]):
                        fault("lost progress", run, "a level end at level %d, score %d came back as level %d, score %d"
                              % (ack["level"], ack["score"], level, score))
                    if not passed and ack["score"] >= ack["target"]:
                        fault("lost progress", run, "a level end at or above its target came back as a new game")
                    low, high = (ack["score"], ack["score"] + ack["allowance"]) if passed else (0, 0)
                elif ack["status"] == "GAME_OVER":
                    low, high = 0, 0
                else:
                    low, high = ack["score"], ack["score"] + ack["allowance"]
                    if level != ack["level"] or score < low:
                        fault("lost progress", run, "acknowledged level %d, score %d; came back as level %d, score %d"
                              % (ack["level"], ack["score"], level, score))
                if score > high:
                    fault("score too high", run, "came back with %d; at most %d was allowed" % (score, high))
            if (level, score) == (1, 0):
                game_number += 1
            if fresh:
                key = (game_number, level)
                if key in fresh_starts and fresh_starts[key] != score:
                    fault("score too high", run, "level %d started fresh with %d, earlier with %d"
                          % (level, score, fresh_starts[key]))
                fresh_starts.setdefault(key, score)
            ack = {"level": level, "score": score, "status": "PLAYING", "allowance": 0, "target": g["target"]}

            # 3. Play, and pause at a chosen moment.
            moment = rng.choice(["crush", "crush", "level_end", "level_end", "settled", "pass", "none"])
            taps = rng.randint(0, 6) if moment in ("crush", "settled", "none") else 200
            paused = False
            for _ in range(taps + 1):
                g = game.game()
                if g["status"] == "LEVEL_PASS":
                    counts["passes"] += 1
                    ack = {"level": g["level"], "score": g["score"], "status": "LEVEL_PASS", "allowance": 0,
                           "target": g["target"]}
                    break
                if g["status"] != "PLAYING":
                    break
                if moment == "level_end" and g["status"] == "LEVEL_END":
                    break
                cell, size = largest_group(g["board"])
                if cell is None:
                    game.send(cmd="waitUntil", path="game.status", equals="LEVEL_END", timeout=5)
                    break
                game.ok(cmd="tapCell", x=cell[0], y=cell[1])
                if moment == "crush" and _ == taps:
                    game.ok(cmd="wait", seconds=round(rng.uniform(0, 0.8), 2))
                    g = game.game()
                    in_crush = g["isMatching"]
                    ack = {"level": g["level"], "score": g["score"], "status": g["status"],
                           "allowance": 5 * size * size if g["status"] == "PLAYING" else max_bonus,
                           "target": g["target"]}
                    game.ok(cmd="pause")
                    paused = True
                    counts["pauses"] += 1
                    counts["paused_in_crush"] += in_crush
                    break
                game.send(cmd="waitUntil", path="game.isMatching", equals=False, timeout=10)
                game.ok(cmd="wait", seconds=0.7)
            g = game.game()
            if not paused and moment == "level_end" and g["status"] == "LEVEL_END":
                game.ok(cmd="wait", seconds=round(rng.uniform(0, 4.5), 2))
                g = game.game()
                if g["status"] == "LEVEL_END":
                    ack = {"level": g["level"], "score": g["score"], "status": "LEVEL_END", "allowance": max_bonus,
                           "target": g["target"]}
                    game.ok(cmd="pause")
                    paused = True
                    counts["pauses"] += 1
                    counts["paused_in_level_end"] += 1
            if g["status"] == "LEVEL_PASS" and ack["status"] != "LEVEL_PASS":
                counts["passes"] += 1
                ack = {"level": g["level"], "score": g["score"], "status": "LEVEL_PASS", "allowance": 0,
                       "target": g["target"]}
            if not paused and moment == "settled" and g["status"] == "PLAYING":
                ack = {"level": g["level"], "score": g["score"], "status": "PLAYING", "allowance": 0,
                       "target": g["target"]}
                game.ok(cmd="pause")
                paused = True
                counts["pauses"] += 1
            if not paused and g["status"] == "GAME_OVER":
                game.ok(cmd="pause")  # a game over is acknowledged by the save at the pause
                ack = {"level": 1, "score": 0, "status": "GAME_OVER", "allowance": 0, "target": 0}
                paused = True
                counts["pauses"] += 1
            # 4. The kill: while paused, or a moment after resuming, or with no pause at all.
            if paused and rng.random() < 0.3:
                game.ok(cmd="resume")
                game.ok(cmd="wait", seconds=round(rng.uniform(0, 0.5), 2))
                g = game.game()
                if g["status"] == "LEVEL_PASS" and ack["status"] != "LEVEL_PASS":
                    counts["passes"] += 1
                    ack = {"level": g["level"], "score": g["score"], "status": "LEVEL_PASS", "allowance": 0,
                           "target": g["target"]}
            elif paused:
                counts["killed_while_paused"] += 1
            if not paused:
                counts["killed_without_pause"] += 1
        except (RuntimeError, ValueError, BrokenPipeError) as e:
            print("run %d: the driver failed: %s" % (run, e), file=sys.stderr)
        game.kill()
        counts["kills"] += 1

    store_faults, _, _ = check_store(os.path.join(data_dir, "save.db"))
    for f in store_faults:
        fault("corrupt store", args.kills + 1, f)
    seconds = time.time() - started
    print(json.dumps({"counts": counts, "faults": {k: len(v) for k, v in faults.items()},
                      "seconds": round(seconds, 1)}, indent=1))
    for kind, items in faults.items():
        for item in items[:10]:
            print("%s: %s" % (kind, item))
    log.close()
    if args.keep:
        print("kept in", work)
    else:
        shutil.rmtree(work)
    return 1 if any(faults.values()) else 0


if __name__ == "__main__":
    sys.exit(main())
