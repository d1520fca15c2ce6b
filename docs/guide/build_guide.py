#!/usr/bin/python3
"""Renders one user guide: an HTML source of one language, filled with what the
product itself says and shows, in the light "print" or the "dark" layout, as PDF.

The source may hold placeholders in double braces, replaced from the data that
tarvolo_guide_pictures wrote next to its pictures (guide-data.json), so that the
guide quotes the editor's read-out and lists the host parameters exactly as the
product has them:

  {{help N}}                      help text N of the read-out
  {{hint GROUP MATRIX BAND KIND}} one band hint (GROUP: iso, notes, mix, master;
                                  MATRIX: stereo, mid, side; BAND 1-10; KIND: boost, cut)
  {{hints GROUP MATRIX "Band" "Hz" "Boost" "Cut"}}
                                  the ten hints of a layout group and matrix mode as a
                                  table with the given column headings
  {{hint-tables "Chromatic layouts" ", " "Band" "Hz" "Boost" "Cut"}}
                                  all twelve hint tables, each under a heading naming its
                                  layout group and matrix mode (the given name for the
                                  chromatic layouts, joined by the given separator)
  {{layouts "Layout" "Band"}}     the fifteen band layouts with their ten labels
  {{param ID}}                    a host parameter's name
  {{parameters "No." "Name" "Range" "Default" "On" "Off"}}
                                  every host parameter in host order as a table; a
                                  switch shows the given words for on and off
  {{product}} {{version}}         the product's name and the build's version
  {{path 'C:/Users/...'}}         a file path (with either separator) that breaks only
                                  after a separator, never inside a folder name; a drive
                                  stays with the folder after it
  {{browser-keys "Key" "What it does" ACTION="text" ...}}
                                  the preset browser's keys, from the list the browser
                                  itself handles them by, each with the given text for
                                  its action (every action needs one, no other is taken)
  {{signal-flow STAGE="Name|detail" ...}}
                                  the signal chain as a diagram, in the order the
                                  processor runs it, with the given labels
  {{contents}}                    the contents list: every chapter (h1 with an id)
                                  and its sections (h2 with an id)

Every document gets a creation date (SOURCE_DATE_EPOCH when set, else now), shows
its title in the viewer's title bar and opens with its bookmarks shown; it is
tagged for accessibility as far as this WeasyPrint can (pdf/ua-1, which WeasyPrint
57 marks as experimental).

Pictures are referenced by their file names and found in the pictures folder.
"""

import argparse
import datetime
import html
import json
import os
import re
import shlex
import sys
import tempfile

import weasyprint
import pydyf

GROUPS = {"iso": 0, "notes": 1, "mix": 2, "master": 3}
LAYOUT_OF_GROUP = {"iso": "ISO", "notes": None, "mix": "MIX", "master": "MASTER"}
MATRICES = {"stereo": 0, "mid": 1, "side": 2}


# The order in which the processor runs its stages (SubProcessor::processChain,
# between the stereo matrix's split and its recombination in processBlock).
SIGNAL_FLOW = ("matrixIn", "trimIn", "inputMeter", "preGain", "drive", "voicing", "eq", "eqSat", "mainOut",
               "postGain", "trimOut", "polarity", "outputMeter", "matrixOut")

# How each language prints the browser's keys and the places where they act.
KEY_LABELS = {
    "en": {"Up": "↑", "Down": "↓", "Left": "←", "Right": "→"},
    "de": {"Up": "↑", "Down": "↓", "Left": "←", "Right": "→", "Home": "Pos1", "End": "Ende",
           "Page Up": "Bild↑", "Page Down": "Bild↓", "Return": "Eingabe", "Ctrl": "Strg"},
    "ja": {"Up": "↑", "Down": "↓", "Left": "←", "Right": "→"},
}
KEY_PLACES = {
    "en": {"anywhere": "{key}, anywhere in the browser", "list": "{key} in the list", "tree": "{key} in the tree"},
    "de": {"anywhere": "{key} überall im Browser", "list": "{key} in der Liste", "tree": "{key} im Ordnerbaum"},
    "ja": {"anywhere": "ブラウザー内のどこでも {key}", "list": "一覧で {key}", "tree": "ツリーで {key}"},
}


