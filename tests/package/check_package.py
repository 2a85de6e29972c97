#!/usr/bin/python3
"""The Debian package as a player's package manager and software centre see it.

cpack makes the package from the build folder into a temporary folder; the
checks read its control fields, file list and metadata, unpack it into a
temporary root (dpkg-deb -x, as dpkg would put it under /) and run the
command found there with an empty home.

usage: check_package.py CPACK BUILD_DIR VERSION [unittest options, e.g. -k NAME]
"""
import gzip
import os
import pathlib
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest
import xml.etree.ElementTree as ET

SOURCE = pathlib.Path(__file__).resolve().parent.parent.parent
CPACK = BUILD = VERSION = None

APP_ID = "example.quincelantern.plumvault"
# Everything but the assets, which must be the source tree's assets/ exactly.
EXPECTED_FILES = {
    "usr/games/plumvault",
    "usr/libexec/plumvault/plumvault",
    "usr/share/applications/plumvault.desktop",
    "usr/share/doc/plumvault/changelog.gz",
    "usr/share/doc/plumvault/copyright",
    "usr/share/icons/hicolor/32x32/apps/plumvault.png",
    "usr/share/icons/hicolor/64x64/apps/plumvault.png",
    "usr/share/icons/hicolor/128x128/apps/plumvault.png",
    "usr/share/icons/hicolor/256x256/apps/plumvault.png",
    "usr/share/man/man6/plumvault.6.gz",
    f"usr/share/metainfo/{APP_ID}.metainfo.xml",
    "usr/share/plumvault/data/levels.lvp",
}
EXECUTABLES = {"usr/games/plumvault", "usr/libexec/plumvault/plumvault"}
COMMAND = "usr/games/plumvault"
START_TIMEOUT_S = 60
SCREEN_SIZE = (1536, 816)


def run(argv, **kw):
    return subprocess.run(argv, capture_output=True, text=True, timeout=300, **kw)


def png_size(path):
    head = pathlib.Path(path).read_bytes()[:24]
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")


def headless_env(home, **extra):
    env = {"PATH": "/usr/bin:/bin", "SDL_VIDEODRIVER": "dummy", "SDL_AUDIODRIVER": "dummy"}
    if home is not None:
        env["HOME"] = home
    # Sanitizer builds report leaks at exit; a killed game never gets there.
    if "ASAN_OPTIONS" in os.environ:
        env["ASAN_OPTIONS"] = os.environ["ASAN_OPTIONS"]
    env.update(extra)
    return env


