"""What the boxes read: the decimal mark the page writes."""
from .browser import PageCase


class GermanLocale(PageCase):
    language = "de-DE"

    def test_results_are_written_with_the_browsers_decimal_comma(self):
        self.assertEqual(self.driver.execute_script("return navigator.language"), "de-DE")
        self.type_into("Edit1", "1")
        self.el("Button2").click()
        self.assertEqual(self.value("Edit2"), "0,341344279839592")
        self.select_mode(1)
        self.type_into("Edit2", "0.475")
        self.el("Button2").click()
        self.assertEqual(self.value("Edit1"), "1,95997183815153")
        # Read back, a written number stops at the comma: "0,475" reads as 0.
        self.type_into("Edit2", "0,475")
        self.el("Button2").click()
        self.assertEqual(self.value("Edit1"), "0")