WORD_JOINER = "\u2060"


class GuideError(Exception):
    pass


def key_label(language, key):
    """A key of the browser's list ("Ctrl+S", "Page Up") as the language prints it."""
    labels = KEY_LABELS[language]
    return "+".join(labels.get(part, part) for part in key.split("+"))


def key_cell(language, entry, markup=True):
    """The text of a key row's first cell: the key where it acts."""
    label = key_label(language, entry["key"])
    if markup:
        label = "+".join("<kbd>%s</kbd>" % esc(part) for part in label.split("+"))
    return KEY_PLACES[language][entry["place"]].format(key=label)


def esc(text):
    return html.escape(text, quote=False)


class Filler:
    def __init__(self, data, language, version, mode):
        self.texts = data["texts"]
        self.parameters = data["parameters"]
        self.keys = data["browserKeys"]
        self.by_id = {p["id"]: p for p in self.parameters}
        self.language = language
        self.version = version
        self.mode = mode

    def __call__(self, match):
        words = shlex.split(match.group(1))
        if not words:
            raise GuideError("empty placeholder")
        handler = getattr(self, "fill_" + words[0].replace("-", "_"), None)
        if handler is None:
            raise GuideError("unknown placeholder {{%s}}" % match.group(1))
        try:
            return handler(*words[1:])
        except (TypeError, KeyError, IndexError, ValueError) as error:
            raise GuideError("bad placeholder {{%s}}: %s" % (match.group(1), error))

    def fill_help(self, index):
        text = self.texts["help"][int(index)]
        if not text.strip():
            raise ValueError("help text %s is blank" % index)
        return esc(text)

    def hint(self, group, matrix, band, kind):
        pair = self.texts["hints"][GROUPS[group]][MATRICES[matrix]][int(band) - 1]
        return pair[{"boost": 0, "cut": 1}[kind]]

    def fill_hint(self, group, matrix, band, kind):
        return esc(self.hint(group, matrix, band, kind))

    def fill_hints(self, group, matrix, band_heading, hz_heading, boost_heading, cut_heading):
        layout = LAYOUT_OF_GROUP[group]
        labels = self.texts["layouts"][layout] if layout else None
        rows = []
        for band in range(1, 11):
            hz = "<td class=num>%d</td>" % labels[band - 1] if labels else ""
            rows.append("<tr><td class=num>%d</td>%s<td>%s</td><td>%s</td></tr>" % (
                band, hz, esc(self.hint(group, matrix, band, "boost")), esc(self.hint(group, matrix, band, "cut"))))
        hz_head = "<th class=num>%s</th>" % esc(hz_heading) if labels else ""
        return ("<table class=\"hints\"><thead><tr><th class=num>%s</th>%s<th>%s</th><th>%s</th></tr></thead>"
                "<tbody>%s</tbody></table>" % (esc(band_heading), hz_head, esc(boost_heading), esc(cut_heading),
                                               "".join(rows)))

    def fill_hint_tables(self, notes_name, separator, band_heading, hz_heading, boost_heading, cut_heading):
        names = {"iso": "ISO", "notes": notes_name, "mix": "MIX", "master": "MASTER"}
        matrices = dict(zip(MATRICES, (self.texts["matrixNames"][i] for i in (0, 3, 4))))
        parts = []
        for group in GROUPS:
            for matrix in MATRICES:
                parts.append("<h2>%s%s%s</h2>" % (esc(names[group]), esc(separator), esc(matrices[matrix])))
                parts.append(self.fill_hints(group, matrix, band_heading, hz_heading, boost_heading, cut_heading))
        return "\n".join(parts)

    def fill_layouts(self, layout_heading, band_heading):
        head = "".join("<th class=num>%s&nbsp;%d</th>" % (esc(band_heading), b) for b in range(1, 11))
        rows = []
        for name in self.texts["scaleNames"]:
            cells = "".join("<td class=num>%d</td>" % f for f in self.texts["layouts"][name])
            rows.append("<tr><th>%s</th>%s</tr>" % (esc(name), cells))
        return ("<table class=\"layouts\"><thead><tr><th>%s</th>%s</tr></thead><tbody>%s</tbody></table>"
                % (esc(layout_heading), head, "".join(rows)))

    def fill_param(self, identifier):
        return esc(self.by_id[identifier]["name"].strip())

    def fill_path(self, path):
        # A line may break only after a separator: the blanks of a folder name
        # do not break, and a word joiner holds every other character to its
        # neighbours (line breaking would otherwise part "C:" from "\\Users").
        # A drive or a home folder stays with the folder after it.
        pieces = [piece for piece in re.findall(r"[^\\/]*[\\/]?", path) if piece]
        if len(pieces) > 1 and re.fullmatch(r"[A-Za-z]:\\|~/|%\w+%\\", pieces[0]):
            pieces[0:2] = [pieces[0] + pieces[1]]
        joined = [WORD_JOINER.join(esc(piece).replace(" ", "\u00a0")) for piece in pieces]
        return '<span class="file path">%s</span>' % "\u200b".join(joined)

    def fill_product(self):
        return esc(self.texts["product"])

    def fill_version(self):
        return esc(self.version)

    def fill_parameters(self, number_heading, name_heading, range_heading, default_heading, on_word, off_word):
        rows = []
        for number, p in enumerate(self.parameters, start=1):
            if p["kind"] == "switch":
                span = "%s / %s" % (off_word, on_word)
                default = on_word if p["defaultValue"] >= 0.5 else off_word
            elif p["kind"] == "choice":
                span = ", ".join(p["choices"])
                default = p["default"]
            else:
                span = "%s … %s" % (p["min"], p["max"])
                default = p["default"]
            for what, text in (("range", span), ("default", default)):
                if not re.search(r"\w", text):
                    raise ValueError("parameter %s has no %s text" % (p["id"], what))
            rows.append("<tr><td class=num>%d</td><td>%s</td><td>%s</td><td>%s</td></tr>" % (
                number, esc(p["name"].strip()), esc(span), esc(default)))
        return ("<table class=\"parameters\"><thead><tr><th class=num>%s</th><th>%s</th><th>%s</th><th>%s</th>"
                "</tr></thead><tbody>%s</tbody></table>" % (esc(number_heading), esc(name_heading),
                                                            esc(range_heading), esc(default_heading),
                                                            "".join(rows)))

    def fill_browser_keys(self, key_heading, action_heading, *descriptions):
        texts = dict(d.split("=", 1) for d in descriptions)
        actions = [k["action"] for k in self.keys]
        missing = [a for a in actions if a not in texts]
        unknown = [a for a in texts if a not in actions]
        if missing or unknown:
            raise ValueError("key table out of step with the browser: no text for %s; no such key action %s"
                             % (missing, unknown))
        rows = "".join("<tr><td>%s</td><td>%s</td></tr>" % (key_cell(self.language, k), texts[k["action"]])
                       for k in self.keys)
        return ("<table class=\"keys\"><thead><tr><th>%s</th><th>%s</th></tr></thead><tbody>%s</tbody></table>"
                % (esc(key_heading), esc(action_heading), rows))

    def fill_signal_flow(self, *labels):
        names = dict(label.split("=", 1) for label in labels)
        missing = [s for s in SIGNAL_FLOW if s not in names]
        unknown = [s for s in names if s not in SIGNAL_FLOW]
        if missing or unknown:
            raise ValueError("signal flow labels: none for %s; no such stage %s" % (missing, unknown))
        return signal_flow_svg([names[s].split("|") for s in SIGNAL_FLOW], FLOW_COLOURS[self.mode])

    def fill_contents(self):
        # Filled after everything else (see fill()), from the finished headings.
        return "{{contents}}"


