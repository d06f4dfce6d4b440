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

  // --- The reader's language ------------------------------------------------

  // The panel and the explorer speak the reader's language: Japanese when
  // the browser prefers it, English otherwise. Every text comes from the
  // catalogue of messages that the page's build puts in the page (the same
  // one whose meanings of the calculator's messages normcalc-cli writes);
  // the window keeps the form's own texts.
  let catalogue = null; // unpacked as the page starts

  function preferredLanguage() {
    const first = (navigator.languages && navigator.languages[0]) || navigator.language || "en";
    return /^ja(-|$)/i.test(first) ? "ja" : "en";
  }

  let language = preferredLanguage();

  // The catalogue's text for key, its {placeholders} filled from values.
  function text(key, values = {}) {
    const template = catalogue[language][key];
    if (template === undefined) throw new Error(`normcalc: the catalogue has no text ${key}`);
    return template.replace(/\{([a-z]+)\}/g, (_, name) => String(values[name]));
  }

  // The page's fixed texts (marked with the catalogue's key in the markup)
  // in the reader's language.
  function speakLanguage() {
    for (const node of document.querySelectorAll("[data-text]")) node.textContent = text(node.dataset.text);
    for (const node of document.querySelectorAll("[data-label-text]")) {
      node.setAttribute("aria-label", text(node.dataset.labelText));
    }
    for (const section of [byId("Meaning"), byId("Explorer")]) section.lang = language;
  }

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

  // The worker says when it has put a new version of the site in place; the
  // page says so once, in its status line, which screen readers read out
  // when they are idle. A word that comes before the catalogue is unpacked
  // waits for it.
  let updatedVersion = null;

  function tellUpdated() {
    if (updatedVersion === null || catalogue === null) return;
    const notice = text("page.updated", { version: updatedVersion });
    const status = byId("Updated");
    if (status.textContent === notice) return;
    status.lang = language;
    status.textContent = notice;
  }

  if ("serviceWorker" in navigator) {
    navigator.serviceWorker.addEventListener("message", (event) => {
      if (event.data && event.data.type === "normcalc-updated") {
        updatedVersion = String(event.data.version);
        tellUpdated();
      }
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

  function element(tag, className, text) {
    const node = document.createElement(tag);
    if (className) node.className = className;
    if (text !== undefined) node.textContent = text;
    return node;
  }

  // A text the user typed, quoted and cut short enough for a sentence.
  function quoted(typed) {
    const shown = typed.length > 24 ? `${wholeCharacters(typed, 24)}…` : typed;
    return text("panel.quote", { text: shown });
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
    table.append(`${text("figure.table")} `, element("data", "figure-table", reading.table));
    const exact = element("span", "figure");
    exact.append(`${text("figure.true")} `,
      element("data", "figure-exact", reading.exact === "" ? text("figure.none") : reading.exact));
    figures.append(table, exact);
    item.append(figures);
    if (note) item.append(element("span", "reading-note", note));
    readingList.append(item);
  }

  // The note of a reading of the tails: beyond the table, or too few digits.
  function tailNote(reading) {
    if (reading.beyond) return text("note.tail-beyond");
    return reading.holds ? "" : text("note.fewer-digits");
  }

  function explainRead(meaning, typed) {
    readNotes.replaceChildren();
    const note = (line) => readNotes.append(element("li", "", line));
    const box = meaning.toP ? "X" : "P";
    if (!meaning.numberFound) {
      note(typed.trim() === ""
        ? text("read.empty", { box })
        : text("read.no-number", { text: quoted(typed), read: meaning.read }));
    } else if (meaning.ignored !== "") {
      let line = text("read.rest-ignored", { read: meaning.read, rest: quoted(meaning.ignored) });
      if (/^,[0-9]/.test(meaning.ignored) && calculator.decimalMark() === ".") {
        line = text("panel.sentences", { first: line, second: text("read.comma") });
      }
      note(line);
    }
    if (meaning.toP && meaning.side > 0) {
      note(text("read.beyond-x", { read: meaning.read, last: LAST_X }));
    } else if (meaning.toP && meaning.side < 0) {
      note(text("read.below-x"));
    } else if (!meaning.toP && meaning.side > 0) {
      note(text("read.beyond-p", { read: meaning.read, last: LAST_P }));
    } else if (!meaning.toP && meaning.side < 0) {
      note(text("read.below-p"));
    }
    readNotes.hidden = readNotes.childElementCount === 0;
  }

  function explainReadings(meaning) {
    readingList.replaceChildren();
    if (meaning.toP) {
      let note = "";
      if (meaning.side > 0) note = text("reading.beyond-last-p");
      if (meaning.side < 0) note = text("reading.below-none");
      addReading(text("reading.window-p"), meaning.area, note);
      if (meaning.side < 0) {
        addReading(text("reading.mirror"), meaning.mirror,
          text(meaning.mirror.beyond ? "reading.beyond-last-p" : "reading.mirror-note"));
      }
    } else {
      let note = "";
      if (meaning.quantile.exact === "") {
        note = text(meaning.side < 0 ? "reading.no-x-negative" : "reading.no-x-above");
      } else if (meaning.quantile.beyond) {
        note = text("reading.beyond-last-x");
      } else if (!meaning.quantile.holds) {
        note = text("note.fewer-digits");
      }
      addReading(text("reading.window-x"), meaning.quantile, note);
      addReading(text("reading.area-of-x"), meaning.area, "");
    }
    addReading(text("reading.cdf"), meaning.cdf, tailNote(meaning.cdf));
    addReading(text("reading.sf"), meaning.sf, tailNote(meaning.sf));
    addReading(text("reading.two-sided"), meaning.twoSided, tailNote(meaning.twoSided));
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
    const arrow = x > reach ? " →" : x < -reach ? "← " : "";
    const labelText = x < -reach ? `${arrow}${label}` : `${label}${arrow}`;
    const labelNode = svg("text", { x: markX, y: CHART.base + 26, class: "curve-label" }, labelText);
    parts.push(labelNode);
    curve.replaceChildren(...parts);
    keepInside(labelNode, markX, curve);
  }

  // A label centred under its mark where it fits, else moved along until it
  // lies whole inside the drawing (a long X stood cut off at the edge).
  function keepInside(label, centre, drawing) {
    const width = drawing.viewBox.baseVal.width;
    const length = label.getComputedTextLength();
    const margin = 2;
    const left = Math.max(margin, Math.min(width - margin - length, centre - length / 2));
    label.setAttribute("x", left.toFixed(1));
    // The style centres labels; this one is placed by its start.
    label.style.setProperty("text-anchor", "start");
    return { left, right: left + length };
  }

  function explainCurve(meaning) {
    const x = meaning.x;
    const xText = meaning.toP ? meaning.read : meaning.quantile.table;
    drawCurve(x, `X = ${xText}`);
    const off = Math.abs(x) > CHART.reach ? text(x > 0 ? "curve.off-right" : "curve.off-left") : "";
    let caption;
    if (x < 0) {
      caption = text("curve.negative", { x: xText, mirror: meaning.mirror.table });
    } else if (meaning.toP) {
      caption = text("curve.to-p", { x: xText, table: meaning.area.table, exact: meaning.area.exact });
    } else if (meaning.side < 0) {
      caption = text("curve.no-x");
    } else {
      caption = text("curve.to-x", { x: xText, table: meaning.area.table, exact: meaning.area.exact });
    }
    curveCaption.textContent = off === "" ? caption : text("panel.sentences", { first: caption, second: off });
  }

  // What the error box's message means: its meaning from the catalogue, the
  // one normcalc-cli writes after the same message, and what became of the
  // boxes.
  function failureMeaning(kind) {
    if (kind === "other") return text("failure.other");
    return text("panel.sentences", {
      first: text("panel.meaning-is", { meaning: text(`meaning.${kind}`) }),
      second: text(`failure.${kind}`),
    });
  }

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
      byId("MeaningErrorMeaning").textContent = failureMeaning(meaning.failure);
      lastAnswer = null;
    }
    copyButton.disabled = lastAnswer === null;
    copyStatus.textContent = "";
    answerLink.href = `#${meaning.toP ? "x" : "p"}=${linkValue(typed)}`;
    const shown = typed.length > 24 ? `${wholeCharacters(typed, 24)}…` : typed;
    answerLink.textContent = text("panel.link", { link: `#${meaning.toP ? "x" : "p"}=${shown}` });
    meaningActions.hidden = false;
  }

  // The clipboard where the browser offers it; else the answer is selected in
  // its box and copied from there.
  async function copyAnswer() {
    const answer = lastAnswer;
    if (answer === null) return;
    try {
      await navigator.clipboard.writeText(answer);
      copyStatus.textContent = text("panel.copied", { answer });
    } catch (refused) {
      console.warn("normcalc: the clipboard refused the answer; copying from its box", refused);
      const box = writtenBox();
      box.focus();
      box.select();
      copyStatus.textContent = document.execCommand("copy")
        ? text("panel.copied", { answer: box.value })
        : text("panel.copy-selected");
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
    if (!link || form.hidden || isExplorerLink(location.hash)) return;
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

  // --- The explorer ---------------------------------------------------------------

  // Every region of the curve, both ways, on the scale of a mean and a
  // standard deviation. The module reads the fields and writes every figure
  // (true values, the table's where it answers the same question, 4
  // decimals, the region's edges); this code only lays them out, in words
  // from the catalogue, and draws the region where the module puts it.
  const explorer = {
    form: byId("ExplorerForm"),
    region: byId("ExplorerRegion"),
    findValue: byId("ExplorerFindValue"),
    findArea: byId("ExplorerFindArea"),
    x: byId("ExplorerX"),
    xLabel: byId("ExplorerXLabel"),
    b: byId("ExplorerB"),
    area: byId("ExplorerArea"),
    mean: byId("ExplorerMean"),
    sd: byId("ExplorerSd"),
    error: byId("ExplorerError"),
    result: byId("ExplorerResult"),
    curve: byId("ExplorerCurve"),
    caption: byId("ExplorerCaption"),
    answers: byId("ExplorerAnswers"),
    link: byId("ExplorerLink"),
  };
  const EXPLORER_FIELDS = { x: explorer.x, b: explorer.b, area: explorer.area, mean: explorer.mean, sd: explorer.sd };

  // The fields a region and a direction ask for: the area from X (or from A
  // and B), or the value from an area (and A, for the region between A and B).
  function showExplorerFields() {
    const between = explorer.region.value === "between";
    const toValue = explorer.findValue.checked;
    byId("ExplorerXField").hidden = toValue && !between;
    byId("ExplorerBField").hidden = toValue || !between;
    byId("ExplorerAreaField").hidden = !toValue;
    explorer.xLabel.textContent = text(between ? "explorer.field.a" : "explorer.field.x");
  }

  function explorerQuery() {
    return {
      region: explorer.region.value,
      toValue: explorer.findValue.checked,
      x: explorer.x.value,
      b: explorer.b.value,
      area: explorer.area.value,
      mean: explorer.mean.value,
      sd: explorer.sd.value,
    };
  }

  // The link of a state: #x=1.96&region=left, with the other fields that
  // the region and direction use and that hold something.
  function explorerHash(query) {
    const between = query.region === "between";
    const used = query.toValue ? [between ? "x" : null, "area"] : ["x", between ? "b" : null];
    const parts = [];
    for (const name of [...used.filter(Boolean), "mean", "sd"]) {
      if (query[name] !== "") parts.push(`${name}=${linkValue(wholeCharacters(query[name], 200))}`);
    }
    parts.push(`region=${query.region}`);
    if (query.toValue) parts.push("find=value");
    return `#${parts.join("&")}`;
  }

  function isExplorerLink(hash) {
    return /^#(.*&)?region=/.test(hash);
  }

  // A link's fields; a value that is not percent-encoded text is taken as it is.
  function explorerLinkFields(hash) {
    const fields = {};
    for (const part of hash.slice(1).split("&")) {
      const at = part.indexOf("=");
      if (at < 0) continue;
      let value = part.slice(at + 1);
      try {
        value = decodeURIComponent(value);
      } catch (malformed) {
        console.warn("normcalc: a link's value is not percent-encoded text; taken as it is", malformed);
      }
      fields[part.slice(0, at)] = value;
    }
    return fields;
  }

  // One answer: its name, the true value, 4 decimals, and the table's where
  // the window's table answers the same question, with its note.
  function addAnswer(name, figure, values = {}) {
    const item = element("li", "reading");
    item.append(element("span", "reading-name", name));
    const figures = element("span", "reading-figures");
    const add = (label, className, value) => {
      const line = element("span", "figure");
      line.append(`${text(label)} `, element("data", className, value));
      figures.append(line);
    };
    add("explorer.figure.true", "figure-exact", figure.exact);
    add("explorer.figure.four", "figure-four", figure.exact4);
    if (figure.table !== "") add("explorer.figure.table", "figure-table", figure.table);
    item.append(figures);
    const notes = [];
    if (figure.fromLog) notes.push(text("explorer.note.from-log"));
    if (figure.digits < 15 && !figure.fromLog) notes.push(text("explorer.note.digits", { digits: figure.digits }));
    if (figure.note !== "") notes.push(text(figure.note, { last: LAST_X, ...values }));
    if (notes.length > 0) {
      const joined = notes.reduce((first, second) => text("panel.sentences", { first, second }));
      item.append(element("span", "reading-note", joined));
    }
    explorer.answers.append(item);
  }

  // A value that needs no note: the z of a value, or the value on the other
  // side of the mean.
  function addPlain(name, value) {
    addAnswer(name, { exact: value, exact4: "", table: "", note: "", fromLog: false, digits: 15 });
    const four = explorer.answers.lastChild.querySelector(".figure-four");
    four.parentNode.remove();
  }

  function explainExplorer(query, answer) {
    explorer.answers.replaceChildren();
    const between = query.region === "between";
    if (!query.toValue) {
      addAnswer(text("explorer.answer.area"), answer.area);
      if (answer.scaled) {
        addPlain(text(between ? "explorer.answer.za" : "explorer.answer.z"), answer.zA);
        if (between) addPlain(text("explorer.answer.zb"), answer.zB);
      }
    } else {
      addAnswer(text(between ? "explorer.answer.b" : "explorer.answer.x"), answer.value);
      if (answer.scaled) addAnswer(text("explorer.answer.z"), answer.z);
    }
    if (answer.lower !== "") addPlain(text("explorer.answer.lower"), answer.lower);
    const region = explorer.region.selectedOptions[0].textContent;
    explorer.caption.textContent = text("explorer.caption", { region, area: answer.area.exact });
    drawRegion(answer);
  }

  // The bell curve with the region shaded from the module's edges (on the
  // scale of z, infinities at an open end), its marks and their labels,
  // each label whole inside the drawing and below the one before where
  // they would meet.
  function drawRegion(answer) {
    const reach = CHART.reach;
    const clampZ = (z) => Math.max(-reach, Math.min(reach, z));
    const parts = [];
    const shade = (from, to) => {
      const a = clampZ(from);
      const b = clampZ(to);
      if (!(b > a)) return;
      const area = [`${chartX(a).toFixed(2)},${CHART.base}`, ...curvePoints(a, b),
        `${chartX(b).toFixed(2)},${CHART.base}`];
      parts.push(svg("polygon", { points: area.join(" "), class: "curve-area" }));
    };
    if (!answer.shadeNone) {
      if (answer.shadeOutside) {
        shade(-Infinity, answer.shadeFrom);
        shade(answer.shadeTo, Infinity);
      } else {
        shade(answer.shadeFrom, answer.shadeTo);
      }
    }
    parts.push(svg("polyline", { points: curvePoints(-reach, reach).join(" "), class: "curve-line" }));
    parts.push(svg("line", { x1: CHART.left, y1: CHART.base, x2: CHART.right, y2: CHART.base, class: "curve-axis" }));
    for (let tick = -3; tick <= 3; tick += 1) {
      parts.push(svg("line", { x1: chartX(tick), y1: CHART.base, x2: chartX(tick), y2: CHART.base + 4,
        class: "curve-axis curve-tick-mark", "data-z": tick }));
      parts.push(svg("text", { x: chartX(tick), y: CHART.base + 16, class: "curve-tick" }, tick < 0 ? `−${-tick}` : String(tick)));
    }
    const marks = [[answer.markA, answer.markAText], [answer.markB, answer.markBText]].slice(0, answer.marks);
    const labels = [];
    for (const [z, value] of marks) {
      const markX = chartX(clampZ(z));
      parts.push(svg("line", { x1: markX, y1: CHART.base + 2, x2: markX, y2: CHART.top - 2, class: "curve-mark" }));
      const arrow = z > reach ? " →" : z < -reach ? "← " : "";
      const label = svg("text", { x: markX, y: CHART.base + 28, class: "curve-label" },
        z < -reach ? `${arrow}${value}` : `${value}${arrow}`);
      parts.push(label);
      labels.push([label, markX]);
    }
    explorer.curve.replaceChildren(...parts);
    let previous = null;
    for (const [label, markX] of labels) {
      const placed = keepInside(label, markX, explorer.curve);
      if (previous && placed.left < previous.right + 6 && placed.right > previous.left - 6) {
        label.setAttribute("y", String(CHART.base + 42));
      }
      previous = placed;
    }
  }

  function showExplorerError(answer) {
    const field = EXPLORER_FIELDS[answer.errorField];
    const name = field.labels[0].textContent;
    explorer.error.textContent = text(answer.error, {
      field: name,
      text: quoted(answer.errorText),
      low: answer.low,
      high: answer.high,
    });
    explorer.error.hidden = false;
    explorer.result.hidden = true;
    field.setAttribute("aria-invalid", "true");
  }

  // Computes the state in the fields. From the form (Enter, the phone's Go,
  // the button) it becomes a new entry of the history, so that Back returns
  // to the one before; from a link it is shown as it is.
  function explore(fromLink) {
    if (calculator === null) return;
    for (const field of Object.values(EXPLORER_FIELDS)) field.removeAttribute("aria-invalid");
    const query = explorerQuery();
    const answer = calculator.explore(query);
    if (!answer.ok) {
      showExplorerError(answer);
    } else {
      explorer.error.hidden = true;
      explorer.result.hidden = false;
      explainExplorer(query, answer);
    }
    const hash = explorerHash(query);
    explorer.link.href = hash;
    if (!fromLink && location.hash !== hash) history.pushState(null, "", hash);
  }

  // The explorer as a link (or Back and Forward) left it: its fields, and
  // its answer; any other fragment leaves it as the page opens.
  function followExplorerLink() {
    if (!isExplorerLink(location.hash)) {
      explorer.form.reset();
      showExplorerFields();
      explorer.error.hidden = true;
      explorer.result.hidden = true;
      return;
    }
    const fields = explorerLinkFields(location.hash);
    const regions = Array.from(explorer.region.options, (option) => option.value);
    explorer.region.value = regions.includes(fields.region) ? fields.region : "zero";
    const toValue = fields.find === "value";
    explorer.findValue.checked = toValue;
    explorer.findArea.checked = !toValue;
    for (const [name, field] of Object.entries(EXPLORER_FIELDS)) {
      field.value = wholeCharacters(fields[name] || "", 32767);
    }
    showExplorerFields();
    explore(true);
  }

  function startExplorer() {
    showExplorerFields();
    explorer.region.addEventListener("change", showExplorerFields);
    explorer.findArea.addEventListener("change", showExplorerFields);
    explorer.findValue.addEventListener("change", showExplorerFields);
    explorer.form.addEventListener("submit", (event) => {
      event.preventDefault();
      explore(false);
    });
    window.addEventListener("hashchange", followExplorerLink);
    if (isExplorerLink(location.hash)) followExplorerLink();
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

  window.addEventListener("languagechange", () => {
    language = preferredLanguage();
    if (catalogue === null) return;
    speakLanguage();
    showExplorerFields();
  });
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

  // What the page carries packed (the module's WebAssembly, the catalogue of
  // messages): gzip-compressed, five characters of the printable ASCII ones
  // but <\"'`&>/= for every four bytes, big-endian, so that it opens from
  // disk, where a browser fetches nothing. The page's generator packs by the
  // same rule.
  const PACKED_DIGITS = new Int8Array(128).fill(-1);
  Array.from({ length: 0x7f - 0x21 }, (_, i) => String.fromCharCode(0x21 + i))
    .filter((c) => !"<\\\"'`&>/=".includes(c))
    .forEach((c, value) => {
      PACKED_DIGITS[c.charCodeAt(0)] = value;
    });

  function unpacked(id) {
    const node = byId(id);
    const text = node.textContent.trim();
    const bytes = new Uint8Array((text.length / 5) * 4);
    for (let i = 0, o = 0; i < text.length; i += 5, o += 4) {
      let value = 0;
      for (let k = 0; k < 5; k += 1) value = value * 85 + PACKED_DIGITS[text.charCodeAt(i + k)];
      bytes[o] = value >>> 24;
      bytes[o + 1] = (value >>> 16) & 255;
      bytes[o + 2] = (value >>> 8) & 255;
      bytes[o + 3] = value & 255;
    }
    const compressed = bytes.subarray(0, Number(node.dataset.length));
    return new Blob([compressed]).stream().pipeThrough(new DecompressionStream("gzip"));
  }

  // The module's code is compiled as it inflates.
  function compileModule() {
    const code = unpacked("ModuleCode");
    return WebAssembly.compileStreaming(new Response(code, { headers: { "Content-Type": "application/wasm" } }));
  }

  function loadCatalogue() {
    return new Response(unpacked("Messages")).json();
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

  Promise.all([compileModule().then(startModule), loadCatalogue(), fontLoaded])
    .then(([module, messages]) => {
      catalogue = messages;
      speakLanguage();
      tellUpdated();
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
      startExplorer();
      keepForOffline();
    })
    .catch((error) => {
      form.hidden = true;
      showCannotRun(String(error));
      throw error;
    });
})();
