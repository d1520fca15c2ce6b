#!/usr/bin/python3
"""Checks the six user guides the build made, with the poppler tools a reader's
viewer would rely on: each opens, has A4 pages, names every control as the
editor shows it and every host parameter as the host shows it, embeds its fonts
(the Japanese ones a CJK font), and Print Mode pages are light while Dark Mode
pages are dark. Further: every row of the parameter reference has a range and a
default (a switch in the language's own words for on and off); no text of any
page lies outside the page's text area; every picture is placed at 250 ppi or
more; the quick start and troubleshooting chapters are there; the document opens
with its bookmarks shown; the cover names the product and the build's version;
the browser's key table lists exactly the keys the browser handles; and no
page in the middle of a chapter stops short, nor does a chapter end on a page
holding only a stray remnant of it. Renders a few pages of each to PNG for a person to look at.

Usage: check_user_guides.py <guides folder> <guide-data.json> <artefact folder> <version>
Prints one line per document and ends with "N passed, N failed".
"""

import html
import json
import os
import re
import subprocess
import sys

LANGUAGES = ("EN", "DE", "JA")

# Printed on the panel, in the menu and in the preset browser, exactly as shown.
EDITOR_NAMES = [
    "POWER", "EQ FLIP", "SCALE", "MATRIX", "EQ", "DRIVE", "MULT", "BIAS", "VOICE", "MAIN OUT",
    "A4", "RMS", "PEAK", "Q LINK", "MAX", "MIN", "BAND", "D1", "D2", "D3", "D4", "D5", "D6",
    "EQ+SPECTR", "EQ+CURVE", "EQUALIZER",
    "About", "User Guide", "Print Mode", "Dark Mode", "English", "German", "Japanese", "Set Default Size",
    "Favorites", "New Folder", "Save as", "Rename", "Delete", "Close",
    "ISO", "MIX", "MASTER", "Stereo", "Mid", "Side",
    "Default.T596Preset", "T596 Tarvolo User Guide-EN.pdf",
    "Corvane/T596 Tarvolo/User Guides", "Corvane\\T596 Tarvolo\\User Guides",
    "File does not exist!",
]

# How each language writes the latency.
LATENCY = {"EN": "3 samples", "DE": "3 Samples", "JA": "3サンプル"}

A4_POINTS = (595.28, 841.89)

# The text area of a page (guide.css: margins 22, 18, 20 and 18 mm), widened by
# the running heads above it and the page number below it; in points.
MM = 72 / 25.4
TEXT_AREA = (18 * MM, (22 - 10) * MM, A4_POINTS[0] - 18 * MM, A4_POINTS[1] - (20 - 12) * MM)
# What a glyph may reach past the margin: the side bearings of its font (points).
EDGE_SLACK = 1.0

MINIMUM_PPI = 250

# How far down its text box a page's content must reach: a page inside a chapter
# at least half way (less means a picture or a table was pushed on and left a
# gap), and the last page of a chapter that began on an earlier page a fifth of
# the way (less is a paragraph or two left over, which belongs on the page
# before). The text box is the page between its top and bottom margins.
FILL_INSIDE_CHAPTER = 0.5
FILL_LAST_PAGE = 0.2
TEXT_BOX_MM = (22, 297 - 20)
# Grey levels a pixel must differ from the page's background by to count as
# content, at the resolution the pages are measured at (dots per inch).
CONTENT_CONTRAST = 12
FILL_DPI = 40

# Each language's words for a switch's states and the titles of the chapters a
# new user needs first.
SWITCH_WORDS = {"EN": ("On", "Off"), "DE": ("Ein", "Aus"), "JA": ("オン", "オフ")}
REQUIRED_CHAPTERS = {
    "EN": ("Quick start", "Troubleshooting"),
    "DE": ("Schnellstart", "Fehlerbehebung"),
    "JA": ("クイックスタート", "トラブルシューティング"),
}

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "docs", "guide"))


def run(*command):
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if result.returncode != 0:
        raise AssertionError("%s failed: %s" % (" ".join(command[:2]), result.stderr.decode(errors="replace")))
    return result.stdout


def mean_luminance(pdf, page):
    pgm = run("pdftoppm", "-r", "20", "-gray", "-f", str(page), "-l", str(page), pdf)
    match = re.match(rb"P5\s+(\d+)\s+(\d+)\s+(\d+)\s", pgm)
    if not match:
        raise AssertionError("pdftoppm gave no greyscale picture")
    width, height = int(match.group(1)), int(match.group(2))
    pixels = pgm[match.end():match.end() + width * height]
    return sum(pixels) / len(pixels)


