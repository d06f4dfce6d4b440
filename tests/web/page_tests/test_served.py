"""The site served over http on 127.0.0.1: what it loads, offline use, the
manifest, size and time to ready."""
import functools
import http.server
import json
import pathlib
import statistics
import sys
import threading

from selenium.webdriver.common.by import By

from .browser import ARGS, PageCase, QuietHandler, open_page, png_pixels, serve_site, start_browser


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
        self.assertEqual(sorted(icon["sizes"] for icon in manifest["icons"]), ["192x192", "512x512"])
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