# The diagram's colours in each layout: box, outline, name, detail, number and arrows.
FLOW_COLOURS = {
    "print": ("#f3f4f6", "#9aa0a9", "#111317", "#4a4e55", "#b07d00"),
    "dark": ("#22252b", "#5c636e", "#ffffff", "#aab0b9", "#f0b429"),
}


def signal_flow_svg(stages, colours):
    """The stages as numbered boxes in two rows, left to right and then back,
    joined by arrows. Each stage is [name, detail lines...]. WeasyPrint draws an
    inline SVG with the SVG's own style sheet only, so the colours come with it."""
    per_row = (len(stages) + 1) // 2
    width, box_w, box_h, gap, row_gap = 656.0, 82.0, 58.0, 0.0, 34.0
    gap = (width - per_row * box_w) / (per_row - 1)
    parts = ['<svg class="flow" xmlns="http://www.w3.org/2000/svg" viewBox="0 0 %g %g" width="%g" height="%g" '
             'role="img">' % (width, 2 * box_h + row_gap + 4, width, 2 * box_h + row_gap + 4)]
    box, outline, name, detail, accent = colours
    parts.append('<style>text { font-family: Inter, "Noto Sans CJK JP", sans-serif; } '
                 '.flow-box { fill: %s; stroke: %s; stroke-width: 0.8; } '
                 '.flow-name { font-size: 9px; font-weight: 700; fill: %s; } '
                 '.flow-detail { font-size: 7.2px; fill: %s; } '
                 '.flow-number { font-size: 7px; font-weight: 700; fill: %s; } '
                 '.flow-line { stroke: %s; stroke-width: 1.2; fill: none; } '
                 '.flow-arrow-head { fill: %s; }</style>' % (box, outline, name, detail, accent, accent, accent))
    centres = []
    number = 0
    for i, lines in enumerate(stages):
        row, column = divmod(i, per_row)
        if row == 1:
            column = per_row - 1 - column
        x = column * (box_w + gap)
        y = 2 + row * (box_h + row_gap)
        centres.append((x, y))
        parts.append('<rect class="flow-box" x="%g" y="%g" width="%g" height="%g" rx="4" ry="4"/>'
                     % (x, y, box_w, box_h))
        # The matrix's split and recombination frame the chain: the numbers are
        # those of the chain's stages, as the list below the diagram counts them.
        if 0 < i < len(stages) - 1:
            number += 1
            parts.append('<text class="flow-number" x="%g" y="%g">%d</text>' % (x + 5, y + 11, number))
        # A long name is set smaller to stay inside its box (a rough width: full
        # width for CJK characters, a little over half for Latin ones).
        estimate = sum(9.0 if ord(ch) > 0x2e80 else 5.6 for ch in lines[0])
        size = min(9.0, 9.0 * (box_w - 8) / estimate)
        parts.append('<text class="flow-name" x="%g" y="%g" text-anchor="middle" style="font-size: %.2fpx">%s</text>'
                     % (x + box_w / 2, y + 25, size, esc(lines[0])))
        for k, detail in enumerate(lines[1:]):
            parts.append('<text class="flow-detail" x="%g" y="%g" text-anchor="middle">%s</text>'
                         % (x + box_w / 2, y + 38 + 10 * k, esc(detail)))
    # Arrows: a line and a head drawn as a triangle (WeasyPrint draws no markers).
    head = 4.5
    for i in range(len(stages) - 1):
        (x0, y0), (x1, y1) = centres[i], centres[i + 1]
        if y0 == y1 and x1 > x0:
            ax, ay, bx, by = x0 + box_w, y0 + box_h / 2, x1, y1 + box_h / 2
            tip = "%g,%g %g,%g %g,%g" % (bx, by, bx - head * 1.4, by - head, bx - head * 1.4, by + head)
            bx -= head
        elif y0 == y1:
            ax, ay, bx, by = x0, y0 + box_h / 2, x1 + box_w, y1 + box_h / 2
            tip = "%g,%g %g,%g %g,%g" % (bx, by, bx + head * 1.4, by - head, bx + head * 1.4, by + head)
            bx += head
        else:
            ax, ay, bx, by = x0 + box_w / 2, y0 + box_h, x1 + box_w / 2, y1
            tip = "%g,%g %g,%g %g,%g" % (bx, by, bx - head, by - head * 1.4, bx + head, by - head * 1.4)
            by -= head
        parts.append('<line class="flow-line" x1="%g" y1="%g" x2="%g" y2="%g"/>' % (ax, ay, bx, by))
        parts.append('<polygon class="flow-arrow-head" points="%s"/>' % tip)
    parts.append("</svg>")
    return "".join(parts)