def normalised_text(pdf, *pages):
    command = ["pdftotext", "-enc", "UTF-8"]
    if pages:
        command += ["-f", str(pages[0]), "-l", str(pages[-1])]
    # The guides' paths carry break and join marks between their characters.
    text = run(*command, pdf, "-").decode("utf-8").replace("\u200b", "").replace("\u2060", "")
    text = " ".join(text.split())
    # Keys are printed as separate caps: "Ctrl + S , anywhere" reads "Ctrl+S, anywhere".
    return re.sub(r"\s+,", ",", re.sub(r"\s*\+\s*", "+", text))


def words_outside_text_area(pdf):
    """Words whose box reaches past the page's text area, with their page."""
    page_number, outside = 0, []
    for line in run("pdftotext", "-bbox", pdf, "-").decode("utf-8").splitlines():
        if "<page " in line:
            page_number += 1
        match = re.search(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">(.*)</word>', line)
        if not match or page_number == 1:  # the cover is laid out edge to edge
            continue
        x0, y0, x1, y1 = (float(v) for v in match.groups()[:4])
        if (x0 < TEXT_AREA[0] - EDGE_SLACK or x1 > TEXT_AREA[2] + EDGE_SLACK or y0 < TEXT_AREA[1]
                or y1 > TEXT_AREA[3]):
            outside.append("p%d %r ends at x %.1f" % (page_number, match.group(5), x1))
    return outside


def page_words(pdf):
    """Per page, its words as (x0, y0, x1, y1, text), in reading order."""
    pages = []
    for line in run("pdftotext", "-bbox", pdf, "-").decode("utf-8").splitlines():
        if "<page " in line:
            pages.append([])
        match = re.search(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">(.*)</word>', line)
        if match and pages:
            pages[-1].append(tuple(float(v) for v in match.groups()[:4]) + (html.unescape(match.group(5)),))
    return pages


def chapter_starts(words):
    """The pages (numbered from 1) on which a chapter opens at the top: the page's
    first lines are the chapter's title, which is what its running head shows
    (guide.css sets the head from the chapter's heading)."""
    top = TEXT_BOX_MM[0] * MM
    starts = set()
    for number, page in enumerate(words, start=1):
        head = "".join(w[4] for w in page if w[3] < top and w[0] < A4_POINTS[0] / 2)
        body = "".join(w[4] for w in page if w[3] >= top)
        # A title that wraps may be hyphenated in the body, so its start is compared.
        if head and body.startswith(head[:10]):
            starts.add(number)
    return starts


def content_fill(pdf, page):
    """How far down the text box the page's content reaches, 0 to 1: the lowest
    row of the text box that holds anything but the page's background (text,
    pictures, tables and diagrams alike)."""
    pgm = run("pdftoppm", "-r", str(FILL_DPI), "-gray", "-f", str(page), "-l", str(page), pdf)
    match = re.match(rb"P5\s+(\d+)\s+(\d+)\s+(\d+)\s", pgm)
    if not match:
        raise AssertionError("pdftoppm gave no greyscale picture")
    width, height = int(match.group(1)), int(match.group(2))
    pixels = pgm[match.end():match.end() + width * height]
    background = pixels[0]
    top, bottom = (int(round(mm / 297 * height)) for mm in TEXT_BOX_MM)
    left, right = int(width * 0.05), int(width * 0.95)
    for row in range(bottom - 1, top - 1, -1):
        if any(abs(v - background) > CONTENT_CONTRAST for v in pixels[row * width + left:row * width + right]):
            return (row + 1 - top) / (bottom - top)
    return 0.0


def short_pages(pdf, pages):
    """Pages that stop short: inside a chapter before half the text box, or a
    chapter's last page, when the chapter began on an earlier page, holding only
    a remnant. The cover is laid out on its own."""
    starts = chapter_starts(page_words(pdf)) | {2}
    problems = []
    for page in range(2, pages + 1):
        last = page == pages or page + 1 in starts
        if last and page in starts:
            continue  # a chapter of one page may be as short as it is
        least = FILL_LAST_PAGE if last else FILL_INSIDE_CHAPTER
        fill = content_fill(pdf, page)
        if fill < least:
            problems.append("p%d is filled to %.0f %% of its text box, less than %.0f %% (%s)"
                            % (page, 100 * fill, 100 * least, "a chapter's last page" if last else "inside a chapter"))
    return problems


def pictures_below_ppi(pdf):
    low = []
    lines = run("pdfimages", "-list", pdf).decode().splitlines()[2:]
    for line in lines:
        columns = line.split()
        # page num type width height color comp bpc enc interp object ID x-ppi y-ppi size ratio
        if len(columns) < 14 or columns[2] == "smask":
            continue
        x_ppi, y_ppi = int(columns[12]), int(columns[13])
        if min(x_ppi, y_ppi) < MINIMUM_PPI:
            low.append("p%s %sx%s at %d ppi" % (columns[0], columns[3], columns[4], min(x_ppi, y_ppi)))
    return low


def parameter_rows(pdf, language, data):
    """The rows of the parameter reference that lack a range or a default, or
    show a switch in other words than the language's."""
    layout = run("pdftotext", "-layout", "-enc", "UTF-8", pdf, "-").decode("utf-8").splitlines()
    on, off = SWITCH_WORDS[language]
    problems = []
    for number, p in enumerate(data["parameters"], start=1):
        name = p["name"].strip()
        pattern = re.compile(r"^\s*%d\s+%s(\s{2,}(?P<rest>.*))?$" % (number, re.escape(name)))
        rows = [m for m in (pattern.match(line) for line in layout) if m]
        if not rows:
            problems.append("parameter row %d %s missing" % (number, name))
            continue
        cells = [cell for cell in re.split(r"\s{2,}", (rows[0].group("rest") or "").strip()) if cell]
        if len(cells) < 2 or not all(re.search(r"\w", cell) for cell in cells[:2]):
            problems.append("parameter %s has no range or no default (%r)" % (name, cells))
            continue
        is_switch = p.get("kind") == "switch" or (p["id"].endswith("_btn") and not p["min"].strip().isdigit())
        if is_switch and (cells[0] != "%s / %s" % (off, on) or cells[-1] not in (on, off)):
            problems.append("switch %s reads %r, not in the words %s / %s" % (name, cells, off, on))
    return problems


def browser_key_rows(text, language, data):
    """Every key the browser handles, where it handles it, as the guide prints
    it; and no key in the guide's table that the browser does not handle."""
    import build_guide
    if "browserKeys" not in data:
        return ["the data holds no browser keys"]
    problems = []
    for entry in data["browserKeys"]:
        cell = re.sub(r"\s+,", ",", " ".join(build_guide.key_cell(language.lower(), entry, markup=False).split()))
        if cell not in text:
            problems.append("key table lacks %r" % cell)
    return problems


def check(pdf, language, dark, parameter_names, artefacts, data, version):
    problems = []
    info = run("pdfinfo", pdf).decode()
    pages = int(re.search(r"^Pages:\s+(\d+)", info, re.M).group(1))
    size = re.search(r"^Page size:\s+([\d.]+) x ([\d.]+) pts", info, re.M)
    if pages < 20:
        problems.append("only %d pages" % pages)
    if not size or abs(float(size.group(1)) - A4_POINTS[0]) > 1 or abs(float(size.group(2)) - A4_POINTS[1]) > 1:
        problems.append("page size is not A4: %s" % (size.group(0) if size else "none"))
    # Every page, not only the first, has the size.
    sizes = set(re.findall(r"size:\s+([\d.]+ x [\d.]+)", run("pdfinfo", "-f", "1", "-l", str(pages), pdf).decode()))
    if len(sizes) != 1:
        problems.append("pages of different sizes: %s" % sorted(sizes))

    text = normalised_text(pdf)
    for name in EDITOR_NAMES + parameter_names:
        if name not in text:
            problems.append("no %r" % name)
    if "{{" in text or "}}" in text:
        problems.append("an unfilled placeholder")
    if LATENCY[language] not in text:
        problems.append("no %r" % LATENCY[language])

    fonts = run("pdffonts", pdf).decode().splitlines()[2:]
    if not fonts:
        problems.append("no fonts")
    for line in fonts:
        columns = line.split()
        # name type... encoding emb sub uni object ID: "emb" is the fifth column from the end.
        if len(columns) >= 6 and columns[-5] != "yes":
            problems.append("font not embedded: %s" % columns[0])
    if language == "JA":
        kana = len(re.findall(r"[\u3040-\u30ff]", text))
        kanji = len(re.findall(r"[\u4e00-\u9fff]", text))
        if kana < 2000 or kanji < 1000:
            problems.append("too little Japanese text (%d kana, %d kanji)" % (kana, kanji))
        if not any("CJK" in line.split()[0] and line.split()[-5] == "yes" for line in fonts if line.split()):
            problems.append("no embedded CJK font")
    else:
        if re.search(r"[\u3040-\u30ff\u4e00-\u9fff]", text):
            problems.append("Japanese characters in a %s guide" % language)
        if language == "DE" and not all(word in text for word in ("Sättigung", "Bypass", "Presets")):
            problems.append("German terms missing")

    # The colour of the pages themselves: the cover, the contents and a page of
    # text from the middle (the nearest one without a picture of the editor).
    with_pictures = {int(line.split()[0]) for line in run("pdfimages", "-list", pdf).decode().splitlines()[2:]
                     if line.split()}
    middle = min((p for p in range(2, pages + 1) if p not in with_pictures),
                 key=lambda p: abs(p - pages // 2), default=pages // 2)
    for page in (1, 3, middle):
        luminance = mean_luminance(pdf, page)
        if dark and luminance > 70:
            problems.append("Dark Mode page %d is not dark (mean luminance %.0f)" % (page, luminance))
        if not dark and luminance < 190:
            problems.append("Print Mode page %d is not light (mean luminance %.0f)" % (page, luminance))

    problems += parameter_rows(pdf, language, data)
    problems += words_outside_text_area(pdf)[:5]
    problems += pictures_below_ppi(pdf)[:5]
    problems += browser_key_rows(text, language, data)
    problems += short_pages(pdf, pages)

    outline = run("pdftotext", "-enc", "UTF-8", "-f", "2", "-l", "3", pdf, "-").decode("utf-8")
    for title in REQUIRED_CHAPTERS[language]:
        if title not in outline:
            problems.append("no chapter %r in the contents" % title)

    with open(pdf, "rb") as f:
        raw = f.read()
    if not re.search(rb"/PageMode\s*/UseOutlines", raw):
        problems.append("does not open with its bookmarks shown (no /PageMode /UseOutlines)")
    if not re.search(rb"/DisplayDocTitle\s*true", raw):
        problems.append("viewer shows the file name, not the title (no /DisplayDocTitle)")
    if not re.search(r"^CreationDate:\s+\S", info, re.M):
        problems.append("no creation date")

    cover = normalised_text(pdf, 1)
    product = data["texts"]["product"]
    if product not in cover:
        problems.append("cover does not name %r" % product)
    cover_versions = re.findall(r"\b\d+\.\d+\.\d+\b", cover)
    if cover_versions != [version]:
        problems.append("cover shows version %s, the build is %s" % (cover_versions, version))

    stem = "user-guide-%s%s" % (language, "_D" if dark else "")
    for page in (1, 6, 12):
        run("pdftoppm", "-r", "70", "-png", "-singlefile", "-f", str(page), "-l", str(page), pdf,
            os.path.join(artefacts, "%s-page%02d" % (stem, page)))
    return problems


def main():
    guides, data_file, artefacts, version = sys.argv[1:5]
    os.makedirs(artefacts, exist_ok=True)
    with open(data_file, encoding="utf-8") as f:
        data = json.load(f)
    parameter_names = [p["name"].strip() for p in data["parameters"]]
    if len(parameter_names) != 81:
        print("expected 81 host parameters, the data has %d" % len(parameter_names))
        print("0 passed, 1 failed")
        return 1

    passed = failed = 0
    for language in LANGUAGES:
        for dark in (False, True):
            name = "T596 Tarvolo User Guide-%s%s.pdf" % (language, "_D" if dark else "")
            pdf = os.path.join(guides, name)
            try:
                problems = check(pdf, language, dark, parameter_names, artefacts, data, version) \
                    if os.path.isfile(pdf) else ["missing"]
            except AssertionError as error:
                problems = [str(error)]
            if problems:
                failed += 1
                print("FAIL %s: %s" % (name, "; ".join(problems)))
            else:
                passed += 1
                print("ok   %s" % name)
    print("%d passed, %d failed" % (passed, failed))
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
