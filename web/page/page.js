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
  // narrow screen does without them.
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

  function run(command) {
    const result = calculator[command](formState());
    // Only a box that the command wrote is written, so the caret of the other
    // stays where the user left it and its text stays exactly as typed.
    if (result.edit1Written) edit1.value = result.edit1;
    if (result.edit2Written) edit2.value = result.edit2;
    if (command === "execute" && !result.failed) announceAnswer();
    if (result.failed) showError(result.error);
    if (result.closeRequested) closeForm();
  }

  // The box the mode writes, named by its label ("P=" or "X="), and its text.
  // The region is emptied first, so that the same answer twice is told twice.
  function announceAnswer() {
    const written = radios[1].checked ? edit1 : edit2;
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

  // Closing the form: a tab that the browser lets a page close (one opened by
  // a script, or with nothing else in its history) closes; otherwise the form
  // is shown closed, with a way to open a new one.
  function closeForm() {
    window.close();
    form.hidden = true;
    closed.hidden = false;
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
    navigator.serviceWorker
      .register("sw.js")
      .catch((error) => console.warn("normcalc: the page will not work offline", error));
  }

  function showCannotRun(reason) {
    byId("CannotRunReason").textContent = reason;
    cannotRun.hidden = false;
  }

  // --- Links ------------------------------------------------------------------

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
    box.value = text.slice(0, box.maxLength);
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
