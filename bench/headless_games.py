#!/usr/bin/env python3
"""Whole games played by the real program, headless on the manual clock, through its driver:
whole games per second and game time per wall-clock second. Not part of the tests.

    bench/headless_games.py build-rel/nimbo-blocks [GAMES]

Each game is one level that cannot be passed (its target is out of reach): the board is tapped at
the hinted group until no group is left, the level ends in a game over, its popup counts up, and
the restart button begins the next game. The scenario's settings live in a temporary folder.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# The buttons that end the popups the backend's configuration may open during a game: a red
# envelope given up or taken without a video, the review prompt closed.
CLOSE_HANDLERS = ("OnClickClose", "OnClickCommentClose", "OnClickNormalGet")


class Game:
    def __init__(self, program, folder):
        env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
        self.p = subprocess.Popen(
            [program, "--headless", "--seed", "5", "--data-dir", folder + "/data", "--settings-dir",
             folder + "/settings", "--script", "-"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, env=env)

    def try_send(self, **command):
        self.p.stdin.write(json.dumps(command) + "\n")
        self.p.stdin.flush()
        return json.loads(self.p.stdout.readline())

    def send(self, **command):
        answer = self.try_send(**command)
        if not answer.get("ok"):
            raise RuntimeError(f"{command} -> {answer}")
        return answer

    def game(self):
        return self.send(cmd="dump", section="game")["dump"]

    def standin(self):
        return self.send(cmd="dump", section="standin")["dump"]

    def wait_for(self, path, equals, timeout=60):
        return self.send(cmd="waitUntil", path=path, equals=equals, timeout=timeout)


def settings(folder):
    shutil.copytree(os.path.join(ROOT, "assets", "settings"), folder + "/settings")
    os.makedirs(folder + "/data")
    config_file = folder + "/settings/GameConfigDefault.json"
    config = json.load(open(config_file))
    config["levelConfigs"] = [{"levelId": 1, "targetScore": 999999, "maxColor": 3, "difficulty": 0.2}]
    json.dump(config, open(config_file, "w"), ensure_ascii=False)
    user_file = folder + "/settings/UserDataDefault.json"
    user = json.load(open(user_file))
    user["isFinishTutorial"] = True
    json.dump(user, open(user_file, "w"), ensure_ascii=False)


def play_one(g):
    """Taps the hinted group (the largest) until the level has ended; returns the taps."""
    taps = 0
    while True:
        d = g.game()["game"]
        if d["status"] != "PLAYING":
            return taps
        if d["popups"]:
            # The backend's configuration can offer a red envelope (at the start, after some
            # levels): it is ended (its links show after a moment).
            g.send(cmd="wait", seconds=0.5)
            for close in CLOSE_HANDLERS:
                g.try_send(cmd="tapButton", handler=close)
            continue
        groups = d["groups"]
        if not groups:
            g.send(cmd="wait", seconds=0.5)
            continue
        # the hint's first cell: the first cell of the largest group
        g.send(cmd="waitUntil", path="game.isAllBlockReady", equals=True, timeout=30)
        board = d["board"]
        hint = d["hint"]
        if not hint:
            g.send(cmd="wait", seconds=3.1)  # the hint shows after 3 s on a settled board
            continue
        width = len(board[0])
        cell = hint[0]
        g.send(cmd="tapCell", x=cell % width, y=cell // width)
        taps += 1
        g.send(cmd="waitUntil", path="game.isMatching", equals=False, timeout=30)


def main():
    program = os.path.abspath(sys.argv[1])
    games = int(sys.argv[2]) if len(sys.argv) > 2 else 20
    folder = tempfile.mkdtemp(prefix="nimbo-headless-games-")
    try:
        settings(folder)
        g = Game(program, folder)
        g.send(cmd="tapButton", handler="OnStartGameClick")
        g.wait_for("game.isAllBlockReady", True)
        start_wall = time.monotonic()
        start_game_time = g.game()["realTime"]
        taps = 0
        for _ in range(games):
            taps += play_one(g)
            popups = []
            while not popups:  # the level-end countdown, then its popup
                g.send(cmd="wait", seconds=0.5)
                popups = g.game()["game"]["popups"]
            # A game over restarts the level; a configuration from the backend may have made the
            # level passable, and then the next one begins. The backend's configuration may also
            # ask for a review or offer an envelope first: those are closed.
            g.send(cmd="wait", seconds=3.0)  # the count-up
            for _ in range(60):  # until the level-end popup's button was pressed
                if g.standin()["standin"].get("overlays"):
                    g.send(cmd="closeOverlay")
                    g.send(cmd="wait", seconds=0.3)
                popups = g.game()["game"]["popups"]
                if "LevelCompletePopup" in popups or "GameOverPopup" in popups:
                    handler = "OnClickContinueBtn" if "LevelCompletePopup" in popups else "OnRestartClick"
                    if g.try_send(cmd="tapButton", handler=handler).get("ok"):
                        break
                for close in CLOSE_HANDLERS:
                    g.try_send(cmd="tapButton", handler=close)
                g.send(cmd="wait", seconds=0.5)
            else:
                raise RuntimeError(f"the level-end popup's button did not show ({popups})")
            g.wait_for("game.isAllBlockReady", True)
        wall = time.monotonic() - start_wall
        game_time = g.game()["realTime"] - start_game_time
        g.send(cmd="quit")
        g.p.wait(timeout=30)
        print(f"{games} games ({taps} taps) in {wall:.2f} s of wall-clock time: {games / wall:.1f} games/s; "
              f"{game_time:.0f} s of game time, {game_time / wall:.0f}x real time")
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
