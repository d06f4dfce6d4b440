"""What the boxes read: the decimal mark the page writes, the full-width forms
of a Japanese input method, the minus sign and no-break spaces."""
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

from .browser import PageCase, cli_answer, native_cli

# The panel's notes on what was read.
READ_NOTE = "return document.getElementById('ReadNotes').hidden ? [] :" \
            " Array.from(document.getElementById('ReadNotes').children).map((item) => item.textContent)"


def german(text):
    """A number as the page writes it in German: the tool's text with a comma."""
    return text.replace(".", ",")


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

    def test_a_comma_typed_or_an_answer_pasted_back_reads_as_the_same_number(self):
        # Typed with the comma the page writes: 1,96 is 1.96, not 1.
        self.type_into("Edit1", "1,96")
        self.el("Button2").click()
        answer = self.value("Edit2")
        self.assertEqual(answer, german(native_cli("x2p", ["1.96"])[0]))
        self.assertEqual(self.driver.execute_script(READ_NOTE), [])
        # The page's own answer, copied and pasted into P, reads as the number
        # it wrote: P->X gives what the tool gives for the same P.
        self.el("CopyAnswer").click()
        WebDriverWait(self.driver, 5).until(lambda d: self.el("CopyStatus").text != "")
        self.select_mode(1)
        self.type_into("Edit2", "")
        self.el("Edit2").send_keys(Keys.CONTROL, "v")
        self.assertEqual(self.value("Edit2"), answer)
        self.el("Button2").click()
        self.assertEqual(self.value("Edit1"), german(native_cli("p2x", [answer.replace(",", ".")])[0]))
        self.assertEqual(self.value("Edit2"), answer)  # the box read keeps its text
        self.assertEqual(self.driver.execute_script(READ_NOTE), [])
        # Every answer of a batch reads back as the number written: the P the
        # page writes, put back into P, gives the tool's X for that P.
        run = """
            const [texts] = arguments;
            const edit1 = document.getElementById('Edit1'), edit2 = document.getElementById('Edit2');
            return texts.map((text) => {
              document.getElementById('RadioGroup1_0').click();
              edit1.value = text;
              document.getElementById('Button2').click();
              const p = edit2.value;
              document.getElementById('RadioGroup1_1').click();
              document.getElementById('Button2').click();
              return [p, edit1.value];
            });"""
        x_texts = [f"{0.037 * i:.3f}" for i in range(1, 108)]
        pairs = self.driver.execute_script(run, x_texts)
        p_texts = native_cli("x2p", x_texts)
        self.assertEqual([p for p, _ in pairs], [german(p) for p in p_texts])
        self.assertEqual([x for _, x in pairs], [german(x) for x in native_cli("p2x", p_texts)])


class TypedForms(PageCase):
    # (mode, typed, the same text in ASCII)
    CASES = [
        (0, "１．９６", "1.96"),
        (0, "＋１．９６", "+1.96"),
        (1, "０．４７５", "0.475"),
        (1, "\u3000０．２５\u3000", " 0.25 "),
        (0, "\u22121.96", "-1.96"),
        (0, "－１．９６", "-1.96"),
        (0, "\u00a01.96", " 1.96"),
        (1, "\u202f0.475\u2007", " 0.475 "),
    ]

    def test_full_width_forms_the_minus_sign_and_no_break_spaces_read_as_ascii(self):
        for mode, typed, ascii in self.CASES:
            with self.subTest(typed=typed):
                read, written, command = ("Edit1", "Edit2", "x2p") if mode == 0 else ("Edit2", "Edit1", "p2x")
                self.select_mode(mode)
                self.type_into(read, typed)
                self.el("Button2").click()
                self.assertEqual(self.value(read), typed)  # the box keeps what was typed
                self.assertEqual(self.value(written), native_cli(command, [ascii])[0])
                notes = self.driver.execute_script(READ_NOTE)
                self.assertFalse(any(note.startswith(("Read as", "No number")) for note in notes), notes)
        # The panel reads the same number: Phi at -1.96 is the tool's.
        self.select_mode(0)
        self.type_into("Edit1", "\u22121.96")
        self.el("Button2").click()
        rows = self.driver.execute_script(
            "return Array.from(document.querySelectorAll('#Readings > li')).map((row) =>"
            " [row.querySelector('.reading-name').textContent, row.querySelector('.figure-table').textContent])")
        self.assertIn(["Φ(X) = P(Z < X), below X", cli_answer(["cdf", "--table"], "-1.96")[0]], rows)
        self.assertEqual(self.driver.execute_script(READ_NOTE),
                         ["Below the table: it begins at X = 0, so every negative X gives P = 0."])
