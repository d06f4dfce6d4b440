"""Links into the page (#x=..., #p=...)."""
from selenium.webdriver.support.ui import WebDriverWait

from .browser import INVALID_OP, PageCase, native_cli, open_page, page_url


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
