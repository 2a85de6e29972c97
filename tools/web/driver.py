#!/usr/bin/env python3
"""Plays a frame script (tests/web/) on the web build in headless Chromium and
saves the frames it names, as plumvault-frames does on the desktop.

    driver.py URL SCRIPT OUTDIR [--page-shot FILE] [--chromium PROGRAM] [--ready-timeout S]
              [--settle-timeout S] [--store refused|failing|fails:N] [--reload-at-once]
              [--offline] [--lose-context] [--fullscreen]
    driver.py --describe SCRIPT

URL serves the built site; the page is opened with the query `?test`, where
the game runs no frame on its own: window.pvStep(n) runs n frames of exactly
1/60 s, real key events wait for the input poll that ends the next frame,
window.pvCanvasPNG() is the last frame, window.pvSynced() tells when the
saved data has reached IndexedDB, and window.pvSearching() whether a hint's
search is still out in its worker, whose answer only the browser's event loop
hands over, between two pvStep calls. A script that uses the gamepad gets a
stand-in for one from the page's first line on: headless Chromium has none.
A script that touches gets the browser's touch emulation, and each finger is
a real touch event (Input.dispatchTouchEvent) on the middle of its logical
pixel, wherever the page has scaled the canvas to.

--store stands in for a browser that refuses the page its store (refused),
fails every write to it (failing) or only the first N writes of the first game
(fails:N); a `settle` waits too until the saved data is in or the page has
given up on it. --reload-at-once reloads without waiting for the saved data:
the page's own leaving must flush it.

--offline turns the network off before each reload, once the page's service
worker has taken the site in: the game must then start from that worker's
cache alone. The reloaded page must be one the worker serves, and a file
outside the cache must fail to load (the network is really off, for the
worker too).

--fullscreen checks full screen as a page has it (tests/web/fullscreen.txt):
the first game must end full screen with the setting saved on; each reload
must start out of full screen (never asked for unbidden) with the setting
still on; the last game must end full screen. Then the page leaves full
screen as the browser's Esc does: the setting must follow with no frame run;
and the toggle key must take it back in, not invert a stale setting.

--lose-context takes the game's WebGL context away at the end
(WEBGL_lose_context): the page must then say how to go on."""

import argparse
import base64
import os
import sys
import time

import cdp
import frame_script

# Loading the page: the game's code, its data file, and the store's first sync.
READY_TIMEOUT = 90.0
SYNC_TIMEOUT = 30.0
# A hint's search on a shipped level, with its worker's start.
SETTLE_TIMEOUT = 20.0
PNG_DATA_URL = "data:image/png;base64,"
# A browser that refuses the page its store, as some do in private windows:
# opening the database fails.
BROKEN_STORE_JS = ("indexedDB.open = function () { "
                   "throw new DOMException('refused by the test', 'InvalidStateError'); };")

# Writes to the store fail while window.__pvStoreFailures > 0: each try to
# open a transaction on it throws, as a browser does that refuses the store
# mid-visit (a flush reads the store's list first: IDBFS answers it with the
# error; the write on leaving the page fails outright).
STORE_FAILURES_JS = ("window.__pvStoreFailures = 0; "
                     "(() => { const real = IDBDatabase.prototype.transaction; "
                     "IDBDatabase.prototype.transaction = function () { "
                     "if (window.__pvStoreFailures > 0) { "
                     "window.__pvStoreFailures--; "
                     "throw new DOMException('refused by the test', 'InvalidStateError'); } "
                     "return real.apply(this, arguments); }; })();")

# The service worker has the whole site in its cache once it is active.
SERVICE_WORKER_TIMEOUT = 60.0
SERVICE_WORKER_ACTIVE_JS = ("navigator.serviceWorker.getRegistration().then(r => "
                            "!!(r && r.active && r.active.state === 'activated'))")
# A file the site does not have: the worker passes it to the network.
NETWORK_PROBE_JS = ("fetch('pv-network-probe', {cache: 'no-store'})"
                    ".then(() => 'answered', () => 'failed')")

FULLSCREEN_JS = "document.fullscreenElement !== null"
SETTINGS_JS = "FS.readFile('/data/config.conf', {encoding: 'utf8'})"
SETTING_ON, SETTING_OFF = "fullscreen=1", "fullscreen=0"
# The browser's Esc, which a page never sees: the browser leaves full screen.
LEAVE_FULLSCREEN_JS = "document.exitFullscreen().then(() => 'left', e => 'refused: ' + e)"
FULLSCREEN_TIMEOUT = 5.0

