"""The window itself: how it starts and looks, its commands, the error box,
the keyboard and EXIT."""
import json
import math
import pathlib
import random

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

from .browser import (
    ARGS, INVALID_OP, OVERFLOW, ROOT, PageCase, WINDOW_FACE, count_colour, native_cli, open_page,
    page_url, png_pixels, wait_ready,
)


class StartAndLayout(PageCase):
    def test_starts_with_x_to_p_empty_boxes_and_the_focus_on_exit(self):
        d = self.driver
        self.assertEqual(d.title, "normcalc")
        self.assertEqual(self.el("Form1Caption").text, "Form1")
        self.assertTrue(self.el("RadioGroup1_0").is_selected())
        self.assertFalse(self.el("RadioGroup1_1").is_selected())
        self.assertEqual(self.value("Edit1"), "")
        self.assertEqual(self.value("Edit2"), "")
        self.assertEqual(self.active_id(), "Button1")
        # Opened from disk, the page asks for nothing it cannot have.
        self.assertEqual([e for e in d.get_log("browser") if e["level"] == "SEVERE"], [])

    def test_controls_carry_their_field_names_and_texts(self):
        d = self.driver
        self.assertEqual(self.el("Button1").text, "EXIT")
        self.assertEqual(self.el("Button2").text, "EXECUTE")
        self.assertEqual(self.el("RadioGroup1").tag_name, "fieldset")
        legend = d.find_element(By.CSS_SELECTOR, "#RadioGroup1 > legend")
        self.assertEqual(legend.text, "MODE")
        self.assertEqual(d.find_element(By.CSS_SELECTOR, "label[for='RadioGroup1_0']").text, "X→P")
        self.assertEqual(d.find_element(By.CSS_SELECTOR, "label[for='RadioGroup1_1']").text, "P→X")
        self.assertEqual(self.el("Label2").get_attribute("for"), "Edit1")
        self.assertEqual(self.el("Label4").get_attribute("for"), "Edit2")
        self.assertEqual(self.el("Label3").text, "標準正規分布N(0,1)")  # the trailing U+3000 is blank
        self.assertEqual(self.el("Label1").text, "f(0<x<X)=P")

    def test_controls_stand_where_the_description_puts_them_for_the_measured_face(self):
        d = self.driver
        form = json.loads(self.el("FormDescription").get_attribute("textContent"))
        measured = int(self.el("Form1Client").get_attribute("data-measured-text-height"))
        self.assertGreater(measured, 0)
        designed = form["textHeight"]

        def scaled(v):  # v * measured / designed, halves away from zero
            return (2 * v * measured + designed) // (2 * designed)

        for control in form["controls"]:
            rect = d.execute_script(
                "const c = document.getElementById('Form1Client').getBoundingClientRect();"
                "const r = document.getElementById(arguments[0]).getBoundingClientRect();"
                "return [r.left - c.left, r.top - c.top, r.width, r.height,"
                " parseFloat(getComputedStyle(document.getElementById(arguments[0])).fontSize)];",
                control["name"],
            )
            left, top = scaled(control["left"]), scaled(control["top"])
            with self.subTest(control=control["name"]):
                self.assertAlmostEqual(rect[0], left, delta=0.01)
                self.assertAlmostEqual(rect[1], top, delta=0.01)
                if control["kind"] == "Label":
                    self.assertEqual(rect[4], scaled(control["fontHeight"]))
                else:
                    self.assertAlmostEqual(rect[2], scaled(control["left"] + control["width"]) - left, delta=0.01)
                    self.assertAlmostEqual(rect[3], scaled(control["top"] + control["height"]) - top, delta=0.01)
        # The whole window keeps its outer size.
        outer = self.el("Form1").rect
        self.assertEqual((outer["width"], outer["height"]), (form["width"], form["height"]))

    def test_a_click_anywhere_in_a_mode_buttons_24_pixel_target_picks_it(self):
        # The window's rows are 16 pixels apart; each button's target is
        # 24 x 24 all the same, and the two do not overlap.
        d = self.driver
        targets = [self.el(f"RadioGroup1_{index}").rect for index in (0, 1)]
        for rect in targets:
            self.assertGreaterEqual((rect["width"], rect["height"]), (24, 24))
        self.assertLessEqual(targets[0]["y"] + targets[0]["height"], targets[1]["y"])
        for index, rect in enumerate(targets):
            left, top = math.ceil(rect["x"]) + 1, math.ceil(rect["y"]) + 1
            right, bottom = math.floor(rect["x"] + rect["width"]) - 1, math.floor(rect["y"] + rect["height"]) - 1
            for x, y in ((left, top), (right, top), (left, bottom), (right, bottom)):
                with self.subTest(item=index, x=x, y=y):
                    self.select_mode(1 - index)
                    actions = ActionBuilder(d)
                    actions.pointer_action.move_to_location(x, y).click()
                    actions.perform()
                    self.assertTrue(self.el(f"RadioGroup1_{index}").is_selected())


