"""The page under a finger: one column on a phone, the window's layout with a
mouse wherever it fits."""
import json
import pathlib
import unittest

from selenium.webdriver.common.by import By

from .browser import ARGS, PHONE, PageCase, open_page, start_browser, stop_browser


class Phone(PageCase):
    mobile = PHONE
    # The controls in the order the window is read, row by row; one column
    # on a phone shows them in this order from top to bottom.
    READING_ORDER = ["Label3", "Button1", "Button2", "RadioGroup1", "Label1", "Edit1", "Edit2"]
    TARGETS = ["CloseBox", "Button1", "Button2", "Edit1", "Edit2", "RadioGroup1_0_item", "RadioGroup1_1_item"]

    def viewport(self, width, height=740):
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": 3, "mobile": True})

    def tearDown(self):
        self.viewport(360)

    def sideways_overflow(self):
        return self.driver.execute_script(
            "return document.documentElement.scrollWidth - document.documentElement.clientWidth")

    def test_one_column_for_touch_with_no_sideways_scrolling(self):
        d = self.driver
        self.assertEqual(d.execute_script("return [innerWidth, devicePixelRatio]"), [360, 3])
        self.assertEqual(self.sideways_overflow(), 0)
        tops = [self.el(name).rect["y"] for name in self.READING_ORDER]
        self.assertEqual(tops, sorted(tops))
        self.assertEqual(len(set(tops)), len(tops), "one control a row")
        for name in self.TARGETS:
            rect = self.el(name).rect
            with self.subTest(target=name):
                self.assertGreaterEqual(min(rect["width"], rect["height"]), 24)
        # A radio item is a target as a whole: a tap on its text selects it.
        self.el("RadioGroup1_1_item").click()
        self.assertTrue(self.el("RadioGroup1_1").is_selected())
        for box in ("Edit1", "Edit2"):
            with self.subTest(box=box):
                self.assertEqual(self.el(box).get_attribute("inputmode"), "decimal")
                self.assertGreaterEqual(float(self.el(box).value_of_css_property("font-size")[:-2]), 16)
        for width in (320, 390):
            with self.subTest(width=width):
                self.viewport(width, 844)
                self.assertEqual(self.sideways_overflow(), 0)
                self.assertLessEqual(self.el("Form1").rect["width"], width)

    def test_the_panel_fits_without_sideways_scrolling(self):
        d = self.driver
        for width in (360, 320):
            for mode, text in ((0, "5" + "x" * 200), (1, "0.7"), (0, "-1.96")):
                with self.subTest(width=width, text=text[:8]):
                    self.viewport(width)
                    self.select_mode(mode)
                    self.type_into("Edit1" if mode == 0 else "Edit2", text)
                    self.el("Button2").click()
                    self.assertEqual(self.sideways_overflow(), 0)
                    panel = self.el("Meaning").rect
                    self.assertLessEqual(panel["x"] + panel["width"], width)
                    self.assertGreaterEqual(min(self.el("CopyAnswer").rect["height"],
                                                self.el("CopyAnswer").rect["width"]), 24)
        self.viewport(360)
        self.type_into("Edit1", "1.96")
        self.select_mode(0)
        self.el("Button2").click()
        d.execute_script("document.getElementById('Meaning').scrollIntoView()")
        pathlib.Path(ARGS.screenshots, "phone-panel.png").write_bytes(d.get_screenshot_as_png())

    def test_the_p_box_shows_its_whole_answer_and_the_page_computes(self):
        self.type_into("Edit1", "0.000001")
        self.el("Button2").click()
        self.assertEqual(self.value("Edit2"), "3.98892280401339E-7")
        widths = self.driver.execute_script(
            "const box = document.getElementById('Edit2'); return [box.scrollWidth, box.clientWidth]")
        self.assertLessEqual(widths[0], widths[1])
        pathlib.Path(ARGS.screenshots, "phone.png").write_bytes(self.driver.get_screenshot_as_png())


class FingerOrMouse(unittest.TestCase):
    """Which layout a user meets: under a finger the one column at any width,
    with a mouse the window's own wherever it fits."""

    # A phone of Lighthouse's size, 412 x 915 CSS pixels, with touch: the
    # window would fit it.
    TOUCH = {**PHONE, "deviceMetrics": {"width": 412, "height": 915, "pixelRatio": 2.625, "touch": True}}
    # What a finger must be able to hit, and the controls in reading order.
    TARGETS = ["RadioGroup1_0_item", "RadioGroup1_1_item", "Button1", "Button2", "Edit1", "Edit2"]
    READING_ORDER = Phone.READING_ORDER

    def setUp(self):
        self.drivers = {"touch": start_browser(mobile=self.TOUCH), "mouse": start_browser()}

    def tearDown(self):
        for driver in self.drivers.values():
            stop_browser(driver)

    def meet(self, pointer, width, height):
        """The page as the user with that pointer sees it on that screen."""
        d = self.drivers[pointer]
        # Loaded first: chromedriver puts its phone's size back on every load.
        open_page(d)
        d.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": 2.625 if pointer == "touch" else 1,
            "mobile": pointer == "touch"})
        return d

    def test_a_finger_gets_one_column_at_any_width_a_mouse_the_window_where_it_fits(self):
        form = json.loads(self.meet("mouse", 1280, 800).find_element(
            By.ID, "FormDescription").get_attribute("textContent"))
        window = form["width"]
        # (pointer, viewport width, height, one column)
        cases = [
            ("touch", 412, 915, True),  # the window fits, but its radio buttons are 13 pixels
            ("touch", 820, 1180, True),  # a tablet
            ("touch", 1180, 820, True),  # the same, held sideways
            ("mouse", 412, 915, False),
            ("mouse", window, 740, False),
            ("mouse", window - 1, 740, True),
            ("mouse", 1280, 800, False),
        ]
        for pointer, width, height, one_column in cases:
            with self.subTest(pointer=pointer, width=width):
                d = self.meet(pointer, width, height)
                self.assertEqual(d.execute_script("return innerWidth"), width)
                self.assertEqual(
                    d.execute_script("return document.documentElement.scrollWidth - innerWidth"), 0)
                rect = d.find_element(By.ID, "Form1").rect
                if not one_column:
                    self.assertEqual((rect["width"], rect["height"]), (window, form["height"]))
                    self.assertEqual(
                        d.find_element(By.ID, "Edit1").value_of_css_property("position"), "absolute")
                    continue
                # On a phone the column fills the screen; on a tablet it stays
                # a window no wider than a phone held sideways.
                self.assertLessEqual(rect["width"], min(width, 480))
                tops = [d.find_element(By.ID, name).rect["y"] for name in self.READING_ORDER]
                self.assertEqual(tops, sorted(tops))
                self.assertEqual(len(set(tops)), len(tops), "one control a row")
                for name in self.TARGETS:
                    self.assertGreaterEqual(d.find_element(By.ID, name).rect["height"], 44, name)
                    self.assertLessEqual(d.find_element(By.ID, name).rect["width"], rect["width"], name)
                for name in ("RadioGroup1_0", "RadioGroup1_1"):
                    self.assertGreaterEqual(d.find_element(By.ID, name).rect["width"], 20, name)
                # A tap on the text of the other item picks it.
                d.find_element(By.ID, "RadioGroup1_1_item").click()
                self.assertTrue(d.find_element(By.ID, "RadioGroup1_1").is_selected())
            if pointer == "touch":
                pathlib.Path(ARGS.screenshots, f"touch-{width}x{height}.png").write_bytes(
                    d.get_screenshot_as_png())
