#!/usr/bin/python3
"""Makes the solution file of every shipped level, as a player's game makes
it: the built game runs under Xvfb in a new temporary HOME with the debug
option automaticRecording on, and the level's winning mouse recording
(tests/tazzle_full/gameplay/recordings/) is played through the debug task's
PlaybackInput. When the level is won the game writes its solution to
"$HOME/Tazzle/My Solutions/"; that file is copied to solutions/<level>.xml
beside this script, and the gameplay step the level was won in ("Level
finished: <level> at step <n>") goes to solutions/steps.txt.

One command, from anywhere, after building the game:

    python3 tests/tazzle_full/playback/make_solutions.py [--game PATH] [--jobs N]

PATH defaults to build/test/Source/tazzle_full/tazzle of the repository.
Needs Xvfb (the runs share an X server of their own). Run it again whenever the
levels, their recordings or the printable digest change.
"""

import argparse
import concurrent.futures
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", "..", ".."))
GAME_DIR = os.path.join(ROOT, "game")
RECORDINGS = os.path.join(ROOT, "tests", "tazzle_full", "gameplay", "recordings")
OUT = os.path.join(HERE, "solutions")

SCRIPT = """setfocuslose(0)
taskload(opengl)
starttask(window, Window, 10, 640, 480, 0, 0, 1, "Tazzle")
starttask(event, Event, 0)
starttask(mouse, Mouse, 20)
starttask(gfx, Gfx, 1000)
starttask(debug, Debug, 1)
starttask(game, Game, 50, "{level}")
Debug::PlaybackInput("win.txt")
"""


def shipped_levels():
    with open(os.path.join(GAME_DIR, "data", "level_list.xml")) as f:
        return re.findall(r'filename="([^"]+)"', f.read())


def recording_of(level, number):
    named = os.path.join(RECORDINGS, os.path.splitext(os.path.basename(level))[0] + ".txt")
    if os.path.exists(named):
        return named
    return os.path.join(RECORDINGS, "level_%02d.txt" % number)


def start_xvfb():
    """An X server of its own on a display number it picks itself (so that
    runs beside other servers never race for one): (process, ":N")."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
                               "-nolisten", "tcp", "-noreset", "-br"],
                              pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                              start_new_session=True)
    os.close(write_end)
    number = b""
    with os.fdopen(read_end, "rb") as pipe:
        while not number.endswith(b"\n"):
            byte = pipe.read(1)
            if not byte:
                break
            number += byte
    if not number.strip():
        server.kill()
        server.wait()
        raise RuntimeError("Xvfb did not start")
    return server, ":" + number.decode().strip()


def record(display, game, level, number, timeout):
    home = tempfile.mkdtemp(prefix="tazzle_solution_")
    try:
        os.makedirs(os.path.join(home, ".Tazzle", "data", "dev"))
        with open(os.path.join(home, ".Tazzle", "data", "dev", "debugoptions.xml"), "w") as f:
            f.write("<DebugOptions><automaticRecording>1</automaticRecording></DebugOptions>")
        shutil.copy(recording_of(level, number), os.path.join(home, ".Tazzle", "win.txt"))
        with open(os.path.join(home, "play.txt"), "w") as f:
            f.write(SCRIPT.format(level=level))
        env = dict(os.environ, HOME=home, SDL_AUDIODRIVER="dummy", LIBGL_ALWAYS_SOFTWARE="1",
                   QT_QPA_PLATFORM="offscreen", ASAN_OPTIONS="detect_leaks=0",
                   XDG_RUNTIME_DIR=home, DISPLAY=display)
        process = subprocess.Popen(
            [game, os.path.join(home, "play.txt")],
            cwd=GAME_DIR, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            start_new_session=True)
        log_file = os.path.join(home, ".Tazzle", "log.txt")
        # The file is written right after the line, through a temporary
        # file and a rename, so it appears whole.
        saved = re.compile(r"Saving solution to: ")
        folder = os.path.join(home, "Tazzle", "My Solutions")

        def solution_files():
            if not os.path.isdir(folder):
                return []
            return sorted(f for f in os.listdir(folder) if f.endswith(".xml"))

        finished = re.compile("Level finished: " + re.escape(level) + r" at step ([0-9]+)")
        log = ""
        deadline = time.time() + timeout
        try:
            while time.time() < deadline and process.poll() is None:
                time.sleep(0.5)
                if os.path.exists(log_file):
                    with open(log_file, errors="replace") as f:
                        log = f.read()
                if saved.search(log) and solution_files():
                    break
        finally:
            if process.poll() is None:
                os.killpg(process.pid, signal.SIGTERM)
                try:
                    process.wait(60)
                except subprocess.TimeoutExpired:
                    os.killpg(process.pid, signal.SIGKILL)
        step = finished.search(log)
        files = solution_files()
        if not saved.search(log) or not step or len(files) != 1:
            raise RuntimeError("%s: no solution was saved (log in %s)" % (level, log_file))
        target = os.path.join(OUT, os.path.splitext(os.path.basename(level))[0] + ".xml")
        shutil.copy(os.path.join(folder, files[0]), target)
        shutil.rmtree(home)
        return int(step.group(1))
    except Exception:
        print("kept the HOME of the failed run: " + home, file=sys.stderr)
        raise


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--game", default=os.path.join(ROOT, "build", "test", "Source",
                                                       "tazzle_full", "tazzle"))
    parser.add_argument("--jobs", type=int, default=3)
    parser.add_argument("--timeout", type=float, default=240.0)
    args = parser.parse_args()
    os.makedirs(OUT, exist_ok=True)
    levels = shipped_levels()
    xvfb, display = start_xvfb()
    try:
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            runs = [pool.submit(record, display, os.path.abspath(args.game), level, i + 1, args.timeout)
                    for i, level in enumerate(levels)]
            steps = [run.result() for run in runs]
    finally:
        xvfb.terminate()
        xvfb.wait(30)
    with open(os.path.join(OUT, "steps.txt"), "w") as f:
        for level, step in zip(levels, steps):
            f.write("%s %d\n" % (level, step))
    for level, step in zip(levels, steps):
        print("%s won at step %d" % (level, step))


if __name__ == "__main__":
    main()