class Commands(PageCase):
    # The design's table of commands: mode, typed text, box written, text written.
    CASES = [
        (0, "", "Edit2", "0"),
        (0, "1", "Edit2", "0.341344279839592"),
        (1, "0.475", "Edit1", "1.95997183815153"),
        (1, "0.25", "Edit1", "0.674491219192245"),
        (0, "0.000001", "Edit2", "3.98892280401339E-7"),
        (0, "-2", "Edit2", "0"),
        (1, "0.5", "Edit1", "3.98466366361372"),
        (1, "1", "Edit1", "3.98466366361372"),
        (0, "abc", "Edit2", "0"),
        (0, "+INF", "Edit2", "0.49996719678728"),
        (0, "1e400", "Edit2", "0.49996719678728"),
        (0, "-INF", "Edit2", "0"),
        (0, "0.0114", "Edit2", "0.00454737199657526"),
        (0, "0.74", "Edit2", "0.270349535532154"),
        (1, "0.0018", "Edit1", "0.00451249645189664"),
    ]

    def test_execute_writes_the_other_box_and_keeps_the_typed_text(self):
        for mode, typed, written, expected in self.CASES:
            read = "Edit1" if written == "Edit2" else "Edit2"
            with self.subTest(mode=mode, typed=typed):
                self.select_mode(mode)
                self.type_into(written, "old text")
                self.type_into(read, typed)
                self.el("Button2").click()
                self.assertEqual(self.value(written), expected)
                self.assertEqual(self.value(read), typed)
                self.assertFalse(self.error_box_open())

    def test_switching_the_mode_changes_no_box_and_execute_twice_gives_the_same_text(self):
        self.type_into("Edit1", "1")
        self.type_into("Edit2", "0.25")
        self.select_mode(1)
        self.select_mode(0)
        self.assertEqual((self.value("Edit1"), self.value("Edit2")), ("1", "0.25"))
        self.el("Button2").click()
        first = self.value("Edit2")
        self.el("Button2").click()
        self.assertEqual(self.value("Edit2"), first)
        self.assertEqual(first, "0.341344279839592")

    def test_answers_have_the_bits_of_the_x86_64_program(self):
        rng = random.Random(20261210)
        x_texts = [f"{rng.uniform(-0.1, 4.2):.{rng.randint(1, 17)}f}" for _ in range(150)]
        x_texts += [f"{rng.uniform(0, 10):.{rng.randint(0, 18)}f}e{rng.randint(-30, 9)}" for _ in range(50)]
        p_texts = [f"{rng.uniform(-0.01, 0.51):.{rng.randint(1, 17)}f}" for _ in range(200)]
        # Through the page's own controls and handlers, fast: the text is set,
        # EXECUTE is clicked, the other box is read.
        run = """
            const [mode, texts] = arguments;
            document.getElementById('RadioGroup1_' + mode).click();
            const from = document.getElementById(mode === 0 ? 'Edit1' : 'Edit2');
            const to = document.getElementById(mode === 0 ? 'Edit2' : 'Edit1');
            return texts.map((text) => {
              from.value = text;
              document.getElementById('Button2').click();
              return to.value;
            });"""
        self.assertEqual(self.driver.execute_script(run, 0, x_texts), native_cli("x2p", x_texts))
        self.assertEqual(self.driver.execute_script(run, 1, p_texts), native_cli("p2x", p_texts))


