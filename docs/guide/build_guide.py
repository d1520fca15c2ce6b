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
  {{parameters "No." "Name" "Range" "Default" "on" "off"}}
                                  every host parameter in host order as a table

Pictures are referenced by their file names and found in the pictures folder.
"""

import argparse
import html
import json
import os
import re
import shlex
import sys
import tempfile

import weasyprint

GROUPS = {"iso": 0, "notes": 1, "mix": 2, "master": 3}
LAYOUT_OF_GROUP = {"iso": "ISO", "notes": None, "mix": "MIX", "master": "MASTER"}
MATRICES = {"stereo": 0, "mid": 1, "side": 2}


class GuideError(Exception):
    pass


def esc(text):
    return html.escape(text, quote=False)


class Filler:
    def __init__(self, data):
        self.texts = data["texts"]
        self.parameters = data["parameters"]
        self.by_id = {p["id"]: p for p in self.parameters}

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

    def fill_parameters(self, number_heading, name_heading, range_heading, default_heading, on_word, off_word):
        rows = []
        for number, p in enumerate(self.parameters, start=1):
            if p["switch"]:
                span = "%s / %s" % (off_word, on_word)
                default = on_word if p["defaultValue"] > 0.5 else off_word
            elif p["choices"]:
                span = ", ".join(p["choices"])
                default = p["default"]
            else:
                span = "%s … %s" % (p["min"], p["max"])
                default = p["default"]
            rows.append("<tr><td class=num>%d</td><td>%s</td><td>%s</td><td>%s</td></tr>" % (
                number, esc(p["name"].strip()), esc(span), esc(default)))
        return ("<table class=\"parameters\"><thead><tr><th class=num>%s</th><th>%s</th><th>%s</th><th>%s</th>"
                "</tr></thead><tbody>%s</tbody></table>" % (esc(number_heading), esc(name_heading),
                                                            esc(range_heading), esc(default_heading),
                                                            "".join(rows)))


def fill(source, data):
    return re.sub(r"\{\{(.+?)\}\}", Filler(data), source, flags=re.S)


def render(source_path, mode, pictures, output):
    with open(source_path, encoding="utf-8") as f:
        source = f.read()
    with open(os.path.join(pictures, "guide-data.json"), encoding="utf-8") as f:
        data = json.load(f)

    document = fill(source, data)
    if "<html " not in document:
        raise GuideError("%s: no <html> element" % source_path)
    document = document.replace("<html ", '<html class="%s" ' % mode, 1)

    here = os.path.dirname(os.path.abspath(source_path))
    styles = [weasyprint.CSS(filename=os.path.join(here, name)) for name in ("guide.css", mode + ".css")]
    pdf = weasyprint.HTML(string=document, base_url=pictures + os.sep).write_pdf(stylesheets=styles)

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
    args = parser.parse_args()
    try:
        render(args.source, args.mode, os.path.abspath(args.pictures), args.output)
    except GuideError as error:
        print("build_guide: %s" % error, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