LOSE_CONTEXT_JS = ("document.getElementById('canvas').getContext('webgl')"
                   ".getExtension('WEBGL_lose_context').loseContext()")
CONTEXT_LOST_TOLD_JS = ("getComputedStyle(document.getElementById('status')).display !== 'none' "
                        "&& document.getElementById('status').textContent.includes('reload')")

# Gamepad 0 as navigator.getGamepads() shows a real one with the standard
# mapping, on every document the page opens: the game samples it at each input
# poll, so a button changed between two pvStep calls is seen at the next one.
PAD_STANDARD_BUTTONS = 17
PAD_JS = ("(() => { const pad = {id: 'Plumvault test pad', index: 0, connected: true, "
          "mapping: 'standard', timestamp: performance.now(), axes: [0, 0, 0, 0], "
          f"buttons: Array.from({{length: {PAD_STANDARD_BUTTONS}}}, "
          "() => ({pressed: false, touched: false, value: 0}))}; "
          "window.__pvPad = pad; "
          "Object.defineProperty(Navigator.prototype, 'getGamepads', "
          "{configurable: true, value: () => [pad, null, null, null]}); })();")


# The canvas on the page, in CSS pixels: where a logical pixel lies.
CANVAS_RECT_JS = ("(() => { const r = document.getElementById('canvas').getBoundingClientRect(); "
                  "return [r.left, r.top, r.width, r.height]; })()")


class DriverError(Exception):
    pass