def fill_contents(document):
    """The contents list from the document's chapters and their sections."""
    entries = []
    for match in re.finditer(r'<h([12]) id="([^"]+)"[^>]*>(.*?)</h\1>', document, flags=re.S):
        level, anchor, title = match.groups()
        if anchor == "contents":
            continue
        title = re.sub(r"<[^>]+>", "", title).strip()
        entries.append('<li class="%s"><a href="#%s">%s</a></li>' % ("chapter" if level == "1" else "sub", anchor,
                                                                     title))
    return "<ol>%s</ol>" % "".join(entries)


def fill(source, data, language, version, mode="print"):
    document = re.sub(r"\{\{(.+?)\}\}", Filler(data, language, version, mode), source, flags=re.S)
    return document.replace("{{contents}}", fill_contents(document))


def creation_date():
    """SOURCE_DATE_EPOCH when the build sets it (reproducible documents), else now."""
    epoch = os.environ.get("SOURCE_DATE_EPOCH")
    moment = (datetime.datetime.fromtimestamp(int(epoch), datetime.timezone.utc) if epoch
              else datetime.datetime.now(datetime.timezone.utc))
    return moment.strftime("%Y-%m-%dT%H:%M:%SZ")


def finish(document, pdf):
    """Opens with the bookmarks shown and the document's title in the title bar."""
    pdf.catalog["PageMode"] = "/UseOutlines"
    preferences = pdf.catalog.get("ViewerPreferences") or pydyf.Dictionary()
    preferences["DisplayDocTitle"] = "true"
    pdf.catalog["ViewerPreferences"] = preferences


