#!/usr/bin/python3
"""Writes the calculator's web page as one self-contained index.html.

    generate_web_page.py --form FORM.json --page-dir web/page --module MODULE.js
        --wasm MODULE.wasm --font FONT.woff2 --icon ICON.svg --title TITLE
        --version VERSION --out index.html --app-icons ICON-192.png ICON-512.png
        --maskable-icon MASKABLE-192.png [--node NODE]

The controls, their texts and their designed positions come from the form
description (FORM.json, made from the one .ui file); the page's own markup,
style and script from web/page/. Font, icon, module and script are embedded so
that the page opens from disk as well as from any server, and needs nothing
more once loaded. The scripts go in minified (terser) and the style without
its comments. The module's WebAssembly goes in gzip-compressed, which
makes the page a third smaller; the page's script inflates it before the
module starts.

Beside index.html it writes what makes the page an app that works offline
when served over http(s): manifest.webmanifest, its icons, and sw.js, the
worker that keeps the site's files (from web/page/sw.js, with the list of
files and a digest of them); and robots.txt.
"""
import argparse
import base64
import gzip
import hashlib
import html
import json
import os
import pathlib
import re
import subprocess
import sys

sys.path.insert(0, str(pathlib.Path(__file__).parent))
import generate_messages  # noqa: E402  (the catalogue's own checks)


# What the page is, for search results and the app's manifest.
DESCRIPTION = (
    "A calculator of the standard normal distribution N(0,1): P = f(0<x<X) for a given X, "
    "or X for a given P, from a fixed table by interpolation."
)

# What a desktop window's edit box holds at most; a longer paste is cut there.
EDIT_MAX_LENGTH = 32767


def lang(text):
    """The lang attribute of a control's text: the page reads in English,
    and the system's Japanese texts are marked as such, so that a screen
    reader speaks each in its own language."""
    japanese = any(
        "\u3000" <= c <= "\u30ff" or "\u4e00" <= c <= "\u9fff" or "\uff00" <= c <= "\uffef"
        for c in text
    )
    return ' lang="ja"' if japanese else ""


def data_url(mime, data):
    return f"data:{mime};base64,{base64.b64encode(data).decode('ascii')}"


def bounds_css(control):
    # As custom properties: the window's own layout places the control by
    # them, and the one-column layout of a narrow or touch screen leaves them aside.
    return (
        f"--left: {control['left']}px; --top: {control['top']}px; "
        f"--width: {control['width']}px; --height: {control['height']}px;"
    )


def reading_order(controls):
    """Each control's place when the window is read row by row, top to bottom
    and left to right: the order of the one-column layout."""
    ranked = sorted(controls, key=lambda c: (c["top"], c["left"]))
    return {c["name"]: index for index, c in enumerate(ranked)}


def control_markup(control):
    name = control["name"]
    text = html.escape(control["text"])
    kind = control["kind"]
    if kind == "PushButton":
        return f'<button id="{name}" type="button"{lang(control["text"])}>{text}</button>'
    if kind == "Edit":
        return (
            f'<input id="{name}" type="text" value="{text}" inputmode="decimal" '
            f'maxlength="{EDIT_MAX_LENGTH}" autocomplete="off" spellcheck="false" '
            'autocapitalize="off">'
        )
    if kind == "RadioGroup":
        items = []
        for index, item in enumerate(control["items"]):
            checked = " checked" if index == control["itemIndex"] else ""
            items.append(
                f'<span class="radio-item" id="{name}_{index}_item">'
                f'<input type="radio" id="{name}_{index}" name="{name}" value="{index}"{checked}>'
                f'<label for="{name}_{index}"{lang(item)}>{html.escape(item)}</label></span>'
            )
        return (
            f'<fieldset id="{name}"><span class="group-frame" aria-hidden="true"></span>'
            f"<legend{lang(control['text'])}>{text}</legend>{''.join(items)}</fieldset>"
        )
    raise ValueError(f"{name}: no markup for a control of kind {kind}")


def label_markup(control, controls_by_position):
    """A label names the box that stands right of it on its row, if any."""
    name = control["name"]
    text = html.escape(control["text"])
    right = control["left"] + control["width"]
    for other in controls_by_position:
        if (
            other["kind"] == "Edit"
            and other["top"] == control["top"]
            and 0 <= other["left"] - right <= 16
        ):
            return (
                f'<label id="{name}" class="label box-label" for="{other["name"]}"'
                f'{lang(control["text"])}>{text}</label>'
            )
    return f'<div id="{name}" class="label"{lang(control["text"])}>{text}</div>'