class ErrorBox(PageCase):
    CASES = [
        # mode, box read, text, box that would be written, message
        (0, "Edit1", "+NAN", "Edit2", INVALID_OP),
        (1, "Edit2", "2e4932", "Edit1", OVERFLOW),
    ]

    def test_a_failed_execute_shows_the_modal_box_and_leaves_the_form_as_it_was(self):
        d = self.driver
        for mode, read, text, written, message in self.CASES:
            with self.subTest(text=text):
                open_page(d)
                self.select_mode(mode)
                self.type_into(written, "keep me")
                self.type_into(read, text)
                self.el("Button2").click()

                self.assertTrue(self.error_box_open())
                self.assertTrue(d.execute_script("return document.getElementById('ErrorBox').matches(':modal')"))
                self.assertEqual(self.el("ErrorBoxCaption").text, d.title)
                self.assertEqual(self.el("ErrorBoxText").text, message)
                self.assertTrue(self.el("ErrorBoxIcon").is_displayed())
                buttons = d.find_elements(By.CSS_SELECTOR, "#ErrorBox button")
                self.assertEqual([b.text for b in buttons], ["OK"])
                self.assertEqual(self.active_id(), "ErrorBoxOK")

                # Nothing behind the box takes a click or a key.
                for target in ("Button2", "Button1", "RadioGroup1_1", written):
                    ActionChains(d).move_to_element(self.el(target)).click().perform()
                self.press("x", Keys.TAB)
                self.assertTrue(self.error_box_open())
                self.assertEqual(self.active_id(), "ErrorBoxOK")
                self.assertTrue(self.el(f"RadioGroup1_{mode}").is_selected())
                self.assertEqual(self.value(written), "keep me")
                self.assertEqual(self.value(read), text)

                self.el("ErrorBoxOK").click()
                self.assertFalse(self.error_box_open())
                self.assertEqual(self.value(written), "keep me")
                self.assertEqual(self.value(read), text)
                self.assertEqual(self.active_id(), "Button2")

                # The page works as before: a second click fails the same way,
                # and a number converts.
                self.el("Button2").click()
                self.assertEqual(self.el("ErrorBoxText").text, message)
                self.press(Keys.ENTER)
                self.assertFalse(self.error_box_open())
                self.type_into(read, "0.25" if mode else "1")
                self.el("Button2").click()
                self.assertEqual(self.value(written), "0.674491219192245" if mode else "0.341344279839592")


