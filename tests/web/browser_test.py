#!/usr/bin/python3
"""The browser build played in a real browser: headless Chromium on the page that build-web/
serves from 127.0.0.1, driven through its DevTools protocol.

    browser_test.py BUILD_DIR [--screenshot FILE.png]

Checks, each in a fresh browser on one profile folder, in order:
  1. ?autoplay=1 plays a fresh install's first level (0_0) to a win, and
     ?autoplay=1&level=0_1 the level it opened; each writes the usual result line into the
     page's #result;
  2. after the browser is closed and opened again on the same profile, both wins are still
     in the saved progress (read as the page's export has it);
  3. the menu then shows a picture of many colours (saved with --screenshot);
  4. a click on the menu's right arrow, through the page's own mouse events, turns the
     menu to the next chapter (the picture changes);
  5. the page at rest draws no frames: on that chapter, whose levels are all locked and
     whose island keeps no sheep, the world keeps stepping and nothing is drawn;
  6. the settings, clicked as a player would: full screen on and off, the progress exported
     as a download that holds both wins, a file that is not progress refused and one that
     reaches further imported, and reminders switched off with the reason in the console.
Prints one line per check and "N passed, N failed" at the end; exits 1 when any failed.
"""

import argparse
import base64
import json
import os
import re
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import time
import zlib

import websocket  # Debian's python3-websocket

def result_line(level):
    return re.compile(r"^Level_%s won mode=\S+ stars=\d+ turns=\d+ seconds=[\d.]+$" % level)
