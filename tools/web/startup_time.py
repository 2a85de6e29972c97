#!/usr/bin/env python3
"""How long the web build takes from the navigation to its first title frame,
on a first visit (a fresh browser profile each run), in headless Chromium.

    startup_time.py URL [RUNS] [--chromium PROGRAM]

URL serves the built site (scripts/web.sh, tools/web/serve.py on loopback).
The page is opened with `?test`, where the game runs no frame on its own: a
script put into the page before its own runs the frames as soon as the game
says it is ready, with no round trip to this program in between: the intro's
frames (a key skips what is left of it, as a player's would), then the title.
Times are the page's own clock (performance.now(), from the navigation's
start). It prints figures and sets no threshold."""

import argparse
import statistics
import sys

import cdp

# Run inside the page the moment the game is ready: the intro's frames (at
# once, undrawn but the last), a key that ends the intro, the title's frame.
# The first frame the game shows is timed too.
MEASURE_JS = """
(() => {
  let ready = false;
  const key = (type) => window.dispatchEvent(new KeyboardEvent(type,
      {key: ' ', code: 'Space', keyCode: 32, bubbles: true}));
  Object.defineProperty(window, 'pvReady', {configurable: true,
    get: () => ready,
    set: (value) => {
      ready = value;
      if (!value) return;
      const times = {ready: performance.now()};
      window.pvStep(1);
      times.first_frame = performance.now();
      window.pvStep(109);
      key('keydown');
      window.pvStep(1);
      key('keyup');
      window.pvStep(1);
      times.title = performance.now();
      window.__pvStartup = times;
    }});
})();
"""
TIMEOUT = 90.0


def one_run(chromium, url):
    browser = cdp.Browser(chromium)
    try:
        page = browser.page()
        try:
            page.call("Page.enable")
            page.call("Page.addScriptToEvaluateOnNewDocument", source=MEASURE_JS)
            page.call("Page.navigate", url=url)
            page.wait_for("window.__pvStartup !== undefined", TIMEOUT, "the title's frame")
            return page.evaluate("window.__pvStartup")
        finally:
            page.close()
    finally:
        browser.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("url")
    parser.add_argument("runs", nargs="?", type=int, default=5)
    parser.add_argument("--chromium", default="chromium")
    args = parser.parse_args()
    url = args.url + ("&" if "?" in args.url else "?") + "test"
    runs = []
    try:
        for _ in range(args.runs):
            runs.append(one_run(args.chromium, url))
    except cdp.CdpError as e:
        print(f"startup_time: {e}", file=sys.stderr)
        return 1
    for name, what in (("ready", "the game ready (its data loaded, the start done)"),
                       ("first_frame", "its first frame"),
                       ("title", "its first title frame")):
        values = sorted(r[name] for r in runs)
        print(f"navigation to {what}: median {statistics.median(values):.0f} ms "
              f"(of {len(values)}: {', '.join(f'{v:.0f}' for v in values)})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
