#!/usr/bin/env python3
"""Rivulet on a desktop: real windows under Xvfb with Mesa's software renderer, measured
from /proc and the X server, beside the peer game pipewalker when it is installed.

For each program and run it measures
  - start -> window mapped and -> first drawing (the X DAMAGE extension),
  - RSS and PSS at +5 s,
  - CPU used by +5 s,
  - CPU (% of one core) and frames drawn over 10 s at rest,
  - CPU per drawn frame per megapixel of window over 20 taps on the board.
Rivulet runs in the menu, on an 8 x 6 board, in a level with a spill (for a new player in
the guided chapter and for one the guide has done with), on a 40 x 40 board, in a level whose surroundings keep no sheep, and, for a player past the
guided first chapter (whose hand would move at rest), in a meadow level with its sheep on an
ordinary day and at Christmas; every figure is the median of the runs. A bare window
(bench/desktop/bare_window.cpp: SDL2, an OpenGL 3.3 context, one shader and a scene target, no
game) shows, in the game's window and in the peer's, what the driver alone takes. The ratios to
pipewalker close the report. Load on the machine is printed alongside, since other work shares the CPU.

Usage: desktop_bench.py --rivulet build/src/rivulet [--runs 3] [--size 1280x720] [--only 40x40 ...]
"""

import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import xwatch  # noqa: E402

HERE = Path(__file__).resolve().parent
REPO = HERE.parent.parent
TICKS = os.sysconf("SC_CLK_TCK")
PIPEWALKER = shutil.which("pipewalker") or ("/usr/games/pipewalker" if Path("/usr/games/pipewalker").exists() else None)


def cpu_seconds(pid):
    fields = Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def memory_mib(pid):
    rss = pss = 0.0
    for line in Path(f"/proc/{pid}/status").read_text().splitlines():
        if line.startswith("VmRSS:"):
            rss = int(line.split()[1]) / 1024
    rollup = Path(f"/proc/{pid}/smaps_rollup")
    if rollup.exists():
        for line in rollup.read_text().splitlines():
            if line.startswith("Pss:"):
                pss = int(line.split()[1]) / 1024
    return rss, pss


def load():
    return os.getloadavg()[0]


