#!/usr/bin/env python3
"""Attack figures for gwnet-server, on loopback only, bounded in count and time.

  bench/server_attacks.py [--server PATH]     # default: build-server-release/server/gwnet-server

1. 96 clients sending one header line every 5 s and 500 idle connections, from 127.0.0.2 and
   up: the time an honest request from 127.0.0.1 takes, on a fresh connection each time.
2. SIGTERM with slow-header, slow-body and idle clients attached: the time until the process
   has ended.
3. 1000 racing pairs of a withdrawal and a balance upload (+50 each, on the balance the
   uploader last saw), with the upload's base ("basecash") and without it (an older client):
   totalcash + totalpay against what was credited.

Every process it starts is stopped by its id; its files live in a temporary folder that is
removed at the end. Not part of the tests.
"""
import argparse
import http.client
import json
import os
import shutil
import signal
import socket
import statistics
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ENVELOPE = {"packagename": "com.nimbo.blocks", "version": 100, "channel": "default"}


class Server:
    def __init__(self, binary, work, settings_changes=None):
        settings = json.load(open(os.path.join(ROOT, "server/config/server-settings.json")))
        settings.update(settings_changes or {})
        json.dump(settings, open(os.path.join(work, "server-settings.json"), "w"))
        shutil.copy(os.path.join(ROOT, "server/config/game-config.json"), work)
        self.log = open(os.path.join(work, "server.log"), "w")
        self.process = subprocess.Popen(
            [binary, "--listen", "127.0.0.1:0", "--db", "sqlite:" + os.path.join(work, "gwnet.db"),
             "--settings", os.path.join(work, "server-settings.json")],
            stdout=subprocess.PIPE, stderr=self.log, text=True)
        line = self.process.stdout.readline()
        if not line.startswith("listening on "):
            raise RuntimeError("gwnet-server did not start: " + line)
        self.port = int(line.rsplit(":", 1)[1])

    def call(self, action, player, **members):
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
        body = dict(action=action, playerid=player, **ENVELOPE, **members)
        connection.request("POST", "/", json.dumps(body), {"Content-Type": "application/json"})
        answer = json.loads(connection.getresponse().read())
        connection.close()
        return answer

    def stop(self, sig=signal.SIGTERM, wait=10):
        """Seconds from the signal to the end of the process (None: killed after `wait`)."""
        start = time.monotonic()
        self.process.send_signal(sig)
        try:
            self.process.wait(wait)
            return time.monotonic() - start
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            return None


def attach(port, source, first=b""):
    client = socket.socket()
    client.bind((source, 0))
    client.connect(("127.0.0.1", port))
    if first:
        client.sendall(first)
    return client


def honest_latencies(server, count):
    """Milliseconds of each honest login, and how many got no answer within the 10 s time-out."""
    latencies, unanswered = [], 0
    for _ in range(count):
        start = time.monotonic()
        try:
            answer = server.call("login", 0)
            assert answer["ec"] == 0, answer
            latencies.append((time.monotonic() - start) * 1000)
        except (OSError, http.client.HTTPException):
            unanswered += 1
    return latencies, unanswered


def slow_and_idle(binary, work):
    server = Server(binary, work)
    slow = [attach(server.port, "127.0.0.%d" % (2 + i % 8), b"POST / HTTP/1.1\r\nHost: x\r\n") for i in range(96)]
    idle = [attach(server.port, "127.0.0.%d" % (10 + i % 10)) for i in range(500)]
    done = threading.Event()

    def trickle():
        n = 0
        while not done.wait(5):
            n += 1
            for client in slow:
                try:
                    client.sendall(b"X-Slow: %d\r\n" % n)
                except OSError:
                    pass
    thread = threading.Thread(target=trickle)
    thread.start()
    time.sleep(0.5)
    latencies, unanswered = honest_latencies(server, 20)
    done.set()
    thread.join()
    for client in slow + idle:
        client.close()
    server.stop()
    print("1. 96 slow-header clients + 500 idle connections attached, 20 honest logins on fresh connections:")
    if latencies:
        print("   answered %d: median %.2f ms, max %.2f ms" % (len(latencies), statistics.median(latencies), max(latencies)))
    print("   unanswered within 10 s: %d" % unanswered)


def sigterm(binary, work):
    server = Server(binary, work)
    clients = [attach(server.port, "127.0.0.%d" % (2 + i % 4), b"POST / HTTP/1.1\r\nHost: x\r\n") for i in range(10)]
    clients += [attach(server.port, "127.0.0.6", b"POST / HTTP/1.1\r\nContent-Length: 1000\r\n\r\n{") for _ in range(10)]
    clients += [attach(server.port, "127.0.0.7") for _ in range(100)]
    time.sleep(0.3)
    seconds = server.stop(wait=30)
    for client in clients:
        client.close()
    print("2. SIGTERM with 10 slow-header, 10 slow-body and 100 idle clients attached: %s" %
          ("stopped in %.3f s" % seconds if seconds is not None else "still running after 30 s"))


def race(binary, work, pairs, with_base):
    tier = {"id": 99, "cash": 30, "logindaylimit": 0, "videonumlimit": 0, "levellimit": 0, "countlimit": 0}
    server = Server(binary, work, {"withdrawTiers": [tier], "maxCashIncreasePerUpdate": 0})
    player = server.call("login", 0)["playerid"]
    start_cash = pairs * 30 + 1000
    assert server.call("updatePlayerData", player, info=json.dumps({"totalcash": start_cash}))["ec"] == 0
    assert server.call("bindWxOpenid", player, openid="oRACE")["ec"] == 0
    withdrawn = [0]

    def withdrawals():
        for _ in range(pairs):
            if server.call("withdraw", player, openid="oRACE", degree=99, type="cash")["ec"] == 0:
                withdrawn[0] += 1
    thread = threading.Thread(target=withdrawals)
    thread.start()
    seen, credited = start_cash, 0
    for _ in range(pairs):
        members = {"info": json.dumps({"totalcash": seen + 50})}
        if with_base:
            members["basecash"] = seen
        answer = server.call("updatePlayerData", player, **members)
        assert answer["ec"] == 0, answer
        credited += 50
        seen = answer.get("totalcash", seen + 50)
    thread.join()
    fields = json.dumps(["totalcash", "totalpay"])
    data = server.call("getPlayerData", player, info=fields)["data"]
    server.stop()
    held = data["totalcash"] + data["totalpay"]
    print("3. %d racing pairs %s: %d withdrawals, totalcash %d + totalpay %d = %d, credited %d: %s" %
          (pairs, "with basecash" if with_base else "without basecash (older client)", withdrawn[0],
           data["totalcash"], data["totalpay"], held, start_cash + credited,
           "equal" if held == start_cash + credited else "%+d fen" % (held - start_cash - credited)))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--server", default=os.path.join(ROOT, "build-server-release/server/gwnet-server"))
    parser.add_argument("--pairs", type=int, default=1000)
    options = parser.parse_args()
    for step in (lambda w: slow_and_idle(options.server, w), lambda w: sigterm(options.server, w),
                 lambda w: race(options.server, w, options.pairs, True),
                 lambda w: race(options.server, w, options.pairs, False)):
        work = tempfile.mkdtemp(prefix="gwnet-attack-")
        try:
            step(work)
        finally:
            shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