def label_css(control):
    style = "italic" if control["italic"] else "normal"
    weight = "bold" if control["bold"] else "normal"
    return (
        f"--left: {control['left']}px; --top: {control['top']}px; "
        f"--font-size: {control['fontHeight']}px; font-weight: {weight}; font-style: {style};"
    )


def without_css_comments(style):
    """The page's style without its comments, which are for its readers in
    the source; the page carries every byte to every visitor. The style
    holds no string with a comment mark in it."""
    if re.search(r"[\"'][^\"'\n]*/\*", style):
        raise ValueError("page.css has a string with a comment mark in it")
    return re.sub(r"[ \t]*/\*.*?\*/[ \t]*\n?", "", style, flags=re.S)


def compact_css(style):
    """The style without the indentation and line breaks that are for its
    readers: a run of blanks that holds a line break becomes one space (a
    value may go on over lines), and none is kept next to a brace or after
    a semicolon, where no rule can need one."""
    style = re.sub(r"\s*\n\s*", " ", style)
    style = re.sub(r"\s*([{}])\s*", r"\1", style)
    return re.sub(r";\s+", ";", style).strip() + "\n"


def minified(script, node):
    """The script as tools/generate/minify_script.js makes it smaller (terser
    from Debian's node-terser, found through NODE_PATH)."""
    minifier = pathlib.Path(__file__).with_name("minify_script.js")
    env = {**os.environ, "NODE_PATH": os.environ.get("NODE_PATH", "/usr/share/nodejs")}
    result = subprocess.run(
        [node, str(minifier)], input=script, capture_output=True, text=True, env=env, check=False
    )
    if result.returncode != 0 or not result.stdout:
        raise RuntimeError(f"minify_script.js failed: {result.stderr.strip()}")
    return result.stdout


def sha256_source(text):
    return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode("utf-8")).digest()).decode() + "'"


def content_security_policy(page):
    """The page's policy: its own inline scripts and style by hash, the
    WebAssembly compile without eval, embedded data for font and images, and
    nothing from anywhere else (the manifest and the offline worker come from
    the page's own origin)."""
    scripts = re.findall(r"<script>(.*?)</script>", page, flags=re.S)
    styles = re.findall(r"<style>(.*?)</style>", page, flags=re.S)
    if not scripts or not styles:
        raise ValueError("the page has no inline script or style to allow")
    return "; ".join([
        "default-src 'none'",
        "script-src " + " ".join(map(sha256_source, scripts)) + " 'wasm-unsafe-eval'",
        "style-src " + " ".join(map(sha256_source, styles)),
        "img-src 'self' data:",  # the manifest's icons are fetched under it
        "font-src data:",
        "manifest-src 'self'",
        # The page itself fetches nothing; its own origin is open to it so that
        # tools that read the site from within the page (robots.txt) can.
        "connect-src 'self'",
        "worker-src 'self'",
        "base-uri 'none'",
        "form-action 'none'",
    ])


def with_catalogue_texts(template, texts):
    """The page's markup with each element that names a text of the
    catalogue (data-text: its content, data-label-text: its aria-label)
    filled in English, the page's language before its script runs; the
    script takes the same texts from the catalogue it carries when the
    reader prefers another language."""
    def content(match):
        return f"{match.group(1)}{html.escape(texts[match.group(2)])}</"

    def label(match):
        return f'{match.group(0)} aria-label="{html.escape(texts[match.group(1)])}"'

    filled = re.sub(r'(<[a-z0-9]+\b[^<>]*\bdata-text="([a-z.\-]+)"[^<>]*>)</', content, template)
    filled = re.sub(r'\bdata-label-text="([a-z.\-]+)"', label, filled)
    if re.search(r'data-text="[^"]*"[^<>]*>[^<]', template):
        raise ValueError("index.html: an element with data-text must be empty, its text is the catalogue's")
    return filled