class Session:
    """The page under test and how many frames its game has run."""

    def __init__(self, page, url, outdir, ready_timeout, settle_timeout, browser=None):
        self.page, self.url, self.outdir = page, url, outdir
        self.browser = browser
        self.ready_timeout, self.settle_timeout = ready_timeout, settle_timeout
        self.frames = 0
        self.store_refused = False
        # Writes that fail in the first game (-1: every write of every game).
        self.store_failures = 0
        self.reload_at_once = False
        self.offline = False
        self.worker = None
        self.fullscreen_checks = False

    def expect_fullscreen(self, full, setting, when):
        want = "true" if full else "false"
        self.page.wait_for(f"({FULLSCREEN_JS}) === {want}", FULLSCREEN_TIMEOUT,
                           f"the page {'in' if full else 'out of'} full screen {when}")
        self.page.wait_for(f"({SETTINGS_JS}).startsWith('{setting}')", FULLSCREEN_TIMEOUT,
                           f"the setting saved as {setting} {when}")

    def check_fullscreen_follows(self):
        """Out of full screen as by the browser's Esc, and back by the key."""
        if self.page.evaluate(LEAVE_FULLSCREEN_JS) != "left":
            raise DriverError("the page could not leave full screen")
        self.expect_fullscreen(False, SETTING_OFF, "after leaving it, with no frame run")
        for kind in ("down", "up"):
            self.key(kind, "F11")
            self.step_to(self.frames + 1)
        self.expect_fullscreen(True, SETTING_ON, "after the toggle key")

    def go_offline(self):
        self.page.wait_for(SERVICE_WORKER_ACTIVE_JS, SERVICE_WORKER_TIMEOUT,
                           "the service worker to take the site in")
        # The page's own conditions do not reach its worker's fetches; each
        # holds only while its connection is open.
        if self.worker is None:
            self.worker = self.browser.target("service_worker")
        for target in (self.page, self.worker):
            target.call("Network.enable")
            target.call("Network.emulateNetworkConditions", offline=True, latency=0,
                        downloadThroughput=-1, uploadThroughput=-1)

    def check_offline(self):
        if not self.page.evaluate("navigator.serviceWorker.controller !== null"):
            raise DriverError("the page opened offline without its service worker")
        if self.page.evaluate(NETWORK_PROBE_JS) != "failed":
            raise DriverError("a file outside the site loaded: the network is not off")

    def open(self, reload):
        if reload and self.offline:
            self.go_offline()
        if reload:
            if not self.reload_at_once:
                self.page.wait_for("window.pvSynced() === true", SYNC_TIMEOUT,
                                   "the saved data to reach IndexedDB")
            self.page.call("Page.reload", ignoreCache=False)
        else:
            self.page.call("Page.navigate", url=self.url)
        self.page.wait_for("window.pvReady === true", self.ready_timeout, "the game to open")
        self.frames = 0
        if reload and self.fullscreen_checks:
            self.expect_fullscreen(False, SETTING_ON, "at the start of a new visit")
        if reload and self.offline:
            self.check_offline()
        # The page marks a store it could read; a refused one must not be.
        if self.store_refused and self.page.evaluate("window.Module.pvStoreMounted === true"):
            raise DriverError("the page read its store although the browser refused it")
        if self.store_failures != 0 and not (reload and self.store_failures > 0):
            # From the game's first save on: the start's own flush goes through.
            self.page.wait_for("window.pvSynced() === true", SYNC_TIMEOUT,
                               "the start's saved data to reach IndexedDB")
            count = "Infinity" if self.store_failures < 0 else str(self.store_failures)
            self.page.evaluate(f"window.__pvStoreFailures = {count}")

    def step_to(self, frame):
        if frame <= self.frames:
            return
        done = self.page.evaluate(f"window.pvStep({frame - self.frames})")
        if done != frame:
            raise DriverError(f"pvStep reached frame {done}, expected {frame}")
        self.frames = frame

    def settle(self):
        # No frame runs meanwhile: the page is idle, and its event loop takes
        # the worker's message.
        self.page.wait_for("window.pvSearching() === false", self.settle_timeout,
                           "the hint's search to answer")
        self.page.wait_for("window.pvStoreSettled() === true", SYNC_TIMEOUT,
                           "the saved data to reach IndexedDB or fail for good")

    def key(self, kind, name):
        key, code, key_code = frame_script.dom_key(name)
        # No text: a key reaches the game as a key, as the desktop tool pushes it.
        self.page.call("Input.dispatchKeyEvent", type="keyDown" if kind == "down" else "keyUp",
                       key=key, code=code, windowsVirtualKeyCode=key_code,
                       nativeVirtualKeyCode=key_code)

    def touch(self, kind, point):
        if kind == "touch up":
            self.page.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
            return
        left, top, width, height = self.page.evaluate(CANVAS_RECT_JS)
        x, y = (int(v) for v in point.split())
        where = {"x": left + (x + 0.5) * width / frame_script.FRAME_WIDTH,
                 "y": top + (y + 0.5) * height / frame_script.FRAME_HEIGHT, "id": 0}
        self.page.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[where])

    def pad(self, kind, name):
        index = frame_script.PAD_BUTTONS[name]
        down = "true" if kind == "pad down" else "false"
        self.page.evaluate(f"(() => {{ const pad = window.__pvPad, b = pad.buttons[{index}]; "
                           f"b.pressed = b.touched = {down}; b.value = {down} ? 1 : 0; "
                           "pad.timestamp = performance.now(); })()")

    def shot(self, name):
        url = self.page.evaluate("window.pvCanvasPNG()")
        if not isinstance(url, str) or not url.startswith(PNG_DATA_URL):
            raise DriverError(f"pvCanvasPNG gave no PNG for the shot '{name}'")
        with open(os.path.join(self.outdir, name + ".png"), "wb") as f:
            f.write(base64.b64decode(url[len(PNG_DATA_URL):]))


def play(session, plan, log):
    for index, segment in enumerate(plan):
        started = time.monotonic()
        if index > 0 and session.fullscreen_checks:
            session.expect_fullscreen(True, SETTING_ON, f"at the end of game {index - 1}")
        session.open(reload=index > 0)
        log(f"game {index}: open in {time.monotonic() - started:.1f} s")
        for frame, kind, name in segment.events:
            if kind == "shot":
                session.step_to(frame)
                session.shot(name)
            elif kind == "settle":
                session.step_to(frame)
                waited = time.monotonic()
                session.settle()
                log(f"game {index}: settled after frame {frame} in "
                    f"{time.monotonic() - waited:.2f} s")
            else:
                # Sent after frame - 1, a key is polled at the end of frame.
                session.step_to(frame - 1)
                send = (session.pad if kind.startswith("pad") else
                        session.touch if kind.startswith("touch") else session.key)
                send(kind, name)
        session.step_to(segment.frames)
        log(f"game {index}: {segment.frames} frames in {time.monotonic() - started:.1f} s")