class Keyboard(PageCase):
    def test_tab_goes_exit_mode_x_p_execute_then_out_and_shift_tab_goes_back(self):
        form = json.loads(self.el("FormDescription").get_attribute("textContent"))
        stops = sorted((c for c in form["controls"] if c["tabOrder"] >= 0), key=lambda c: c["tabOrder"])
        # The group's stop is its selected item.
        order = [c["name"] if c["kind"] != "RadioGroup" else f"{c['name']}_0" for c in stops]
        self.assertEqual(order, ["Button1", "RadioGroup1_0", "Edit1", "Edit2", "Button2"])
        # Something to take the focus before and after the window, as the
        # rest of a page (or the browser's own bar) would.
        self.driver.execute_script(
            "for (const [id, where] of [['Before', 'beforebegin'], ['After', 'afterend']]) {"
            "  const b = document.createElement('button'); b.id = id; b.textContent = id;"
            "  document.getElementById('Form1').insertAdjacentElement(where, b); }")
        self.assertEqual(self.active_id(), order[0])
        for expected in order[1:]:
            self.press(Keys.TAB)
            self.assertEqual(self.active_id(), expected)
        self.press(Keys.TAB)
        self.assertEqual(self.active_id(), "After")
        self.chord(Keys.SHIFT, Keys.TAB)
        self.assertEqual(self.active_id(), order[-1])
        for expected in reversed(order[:-1]):
            self.chord(Keys.SHIFT, Keys.TAB)
            self.assertEqual(self.active_id(), expected)
        self.chord(Keys.SHIFT, Keys.TAB)
        self.assertEqual(self.active_id(), "Before")
        self.select_mode(1)
        self.driver.execute_script("document.getElementById('Button1').focus()")
        self.press(Keys.TAB)
        self.assertEqual(self.active_id(), "RadioGroup1_1")

    def test_plain_enter_and_space_click_the_focused_button(self):
        self.type_into("Edit1", "1")
        self.el("Button2").click()
        for keys in ([Keys.ENTER], [Keys.SPACE]):
            with self.subTest(keys=keys):
                self.type_into("Edit2", "")
                self.driver.execute_script("document.getElementById('Button2').focus()")
                self.press(*keys)
                self.assertEqual(self.value("Edit2"), "0.341344279839592")

    def test_enter_with_a_modifier_esc_and_enter_in_a_box_or_the_group_click_nothing(self):
        self.type_into("Edit1", "1")
        cases = [
            ("Button2", Keys.SHIFT, Keys.ENTER),
            ("Button2", Keys.CONTROL, Keys.ENTER),
            ("Button2", Keys.ALT, Keys.ENTER),
            ("Button2", None, Keys.ESCAPE),
            ("Button1", None, Keys.ESCAPE),
            ("Edit1", None, Keys.ENTER),
            ("Edit2", None, Keys.ENTER),
            ("RadioGroup1_0", None, Keys.ENTER),
        ]
        for focus, modifier, key in cases:
            with self.subTest(focus=focus, modifier=modifier, key=key):
                self.type_into("Edit2", "")
                self.driver.execute_script(f"document.getElementById('{focus}').focus()")
                if modifier:
                    self.chord(modifier, key)
                else:
                    self.press(key)
                self.assertEqual(self.value("Edit2"), "")
                self.assertEqual(self.value("Edit1"), "1")
                self.assertTrue(self.el("Form1").is_displayed())
                self.assertEqual(self.active_id(), focus)

    def test_enter_at_start_clicks_exit_and_shows_the_form_closed(self):
        self.press(Keys.ENTER)
        self.assertFalse(self.el("Form1").is_displayed())
        self.assertTrue(self.el("Closed").is_displayed())
        self.assertEqual(self.active_id(), "Reopen")
        self.press(Keys.ENTER)  # open a new form
        self.assertTrue(self.el("Form1").is_displayed())
        self.assertEqual(self.active_id(), "Button1")
        self.assertEqual((self.value("Edit1"), self.value("Edit2")), ("", ""))
        self.assertTrue(self.el("RadioGroup1_0").is_selected())

    def test_exit_in_a_tab_opened_from_a_link_leaves_the_tab_open(self):
        # A tab a script opened, and one a link with target=_blank opened:
        # the browser would let the page close either.
        d = self.driver
        first = d.current_window_handle
        d.execute_script(
            "const link = document.createElement('a');"
            "link.href = arguments[0]; link.target = '_blank'; link.id = 'Opener'; link.textContent = 'open';"
            "document.body.append(link);", page_url())
        openers = [
            lambda: d.execute_script("window.open(arguments[0], 'calculator')", page_url()),
            lambda: self.el("Opener").click(),
        ]
        for how, opener in zip(("window.open", "target=_blank"), openers):
            with self.subTest(opened_by=how):
                opener()
                WebDriverWait(d, 10).until(lambda d: len(d.window_handles) == 2)
                tab = [h for h in d.window_handles if h != first][0]
                d.switch_to.window(tab)
                wait_ready(d)
                self.assertEqual(d.execute_script("return window.opener === null"), how == "target=_blank")
                self.press(Keys.ENTER)  # EXIT has the focus
                self.assertEqual(len(d.window_handles), 2)
                self.assertFalse(self.el("Form1").is_displayed())
                self.assertTrue(self.el("Closed").is_displayed())
                self.assertEqual(self.active_id(), "Reopen")
                self.press(Keys.ENTER)
                self.assertTrue(self.el("Form1").is_displayed())
                self.assertEqual(len(d.window_handles), 2)
                d.close()
                d.switch_to.window(first)

    def test_the_decimal_mark_follows_a_language_change(self):
        d = self.driver
        self.type_into("Edit1", "1")
        d.execute_script(
            "Object.defineProperty(navigator, 'languages', {get: () => ['de-DE'], configurable: true});"
            "window.dispatchEvent(new Event('languagechange'));"
        )
        self.el("Button2").click()
        self.assertEqual(self.value("Edit2"), "0,341344279839592")