# The 85 characters that carry packed bytes in the page: the printable ASCII
# ones but for "<" (so that no "</script" can arise), the quotes, the
# backslash, "&", ">", "/" and "=". page.js decodes by the same rule.
PACKED_ALPHABET = "".join(c for c in map(chr, range(0x21, 0x7F)) if c not in "<\\\"'`&>/=")
assert len(PACKED_ALPHABET) == 85


def packed(data):
    """data gzip-compressed (mtime 0: the same data makes the same page) and
    written five characters for every four bytes, big-endian, the last group
    filled with zeros; the page is told the compressed length. A quarter of
    the size that base64 would add is a sixteenth of the whole page."""
    compressed = gzip.compress(data, compresslevel=9, mtime=0)
    padded = compressed + bytes(-len(compressed) % 4)
    out = []
    for i in range(0, len(padded), 4):
        value = int.from_bytes(padded[i:i + 4], "big")
        group = []
        for _ in range(5):
            value, digit = divmod(value, 85)
            group.append(PACKED_ALPHABET[digit])
        out.append("".join(reversed(group)))
    return "".join(out), str(len(compressed))


def render(template, fields):
    # One pass, so that nothing inserted is itself searched for markers.
    return re.sub(r"\{\{([A-Z]+)\}\}", lambda m: fields[m.group(1)], template)


def main():
    parser = argparse.ArgumentParser()
    for option in (
        "--form", "--page-dir", "--module", "--wasm", "--font", "--icon", "--title", "--version",
        "--out"
    ):
        parser.add_argument(option, required=True)
    parser.add_argument("--app-icons", nargs=2, required=True, metavar=("ICON192", "ICON512"))
    parser.add_argument("--maskable-icon", required=True,
                        help="a 192 x 192 PNG whose drawing keeps to the middle 70 %%")
    parser.add_argument("--node", default="node", help="node, to run the minifier")
    parser.add_argument("--messages", required=True, help="the catalogue of messages (catalogue.json)")
    args = parser.parse_args()

    form = json.loads(pathlib.Path(args.form).read_text(encoding="utf-8"))
    page_dir = pathlib.Path(args.page_dir)
    controls = form["controls"]
    labels = [c for c in controls if c["kind"] == "Label"]
    # Focusable controls stand in the document in their tab order, so that the
    # browser's own order agrees with the page's Tab handling.
    focusable = sorted((c for c in controls if c["tabOrder"] >= 0), key=lambda c: c["tabOrder"])
    if len(labels) + len(focusable) != len(controls):
        raise ValueError("every control must be a label or take the focus")

    style = compact_css(without_css_comments((page_dir / "page.css").read_text(encoding="utf-8")))
    # The page's style changes to one column where the window does not fit,
    # and under a finger at any width; every query that names the finger
    # names the window's width with it, so the two layouts keep one boundary.
    one_column = f"@media (width < {form['width']}px), (pointer: coarse)"
    if one_column not in style:
        raise ValueError(f"page.css has no media query {one_column} for a window {form['width']} wide")
    for query in re.findall(r"@media ([^{]*\(pointer: coarse\)[^{]*)\{", style):
        if not query.startswith(f"(width < {form['width']}px), "):
            raise ValueError(
                f"page.css's query @media {query.strip()} is not for a window {form['width']} wide")

    css = [f"/* Designed at {form['pixelsPerInch']} pixels per inch: CSS pixels. */"]
    css.append(
        f":root {{ --form-width: {form['width']}px; --form-height: {form['height']}px; "
        f"--form-font-height: {form['fontHeight']}px; }}"
    )
    order = reading_order(controls)
    for control in controls:
        rule = label_css(control) if control["kind"] == "Label" else bounds_css(control)
        css.append(f"#{control['name']} {{ {rule} --reading-order: {order[control['name']]}; }}")

    markup = [label_markup(c, controls) for c in labels]
    markup += [control_markup(c) for c in focusable]

    module = minified(pathlib.Path(args.module).read_text(encoding="utf-8"), args.node)
    script = minified((page_dir / "page.js").read_text(encoding="utf-8"), args.node)
    for name, code in (("module", module), ("page script", script)):
        if "</script" in code.lower():
            raise ValueError(f"the {name} contains a closing script tag")
    description = json.dumps(form, ensure_ascii=False).replace("</", "<\\/")

    catalogue = json.loads(pathlib.Path(args.messages).read_text(encoding="utf-8"))
    languages, entries = generate_messages.checked(catalogue)
    messages = {language: {key: row[language] for key, row in entries.items()} for language in languages}
    messages_json = json.dumps(messages, ensure_ascii=False, sort_keys=True, separators=(",", ":"))
    messages_text, messages_length = packed(messages_json.encode("utf-8"))
    wasm_text, wasm_length = packed(pathlib.Path(args.wasm).read_bytes())
    template = with_catalogue_texts((page_dir / "index.html").read_text(encoding="utf-8"), messages["en"])
    fields = {
        "TITLE": html.escape(args.title),
        # The project's one version number, from the root CMakeLists.txt.
        "VERSION": html.escape(args.version),
        "DESCRIPTION": html.escape(DESCRIPTION),
        "CAPTION": html.escape(form["caption"]),
        "CAPTIONLANG": lang(form["caption"]),
        "ICON": data_url("image/svg+xml", pathlib.Path(args.icon).read_bytes()),
        "FONT": data_url("font/woff2", pathlib.Path(args.font).read_bytes()),
        "STYLE": style,
        "LAYOUT": "\n".join(css),
        "CONTROLS": "\n".join(markup),
        "FORM": description,
        "MESSAGES": messages_text,
        "MESSAGESLENGTH": messages_length,
        "MODULE": module,
        "WASM": wasm_text,
        "WASMLENGTH": wasm_length,
        "SCRIPT": script,
    }
    for key in [*fields, "POLICY"]:
        if "{{" + key + "}}" not in template:
            raise ValueError(f"index.html has no {{{{{key}}}}}")
    # The policy holds hashes of the page's scripts and style, which do not
    # depend on it: the page is written once without it to take them.
    policy = content_security_policy(render(template, {**fields, "POLICY": ""}))
    fields["POLICY"] = html.escape(policy, quote=False)  # it holds no double quote
    page = render(template, fields)
    pathlib.Path(args.out).write_text(page, encoding="utf-8")
    write_app_files(pathlib.Path(args.out), page, form, args)


