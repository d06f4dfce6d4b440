"""The panel and the explorer in the reader's language: Japanese when the
browser prefers it, English otherwise, every text from the catalogue of
messages; the window keeps the form's own texts in both."""
import json

from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import Select

from .browser import INVALID_OP, ROOT, PageCase, serious_violations

CATALOGUE = json.loads((ROOT / "core/messages/catalogue.json").read_text(encoding="utf-8"))


def texts(language):
    found = {f"meaning.{kind}": row[language] for kind, row in CATALOGUE["meanings"].items()}
    found.update({key: row[language] for key, row in CATALOGUE["texts"].items()})
    return found


class EnglishPanel(PageCase):
    language = "en-US"
    expected = "en"

    def shown(self, element_id):
        return self.el(element_id).get_attribute("textContent").strip()

    def test_the_panel_and_the_explorer_speak_the_readers_language(self):
        t = texts(self.expected)
        window_texts = [self.el(name).text for name in ("Button1", "Button2", "Label1")]
        self.assertEqual(self.shown("MeaningHeading"), t["panel.heading"])
        self.assertEqual(self.shown("ExplorerHeading"), t["explorer.heading"])
        self.assertEqual(self.el("Meaning").get_attribute("lang"), self.expected)
        self.assertEqual(self.el("Explorer").get_attribute("lang"), self.expected)
        self.assertEqual(self.el("Readings").get_attribute("aria-label"), t["panel.readings"])
        self.assertEqual(Select(self.el("ExplorerRegion")).options[1].text, t["explorer.region.left"])
        # An answer's figures are named in the same language.
        self.select_mode(0)
        self.type_into("Edit1", "1.96")
        self.el("Button2").click()
        names = [row.text for row in self.driver.find_elements(By.CSS_SELECTOR, "#Readings .reading-name")]
        self.assertEqual(names[0], t["reading.window-p"])
        self.assertIn(t["reading.sf"], names)
        # The error box's message keeps its Japanese; its meaning is the
        # catalogue's, the one normcalc-cli writes after the same message.
        self.type_into("Edit1", "+NAN")
        self.el("Button2").click()
        self.el("ErrorBoxOK").click()
        self.assertEqual(self.el("MeaningErrorText").text, INVALID_OP)
        meaning = self.el("MeaningErrorMeaning").text
        self.assertIn(t["meaning.invalid"], meaning)
        self.assertIn(t["failure.invalid"], meaning)
        # The explorer's labels, answers and errors.
        Select(self.el("ExplorerRegion")).select_by_value("between")
        self.assertEqual(self.el("ExplorerXLabel").text, t["explorer.field.a"])
        Select(self.el("ExplorerRegion")).select_by_value("left")
        self.el("ExplorerX").send_keys("abc\n")
        self.assertTrue(self.el("ExplorerError").text.startswith(f"{t['explorer.field.x']}: "))
        self.assertEqual(serious_violations(self.driver, f"language-{self.expected}"), [])
        self.el("ExplorerX").clear()
        self.el("ExplorerX").send_keys("1.96\n")
        answer = self.driver.find_element(By.CSS_SELECTOR, "#ExplorerAnswers .reading-name").text
        self.assertEqual(answer, t["explorer.answer.area"])
        # The window's own labels are the form's, whatever the language.
        self.assertEqual([self.el(name).text for name in ("Button1", "Button2", "Label1")], window_texts)
        self.assertEqual(self.el("Button2").text, "EXECUTE")


class JapanesePanel(EnglishPanel):
    language = "ja"
    expected = "ja"

    def test_the_panel_and_the_explorer_speak_the_readers_language(self):
        self.assertEqual(self.driver.execute_script("return navigator.languages[0]"), "ja")
        super().test_the_panel_and_the_explorer_speak_the_readers_language()
        # Nothing the reader sees in the panel is left in English.
        self.assertNotIn("the", self.el("Meaning").text.split())
