#!/usr/bin/python3
"""Names the other languages' own pictures in their locale files.

Every file under game/data/locales/<code>/ (drawn by the other scripts in that
language, see tazzle_art.py) stands for the file of the same name below
game/data/: data/locales/de/gfx/ui/options_title.png for
data/gfx/ui/options_title.png. Each gets an entry in data/locales/<code>.xml
whose id is the English file's name and whose text is its own; the game's
sprite factory loads the file an entry names. The file's other entries stay
as they are; the picture entries come last, in name order, and replace those
of the last run. Run after the other scripts (make_all.sh does).
"""

import os
import re

from tazzle_art import DATA, OTHER_LANGUAGES, local_name

ENTRY = re.compile(r'^  <Entry id="data/[^"]*">[^<]*</Entry>\n', re.M)


def pictures(code):
    folder = os.path.join(DATA, "locales", code)
    names = []
    for top, _, files in os.walk(folder):
        for f in files:
            rel = os.path.relpath(os.path.join(top, f), folder).replace(os.sep, "/")
            names.append("data/" + rel)
    return sorted(names)


def main():
    for code in OTHER_LANGUAGES:
        path = os.path.join(DATA, "locales", code + ".xml")
        with open(path, encoding="utf-8", newline="") as f:
            text = f.read()
        text = ENTRY.sub("", text)
        entries = "".join('  <Entry id="%s">%s</Entry>\n' % (name, local_name(name, code))
                          for name in pictures(code))
        end = text.rindex("</LocalizationData>")
        text = text[:end] + entries + text[end:]
        with open(path, "w", encoding="utf-8", newline="") as f:
            f.write(text)


if __name__ == "__main__":
    main()