def run(args):
    with open(args.script) as f:
        plan = frame_script.parse(f.read())
    os.makedirs(args.outdir, exist_ok=True)
    browser = cdp.Browser(args.chromium)
    try:
        page = browser.page()
        session = None
        try:
            url = args.url + ("&" if "?" in args.url else "?") + "test"
            session = Session(page, url, args.outdir, args.ready_timeout, args.settle_timeout,
                              browser)
            session.reload_at_once = args.reload_at_once
            session.offline = args.offline
            session.fullscreen_checks = args.fullscreen
            if args.store or plan.uses_pad:
                page.call("Page.enable")
            if args.store == "refused":
                page.call("Page.addScriptToEvaluateOnNewDocument", source=BROKEN_STORE_JS)
                session.store_refused = True
            elif args.store:
                page.call("Page.addScriptToEvaluateOnNewDocument", source=STORE_FAILURES_JS)
                session.store_failures = -1 if args.store == "failing" else args.store_fails
            if plan.uses_pad:
                page.call("Page.addScriptToEvaluateOnNewDocument", source=PAD_JS)
            if any(kind.startswith("touch") for segment in plan for _, kind, _ in segment.events):
                page.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=1)
            play(session, plan, lambda line: print("driver: " + line, flush=True))
            if args.fullscreen:
                session.expect_fullscreen(True, SETTING_ON, "at the end")
                session.check_fullscreen_follows()
            if args.lose_context:
                page.evaluate(LOSE_CONTEXT_JS)
                page.wait_for(CONTEXT_LOST_TOLD_JS, SYNC_TIMEOUT,
                              "the page to say how to go on without its graphics")
            if args.page_shot:
                shot = page.call("Page.captureScreenshot", format="png")
                with open(args.page_shot, "wb") as f:
                    f.write(base64.b64decode(shot["data"]))
        except (cdp.CdpError, DriverError):
            _print_page_errors(page)
            raise
        finally:
            if session is not None and session.worker is not None:
                session.worker.close()
            page.close()
    except (cdp.CdpError, DriverError):
        print("chromium's last words:\n" + browser.log_tail(), file=sys.stderr)
        raise
    finally:
        browser.close()


def _store_kind(text):
    if text in ("refused", "failing"):
        return text
    count = text[len("fails:"):] if text.startswith("fails:") else ""
    if count.isdigit() and int(count) > 0:
        return text
    raise argparse.ArgumentTypeError("refused, failing or fails:N with N > 0")


def _print_page_errors(page):
    try:
        state = page.evaluate("JSON.stringify({ready: window.pvReady, href: location.href, "
                              "title: document.title})")
        print("page: " + str(state), file=sys.stderr)
    except cdp.CdpError as e:
        print(f"page: unreadable ({e})", file=sys.stderr)


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--describe":
        try:
            with open(sys.argv[2]) as f:
                sys.stdout.write(frame_script.describe(frame_script.parse(f.read())))
        except (OSError, frame_script.ScriptError) as e:
            print(f"driver: {sys.argv[2]}: {e}", file=sys.stderr)
            return 1
        return 0
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("url")
    parser.add_argument("script")
    parser.add_argument("outdir")
    parser.add_argument("--page-shot", help="a screenshot of the whole page, at the end")
    parser.add_argument("--chromium", default="chromium")
    parser.add_argument("--store", type=_store_kind,
                        help="refused: IndexedDB refuses to open; failing: every write fails; "
                        "fails:N: the first game's first N writes fail")
    parser.add_argument("--reload-at-once", action="store_true",
                        help="reload without waiting for the saved data to reach IndexedDB")
    parser.add_argument("--offline", action="store_true",
                        help="turn the network off before each reload, once the service worker "
                        "holds the site")
    parser.add_argument("--fullscreen", action="store_true",
                        help="check the page's real full screen and the saved setting between "
                        "games and at the end, then leave it as the browser's Esc does")
    parser.add_argument("--lose-context", action="store_true",
                        help="at the end, take the game's WebGL context away and wait for the "
                        "page to say how to go on")
    parser.add_argument("--ready-timeout", type=float, default=READY_TIMEOUT,
                        help="seconds a page load may take")
    parser.add_argument("--settle-timeout", type=float, default=SETTLE_TIMEOUT,
                        help="seconds a hint's search may take")
    args = parser.parse_args()
    args.store_fails = 0
    if args.store and args.store.startswith("fails:"):
        args.store, args.store_fails = "fails", int(args.store[len("fails:"):])
    try:
        run(args)
    except (OSError, frame_script.ScriptError, cdp.CdpError, DriverError) as e:
        print(f"driver: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