# What the site holds beside the page that a user may read offline: the
# program's licence and notices, and the font's.
LICENCE_FILES = ["LICENSE.txt", "THIRD-PARTY-NOTICES.txt", "IPA_Font_License_Agreement_v1.0.txt",
                 "FONT-NOTICE.txt"]


def write_app_files(index, page, form, args):
    site = index.parent
    icons = []
    for path, size in zip(args.app_icons, (192, 512)):
        name = f"icon-{size}.png"
        (site / name).write_bytes(pathlib.Path(path).read_bytes())
        icons.append({"src": name, "sizes": f"{size}x{size}", "type": "image/png", "purpose": "any"})
    # For a launcher that cuts icons to its own shape.
    (site / "icon-maskable-192.png").write_bytes(pathlib.Path(args.maskable_icon).read_bytes())
    icons.append({"src": "icon-maskable-192.png", "sizes": "192x192", "type": "image/png",
                  "purpose": "maskable"})
    manifest = {
        "name": args.title,
        "short_name": args.title,
        "description": DESCRIPTION,
        "lang": "en",
        "start_url": "./",
        "scope": "./",
        "display": "standalone",
        "background_color": "#f7f7f4",
        "theme_color": "#0a246a",
        "icons": icons,
    }
    (site / "manifest.webmanifest").write_text(json.dumps(manifest, indent=1) + "\n", encoding="utf-8")
    files = ["./", index.name, "manifest.webmanifest", *(icon["src"] for icon in icons)]
    digest = hashlib.sha256()
    for name in files[1:]:
        digest.update((site / name).read_bytes())
    # The licences, kept for offline use too; the build writes them beside
    # the page after this (they change with the release, as the page does).
    files += LICENCE_FILES
    worker = (pathlib.Path(args.page_dir) / "sw.js").read_text(encoding="utf-8")
    for key, value in (("{{VERSION}}", digest.hexdigest()[:16]), ("{{RELEASE}}", args.version),
                       ("{{FILES}}", json.dumps(files))):
        if key not in worker:
            raise ValueError(f"sw.js has no {key}")
        worker = worker.replace(key, value)
    (site / "sw.js").write_text(worker, encoding="utf-8")
    # Crawlers may read the whole site.
    (site / "robots.txt").write_text("User-agent: *\nAllow: /\n", encoding="utf-8")


if __name__ == "__main__":
    main()
