"""The site served over http on 127.0.0.1: what it loads, offline use, the
manifest, size and time to ready."""
import functools
import http.server
import json
import pathlib
import re
import shutil
import statistics
import sys
import tempfile
import threading

from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

from .browser import (
    ARGS, ROOT, PageCase, QuietHandler, open_page, png_pixels, serious_violations, serve_site,
    start_browser,
)


class FromALocalServer(PageCase):
    @classmethod
    def setUpClass(cls):
        handler = functools.partial(QuietHandler, directory=str(pathlib.Path(ARGS.site).resolve()))
        cls.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=cls.server.serve_forever, daemon=True).start()
        cls.origin = f"http://127.0.0.1:{cls.server.server_address[1]}"
        cls.driver = start_browser(cls.language, network_log=True)

    @classmethod
    def tearDownClass(cls):
        super().tearDownClass()
        cls.server.shutdown()
        cls.server.server_close()

    def setUp(self):
        QuietHandler.requested.clear()
        self.driver.get_log("performance")  # what earlier tests asked for
        open_page(self.driver, f"{self.origin}/index.html")

    def requested_urls(self):
        """Every URL the browser asked for on behalf of the page since the
        last call, from its log (the browser's own pages are left out)."""
        urls = []
        for entry in self.driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message["method"] == "Network.requestWillBeSent":
                params = message["params"]
                if params.get("documentURL", "").startswith(f"{self.origin}/"):
                    urls.append(params["request"]["url"])
        return urls

    def test_the_page_works_served_and_loads_nothing_but_itself(self):
        self.assertEqual(self.active_id(), "Button1")
        self.select_mode(1)
        self.type_into("Edit2", "0.475")
        self.el("Button2").click()
        self.assertEqual(self.value("Edit1"), "1.95997183815153")
        urls = self.requested_urls()
        self.assertIn(f"{self.origin}/index.html", urls)
        for url in urls:
            with self.subTest(url=url[:80]):
                self.assertTrue(url.startswith((f"{self.origin}/", "data:")))
        site = pathlib.Path(ARGS.site)
        for path in QuietHandler.requested:
            with self.subTest(path=path):
                served = site / path.lstrip("/")
                self.assertTrue((served / "index.html" if path.endswith("/") else served).is_file())