class Package(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = pathlib.Path(tempfile.mkdtemp(prefix="pv_package_"))
        out = cls.tmp / "out"
        made = run([CPACK, "-G", "DEB", "--config", f"{BUILD}/CPackConfig.cmake", "-B", str(out)])
        debs = sorted(out.glob("*.deb"))
        if made.returncode != 0 or len(debs) != 1:
            shutil.rmtree(cls.tmp)
            raise AssertionError(f"cpack failed:\n{made.stdout}{made.stderr}")
        cls.deb = debs[0]
        cls.root = cls.tmp / "root"
        subprocess.run(["dpkg-deb", "-x", str(cls.deb), str(cls.root)], check=True)
        fields = run(["dpkg-deb", "-f", str(cls.deb)]).stdout
        cls.fields = dict(re.findall(r"^([A-Za-z-]+): (.*)$", fields, re.M))
        cls.entries = {}
        for line in run(["dpkg-deb", "-c", str(cls.deb)]).stdout.splitlines():
            mode, owner, _size, _date, _time, path = line.split(None, 5)
            cls.entries[path.removeprefix("./").rstrip("/")] = (mode, owner)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp)

    def setUp(self):
        self.home = self.tmp / f"home-{self.id().rsplit('.', 1)[-1]}"
        self.home.mkdir()

    def tearDown(self):
        shutil.rmtree(self.home, ignore_errors=True)

    # --- control fields -------------------------------------------------

    def test_control_fields_name_the_game_in_games(self):
        arch = run(["dpkg", "--print-architecture"]).stdout.strip()
        f = self.fields
        self.assertEqual(f.get("Package"), "plumvault")
        self.assertEqual(f.get("Version"), VERSION)
        self.assertEqual(f.get("Section"), "games")
        self.assertEqual(f.get("Architecture"), arch)
        self.assertEqual(self.deb.name, f"plumvault_{VERSION}_{arch}.deb")
        self.assertRegex(f.get("Maintainer", ""), r"^[^<>]+ <[^@<>\s]+@[^@<>\s]+>$")
        synopsis = f.get("Description", "")
        self.assertTrue(0 < len(synopsis) <= 80, synopsis)

    def test_depends_names_the_package_of_every_library_the_program_links(self):
        depends = {}
        for item in self.fields.get("Depends", "").split(","):
            name, _, version = item.strip().partition(" ")
            depends[name] = version
        program = self.root / "usr/libexec/plumvault/plumvault"
        needed = re.findall(r"NEEDED\s+(\S+)", run(["objdump", "-p", str(program)]).stdout)
        self.assertIn("libSDL2-2.0.so.0", needed)
        for soname in needed:
            owners = run(["dpkg", "-S", f"*/{soname}"]).stdout
            packages = {line.split(":")[0] for line in owners.splitlines()}
            self.assertTrue(packages & depends.keys(), f"{soname} from {packages}; Depends {depends}")
        # Versions come from the libraries' symbols files, not from a list
        # written by hand.
        for name in ("libc6", "libsdl2-2.0-0", "libsdl2-mixer-2.0-0", "libmpg123-0"):
            self.assertRegex(depends.get(name, ""), r"^\(>= [0-9]", name)

    def test_nothing_runs_on_install_or_removal(self):
        # Without maintainer scripts, removing the package touches nothing
        # but its own files: the players' folders stay.
        control = self.tmp / f"control-{self.id()}"
        subprocess.run(["dpkg-deb", "-e", str(self.deb), str(control)], check=True)
        names = {p.name for p in control.iterdir()}
        self.assertEqual(names, {"control", "md5sums"})

    # --- files ------------------------------------------------------------

    def test_files_are_in_their_places_with_plain_modes(self):
        files = {p for p, (mode, _) in self.entries.items() if not mode.startswith("d")}
        assets = {p for p in files if p.startswith("usr/share/plumvault/assets/")}
        self.assertEqual(files - assets, EXPECTED_FILES)
        self.assertEqual({p.rsplit("/", 1)[1] for p in assets},
                         {p.name for p in (SOURCE / "assets").iterdir()})
        for path, (mode, owner) in self.entries.items():
            with self.subTest(path=path):
                self.assertEqual(owner, "root/root")
                if mode.startswith("d") or path in EXECUTABLES:
                    self.assertEqual(mode[1:], "rwxr-xr-x")
                else:
                    self.assertEqual(mode, "-rw-r--r--")
        for name in ("data/levels.lvp", "assets/sprites.png", "assets/m1_loop.mp3"):
            self.assertEqual((self.root / "usr/share/plumvault" / name).read_bytes(),
                             (SOURCE / name).read_bytes(), name)

    def test_metainfo_validates_and_describes_the_installed_game(self):
        path = self.root / f"usr/share/metainfo/{APP_ID}.metainfo.xml"
        check = run(["appstreamcli", "validate", "--no-net", "--pedantic", str(path)])
        self.assertEqual(check.returncode, 0, check.stdout + check.stderr)
        # Only notes remain (the placeholder domain's name is unknown to the
        # validator); no warnings, no errors.
        self.assertNotRegex(check.stdout, r"(?m)^[EW]: ", check.stdout)
        c = ET.parse(path).getroot()
        self.assertEqual(c.findtext("id"), APP_ID)
        self.assertEqual(c.get("type"), "desktop-application")
        self.assertEqual([e.text for e in c.iter("category")], ["Game", "LogicGame"])
        launchable = c.find("launchable")
        self.assertEqual(launchable.get("type"), "desktop-id")
        self.assertTrue((self.root / "usr/share/applications" / launchable.text).is_file())
        binary = c.findtext("provides/binary")
        self.assertTrue((self.root / "usr/games" / binary).is_file(), binary)
        self.assertIsNotNone(c.find("content_rating"))
        self.assertEqual(c.find("releases/release").get("version"), VERSION,
                         "the newest release is the version built")

    def test_metainfo_screenshots_are_the_readmes_on_the_games_site(self):
        menu_h = (SOURCE / "src/menu/menu.h").read_text()
        site = re.search(r'M_URL_GAME = "([^"]+)"', menu_h).group(1)
        readme = (SOURCE / "README.md").read_text()
        c = ET.parse(SOURCE / f"dist/{APP_ID}.metainfo.xml").getroot()
        shots = c.findall("screenshots/screenshot")
        self.assertGreaterEqual(len(shots), 1)
        self.assertEqual([s.get("type") for s in shots].count("default"), 1)
        for shot in shots:
            url = shot.findtext("image")
            with self.subTest(url=url):
                self.assertTrue(url.startswith(site + "screens/"), f"{url} not under {site}")
                name = url.rsplit("/", 1)[1]
                self.assertEqual(png_size(SOURCE / "docs/screens" / name), SCREEN_SIZE)
                image = shot.find("image")
                self.assertEqual((int(image.get("width")), int(image.get("height"))), SCREEN_SIZE)
                # The caption is the README's for the same picture.
                self.assertIn(f"![{shot.findtext('caption')}](docs/screens/{name})", readme)

    def test_manual_page_renders_cleanly_and_names_the_players_files(self):
        page = self.root / "usr/share/man/man6/plumvault.6.gz"
        render = run(["man", "--warnings", "-E", "UTF-8", "-l", "-Tutf8", "-Z", str(page)],
                     env={"PATH": "/usr/bin:/bin", "LC_ALL": "C.UTF-8"})
        self.assertEqual(render.returncode, 0, render.stderr)
        self.assertEqual(render.stderr, "", "groff warnings")
        text = gzip.decompress(page.read_bytes()).decode()
        self.assertRegex(text, rf'(?m)^\.TH PLUMVAULT 6 \S+ "plumvault {re.escape(VERSION)}"')
        for section in ("NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "CONTROLS", "FILES"):
            self.assertRegex(text, rf"(?m)^\.SH {section}$")
        for name in ("levels.lvp.sav", "config.conf", "levels.lvp.bak", r"plumvault\-pack"):
            self.assertIn(name, text)

    def test_changelog_starts_with_the_version_built(self):
        text = gzip.decompress((self.root / "usr/share/doc/plumvault/changelog.gz").read_bytes())
        first = text.decode().splitlines()[0]
        self.assertRegex(first, rf"^plumvault \({re.escape(VERSION)}\) \S+; urgency=\w+$")

    # --- the installed command --------------------------------------------

    def command(self, *args, env):
        return run([str(self.root / COMMAND), *args], env=env, cwd=self.tmp)

    def assertHomeEmpty(self):
        self.assertEqual(list(self.home.iterdir()), [], "the command wrote into the home")

    def test_version_and_help_answer_without_starting_the_game(self):
        # The game itself is taken away: an option must not need it.
        program = self.root / "usr/libexec/plumvault/plumvault"
        aside = self.tmp / "program-aside"
        program.rename(aside)
        try:
            env = headless_env(str(self.home))
            version = self.command("--version", env=env)
            self.assertEqual((version.returncode, version.stdout, version.stderr),
                             (0, f"plumvault {VERSION}\n", ""))
            for option in ("--help", "-h"):
                with self.subTest(option=option):
                    h = self.command(option, env=env)
                    self.assertEqual(h.returncode, 0, h.stderr)
                    self.assertEqual(h.stderr, "")
                    self.assertTrue(h.stdout.startswith("Usage: plumvault"), h.stdout)
                    self.assertIn(f"{self.home}/.local/share/plumvault", h.stdout)
                    for key in ("Left, Right", "Escape", "F11"):
                        self.assertIn(key, h.stdout)
            xdg = self.command("--help", env=headless_env(str(self.home), XDG_DATA_HOME="/srv/x y"))
            self.assertIn("/srv/x y/plumvault", xdg.stdout)
            homeless = self.command("--help", env=headless_env(None))
            self.assertEqual(homeless.returncode, 0)
            self.assertIn("~/.local/share/plumvault", homeless.stdout)
            self.assertHomeEmpty()
        finally:
            aside.rename(program)

    def test_unknown_arguments_print_the_usage_and_exit_2(self):
        env = headless_env(str(self.home))
        for args in (["--bogus"], ["-x"], ["level1"], ["--help=all"], ["--version", "--bogus"],
                     ["--bogus", "--version"], ["--"], ["$(touch pwned)"]):
            with self.subTest(args=args):
                r = self.command(*args, env=env)
                if args[0] == "--version":
                    # The first argument is answered, the rest never read.
                    self.assertEqual(r.returncode, 0)
                    continue
                self.assertEqual(r.returncode, 2, r.stdout + r.stderr)
                self.assertEqual(r.stdout, "")
                self.assertIn(f"unknown option '{args[0]}'", r.stderr)
                self.assertIn("Usage: plumvault", r.stderr)
        self.assertFalse((self.tmp / "pwned").exists())
        self.assertHomeEmpty()

    def test_installed_command_starts_the_game_with_an_empty_home(self):
        user = self.home / ".local/share/plumvault"
        config = user / "data/config.conf"
        with open(self.tmp / "game_output.txt", "w") as log:
            game = subprocess.Popen([str(self.root / COMMAND)], env=headless_env(str(self.home)),
                                    cwd=self.tmp, stdout=log, stderr=subprocess.STDOUT)
        try:
            end = time.monotonic() + START_TIMEOUT_S
            while not config.exists() and game.poll() is None and time.monotonic() < end:
                time.sleep(0.05)
            started = config.exists()
        finally:
            game.send_signal(signal.SIGKILL)
            game.wait()
        self.assertTrue(started, (self.tmp / "game_output.txt").read_text())
        self.assertEqual((user / "data/levels.lvp").read_bytes(),
                         (self.root / "usr/share/plumvault/data/levels.lvp").read_bytes())
        self.assertEqual((user / "assets").resolve(),
                         (self.root / "usr/share/plumvault/assets").resolve())


if __name__ == "__main__":
    CPACK, BUILD, VERSION = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
