#!/usr/bin/python3
"""What a frame of the game costs on software OpenGL: the built game runs
under its own Xvfb in a 640 x 480 window (Mesa's llvmpipe, dummy audio) for
each scene, and the graphics task reports every 60 frames (it does so when
TAZZLE_FRAME_STATISTICS is set) the process CPU time a frame, Mesa's threads
included, the part of it spent drawing the frames (from a frame's start to
its swap), the wall time a frame, and the window pixels drawn with blending a
frame, as the OpenGL driver counts them. Beside these the benchmark reads the
whole process's CPU time from /proc over the measured reports: the cores it
keeps busy, its waits between frames included. Last, with xdotool, it moves
the pointer over the window at random moments and gives the median delay
from each move to the swap of the first frame after the game read it (the
graphics task logs that swap's time).

The peer is the stand-in (frames_standin, built from standin.cpp here): an
SDL 1.2 program that draws one full-window textured quad a frame at the
game's pace and sleeps with SDL_Delay between frames. Every scene's cores are
given as a ratio to the stand-in's, measured in the same run.

Scenes: the shipped first level idle, a busy level (busy_level.xml: about
240 bodies and 60 joints, in play for the whole measurement), the in-game
menu idle over the first level, the level map, the main menu twice and the
level editor over the first level. Each is measured once it has settled: the
median of several reports. The main menu is measured as it first shows
("mainmenu-login-flight": the login box open and the menu's 30 s camera
flight running, both of which keep the loop waking every millisecond) and at
rest ("mainmenu-rest": the login box closed with Escape, which its focused
e-mail field takes, once it has opened; measured after "Popups closed" and
the log's "Main menu camera flight over").

Usage: frame_benchmark.py TAZZLE_EXECUTABLE [--standin FRAMES_STANDIN]
       [--game GAME_DIR] [--cpus 0,1] [--reports 6] [--scene NAME ...]
--cpus pins the game (and its X server) to those cores with taskset.
--standin defaults to frames_standin beside the game's build folder
(BUILD/benchmarks/frames/frames_standin); without it there is no ratio.
"""

import argparse
import os
import random
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
WINDOW_PIXELS = 640 * 480
PERIOD = 60

BASE = ("setfocuslose(0)\n"
        "taskload(opengl)\n"
        "starttask(window, Window, 10, 640, 480, 0, 0, 1, \"Tazzle\")\n"
        "starttask(event, Event, 0)\n"
        "starttask(mouse, Mouse, 20)\n"
        "starttask(ui, UI, 30)\n"
        "starttask(gfx, Gfx, 1000)\n")
FIRST_LEVEL = "data/levels/tutorial_draw_a_box.xml"


def level_script(level):
    return BASE + "starttask(game, Game, 50, \"%s\")\n" % level


MAIN_MENU = "starttask(tazzle, Game, 50, Menu, 0)\n"
# After the marker: ("log", LINE, SECONDS) waits at most SECONDS for LINE in
# the log; ("key", KEY, LINE, SECONDS) presses KEY in the game's window, again
# every few seconds, until LINE is in the log, for at most SECONDS.
AT_REST_STEPS = [("log", "Opened popup: popup_login", 30.0),
                 ("key", "Escape", "Popups closed", 30.0),
                 ("log", "Main menu camera flight over", 60.0)]


# name: (start-up script, log line that marks the scene, seconds to settle
# [, steps that follow the marker before the settling])
def scenes(home):
    busy = os.path.join(home, "busy_level.xml")
    return {
        "level": (level_script(FIRST_LEVEL), "Loaded level: ", 4.0),
        "busy": (level_script(busy), "Loaded level: ", 4.0),
        # The darkening reaches its full strength in about 3 s.
        "menu": (level_script(FIRST_LEVEL) + "SetTimeout(\"Game::MenuOpen()\", 1000)\n",
                 "Menu opened", 6.0),
        "map": ("load(autoexec.txt)\nGame::StartSubTask( Game, \"?open_map?\");\nsetfocuslose(0)\n",
                "Map opened at: ", 6.0),
        "mainmenu-login-flight": (BASE + MAIN_MENU, "Main menu shown", 4.0),
        "mainmenu-rest": (BASE + MAIN_MENU, "Main menu shown", 2.0, AT_REST_STEPS),
        "editor": (BASE + "starttask(tazzle, Game, 50, Editor, \"%s\")\n" % FIRST_LEVEL,
                   "UndoQueue size: 0", 4.0),
    }


REPORT = re.compile(r"Frame statistics: (\d+) frames, ([0-9.e+-]+) blended pixels, ([0-9.e+-]+) quads, "
                    r"([0-9.e+-]+) blended quads, ([0-9.e+-]+) ms CPU a frame, "
                    r"([0-9.e+-]+) ms CPU drawing a frame(?:, ([0-9.e+-]+) ms a frame)?")
INPUT_FRAME = re.compile(r"Frame after input swapped at ([0-9.]+) ms")
LATENCY_MOVES = 40
STANDIN_REPORT = re.compile(r"Stand-in: (\d+) frames in (\d+) ms")


