"""Links into the page (#x=..., #p=...), the ones people share and the ones an
attacker crafts."""
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

from .browser import INVALID_OP, OVERFLOW, PageCase, native_cli, open_page, page_url

EMOJI = "\U0001F600"  # two UTF-16 units, %F0%9F%98%80 in a link


class Links(PageCase):
    def setUp(self):
        pass

    def test_a_link_fills_the_box_selects_the_mode_and_presses_execute(self):
        d = self.driver
        # 5 is beyond the table's last row; "1.96abc" reads as 1.96.
        cases = [("x", "1.96"), ("p", "0.475"), ("x", "5"), ("p", "0.25"), ("x", "1.96abc")]
        expected = {
            "x": native_cli("x2p", [v for k, v in cases if k == "x"]),
            "p": native_cli("p2x", [v for k, v in cases if k == "p"]),
        }
        for key, text in cases:
            with self.subTest(link=f"#{key}={text}"):
                d.get("about:blank")  # a new load, not a change of the hash
                open_page(d, f"{page_url()}#{key}={text}")
                read, written, mode = ("Edit1", "Edit2", 0) if key == "x" else ("Edit2", "Edit1", 1)
                self.assertTrue(self.el(f"RadioGroup1_{mode}").is_selected())
                self.assertEqual(self.value(read), text)
                self.assertEqual(self.value(written), expected[key].pop(0))
                self.assertEqual(self.active_id(), "Button2")

    def test_a_new_link_in_the_same_page_and_percent_encoded_text(self):
        d = self.driver
        open_page(d)
        d.execute_script("location.hash = arguments[0]", "#p=0%2E475")
        WebDriverWait(d, 5).until(lambda d: self.value("Edit1") == "1.95997183815153")
        self.assertEqual(self.value("Edit2"), "0.475")
        self.assertTrue(self.el("RadioGroup1_1").is_selected())
        # A link that fails shows the error box, as EXECUTE does.
        d.execute_script("location.hash = '#x=%2BNAN'")
        WebDriverWait(d, 5).until(lambda d: self.error_box_open())
        self.assertEqual(self.el("ErrorBoxText").text, INVALID_OP)


class HostileLinks(PageCase):
    """No text a link can bring makes a script error: the box gets the link's
    value cut at a whole character, the error box or the answer shows, and
    the answer's link and copy row work."""

    # (the link's value after "#", the box's text, what the error box says,
    # or when the calculator answers the text the tool reads as the same number)
    CASES = [
        # The value fills the box's 32,767 units but for half the emoji.
        ("x=%2BNAN" + "a" * 32762 + "%F0%9F%98%80", "+NAN" + "a" * 32762, INVALID_OP),
        ("p=" + "%F0%9F%98%80" * 20000, EMOJI * 16383, ""),
        ("x=1" + "%F0%9F%98%80" * 16383, "1" + EMOJI * 16383, "1"),  # just fits
        ("x=2e4932", "2e4932", OVERFLOW),
        ("x=", "", ""),
        ("x=%", "%", ""),
        ("x=%E0%A4%A", "%E0%A4%A", ""),  # not percent-encoded text: taken as it is
        ("x=1%ED%A0%80", "1%ED%A0%80", "1"),  # an encoded lone surrogate: the same
        ("x=1%00", "1\x00", "1"),
        ("x=%3Cimg%20src%3Dx%20onerror%3Dalert(1)%3E", "<img src=x onerror=alert(1)>", ""),
        ("x=1.96%E2%80%AE%E2%80%8Fabc", "1.96\u202e\u200fabc", "1.96"),
        ("p=0.475%0A%0D%09", "0.475\t", "0.475"),  # a one-line box drops line breaks
        ("x=%25F0%259F", "%F0%9F", ""),
        ("x=" + "9" * 40000, "9" * 32767, "9" * 32767),
    ]

    def setUp(self):
        self.driver.get_log("browser")  # what came before

    def script_errors(self):
        return [entry["message"] for entry in self.driver.get_log("browser") if entry["level"] == "SEVERE"]

    def check_row(self, answered):
        """The answer's link and copy row: shown, a link that parses, copy on
        an answer only."""
        self.assertTrue(self.el("MeaningActions").is_displayed())
        href = self.el("AnswerLink").get_attribute("href")
        self.assertTrue(href.startswith(page_url() + "#"), href[:80])
        self.assertEqual(self.el("CopyAnswer").is_enabled(), answered)
        if answered:
            self.el("CopyAnswer").click()
            WebDriverWait(self.driver, 5).until(lambda d: self.el("CopyStatus").text != "")
            self.assertTrue(self.el("CopyStatus").text.startswith("Copied "))

    def test_hostile_links_make_no_script_error(self):
        d = self.driver
        for fragment, text, outcome in self.CASES:
            with self.subTest(link=fragment[:40], length=len(fragment)):
                d.get("about:blank")
                open_page(d, f"{page_url()}#{fragment}")
                box = "Edit1" if fragment.startswith("x") else "Edit2"
                self.assertEqual(self.value(box), text)
                answered = outcome not in (INVALID_OP, OVERFLOW)
                if not answered:
                    WebDriverWait(d, 5).until(lambda d: self.error_box_open())
                    self.assertEqual(self.el("ErrorBoxText").text, outcome)
                    self.el("ErrorBoxOK").click()
                else:
                    self.assertFalse(self.error_box_open())
                    written, command = ("Edit2", "x2p") if box == "Edit1" else ("Edit1", "p2x")
                    self.assertEqual(self.value(written), native_cli(command, [outcome])[0])
                self.check_row(answered)
                self.assertEqual(d.find_elements(By.CSS_SELECTOR, "img[src='x']"), [])
                self.assertEqual(self.script_errors(), [])

    def test_a_pasted_lone_surrogate_gives_a_link_and_a_copy(self):
        d = self.driver
        open_page(d)
        for units, value in (([0x31, 0xD800], "1%EF%BF%BD"), ([0x31, 0xDC00], "1%EF%BF%BD"),
                             ([0x31, 0xDE00, 0xD83D], "1%EF%BF%BD%EF%BF%BD"),
                             ([0x31, 0xD83D, 0xDE00], "1%F0%9F%98%80")):
            with self.subTest(units=[hex(u) for u in units]):
                d.execute_script(
                    "document.getElementById('Edit1').value = String.fromCharCode(...arguments[0])", units)
                self.el("Button2").click()
                self.assertEqual(self.value("Edit2"), "0.341344279839592")
                self.check_row(True)
                self.assertEqual(self.el("AnswerLink").get_attribute("href"), f"{page_url()}#x={value}")
                self.assertEqual(self.script_errors(), [])