class Xvfb:
    def __init__(self, size):
        self.display = self._free_display()
        width, height = size
        self.process = subprocess.Popen(
            ["Xvfb", self.display, "-screen", "0", f"{width + 64}x{height + 64}x24", "-nolisten", "tcp"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        socket = Path(f"/tmp/.X11-unix/X{self.display[1:]}")
        for _ in range(200):
            if socket.exists():
                return
            time.sleep(0.02)
        raise RuntimeError("Xvfb did not start")

    @staticmethod
    def _free_display():
        for number in range(91, 140):
            if not Path(f"/tmp/.X11-unix/X{number}").exists() and not Path(f"/tmp/.X{number}-lock").exists():
                return f":{number}"
        raise RuntimeError("no free X display number")

    def close(self):
        self.process.terminate()
        self.process.wait()


def click(display, x, y):
    # Held a moment, as a finger would: some games miss a press and release in one event batch.
    env = {**os.environ, "DISPLAY": display}
    for step in (["mousemove", str(x), str(y)], ["mousedown", "1"], ["sleep", "0.05"], ["mouseup", "1"]):
        subprocess.run(["xdotool", *step], env=env, check=False, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)


def window_geometry(display, window):
    out = subprocess.run(["xdotool", "getwindowgeometry", str(window)], env={**os.environ, "DISPLAY": display},
                         capture_output=True, text=True).stdout
    position = size = None
    for line in out.splitlines():
        line = line.strip()
        if line.startswith("Position:"):
            position = [int(v) for v in line.split()[1].split(",")]
        if line.startswith("Geometry:"):
            size = [int(v) for v in line.split()[1].split("x")]
    return position or [0, 0], size or [0, 0]


def measure(command, env, size, taps, settle=8.0):
    """One run of one program: a dict of figures."""
    screen = Xvfb(size)
    try:
        watch = xwatch.WindowWatch(screen.display)
        start = time.monotonic()
        process = subprocess.Popen(command, env={**env, "DISPLAY": screen.display},
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        figures = {"load": load()}
        watch.pump(start + 5.0)
        if watch.mapped_at is None or process.poll() is not None:
            raise RuntimeError(f"{command[0]} showed no window")
        figures["mapped_ms"] = (watch.mapped_at - start) * 1000
        figures["first_draw_ms"] = (watch.draws[0] - start) * 1000 if watch.draws else float("nan")
        figures["rss_mib"], figures["pss_mib"] = memory_mib(process.pid)
        figures["cpu_by_5s"] = cpu_seconds(process.pid)

        watch.pump(start + settle)
        rest_start, cpu_before = time.monotonic(), cpu_seconds(process.pid)
        watch.pump(rest_start + 10.0)
        rest_end, cpu_after = time.monotonic(), cpu_seconds(process.pid)
        figures["rest_cpu_percent"] = (cpu_after - cpu_before) / (rest_end - rest_start) * 100
        figures["rest_frames"] = watch.draws_between(rest_start, rest_end)

        if taps:
            position, (width, height) = window_geometry(screen.display, watch.window)
            tap_start, cpu_before = time.monotonic(), cpu_seconds(process.pid)
            for index, (fx, fy) in enumerate(taps):
                click(screen.display, position[0] + int(fx * width), position[1] + int(fy * height))
                watch.pump(tap_start + (index + 1) * 0.6)
            watch.pump(time.monotonic() + 1.5)
            tap_end, cpu_after = time.monotonic(), cpu_seconds(process.pid)
            frames = max(watch.draws_between(tap_start, tap_end), 1)
            megapixels = width * height / 1e6
            figures["tap_frames"] = frames
            figures["tap_cpu_ms_per_frame_mp"] = (cpu_after - cpu_before) * 1000 / frames / megapixels
        process.terminate()
        try:
            process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
        watch.close()
        return figures
    finally:
        screen.close()


def board_taps(columns, rows, left, top, right, bottom, count=20):
    """`count` taps spread over a board drawn between the given window fractions."""
    taps = []
    for index in range(count):
        column = (index * 7) % columns
        row = (index * 3) % rows
        taps.append((left + (column + 0.5) / columns * (right - left), top + (row + 0.5) / rows * (bottom - top)))
    return taps


def content_with_board(board_record, folder):
    """A content folder that is the game's own but for level 0_0, which is `board_record`."""
    source = REPO / "content"
    folder.mkdir(parents=True)
    for entry in source.iterdir():
        if entry.name != "resources":
            (folder / entry.name).symlink_to(entry)
    resources = folder / "resources"
    resources.mkdir()
    for entry in (source / "resources").iterdir():
        (resources / entry.name).symlink_to(entry)
    (resources / "Level_0_0.json").unlink()
    shutil.copy(board_record, resources / "Level_0_0.json")
    return folder


def median_figures(runs):
    keys = runs[0].keys()
    return {key: statistics.median(run[key] for run in runs) for key in keys}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rivulet", default=str(REPO / "build" / "src" / "rivulet"))
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--bare-window", default=str(REPO / "build" / "bench" / "bare_window"))
    parser.add_argument("--size", default="1280x720")
    parser.add_argument("--json", help="also write the medians to this file")
    parser.add_argument("--only", action="append", default=[],
                        help="run only the cases whose name holds this text (may be repeated)")
    args = parser.parse_args()
    size = tuple(int(v) for v in args.size.split("x"))

    work = Path(tempfile.mkdtemp(prefix="rivulet-desktop-bench-"))
    env = {key: value for key, value in os.environ.items() if key not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env.update({"SDL_AUDIODRIVER": "dummy", "LIBGL_ALWAYS_SOFTWARE": "1", "HOME": str(work)})
    # An ordinary day, whatever the calendar says, so that runs compare; one case asks for Christmas.
    env["RIVULET_DATE"] = "2026-06-15"

    def rivulet(name, *extra, past_the_guided_chapter=False, window=None):
        data = work / f"data-{name}"
        data.mkdir(exist_ok=True)
        # A returning player: the menu opens rather than the first level.
        (data / "keys.json").write_text(json.dumps({"First Start": 0}))
        if past_the_guided_chapter:
            progress = data / "first-chapter-done.json"
            progress.write_text(json.dumps({"Items": [{"LevelsState": [3] * 15, "name": ""},
                                                      {"LevelsState": [-1] + [-2] * 14, "name": ""}]}))
            subprocess.run([args.rivulet, "--data-dir", str(data), "--import-progress", str(progress)],
                           env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        return [args.rivulet, "--data-dir", str(data), "--size", window or args.size, *extra]

    big = content_with_board(HERE.parent / "levels" / "Level_40x40.json", work / "content-40x40")
    small = content_with_board(HERE.parent / "levels" / "Level_8x6.json", work / "content-8x6")
    cases = [
        ("rivulet menu", lambda: rivulet("menu"), None),
        ("rivulet level 8x6", lambda: rivulet("small", "--content-dir", str(small), "--level", "0_0"),
         board_taps(8, 6, 0.30, 0.28, 0.70, 0.72)),
        # Chapter 0 is guided: its hand shows a player left alone the move once, in the rest.
        ("rivulet level 0_1 (spill)", lambda: rivulet("spill", "--level", "0_1"),
         board_taps(4, 3, 0.36, 0.30, 0.64, 0.70)),
        # The same spill for a player the guide has done with: only the spill's spray is left to move.
        ("rivulet level 0_1 (spill, guided chapter done)",
         lambda: rivulet("spill-done", "--level", "0_1", past_the_guided_chapter=True), None),
        # Every picture-sized buffer grows with the window: the same board in a window of the
        # peer's own size (pipewalker opens 520 x 620) shows what the window alone costs.
        ("rivulet level 8x6 (520x620, the peer's window)",
         lambda: rivulet("small-peer", "--content-dir", str(small), "--level", "0_0", window="520x620"), None),
        ("rivulet level 40x40", lambda: rivulet("big", "--content-dir", str(big), "--level", "0_0"),
         board_taps(40, 40, 0.25, 0.12, 0.75, 0.88)),
        # Surroundings without sheep; the meadow's with them, and at Christmas with its snow too.
        ("rivulet level 2_4 (dunes)", lambda: rivulet("dunes", "--level", "2_4"), None),
        ("rivulet level 0_9 (meadow)", lambda: rivulet("meadow", "--level", "0_9", past_the_guided_chapter=True),
         None),
        ("rivulet level 0_1 christmas",
         lambda: rivulet("snow", "--level", "0_1", "--date", "2026-12-24", past_the_guided_chapter=True), None),
    ]
    if Path(args.bare_window).exists():
        # The floor under every figure above: the same window with nothing of the game in it.
        cases.append(("bare window", lambda: [args.bare_window, args.size], None))
        cases.append(("bare window (520x620, the peer's window)", lambda: [args.bare_window, "520x620"], None))
    else:
        print(f"{args.bare_window} is not built: no floor figures")
    if PIPEWALKER:
        # Its board: 14 x 14 cells under a title strip, above a row of buttons.
        cases.append(("pipewalker", lambda: [PIPEWALKER], board_taps(14, 14, 0.02, 0.1, 0.98, 0.9)))
    else:
        print("pipewalker is not installed: no peer figures (apt-get install pipewalker)")

    if args.only:
        cases = [case for case in cases if any(part in case[0] for part in args.only)]
    results = {}
    for run in range(args.runs):
        for name, command, taps in cases:
            # Fresh data each run, as a start of the game after the last.
            figures = measure(command(), env, size, taps)
            results.setdefault(name, []).append(figures)
            print(f"run {run + 1} {name}: " + ", ".join(f"{k} {v:.1f}" for k, v in figures.items()), flush=True)

    medians = {name: median_figures(runs) for name, runs in results.items()}
    print(f"\nmedian of {args.runs} runs, {args.size}, load average during the runs shown as 'load'")
    columns = ["mapped_ms", "first_draw_ms", "rss_mib", "pss_mib", "cpu_by_5s", "rest_cpu_percent",
               "rest_frames", "tap_cpu_ms_per_frame_mp", "tap_frames", "load"]
    # One figure per line: the names are too long for columns.
    for name, figures in medians.items():
        print(f"{name}:")
        for column in columns:
            if column in figures:
                print(f"  {column:26} {figures[column]:10.1f}")
    if "pipewalker" in medians:
        peer = medians["pipewalker"]
        print("\nratios to pipewalker (rivulet / pipewalker)")
        for name, figures in medians.items():
            if name == "pipewalker":
                continue
            parts = []
            for column in ("first_draw_ms", "rss_mib", "rest_cpu_percent", "tap_cpu_ms_per_frame_mp"):
                if column in figures and peer.get(column):
                    parts.append(f"{column} {figures[column] / peer[column]:.2f}")
            print(f"  {name}: " + ", ".join(parts))
    if args.json:
        Path(args.json).write_text(json.dumps(medians, indent=2))
    shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