def read(path):
    try:
        with open(path, errors="replace") as f:
            return f.read()
    except OSError:
        return ""


def wait_for(condition, seconds):
    end = time.time() + seconds
    while time.time() < end:
        if condition():
            return True
        time.sleep(0.05)
    return False


def process_cpu_seconds(pid):
    """User and system time of every thread of the process so far."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


class CpuWindow:
    """The cores a process keeps busy between start() and stop()."""

    def __init__(self, pid):
        self.pid = pid

    def start(self):
        self.cpu, self.wall = process_cpu_seconds(self.pid), time.monotonic()

    def stop(self):
        return (process_cpu_seconds(self.pid) - self.cpu) / (time.monotonic() - self.wall)


def start_xvfb(pin):
    read_end, write_end = os.pipe()
    command = pin + ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
                     "-nolisten", "tcp", "-noreset"]
    xvfb = subprocess.Popen(command, pass_fds=(write_end,), stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    while True:
        c = os.read(read_end, 1)
        if not c or c == b"\n":
            break
        number += c
    os.close(read_end)
    return xvfb, ":" + number.decode()


# A returning player: the first two levels completed, so the map opens.
PLAYER_LIST = ("<LevelList show_map=\"1\" version=\"2\">\n"
               "  <LastPlayedLevel>%s</LastPlayedLevel>\n" % FIRST_LEVEL +
               "".join("  <Level position=\"%d\" filename=\"%s\" completed=\"%d\"/>\n"
                       % (i, FIRST_LEVEL if i == 1 else "data/levels/level_%02d.xml" % i, i <= 2)
                       for i in range(1, 11)) +
               "</LevelList>\n")


def run_steps(steps, display, log_path, name):
    """The scene's steps after its marker; False, said, when a wait fails."""
    env = dict(os.environ, DISPLAY=display)
    for step in steps:
        line, seconds = step[-2], step[-1]
        end = time.time() + seconds
        done = False
        while not done and time.time() < end:
            if step[0] == "key":
                subprocess.run(["xdotool", "search", "--name", "^Tazzle$", "windowfocus", "--sync", "%1",
                                "key", step[1]],
                               env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            done = wait_for(lambda: line in read(log_path), min(3.0, max(0.0, end - time.time())))
        if not done:
            print("%s: no \"%s\" in %.0f s; see %s" % (name, line, seconds, log_path), file=sys.stderr)
            return False
    return True


def measure(executable, game, name, marker, settle, reports, pin, steps=()):
    home = tempfile.mkdtemp(prefix="frame_benchmark_")
    shutil.copy(os.path.join(HERE, "busy_level.xml"), home)
    os.makedirs(os.path.join(home, ".Tazzle", "data"))
    with open(os.path.join(home, ".Tazzle", "data", "player_level_list.xml"), "w") as f:
        f.write(PLAYER_LIST)
    script = scenes(home)[name][0]
    with open(os.path.join(home, "start.txt"), "w") as f:
        f.write(script)
    xvfb, display = start_xvfb(pin)
    env = dict(os.environ, HOME=home, DISPLAY=display, LIBGL_ALWAYS_SOFTWARE="1",
               SDL_AUDIODRIVER="dummy", TAZZLE_FRAME_STATISTICS=str(PERIOD),
               ASAN_OPTIONS="detect_leaks=0")
    log_path = os.path.join(home, ".Tazzle", "log.txt")
    with open(os.path.join(home, "output.txt"), "w") as output:
        game_run = subprocess.Popen(pin + [executable, os.path.join(home, "start.txt")], cwd=game,
                                    env=env, stdout=output, stderr=subprocess.STDOUT)
    result = None
    try:
        if not wait_for(lambda: marker in read(log_path), 120.0):
            print("%s: the scene did not show (%s); see %s" % (name, marker, log_path), file=sys.stderr)
            return None
        if steps and shutil.which("xdotool") is None:
            print("%s: needs xdotool" % name, file=sys.stderr)
            return None
        if not run_steps(steps, display, log_path, name):
            return None
        time.sleep(settle)
        start = len(read(log_path))
        window = CpuWindow(game_run.pid)
        window.start()
        found = []
        wait_for(lambda: len(REPORT.findall(read(log_path)[start:])) >= reports, 60.0 + reports * 10)
        cores = window.stop()
        found = REPORT.findall(read(log_path)[start:])
        latency = input_latency(display, log_path)
        if not found:
            print("%s: no frame statistics; see %s" % (name, log_path), file=sys.stderr)
            return None
        # A game built before the reports had the wall time gives no frame rate.
        columns = list(zip(*[[float(v) if v else float("nan") for v in row] for row in found]))
        result = {
            "reports": len(found),
            "blended": statistics.median(columns[1]),
            "quads": statistics.median(columns[2]),
            "blended_quads": statistics.median(columns[3]),
            "cpu_ms": statistics.median(columns[4]),
            "drawing_ms": statistics.median(columns[5]),
            "fps": 1000.0 / statistics.median(columns[6]),
            "cores": cores,
            "latency_ms": latency,
        }
    finally:
        end_run(game_run, xvfb)
        if result is not None:
            shutil.rmtree(home, ignore_errors=True)
    return result


def end_run(run, xvfb):
    """Stops a measured program (SIGTERM, then a kill after 30 s) and its Xvfb."""
    run.send_signal(signal.SIGTERM)
    try:
        run.wait(30)
    except subprocess.TimeoutExpired:
        run.kill()
        run.wait()
    xvfb.terminate()
    xvfb.wait()


def input_latency(display, log_path):
    """Median ms from a pointer move to the swap of the first frame after it
    (NaN without xdotool or without such frames)."""
    if shutil.which("xdotool") is None:
        return float("nan")
    env = dict(os.environ, DISPLAY=display)
    sent = []
    for i in range(LATENCY_MOVES):
        time.sleep(random.uniform(0.03, 0.09))
        sent.append(time.monotonic() * 1000.0)
        subprocess.run(["xdotool", "mousemove", str(200 + 60 * (i % 2)), str(220 + 40 * (i % 2))],
                       env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(0.3)
    swaps = sorted(float(t) for t in INPUT_FRAME.findall(read(log_path)))
    delays = []
    for t in sent:
        later = [swap for swap in swaps if swap > t]
        if later:
            delays.append(later[0] - t)
    return statistics.median(delays) if delays else float("nan")


def measure_standin(standin, reports, pin):
    """The stand-in's cores and frames a second, as a scene's."""
    xvfb, display = start_xvfb(pin)
    env = dict(os.environ, DISPLAY=display, LIBGL_ALWAYS_SOFTWARE="1")
    run = subprocess.Popen(pin + [standin], env=env, stdout=subprocess.PIPE,
                           stderr=subprocess.DEVNULL, text=True)
    try:
        rows = []
        window = None
        for line in run.stdout:
            match = STANDIN_REPORT.match(line)
            if not match:
                continue
            if window is None:  # the first period settles it
                window = CpuWindow(run.pid)
                window.start()
                continue
            rows.append(match.groups())
            if len(rows) >= reports:
                break
        if window is None or not rows:
            return None
        cores = window.stop()
        fps = statistics.median(int(n) * 1000.0 / int(ms) for n, ms in rows)
        return {"cores": cores, "fps": fps}
    finally:
        end_run(run, xvfb)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("executable")
    parser.add_argument("--standin")
    parser.add_argument("--game", default=os.path.join(HERE, "..", "..", "game"))
    parser.add_argument("--cpus", default="")
    parser.add_argument("--reports", type=int, default=6)
    parser.add_argument("--scene", action="append")
    args = parser.parse_args()
    pin = ["taskset", "-c", args.cpus] if args.cpus else []
    names = args.scene or ["level", "busy", "menu", "map", "mainmenu-login-flight", "mainmenu-rest",
                           "editor"]
    executable = os.path.abspath(args.executable)
    game = os.path.abspath(args.game)
    standin = args.standin
    if standin is None:
        # BUILD/Source/tazzle_full/tazzle -> BUILD/benchmarks/frames/frames_standin
        build = os.path.dirname(os.path.dirname(os.path.dirname(executable)))
        standin = os.path.join(build, "benchmarks", "frames", "frames_standin")
    peer = None
    if os.access(standin, os.X_OK):
        peer = measure_standin(os.path.abspath(standin), args.reports, pin)
    print("%-21s %12s %14s %16s %8s %7s %14s %6s %6s %9s %10s" % (
        "scene", "CPU ms/frame", "drawing ms/frame", "blended px/frame", "windows", "quads",
        "blended quads", "fps", "cores", "/stand-in", "input ms"))
    if peer is None:
        print("stand-in              not measured (%s)" % standin)
    else:
        print("%-21s %12s %14s %16s %8s %7s %14s %6.1f %6.3f %9.2f" % (
            "stand-in", "", "", "", "", "", "", peer["fps"], peer["cores"], 1.0))
    sys.stdout.flush()
    for name in names:
        scene = scenes("")[name]
        marker, settle = scene[1], scene[2]
        steps = scene[3] if len(scene) > 3 else ()
        r = measure(executable, game, name, marker, settle, args.reports, pin, steps)
        if r is None:
            print("%-21s failed" % name)
            continue
        ratio = r["cores"] / peer["cores"] if peer else float("nan")
        print("%-21s %12.2f %14.2f %16.0f %8.2f %7.1f %14.1f %6.1f %6.3f %9.2f %10.1f" % (
            name, r["cpu_ms"], r["drawing_ms"], r["blended"], r["blended"] / WINDOW_PIXELS,
            r["quads"], r["blended_quads"], r["fps"], r["cores"], ratio, r["latency_ms"]))
        sys.stdout.flush()


if __name__ == "__main__":
    main()
