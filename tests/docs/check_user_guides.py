#!/usr/bin/python3
"""Checks the six user guides the build made, with the poppler tools a reader's
viewer would rely on: each opens, has A4 pages, names every control as the
editor shows it and every host parameter as the host shows it, embeds its fonts
(the Japanese ones a CJK font), and Print Mode pages are light while Dark Mode
pages are dark. Renders a few pages of each to PNG for a person to look at.

Usage: check_user_guides.py <guides folder> <guide-data.json> <artefact folder>
Prints one line per document and ends with "N passed, N failed".
"""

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


def check(pdf, language, dark, parameter_names, artefacts):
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

    text = " ".join(run("pdftotext", "-enc", "UTF-8", pdf, "-").decode("utf-8").split())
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

    for page in (1, 3, pages // 2):
        luminance = mean_luminance(pdf, page)
        if dark and luminance > 70:
            problems.append("Dark Mode page %d is not dark (mean luminance %.0f)" % (page, luminance))
        if not dark and luminance < 190:
            problems.append("Print Mode page %d is not light (mean luminance %.0f)" % (page, luminance))

    stem = "user-guide-%s%s" % (language, "_D" if dark else "")
    for page in (1, 6, 12):
        run("pdftoppm", "-r", "70", "-png", "-singlefile", "-f", str(page), "-l", str(page), pdf,
            os.path.join(artefacts, "%s-page%02d" % (stem, page)))
    return problems


def main():
    guides, data_file, artefacts = sys.argv[1:4]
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
                problems = check(pdf, language, dark, parameter_names, artefacts) if os.path.isfile(pdf) \
                    else ["missing"]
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