# The menu's picture: sky, islands, trees, water, buttons, their shading and edges.
MIN_MENU_COLOURS = 500
# The page is watched this long once the chapter has come in; five seconds of it on end must
# pass with the world stepping and nothing drawn (a loaded machine may still be drawing the
# turn's last frames when the watch begins).
REST_WATCH_SECONDS = 8.0
MIN_STILL_SECONDS = 5.0
MIN_STILL_STEPS = 30
# An ordinary day: a season's snow would fall all the time.
ORDINARY_DAY = "2026-06-15"
# The right arrow beside the island, pinned to the window's right edge (1280 x 720).
NEXT_CHAPTER_ARROW = (1191, 360)
# A chapter turned: a good part of the picture is another island.
MIN_CHANGED_SHARE = 0.2
# The settings panel's places at 1280 x 720: the menu's cog, and the rows' buttons.
SETTINGS_COG = (75, 55)
FULL_SCREEN_ROW = (830, 321)
REMINDERS_ROW = (830, 537)
EXPORT_BUTTON = (768, 591)
IMPORT_BUTTON = (891, 591)
# Progress that reaches further than the two wins: four levels won, the fifth open.
FURTHER_PROGRESS = {"Items": [{"LevelsState": [0, 0, 0, 0, -1], "name": ""}]}


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class Browser:
    """One headless Chromium on `profile`, with one page attached."""

    def __init__(self, chromium, profile):
        self.process = subprocess.Popen(
            [chromium, "--headless", "--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
             "--remote-debugging-address=127.0.0.1", "--remote-debugging-port=0",
             "--user-data-dir=" + profile, "--window-size=1280,720", "--no-first-run",
             "--disable-background-timer-throttling", "--disable-renderer-backgrounding", "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        address = None
        deadline = time.time() + 30
        while time.time() < deadline and address is None:
            line = self.process.stderr.readline()
            found = re.search(r"DevTools listening on (ws://\S+)", line)
            if found:
                address = found.group(1)
        if address is None:
            raise RuntimeError("Chromium did not open its DevTools port")
        self.socket = websocket.create_connection(address, timeout=60)
        self.next_id = 0
        self.console = []
        self.events = []
        target = self.call("Target.createTarget", url="about:blank")["targetId"]
        self.session = self.call("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
        self.call("Runtime.enable", session=True)
        self.call("Page.enable", session=True)
        # A wide window's view, as the desktop's pictures have it.
        self.call("Emulation.setDeviceMetricsOverride", session=True, width=1280, height=720,
                  deviceScaleFactor=1, mobile=False)

    def call(self, method, session=False, **params):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params}
        if session:
            message["sessionId"] = self.session
        self.socket.send(json.dumps(message))
        while True:
            answer = json.loads(self.socket.recv())
            if answer.get("method") == "Runtime.consoleAPICalled":
                self.console.append(" ".join(str(a.get("value", "")) for a in answer["params"]["args"]))
            elif "method" in answer:
                self.events.append(answer)
            if answer.get("id") == self.next_id:
                if "error" in answer:
                    raise RuntimeError(method + ": " + answer["error"]["message"])
                return answer["result"]

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", session=True, expression=expression, returnByValue=True)
        return result["result"].get("value")

    def open(self, url):
        self.call("Page.navigate", session=True, url=url)

    def wait_for(self, expression, seconds):
        """The expression's value (a page's expression, or a function here) once it is truthy,
        or None after `seconds`."""
        deadline = time.time() + seconds
        while time.time() < deadline:
            value = expression() if callable(expression) else self.evaluate(expression)
            if value:
                return value
            time.sleep(0.25)
        return None

    def wait_for_event(self, method, seconds):
        """The parameters of the first `method` event not yet taken, or None after `seconds`."""
        deadline = time.time() + seconds
        while time.time() < deadline:
            for event in self.events:
                if event["method"] == method:
                    self.events.remove(event)
                    return event["params"]
            self.evaluate("0")
            time.sleep(0.1)
        return None

    def click(self, x, y):
        """A left click at the page's pixel (x, y), as the browser's own mouse events."""
        for kind in ("mouseMoved", "mousePressed", "mouseReleased"):
            self.call("Input.dispatchMouseEvent", session=True, type=kind, x=x, y=y, button="left", clickCount=1)
            time.sleep(0.05)

    def screenshot(self):
        return base64.b64decode(self.call("Page.captureScreenshot", session=True, format="png")["data"])

    def close(self):
        try:
            self.call("Browser.close")
        except Exception:
            pass
        try:
            self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


def png_pixels(png):
    """The RGB pixels of an 8-bit RGB or RGBA PNG, row after row, as 3-byte strings."""
    width, height, depth, kind = struct.unpack(">IIBB", png[16:26])
    if depth != 8 or kind not in (2, 6):
        raise ValueError("not an 8-bit RGB or RGBA picture")
    at, data = 8, b""
    while at < len(png):
        length, chunk = struct.unpack(">I4s", png[at:at + 8])
        if chunk == b"IDAT":
            data += png[at + 8:at + 8 + length]
        at += 12 + length
    raw = zlib.decompress(data)
    channels = 3 if kind == 2 else 4
    stride = width * channels
    previous = bytearray(stride)
    pixels = []
    for row in range(height):
        start = row * (stride + 1)
        kind_of_filter = raw[start]
        line = bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind_of_filter == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind_of_filter == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind_of_filter == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind_of_filter == 4:
                guess = left + up - corner
                near = min((abs(guess - left), 0, left), (abs(guess - up), 1, up), (abs(guess - corner), 2, corner))
                line[i] = (line[i] + near[2]) & 0xFF
        pixels.extend(bytes(line[x:x + 3]) for x in range(0, stride, channels))
        previous = line
    return pixels


def png_colours(png):
    """The number of distinct RGB colours in an 8-bit RGB or RGBA PNG."""
    return len(set(png_pixels(png)))


def changed_share(before, after):
    """The share of pixels that differ between two pictures of the same size."""
    a, b = png_pixels(before), png_pixels(after)
    return sum(1 for x, y in zip(a, b) if x != y) / max(len(a), 1)


def longest_stillness(browser, seconds):
    """The longest time, and the world steps in it, over which the page drew no frame."""
    samples = []
    deadline = time.time() + seconds
    while time.time() < deadline:
        drawn, stepped = browser.evaluate("[Module.framesDrawn || 0, Module.framesStepped || 0]")
        samples.append((time.time(), drawn, stepped))
        time.sleep(0.1)
    best = (0.0, 0)
    start = 0
    for end in range(1, len(samples)):
        if samples[end][1] != samples[start][1]:
            start = end
            continue
        span = (samples[end][0] - samples[start][0], samples[end][2] - samples[start][2])
        best = max(best, span)
    return best


def levels_won(progress_json, count=2):
    """Whether the exported progress holds the first `count` levels of chapter 0 as won (a
    state of 0 for passed or more for its stars; -1 is open, -2 locked)."""
    try:
        chapters = json.loads(progress_json)
    except ValueError:
        return False
    chapters = chapters.get("Items") if isinstance(chapters, dict) else None
    if not isinstance(chapters, list) or not chapters:
        return False
    states = chapters[0].get("LevelsState", [])
    return len(states) >= count and all(isinstance(state, int) and state >= 0 for state in states[:count])


def result_in_dom(browser):
    """The text of #result in the page's DOM as --dump-dom prints it (the document's HTML).
    --dump-dom itself prints once the page has loaded, before the game has played."""
    html = browser.evaluate("document.documentElement.outerHTML") or ""
    found = re.search(r'<div id="result">([^<]*)</div>', html)
    return found.group(1) if found and found.group(1) else None


def console_line(browser, text):
    """The first line of the page's console that holds `text`, or None."""
    browser.evaluate("0")  # takes in what the console said meanwhile
    return next((line for line in browser.console if text in line), None)


def import_file(browser, path):
    """Clicks Import and picks `path` in the file chooser that opens; False when none opened."""
    browser.click(*IMPORT_BUTTON)
    chooser = browser.wait_for_event("Page.fileChooserOpened", 10)
    if not chooser:
        return False
    browser.call("DOM.setFileInputFiles", session=True, files=[path], backendNodeId=chooser["backendNodeId"])
    time.sleep(2)
    return True


def check_settings(browser, check, folder):
    """The settings panel's rows that meet the browser, clicked as a player would."""
    downloads = os.path.join(folder, "downloads")
    os.makedirs(downloads)
    browser.call("Browser.setDownloadBehavior", behavior="allow", downloadPath=downloads)
    browser.call("Page.setInterceptFileChooserDialog", session=True, enabled=True)
    progress = "Module.progressJson()"
    browser.click(*SETTINGS_COG)
    time.sleep(1.5)

    browser.click(*FULL_SCREEN_ROW)
    entered = browser.wait_for("document.fullscreenElement && document.fullscreenElement.id", 5)
    browser.click(*FULL_SCREEN_ROW)
    time.sleep(1.5)
    left = not browser.evaluate("!!document.fullscreenElement")
    check("full screen from the settings", entered == "canvas" and left,
          "entered on the canvas: %r, left again: %r" % (entered, left))

    browser.click(*EXPORT_BUTTON)
    exported_path = os.path.join(downloads, "rivulet-progress.json")
    deadline = time.time() + 10
    while time.time() < deadline and not os.path.exists(exported_path):
        time.sleep(0.25)
    exported = open(exported_path).read() if os.path.exists(exported_path) else ""
    check("export from the settings", levels_won(exported), exported.strip()[:200] or "nothing downloaded")

    before = browser.evaluate(progress)
    not_progress = os.path.join(folder, "not-progress.json")
    with open(not_progress, "w") as out:
        out.write('{"Items": "a shopping list"}')
    further = os.path.join(folder, "further.json")
    with open(further, "w") as out:
        json.dump(FURTHER_PROGRESS, out)
    refused = import_file(browser, not_progress) and browser.evaluate(progress) == before
    imported = import_file(browser, further) and levels_won(browser.evaluate(progress), 4)
    check("import from the settings", refused and imported,
          "a file that is not progress changed nothing: %r; one that reaches further was taken: %r; "
          "the progress now: %s" % (refused, imported, (browser.evaluate(progress) or "").strip()[:120]))

    browser.click(*REMINDERS_ROW)
    said = browser.wait_for(lambda: console_line(browser, "reminders are off in the browser"), 5)
    check("reminders switched off", bool(said), said or "no reason in the console")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--screenshot")
    options = parser.parse_args()
    page_folder = os.path.abspath(options.build)
    if not os.path.exists(os.path.join(page_folder, "rivulet.html")):
        print("no rivulet.html in " + page_folder + ": build the page first (./dev web)")
        return 1
    chromium = shutil.which("chromium") or shutil.which("chromium-browser")
    if not chromium:
        print("chromium is not installed (./dev test-web installs it)")
        return 1

    port = free_port()
    server = subprocess.Popen([sys.executable, "-m", "http.server", str(port), "--bind", "127.0.0.1",
                               "--directory", page_folder], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    page = "http://127.0.0.1:%d/rivulet.html" % port
    profile = tempfile.mkdtemp(prefix="rivulet-browser-")
    passed, failed = 0, 0

    def check(name, ok, detail):
        nonlocal passed, failed
        print(("PASS " if ok else "FAIL ") + name + ": " + detail, flush=True)
        if ok:
            passed += 1
        else:
            failed += 1

    try:
        # The first run opens level 0_0 and its win opens 0_1, whose win is then recorded too.
        for query, level, name in (("?autoplay=1", "0_0", "first run's autoplay"),
                                   ("?autoplay=1&level=0_1", "0_1", "autoplay of level 0_1")):
            browser = Browser(chromium, profile)
            try:
                browser.open(page + query)
                line = browser.wait_for(lambda: result_in_dom(browser), 240) or ""
                check(name, bool(result_line(level).match(line)), repr(line))
                # The win's save is copied to IndexedDB as soon as it is written; let that end.
                time.sleep(2)
            finally:
                browser.close()

        browser = Browser(chromium, profile)
        try:
            browser.open(page + "?date=" + ORDINARY_DAY)
            drawn = browser.wait_for("(Module.framesDrawn || 0) > 0 && Module.framesDrawn", 90)
            progress = browser.wait_for("typeof Module.progressJson === 'function' && Module.progressJson()", 30) or ""
            check("progress after a reload", levels_won(progress), progress.strip()[:200] or "no progress")

            # The menu fades in and settles; then three seconds to its resting frame rate.
            time.sleep(8)
            picture = browser.screenshot()
            colours = png_colours(picture)
            check("menu picture", colours >= MIN_MENU_COLOURS, "%d colours (at least %d)" % (colours, MIN_MENU_COLOURS))
            if options.screenshot:
                with open(options.screenshot, "wb") as out:
                    out.write(picture)

            browser.click(*NEXT_CHAPTER_ARROW)
            time.sleep(4)
            turned = browser.screenshot()
            share = changed_share(picture, turned)
            check("mouse input", share >= MIN_CHANGED_SHARE,
                  "a click on the right arrow changed %.0f%% of the picture (at least %.0f%%)" %
                  (100 * share, 100 * MIN_CHANGED_SHARE))

            still_seconds, still_steps = longest_stillness(browser, REST_WATCH_SECONDS)
            check("at rest", drawn is not None and still_seconds >= MIN_STILL_SECONDS and still_steps >= MIN_STILL_STEPS,
                  "no frame drawn for %.1f s over %d world steps (at least %.1f s and %d steps)" %
                  (still_seconds, still_steps, MIN_STILL_SECONDS, MIN_STILL_STEPS))

            check_settings(browser, check, profile + "-files")
        finally:
            browser.close()
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(profile, ignore_errors=True)
        shutil.rmtree(profile + "-files", ignore_errors=True)

    print("%d passed, %d failed" % (passed, failed))
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