class Offline(PageCase):
    """Served over http, the page keeps its site: with the server gone and the
    browser offline, a reload still brings a calculator that computes."""

    @classmethod
    def setUpClass(cls):
        cls.driver = start_browser(cls.language)

    def setUp(self):
        handler = functools.partial(QuietHandler, directory=str(pathlib.Path(ARGS.site).resolve()))
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def tearDown(self):
        self.driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
            "offline": False, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
        self.server.server_close()

    def test_load_go_offline_reload_and_compute(self):
        d = self.driver
        origin = f"http://127.0.0.1:{self.server.server_address[1]}"
        open_page(d, f"{origin}/index.html")
        manifest = d.find_element(By.CSS_SELECTOR, 'link[rel="manifest"]').get_attribute("href")
        self.assertEqual(manifest, f"{origin}/manifest.webmanifest")
        # The worker has kept the site and looks after the page.
        d.execute_async_script(
            "const done = arguments[0];"
            "navigator.serviceWorker.ready.then(() => navigator.serviceWorker.controller ? done()"
            " : navigator.serviceWorker.addEventListener('controllerchange', () => done()))")
        self.server.shutdown()
        self.server.server_close()
        d.execute_cdp_cmd("Network.enable", {})
        d.execute_cdp_cmd("Network.emulateNetworkConditions", {
            "offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
        for url in (f"{origin}/index.html", f"{origin}/", f"{origin}/index.html?from=home"):
            with self.subTest(url=url):
                open_page(d, url)
                self.select_mode(1)
                self.type_into("Edit2", "0.475")
                self.el("Button2").click()
                self.assertEqual(self.value("Edit1"), "1.95997183815153")

    def test_the_manifest_makes_an_app_that_stands_alone(self):
        d = self.driver
        origin = f"http://127.0.0.1:{self.server.server_address[1]}"
        open_page(d, f"{origin}/index.html")
        manifest = json.loads((pathlib.Path(ARGS.site) / "manifest.webmanifest").read_text())
        self.assertEqual((manifest["name"], manifest["display"], manifest["start_url"]), ("normcalc", "standalone", "./"))
        self.assertEqual(sorted((icon["sizes"], icon["purpose"]) for icon in manifest["icons"]),
                         [("192x192", "any"), ("192x192", "maskable"), ("512x512", "any")])
        for icon in manifest["icons"]:
            png = (pathlib.Path(ARGS.site) / icon["src"]).read_bytes()
            rows = png_pixels(png)
            self.assertEqual(f"{len(rows[0])}x{len(rows)}", icon["sizes"])
        # Chromium's own check of what "Add to home screen" needs.
        errors = d.execute_cdp_cmd("Page.getInstallabilityErrors", {})
        self.assertEqual(errors.get("installabilityErrors"), [])
        self.server.shutdown()


class Quick(PageCase):
    def test_size_and_time_to_ready_with_a_4x_slower_processor(self):
        site = pathlib.Path(ARGS.site)
        size = sum(f.stat().st_size for f in site.iterdir() if f.is_file())
        print(f"\nweb: the site holds {size} bytes", file=sys.stderr)
        self.assertLess(size, 300_000)
        server, origin = serve_site()
        try:
            d = self.driver
            d.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": 4})
            times = []
            for _ in range(5):
                open_page(d, f"{origin}/index.html")
                times.append(d.execute_script(
                    "return performance.getEntriesByName('normcalc-ready')[0].startTime"))
            d.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": 1})
        finally:
            server.shutdown()
            server.server_close()
        # Printed, not judged: the figure depends on the machine and its load.
        print(f"web: time to ready at 4x CPU slowdown, over http: median {statistics.median(times):.0f} ms "
              f"of {', '.join(f'{t:.0f}' for t in times)}", file=sys.stderr)


class LongLivedHandler(QuietHandler):
    """A server that lets caches keep every file for ten minutes."""

    def end_headers(self):
        self.send_header("Cache-Control", "max-age=600")
        super().end_headers()


RELEASE = re.search(r"project\(normcalc VERSION ([0-9.]+)", (ROOT / "CMakeLists.txt").read_text()).group(1)

# Until the page's worker controls it.
WAIT_FOR_WORKER = """
    const done = arguments[0];
    navigator.serviceWorker.ready.then(() => navigator.serviceWorker.controller ? done()
      : navigator.serviceWorker.addEventListener('controllerchange', () => done()));"""
CACHE_NAMES = "const done = arguments[0]; caches.keys().then(done);"
OFFLINE = {"latency": 0, "downloadThroughput": -1, "uploadThroughput": -1}


def new_release(site, release, *, drop=None):
    """Turns the copy of the site in `site` into another release: the page
    and its worker say so, and the worker names a new build. `drop` is a file
    the new release lacks (as a half-copied upload does)."""
    index = site / "index.html"
    page = index.read_text(encoding="utf-8")
    page = page.replace(f'content="{RELEASE}"', f'content="{release}"').replace(
        f"normcalc {RELEASE}.", f"normcalc {release}.")
    index.write_text(page, encoding="utf-8")
    worker = site / "sw.js"
    text = worker.read_text(encoding="utf-8")
    text = re.sub(r"\$\{PREFIX\}[0-9a-f]+", "${PREFIX}" + release.replace(".", "") + "0" * 8, text)
    text = text.replace(f'const RELEASE = "{RELEASE}"', f'const RELEASE = "{release}"')
    worker.write_text(text, encoding="utf-8")
    if drop:
        (site / drop).unlink()


class ServedCopy(PageCase):
    """A copy of the site of its own, served with max-age=600, that a test
    may turn into a new release."""

    def setUp(self):
        self.root = pathlib.Path(tempfile.mkdtemp(prefix="normcalc-site-"))
        shutil.copytree(ARGS.site, self.root / "site")
        handler = functools.partial(LongLivedHandler, directory=str(self.root / "site"))
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.url = f"http://127.0.0.1:{self.server.server_address[1]}/index.html"

    def tearDown(self):
        self.driver.execute_cdp_cmd("Network.emulateNetworkConditions", {"offline": False, **OFFLINE})
        self.server.shutdown()
        self.server.server_close()
        shutil.rmtree(self.root, ignore_errors=True)

    def footer(self):
        return self.driver.find_element(By.CSS_SELECTOR, "footer").text

    def updated_text(self):
        return self.el("Updated").get_attribute("textContent")


class Updates(ServedCopy):
    """A new release reaches the device although the server lets caches keep
    the old files for ten minutes; the old offline copy stays until the new
    one is whole; the page says once that it was updated."""

    def test_a_new_release_arrives_through_max_age_and_is_told_once(self):
        d = self.driver
        open_page(d, self.url)
        d.execute_async_script(WAIT_FOR_WORKER)
        first = d.execute_async_script(CACHE_NAMES)
        self.assertEqual(len(first), 1, first)
        self.assertEqual(self.updated_text(), "")
        # Release 99.0.0 is put on the server; the next visit finds it.
        new_release(self.root / "site", "99.0.0")
        open_page(d, self.url)
        message = "normcalc has been updated to version 99.0.0. Reload the page to use it."
        WebDriverWait(d, 20).until(lambda d: self.updated_text() == message)
        status = self.el("Updated")
        self.assertEqual((status.get_attribute("role"), status.get_attribute("aria-live")), ("status", "polite"))
        self.assertTrue(status.is_displayed())
        d.execute_script("document.getElementById('Updated').scrollIntoView()")
        pathlib.Path(ARGS.screenshots, "updated.png").write_bytes(d.get_screenshot_as_png())
        self.assertEqual(serious_violations(d, "updated"), [])
        second = d.execute_async_script(CACHE_NAMES)
        self.assertEqual(len(second), 1, second)
        self.assertNotEqual(second, first)
        # Reloaded, the page is the new one, and says nothing more.
        open_page(d, self.url)
        self.assertIn("normcalc 99.0.0.", self.footer())
        self.assertEqual(self.updated_text(), "")
        # Offline, the new release is what opens.
        d.execute_cdp_cmd("Network.enable", {})
        d.execute_cdp_cmd("Network.emulateNetworkConditions", {"offline": True, **OFFLINE})
        open_page(d, self.url)
        self.assertIn("normcalc 99.0.0.", self.footer())

    def test_a_release_with_a_file_missing_leaves_the_old_copy_in_use(self):
        d = self.driver
        open_page(d, self.url)
        d.execute_async_script(WAIT_FOR_WORKER)
        first = d.execute_async_script(CACHE_NAMES)
        # The new release lacks a licence file: its worker cannot keep the
        # whole site, so it does not take over.
        new_release(self.root / "site", "99.0.0", drop="FONT-NOTICE.txt")
        state = d.execute_async_script("""
            const done = arguments[0];
            navigator.serviceWorker.getRegistration().then((registration) => {
              registration.update().catch(() => {});
              const watch = () => {
                const worker = registration.installing;
                if (!worker) return setTimeout(watch, 50);
                worker.addEventListener('statechange', () => {
                  if (worker.state === 'redundant' || worker.state === 'activated') done(worker.state);
                });
              };
              watch();
            });""")
        self.assertEqual(state, "redundant")
        self.assertEqual(d.execute_async_script(CACHE_NAMES), first)
        self.assertEqual(self.updated_text(), "")
        # The old release still opens offline.
        d.execute_cdp_cmd("Network.enable", {})
        d.execute_cdp_cmd("Network.emulateNetworkConditions", {"offline": True, **OFFLINE})
        open_page(d, self.url)
        self.assertIn(f"normcalc {RELEASE}.", self.footer())
        self.type_into("Edit1", "1.96")
        self.el("Button2").click()
        self.assertEqual(self.value("Edit2"), "0.475001646084327")


class JapaneseUpdateNotice(ServedCopy):
    language = "ja"

    def test_the_notice_is_in_japanese_when_the_browser_prefers_it(self):
        d = self.driver
        open_page(d, self.url)
        d.execute_async_script(WAIT_FOR_WORKER)
        new_release(self.root / "site", "99.0.0")
        open_page(d, self.url)
        WebDriverWait(d, 20).until(lambda d: self.updated_text() != "")
        self.assertIn("バージョン 99.0.0 に更新されました", self.updated_text())
        self.assertEqual(self.el("Updated").get_attribute("lang"), "ja")


class TwoSitesOnOneOrigin(PageCase):
    """Two copies of the site under /a/ and /b/ of one origin keep their own
    offline copies; a new release of one leaves the other's alone."""

    def setUp(self):
        self.root = pathlib.Path(tempfile.mkdtemp(prefix="normcalc-sites-"))
        for name in ("a", "b"):
            shutil.copytree(ARGS.site, self.root / name)
        handler = functools.partial(QuietHandler, directory=str(self.root))
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.origin = f"http://127.0.0.1:{self.server.server_address[1]}"

    def tearDown(self):
        self.driver.execute_cdp_cmd("Network.emulateNetworkConditions", {"offline": False, **OFFLINE})
        self.server.shutdown()
        self.server.server_close()
        shutil.rmtree(self.root, ignore_errors=True)

    def caches_of(self, site):
        return [name for name in self.driver.execute_async_script(CACHE_NAMES)
                if f"{self.origin}/{site}/" in name]

    def test_each_site_keeps_its_own_offline_copy(self):
        d = self.driver
        for site in ("a", "b"):
            open_page(d, f"{self.origin}/{site}/index.html")
            d.execute_async_script(WAIT_FOR_WORKER)
        a, b = self.caches_of("a"), self.caches_of("b")
        self.assertEqual((len(a), len(b)), (1, 1), d.execute_async_script(CACHE_NAMES))
        # A new release of /b/ replaces /b/'s copy only.
        new_release(self.root / "b", "99.0.0")
        open_page(d, f"{self.origin}/b/index.html")
        WebDriverWait(d, 20).until(lambda d: self.el("Updated").get_attribute("textContent") != "")
        self.assertEqual(self.caches_of("a"), a)
        self.assertNotEqual(self.caches_of("b"), b)
        self.assertEqual(len(self.caches_of("b")), 1)
        # Both open and compute offline, each its own release.
        d.execute_cdp_cmd("Network.enable", {})
        d.execute_cdp_cmd("Network.emulateNetworkConditions", {"offline": True, **OFFLINE})
        for site, release in (("a", RELEASE), ("b", "99.0.0")):
            with self.subTest(site=site):
                open_page(d, f"{self.origin}/{site}/index.html")
                self.assertIn(f"normcalc {release}.", d.find_element(By.CSS_SELECTOR, "footer").text)
                self.select_mode(1)
                self.type_into("Edit2", "0.475")
                self.el("Button2").click()
                self.assertEqual(self.value("Edit1"), "1.95997183815153")