class ModeArrowKeys(PageCase):
    """The arrow keys in MODE, from the table every window's test reads."""

    TABLE = ROOT / "tests/support/mode_arrow_keys.tsv"

    def test_each_arrow_moves_to_the_other_item_and_wraps(self):
        rows = [line.split("\t") for line in self.TABLE.read_text().splitlines()
                if line and not line.startswith("#")]
        self.assertTrue(rows)
        for before, key, after in rows:
            with self.subTest(before=before, key=key):
                self.select_mode(int(before))
                self.driver.execute_script(f"document.getElementById('RadioGroup1_{before}').focus()")
                self.press(getattr(Keys, key.upper()))
                self.assertTrue(self.el(f"RadioGroup1_{after}").is_selected())
                self.assertEqual(self.active_id(), f"RadioGroup1_{after}")


class Closing(PageCase):
    CONTROLS = ["Form1", "Button1", "Button2", "Edit1", "Edit2", "RadioGroup1_0", "RadioGroup1_1", "Label3"]

    def test_exit_takes_the_window_off_the_screen_and_offers_to_open_it_again(self):
        d = self.driver
        face_before = count_colour(png_pixels(d.get_screenshot_as_png()), WINDOW_FACE)
        self.assertGreater(face_before, 20000)  # the 397 x 231 window, mostly face
        execute_at = self.el("Button2").rect
        self.el("Button1").click()

        for element_id in self.CONTROLS:
            with self.subTest(element=element_id):
                self.assertFalse(self.el(element_id).is_displayed())
        notice = self.el("Closed")
        self.assertTrue(notice.is_displayed())
        # The notice's own button is drawn in the face colour; nothing else is.
        shot = d.get_screenshot_as_png()
        pathlib.Path(ARGS.screenshots, "closed.png").write_bytes(shot)
        self.assertEqual(count_colour(png_pixels(shot), WINDOW_FACE, outside=notice.rect), 0)
        self.assertIn("normcalc is closed", notice.text)
        # Where EXECUTE stood, the page answers nothing.
        hit = d.execute_script(
            "const e = document.elementFromPoint(arguments[0], arguments[1]);"
            "return e ? e.closest('#Form1') !== null : false",
            execute_at["x"] + execute_at["width"] / 2, execute_at["y"] + execute_at["height"] / 2)
        self.assertFalse(hit)

        self.el("Reopen").click()
        self.assertTrue(self.el("Form1").is_displayed())
        self.assertFalse(notice.is_displayed())
        self.assertGreater(count_colour(png_pixels(d.get_screenshot_as_png()), WINDOW_FACE), 20000)
