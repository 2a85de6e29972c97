#!/usr/bin/python3
"""The web build's offline cache: cmake/web/site_version.cmake writes the
service worker (dist/web/sw.js) into a site with the site's files' hash as its
version, and sw_harness.js runs two such workers in a stand-in for the
browser. A changed file must change the version, an unchanged site keep it
(and the file untouched), a missing file fail the build; two builds' workers
must each serve only their own cache, the new one deleting the old.

    offline_cache_test.py"""

import os
import re
import subprocess
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
SCRIPT = os.path.join(ROOT, "cmake", "web", "site_version.cmake")
TEMPLATE = os.path.join(ROOT, "dist", "web", "sw.js")
HARNESS = os.path.join(HERE, "sw_harness.js")
FILES = ("index.html", "plumvault.js", "plumvault.data")


def write_worker(site, files=FILES):
    return subprocess.run(["cmake", f"-DSITE={site}", f"-DTEMPLATE={TEMPLATE}",
                           "-DFILES=" + "|".join(files), "-P", SCRIPT],
                          capture_output=True, text=True)


def version(site):
    with open(os.path.join(site, "sw.js")) as f:
        found = re.search(r"var VERSION = '([0-9a-f]{16})';", f.read())
    if not found:
        raise AssertionError("sw.js has no version of 16 hex digits")
    return found.group(1)


class OfflineCacheTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory(prefix="pv-offline-")
        self.site = os.path.join(self.tmp.name, "site")
        os.mkdir(self.site)
        for name in FILES:
            self.put(name, "first " + name)

    def tearDown(self):
        self.tmp.cleanup()

    def put(self, name, text):
        with open(os.path.join(self.site, name), "w") as f:
            f.write(text)

    def build(self):
        done = write_worker(self.site)
        self.assertEqual(done.returncode, 0, done.stderr)
        return version(self.site)

    def test_the_version_follows_the_files(self):
        first = self.build()
        with open(os.path.join(self.site, "sw.js")) as f:
            self.assertIn("'./', 'index.html', 'plumvault.js', 'plumvault.data'", f.read())
        stamp = os.stat(os.path.join(self.site, "sw.js")).st_mtime_ns
        self.assertEqual(self.build(), first)
        self.assertEqual(os.stat(os.path.join(self.site, "sw.js")).st_mtime_ns, stamp,
                         "an unchanged site rewrote its worker")
        self.put("plumvault.data", "second")
        self.assertNotEqual(self.build(), first)

    def test_a_missing_file_fails_the_build(self):
        os.remove(os.path.join(self.site, "plumvault.js"))
        done = write_worker(self.site)
        self.assertNotEqual(done.returncode, 0)
        self.assertIn("plumvault.js", done.stderr)

    def test_a_new_build_replaces_the_old_cache(self):
        old = os.path.join(self.tmp.name, "old_sw.js")
        self.build()
        os.rename(os.path.join(self.site, "sw.js"), old)
        self.put("index.html", "second page")
        self.build()
        done = subprocess.run(["node", HARNESS, old, os.path.join(self.site, "sw.js")],
                              capture_output=True, text=True)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)


if __name__ == "__main__":
    unittest.main()
