#!/usr/bin/env python3
"""Plays a frame script (tests/web/) on the web build in headless Chromium and
saves the frames it names, as plumvault-frames does on the desktop.

    driver.py URL SCRIPT OUTDIR [--page-shot FILE] [--chromium PROGRAM] [--ready-timeout S]
              [--settle-timeout S]
    driver.py --describe SCRIPT

URL serves the built site; the page is opened with the query `?test`, where
the game runs no frame on its own: window.pvStep(n) runs n frames of exactly
1/60 s, real key events wait for the input poll that ends the next frame,
window.pvCanvasPNG() is the last frame, window.pvSynced() tells when the
saved data has reached IndexedDB, and window.pvSearching() whether a hint's
search is still out in its worker, whose answer only the browser's event loop
hands over, between two pvStep calls. A script that uses the gamepad gets a
stand-in for one from the page's first line on: headless Chromium has none."""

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


class DriverError(Exception):
    pass


class Session:
    """The page under test and how many frames its game has run."""

    def __init__(self, page, url, outdir, ready_timeout, settle_timeout):
        self.page, self.url, self.outdir = page, url, outdir
        self.ready_timeout, self.settle_timeout = ready_timeout, settle_timeout
        self.frames = 0
        self.store_refused = False

    def open(self, reload):
        if reload:
            self.page.wait_for("window.pvSynced() === true", SYNC_TIMEOUT,
                               "the saved data to reach IndexedDB")
            self.page.call("Page.reload", ignoreCache=False)
        else:
            self.page.call("Page.navigate", url=self.url)
        self.page.wait_for("window.pvReady === true", self.ready_timeout, "the game to open")
        self.frames = 0
        # The page marks a store it could read; a refused one must not be.
        if self.store_refused and self.page.evaluate("window.Module.pvStoreMounted === true"):
            raise DriverError("the page read its store although the browser refused it")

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

    def key(self, kind, name):
        key, code, key_code = frame_script.dom_key(name)
        # No text: a key reaches the game as a key, as the desktop tool pushes it.
        self.page.call("Input.dispatchKeyEvent", type="keyDown" if kind == "down" else "keyUp",
                       key=key, code=code, windowsVirtualKeyCode=key_code,
                       nativeVirtualKeyCode=key_code)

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
                (session.pad if kind.startswith("pad") else session.key)(kind, name)
        session.step_to(segment.frames)
        log(f"game {index}: {segment.frames} frames in {time.monotonic() - started:.1f} s")


def run(args):
    with open(args.script) as f:
        plan = frame_script.parse(f.read())
    os.makedirs(args.outdir, exist_ok=True)
    browser = cdp.Browser(args.chromium)
    try:
        page = browser.page()
        try:
            url = args.url + ("&" if "?" in args.url else "?") + "test"
            session = Session(page, url, args.outdir, args.ready_timeout, args.settle_timeout)
            if args.broken_store or plan.uses_pad:
                page.call("Page.enable")
            if args.broken_store:
                page.call("Page.addScriptToEvaluateOnNewDocument", source=BROKEN_STORE_JS)
                session.store_refused = True
            if plan.uses_pad:
                page.call("Page.addScriptToEvaluateOnNewDocument", source=PAD_JS)
            play(session, plan, lambda line: print("driver: " + line, flush=True))
            if args.page_shot:
                shot = page.call("Page.captureScreenshot", format="png")
                with open(args.page_shot, "wb") as f:
                    f.write(base64.b64decode(shot["data"]))
        except (cdp.CdpError, DriverError):
            _print_page_errors(page)
            raise
        finally:
            page.close()
    except (cdp.CdpError, DriverError):
        print("chromium's last words:\n" + browser.log_tail(), file=sys.stderr)
        raise
    finally:
        browser.close()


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
    parser.add_argument("--broken-store", action="store_true",
                        help="the page's IndexedDB refuses to open: the game must start fresh")
    parser.add_argument("--ready-timeout", type=float, default=READY_TIMEOUT,
                        help="seconds a page load may take")
    parser.add_argument("--settle-timeout", type=float, default=SETTLE_TIMEOUT,
                        help="seconds a hint's search may take")
    args = parser.parse_args()
    try:
        run(args)
    except (OSError, frame_script.ScriptError, cdp.CdpError, DriverError) as e:
        print(f"driver: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
