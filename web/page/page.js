"use strict";
// The calculator window of the page: binds the controls to the commands of
// the WebAssembly module, lays the controls out by the height of "0" in the
// face in use, and keeps the keyboard rules of the desktop window.
(() => {
  const byId = (id) => document.getElementById(id);
  const description = JSON.parse(byId("FormDescription").textContent);
  const form = byId("Form1");
  const client = byId("Form1Client");
  const button1 = byId("Button1");
  const button2 = byId("Button2");
  const edit1 = byId("Edit1");
  const edit2 = byId("Edit2");
  const group = byId("RadioGroup1");
  const radios = Array.from(group.querySelectorAll('input[type="radio"]'));
  const errorBox = byId("ErrorBox");
  const errorText = byId("ErrorBoxText");
  const errorOk = byId("ErrorBoxOK");
  const closed = byId("Closed");
  const announcer = byId("Announcer");
  const cannotRun = byId("CannotRun");
  const reopen = byId("Reopen");
  const meaningPanel = byId("Meaning");
  const formFont = getComputedStyle(client).fontFamily;

  const initialItemIndex = radios.findIndex((radio) => radio.checked);

  let calculator = null; // the module's functions, once it is running

  // --- Layout -------------------------------------------------------------

  // The height of a line of "0" in the form's font, as the browser lays it
  // out; the design measured 12.
  function measureTextHeight(fontHeight) {
    const probe = document.createElement("span");
    probe.textContent = "0";
    probe.style.cssText =
      `position:absolute;visibility:hidden;white-space:pre;line-height:normal;` +
      `font-size:${fontHeight}px;font-family:${formFont}`;
    document.body.append(probe);
    const height = Math.round(probe.getBoundingClientRect().height);
    probe.remove();
    return height;
  }

  // The page's style places a control by these; the one-column layout of a
  // narrow or touch screen does without them.
  function place(element, bounds) {
    element.style.setProperty("--left", `${bounds.left}px`);
    element.style.setProperty("--top", `${bounds.top}px`);
    element.style.setProperty("--width", `${bounds.width}px`);
    element.style.setProperty("--height", `${bounds.height}px`);
  }

  // Scales every control as the desktop window does when its substitute face
  // measures another height for "0", then places the radio items in their rows.
  function layOut() {
    const measured = measureTextHeight(description.fontHeight);
    const designed = description.textHeight;
    client.dataset.measuredTextHeight = String(measured);
    for (const control of description.controls) {
      const element = byId(control.name);
      const bounds = calculator.scaledBounds(control, measured, designed);
      if (control.kind === "Label") {
        element.style.setProperty("--left", `${bounds.left}px`);
        element.style.setProperty("--top", `${bounds.top}px`);
        element.style.setProperty(
          "--font-size",
          `${calculator.scaledFontHeight(control.fontHeight, measured, designed)}px`,
        );
      } else {
        place(element, bounds);
      }
      if (control.kind === "RadioGroup") {
        group.style.setProperty("--caption-height", `${measured}px`);
        control.items.forEach((_, index) => {
          place(
            byId(`${control.name}_${index}_item`),
            calculator.radioItemBounds(bounds.width, bounds.height, measured, control.items.length, index),
          );
        });
      }
    }
  }

  // --- Decimal mark ---------------------------------------------------------

  // The decimal separator of the user's languages; the module takes it only
  // when it is one single-byte character.
  function readDecimalMark() {
    let separator = "";
    try {
      const parts = new Intl.NumberFormat(navigator.languages).formatToParts(1.5);
      const decimal = parts.find((part) => part.type === "decimal");
      if (decimal) separator = decimal.value;
    } catch (unsupported) {
      console.warn("normcalc: no locale decimal separator, writing '.'", unsupported);
    }
    calculator.setDecimalMarkFromText(separator);
  }

  // --- Commands and the error box -------------------------------------------

  function formState() {
    return {
      itemIndex: radios.findIndex((radio) => radio.checked),
      edit1: edit1.value,
      edit2: edit2.value,
      error: "",
      failed: false,
      edit1Written: false,
      edit2Written: false,
      closeRequested: false,
    };
  }

  // The box that EXECUTE writes in the selected mode: P in X->P, X in P->X.
  function writtenBox() {
    const mode = calculator.modeOfItemIndex(radios.findIndex((radio) => radio.checked));
    return mode === calculator.Mode.XToP ? edit2 : edit1;
  }

  function run(command) {
    const before = formState();
    const result = calculator[command](before);
    // Only a box that the command wrote is written, so the caret of the other
    // stays where the user left it and its text stays exactly as typed.
    if (result.edit1Written) edit1.value = result.edit1;
    if (result.edit2Written) edit2.value = result.edit2;
    if (command === "execute") explain(before, result);
    if (command === "execute" && !result.failed) announceAnswer();
    if (result.failed) showError(result.error);
    if (result.closeRequested) closeForm();
  }

  // The box the mode writes, named by its label ("P=" or "X="), and its text.
  // The region is emptied first, so that the same answer twice is told twice.
  function announceAnswer() {
    const written = writtenBox();
    const name = written.labels.length > 0 ? written.labels[0].textContent : written.id;
    announcer.textContent = "";
    requestAnimationFrame(() => {
      announcer.textContent = `${name} ${written.value}`;
    });
  }

  // The system's messages are Japanese; a reader should speak them so.
  const japanese = /[\u3000-\u30ff\u4e00-\u9fff\uff00-\uffef]/u;

  function showError(text) {
    const returnFocus = document.activeElement;
    errorText.textContent = text;
    errorText.lang = japanese.test(text) ? "ja" : "en";
    errorBox.addEventListener(
      "close",
      () => {
        if (returnFocus && returnFocus.isConnected) returnFocus.focus();
      },
      { once: true },
    );
    errorBox.showModal();
    errorOk.focus();
  }

  // Closing the form: the form is shown closed, with a way to open a new one.
  // The tab stays: a page opened from a link would be lost with it, and one
  // Enter on a freshly loaded page presses EXIT.
  function closeForm() {
    form.hidden = true;
    closed.hidden = false;
    meaningPanel.hidden = true;
    reopen.focus();
  }

  function openForm() {
    radios.forEach((radio, index) => {
      radio.checked = index === initialItemIndex;
    });
    edit1.value = edit1.defaultValue;
    edit2.value = edit2.defaultValue;
    closed.hidden = true;
    form.hidden = false;
    clearMeaning();
    meaningPanel.hidden = false;
    button1.focus();
  }

  // Served over http(s), the page is an app (its manifest) that keeps its
  // site for use with no network (sw.js); opened from disk, where the browser
  // would refuse to read either file, it is the page alone.
  function keepForOffline() {
    if (!location.protocol.startsWith("http")) return;
    const manifest = document.createElement("link");
    manifest.rel = "manifest";
    manifest.href = "manifest.webmanifest";
    document.head.append(manifest);
    if (!("serviceWorker" in navigator)) return;
    // The worker's own file always from the server, so that a new site is
    // found however long the server lets caches keep its files.
    navigator.serviceWorker
      .register("sw.js", { updateViaCache: "none" })
      .catch((error) => console.warn("normcalc: the page will not work offline", error));
  }

  // The update notice's text, in the reader's language. (Kept apart, to join
  // the page's catalogue of messages.)
  const UPDATE_MESSAGES = {
    en: { updated: (version) => `normcalc has been updated to version ${version}. Reload the page to use it.` },
    ja: {
      updated: (version) =>
        `normcalc はバージョン ${version} に更新されました。ページを再読み込みすると新しい版になります。`,
    },
  };

  // The worker says when it has put a new version of the site in place; the
  // page says so once, in its status line, which screen readers read out
  // when they are idle.
  function tellUpdated(version) {
    const preferred = navigator.languages.find((tag) => /^(en|ja)\b/i.test(tag)) || "en";
    const language = /^ja/i.test(preferred) ? "ja" : "en";
    const text = UPDATE_MESSAGES[language].updated(version);
    const status = byId("Updated");
    if (status.textContent === text) return;
    status.lang = language;
    status.textContent = text;
  }

  if ("serviceWorker" in navigator) {
    navigator.serviceWorker.addEventListener("message", (event) => {
      if (event.data && event.data.type === "normcalc-updated") tellUpdated(String(event.data.version));
    });
  }

  function showCannotRun(reason) {
    byId("CannotRunReason").textContent = reason;
    cannotRun.hidden = false;
  }

  // --- What the answer means ---------------------------------------------------

  // The panel below the window. Every figure in it comes from the module
  // (the table's readings and the true values, written as the window writes
  // numbers); this code only says in English what they are.
  const meaningIntro = byId("MeaningIntro");
  const meaningAnswer = byId("MeaningAnswer");
  const meaningError = byId("MeaningError");
  const meaningActions = byId("MeaningActions");
  const curve = byId("Curve");
  const curveCaption = byId("CurveCaption");
  const readNotes = byId("ReadNotes");
  const readingList = byId("Readings");
  const copyButton = byId("CopyAnswer");
  const copyStatus = byId("CopyStatus");
  const answerLink = byId("AnswerLink");
  let lastAnswer = null; // the text the last EXECUTE wrote, for the copy button

  // The table's last row, as the notes name it.
  const LAST_X = "3.98466366361372";
  const LAST_P = "0.49996719678728";
  const FEWER_DIGITS =
    "Fewer than three correct digits: this far out the tail is small, and the table's " +
    "small error is much of it.";

  function element(tag, className, text) {
    const node = document.createElement(tag);
    if (className) node.className = className;
    if (text !== undefined) node.textContent = text;
    return node;
  }

  // A text the user typed, quoted and cut short enough for a sentence.
  function quoted(text) {
    const shown = text.length > 24 ? `${wholeCharacters(text, 24)}…` : text;
    return `“${shown}”`;
  }

  function clearMeaning() {
    meaningIntro.hidden = false;
    meaningAnswer.hidden = true;
    meaningError.hidden = true;
    meaningActions.hidden = true;
    lastAnswer = null;
  }

  // One reading: its name, the table's figure, the true one, and a note where
  // the table's is not the true value.
  function addReading(name, reading, note) {
    const item = element("li", "reading");
    item.append(element("span", "reading-name", name));
    const figures = element("span", "reading-figures");
    const table = element("span", "figure");
    table.append("table ", element("data", "figure-table", reading.table));
    const exact = element("span", "figure");
    exact.append("true ", element("data", "figure-exact", reading.exact === "" ? "none" : reading.exact));
    figures.append(table, exact);
    item.append(figures);
    if (note) item.append(element("span", "reading-note", note));
    readingList.append(item);
  }

  // The note of a reading of the tails: beyond the table, or too few digits.
  function tailNote(reading) {
    if (reading.beyond) return "Beyond the table: from its last row's P.";
    return reading.holds ? "" : FEWER_DIGITS;
  }

  function explainRead(meaning, text) {
    readNotes.replaceChildren();
    const note = (line) => readNotes.append(element("li", "", line));
    const box = meaning.toP ? "X" : "P";
    if (!meaning.numberFound) {
      note(text.trim() === ""
        ? `The ${box} box was empty, so it was read as 0.`
        : `No number starts the text ${quoted(text)}, so it was read as ${meaning.read}.`);
    } else if (meaning.ignored !== "") {
      let line = `Read as ${meaning.read}; the rest, ${quoted(meaning.ignored)}, was ignored.`;
      if (/^,[0-9]/.test(meaning.ignored) && calculator.decimalMark() === ".") line += " The calculator's decimal point is “.”.";
      note(line);
    }
    if (meaning.toP && meaning.side > 0) {
      note(`Beyond the table: X = ${meaning.read} lies past its last row, X = ${LAST_X}, so the window gives the last row's P.`);
    } else if (meaning.toP && meaning.side < 0) {
      note("Below the table: it begins at X = 0, so every negative X gives P = 0.");
    } else if (!meaning.toP && meaning.side > 0) {
      note(`Beyond the table: P = ${meaning.read} lies past its last row, P = ${LAST_P}, so the window gives the last row's X.`);
    } else if (!meaning.toP && meaning.side < 0) {
      note("Below the table: it begins at P = 0, so every negative P gives X = 0.");
    }
    readNotes.hidden = readNotes.childElementCount === 0;
  }

  function explainReadings(meaning) {
    readingList.replaceChildren();
    if (meaning.toP) {
      let note = "";
      if (meaning.side > 0) note = "Beyond the table: the last row's P.";
      if (meaning.side < 0) note = "Below the table: no value lies between 0 and a negative X.";
      addReading("P(0 < Z < X), the window's P", meaning.area, note);
      if (meaning.side < 0) {
        addReading("P(X < Z < 0), the area between X and 0", meaning.mirror,
          meaning.mirror.beyond ? "Beyond the table: the last row's P." : "That of |X|: the curve is symmetric about 0.");
      }
    } else {
      let note = "";
      if (meaning.quantile.exact === "") {
        note = meaning.side < 0
          ? "No X has a negative P(0 < Z < X); the window gives the first row's X."
          : "No X has this P: P(0 < Z < X) stays below 0.5 for every X; the window gives the last row's X.";
      } else if (meaning.quantile.beyond) {
        note = "Beyond the table: the last row's X.";
      } else if (!meaning.quantile.holds) {
        note = FEWER_DIGITS;
      }
      addReading("X, the window's answer", meaning.quantile, note);
      addReading("P(0 < Z < X): the window's P, and the true area up to its X", meaning.area, "");
    }
    addReading("Φ(X) = P(Z < X), below X", meaning.cdf, tailNote(meaning.cdf));
    addReading("1 − Φ(X) = P(Z > X), the upper tail", meaning.sf, tailNote(meaning.sf));
    addReading("P(|Z| > |X|), the two-sided p-value", meaning.twoSided, tailNote(meaning.twoSided));
  }

  // The bell curve from -4 to 4, the area from 0 to X shaded and X marked;
  // an X off the chart is marked at its edge. For a negative X the area
  // between X and 0 is hatched: the window's P is 0 there.
  const SVG = "http://www.w3.org/2000/svg";
  const CHART = { left: 16, right: 304, base: 112, top: 14, reach: 4 };

  function svg(tag, attributes, text) {
    const node = document.createElementNS(SVG, tag);
    for (const [name, value] of Object.entries(attributes)) node.setAttribute(name, String(value));
    if (text !== undefined) node.textContent = text;
    return node;
  }

  function chartX(z) {
    return CHART.left + ((z + CHART.reach) / (2 * CHART.reach)) * (CHART.right - CHART.left);
  }

  // The drawing's height of the density at z (its peak at CHART.top).
  function chartY(z) {
    return CHART.base - Math.exp((-z * z) / 2) * (CHART.base - CHART.top);
  }

  function curvePoints(from, to) {
    const points = [];
    const steps = Math.max(2, Math.ceil(Math.abs(to - from) * 24));
    for (let i = 0; i <= steps; i += 1) {
      const z = from + ((to - from) * i) / steps;
      points.push(`${chartX(z).toFixed(1)},${chartY(z).toFixed(1)}`);
    }
    return points;
  }

  function drawCurve(x, label) {
    const reach = CHART.reach;
    const shown = Math.max(-reach, Math.min(reach, x));
    const parts = [];
    const defs = svg("defs", {});
    const hatch = svg("pattern", { id: "CurveHatch", width: 6, height: 6, patternUnits: "userSpaceOnUse",
      patternTransform: "rotate(45)" });
    hatch.append(svg("line", { x1: 0, y1: 0, x2: 0, y2: 6, class: "curve-hatch-line" }));
    defs.append(hatch);
    parts.push(defs);
    if (shown !== 0) {
      const from = Math.min(0, shown);
      const to = Math.max(0, shown);
      const area = [`${chartX(from).toFixed(1)},${CHART.base}`, ...curvePoints(from, to),
        `${chartX(to).toFixed(1)},${CHART.base}`];
      parts.push(svg("polygon", { points: area.join(" "), class: x > 0 ? "curve-area" : "curve-area-hatched" }));
    }
    parts.push(svg("polyline", { points: curvePoints(-reach, reach).join(" "), class: "curve-line" }));
    parts.push(svg("line", { x1: CHART.left, y1: CHART.base, x2: CHART.right, y2: CHART.base, class: "curve-axis" }));
    for (let tick = -3; tick <= 3; tick += 1) {
      parts.push(svg("line", { x1: chartX(tick), y1: CHART.base, x2: chartX(tick), y2: CHART.base + 4, class: "curve-axis" }));
      parts.push(svg("text", { x: chartX(tick), y: CHART.base + 16, class: "curve-tick" }, tick < 0 ? `−${-tick}` : String(tick)));
    }
    const markX = chartX(shown);
    parts.push(svg("line", { x1: markX, y1: CHART.base + 2, x2: markX, y2: CHART.top - 2, class: "curve-mark" }));
    const labelX = Math.max(CHART.left + 34, Math.min(CHART.right - 34, markX));
    const arrow = x > reach ? " →" : x < -reach ? "← " : "";
    const text = x < -reach ? `${arrow}${label}` : `${label}${arrow}`;
    parts.push(svg("text", { x: labelX, y: CHART.base + 27, class: "curve-label" }, text));
    curve.replaceChildren(...parts);
  }

  function explainCurve(meaning) {
    const x = meaning.x;
    const xText = meaning.toP ? meaning.read : meaning.quantile.table;
    drawCurve(x, `X = ${xText}`);
    const off = Math.abs(x) > CHART.reach ? ` X lies off the chart, to the ${x > 0 ? "right" : "left"}.` : "";
    let caption;
    if (x < 0) {
      caption = `The bell curve of the standard normal density. X = ${xText} lies below 0: no area lies ` +
        `from 0 to X, and the window's P is 0. Hatched: the area between X and 0, ${meaning.mirror.table} ` +
        "by the table.";
    } else if (meaning.toP) {
      caption = `The bell curve of the standard normal density, the area from 0 to X = ${xText} shaded: ` +
        `${meaning.area.table} by the table, ${meaning.area.exact} in truth.`;
    } else if (meaning.side < 0) {
      caption = "The bell curve of the standard normal density. No X has a negative P, and the window's " +
        "X is 0: no area is shaded.";
    } else {
      caption = `The bell curve of the standard normal density, the area from 0 to the window's X = ${xText} ` +
        `shaded: the P read is ${meaning.area.table}, the true area up to this X ${meaning.area.exact}.`;
    }
    curveCaption.textContent = caption + off;
  }

  // What the error box's message means, in English.
  const FAILURES = {
    overflow:
      "In English: a floating-point overflow. The number in the box is too large for the calculator's " +
      "arithmetic to read (above about 1.19E4932), so nothing was looked up and the other box " +
      "keeps its text.",
    invalid:
      "In English: an invalid floating-point operation. The box holds +NAN or -NAN, which is not a number, " +
      "so the table cannot be searched for it and the other box keeps its text.",
    "zero-divide": "In English: a floating-point division by zero. Nothing was written; the other box keeps its text.",
    other: "The calculator stopped with this message. Nothing was written; the other box keeps its text.",
  };

  function explain(before, result) {
    const meaning = calculator.meaning(before, result);
    const typed = meaning.toP ? before.edit1 : before.edit2;
    meaningIntro.hidden = true;
    meaningAnswer.hidden = !meaning.answered;
    meaningError.hidden = meaning.answered;
    if (meaning.answered) {
      explainCurve(meaning);
      explainRead(meaning, typed);
      explainReadings(meaning);
      lastAnswer = meaning.toP ? result.edit2 : result.edit1;
    } else {
      byId("MeaningErrorText").textContent = result.error;
      byId("MeaningErrorMeaning").textContent = FAILURES[meaning.failure];
      lastAnswer = null;
    }
    copyButton.disabled = lastAnswer === null;
    copyStatus.textContent = "";
    answerLink.href = `#${meaning.toP ? "x" : "p"}=${linkValue(typed)}`;
    answerLink.textContent = `Link to this state: #${meaning.toP ? "x" : "p"}=${quoted(typed).slice(1, -1)}`;
    meaningActions.hidden = false;
  }

  // The clipboard where the browser offers it; else the answer is selected in
  // its box and copied from there.
  async function copyAnswer() {
    const answer = lastAnswer;
    if (answer === null) return;
    try {
      await navigator.clipboard.writeText(answer);
      copyStatus.textContent = `Copied ${answer}.`;
    } catch (refused) {
      console.warn("normcalc: the clipboard refused the answer; copying from its box", refused);
      const box = writtenBox();
      box.focus();
      box.select();
      copyStatus.textContent = document.execCommand("copy")
        ? `Copied ${box.value}.`
        : "The answer is selected in its box: copy it from there.";
    }
  }

  // --- Links ------------------------------------------------------------------

  // The text cut to at most `limit` UTF-16 units without parting a surrogate
  // pair: the box holds no more than its maxlength, and half a character
  // would be text that no link can carry.
  function wholeCharacters(text, limit) {
    if (text.length <= limit) return text;
    const last = text.charCodeAt(limit - 1);
    return text.slice(0, last >= 0xd800 && last <= 0xdbff ? limit - 1 : limit);
  }

  // A box's text as a link's value. A lone surrogate (which a paste can
  // bring) has no UTF-8 form, so encodeURIComponent would throw; it goes as
  // U+FFFD, the replacement character.
  const loneSurrogate = /[\ud800-\udbff](?![\udc00-\udfff])|(?<![\ud800-\udbff])[\udc00-\udfff]/g;
  function linkValue(text) {
    return encodeURIComponent(text.replace(loneSurrogate, "\ufffd"));
  }

  // A link to the page in a state: #x=1.96 (X→P) or #p=0.475 (P→X) fills that
  // box, selects that mode and presses EXECUTE, as a user would.
  function followLink() {
    const link = /^#([xp])=(.*)$/s.exec(location.hash);
    if (!link || form.hidden) return;
    let text = link[2];
    try {
      text = decodeURIComponent(text);
    } catch (malformed) {
      console.warn("normcalc: the link's value is not percent-encoded text; taken as it is", malformed);
    }
    const toP = link[1] === "x";
    const box = toP ? edit1 : edit2;
    radios[toP ? 0 : 1].checked = true;
    box.value = wholeCharacters(text, box.maxLength);
    button2.focus();
    button2.click();
  }

  // --- Keyboard ---------------------------------------------------------------

  function onKeyDown(event) {
    if (errorBox.open) {
      // The box has one button; Tab keeps the focus on it.
      if (event.key === "Tab") event.preventDefault();
      return;
    }
    if (form.hidden || !client.classList.contains("ready")) return;
    // Tab is the browser's: the controls stand in the document in the form's
    // tab order (the page's generator puts them so), the group is one stop at
    // its selected item, and after the last stop the focus goes on out of
    // the window to the rest of the page.
    if (event.key === "Enter" && (event.target === button1 || event.target === button2)) {
      // The browser would click a focused button on Enter with any modifier;
      // the window clicks it on a plain Enter only.
      event.preventDefault();
      if (!event.shiftKey && !event.ctrlKey && !event.altKey && !event.metaKey) event.target.click();
    }
    // Enter in a box or on the group, and Esc anywhere, do nothing: the page
    // has no form element to submit and nothing bound to them.
  }

  // --- Start -------------------------------------------------------------------

  // Without these the calculator cannot start: the page says so instead of
  // showing a window that never works.
  const missing = [
    ["WebAssembly", typeof WebAssembly === "object"],
    ["DecompressionStream", typeof DecompressionStream === "function"],
  ].filter(([, present]) => !present);
  if (missing.length > 0) {
    form.hidden = true;
    showCannotRun(`this browser lacks ${missing.map(([name]) => name).join(" and ")}`);
    return;
  }

  document.addEventListener("keydown", onKeyDown);
  errorOk.addEventListener("click", () => errorBox.close());
  // A click in the box, or on the page behind it (which lands on the box),
  // leaves the focus on OK, as a message box keeps it.
  errorBox.addEventListener("mousedown", (event) => {
    if (event.target !== errorOk) event.preventDefault();
  });
  reopen.addEventListener("click", openForm);
  copyButton.addEventListener("click", copyAnswer);

  const fontLoaded = document.fonts
    .load(`${description.fontHeight}px ${formFont}`, "0")
    .catch((error) => console.warn("normcalc: the form's face did not load", error));

  // The module's WebAssembly, which the page carries gzip-compressed in
  // base64 so that it opens from disk, where a browser fetches nothing. It is
  // compiled as it inflates.
  function base64Bytes(text) {
    if (typeof Uint8Array.fromBase64 === "function") return Uint8Array.fromBase64(text);
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; i += 1) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }

  function compileModule() {
    const packed = base64Bytes(byId("ModuleCode").textContent);
    const code = new Blob([packed]).stream().pipeThrough(new DecompressionStream("gzip"));
    return WebAssembly.compileStreaming(new Response(code, { headers: { "Content-Type": "application/wasm" } }));
  }

  // The module's glue, given the compiled code instead of compiling it again.
  function startModule(compiled) {
    return new Promise((resolve, reject) => {
      NormcalcModule({
        instantiateWasm(imports, receiveInstance) {
          WebAssembly.instantiate(compiled, imports).then((instance) => receiveInstance(instance, compiled), reject);
          return {};
        },
      }).then(resolve, reject);
    });
  }

  Promise.all([compileModule().then(startModule), fontLoaded])
    .then(([module]) => {
      calculator = module;
      readDecimalMark();
      window.addEventListener("languagechange", readDecimalMark);
      button1.addEventListener("click", () => run("exit"));
      button2.addEventListener("click", () => run("execute"));
      byId("CloseBox").addEventListener("click", () => run("exit"));
      layOut();
      client.classList.add("ready");
      button1.focus();
      // When the calculator first answers, for whoever measures the page.
      performance.mark("normcalc-ready");
      followLink();
      window.addEventListener("hashchange", followLink);
      keepForOffline();
    })
    .catch((error) => {
      form.hidden = true;
      showCannotRun(String(error));
      throw error;
    });
})();