def render(source_path, mode, pictures, output, version):
    with open(source_path, encoding="utf-8") as f:
        source = f.read()
    with open(os.path.join(pictures, "guide-data.json"), encoding="utf-8") as f:
        data = json.load(f)

    language = re.search(r'<html lang="(\w+)"', source)
    if not language or language.group(1) not in KEY_LABELS:
        raise GuideError("%s: no <html lang> of a known language" % source_path)
    document = fill(source, data, language.group(1), version, mode)
    document = document.replace("<html ", '<html class="%s" ' % mode, 1)

    here = os.path.dirname(os.path.abspath(source_path))
    styles = [weasyprint.CSS(filename=os.path.join(here, name)) for name in ("guide.css", mode + ".css")]
    rendered = weasyprint.HTML(string=document, base_url=pictures + os.sep).render(stylesheets=styles)
    rendered.metadata.created = rendered.metadata.modified = creation_date()
    pdf = rendered.write_pdf(variant="pdf/ua-1", finisher=finish)

    folder = os.path.dirname(os.path.abspath(output))
    os.makedirs(folder, exist_ok=True)
    handle, temporary = tempfile.mkstemp(dir=folder, suffix=".pdf.tmp")
    with os.fdopen(handle, "wb") as f:
        f.write(pdf)
    os.chmod(temporary, 0o644)
    os.replace(temporary, output)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--source", required=True)
    parser.add_argument("--mode", choices=("print", "dark"), required=True)
    parser.add_argument("--pictures", required=True)
    parser.add_argument("--output", required=True)
    parser.add_argument("--version", required=True, help="the build's version, printed on the cover")
    args = parser.parse_args()
    try:
        render(args.source, args.mode, os.path.abspath(args.pictures), args.output, args.version)
    except GuideError as error:
        print("build_guide: %s" % error, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
