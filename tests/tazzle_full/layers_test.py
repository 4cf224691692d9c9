#!/usr/bin/env python3
"""Reads every include of the game (Source/tazzle_full) and fails on one that
reaches from a folder up into a folder that stands above it in the layer table
(Source/tazzle_full/layers.txt) or into a file at the game's root (main.cpp's
and gamelifetime's, which stand above them all), on a folder the table leaves
out, and on a README whose quote of the table differs from it. An include is
read in every spelling the compiler takes: quoted or in angle brackets, from
the source root or relative to the including file, with "." and ".." parts and
doubled slashes.

    layers_test.py REPOSITORY_ROOT
"""
import os
import re
import sys
import tempfile

INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]*)"|<([^>]*)>)')
ROOT_LAYER = "the game's root"


def included_folder(game, including_dir, spelled, quoted):
    """The game folder an include reaches (ROOT_LAYER for a root file), or
    None when it reaches outside the game. A quoted name is looked for beside
    the including file first, as the compiler does."""
    source_root = os.path.dirname(game)
    candidates = []
    if quoted:
        candidates.append(os.path.join(including_dir, spelled))
    candidates.append(os.path.join(source_root, spelled))
    for candidate in candidates:
        path = os.path.normpath(candidate)
        if quoted and candidate is candidates[0] and not os.path.exists(path):
            continue
        rel = os.path.relpath(path, game)
        if rel == "." or rel.startswith(".." + os.sep) or rel == "..":
            return None
        parts = rel.split(os.sep)
        if len(parts) > 1:
            return parts[0]
        # The build's settings header, made from its ".in", stands below all.
        return None if os.path.exists(path + ".in") else ROOT_LAYER
    return None


def read_layers(path):
    layers = []
    for line in open(path, encoding="utf-8"):
        name = line.split("#", 1)[0].strip()
        if name:
            layers.append(name)
    return layers


def upward_includes(game, rank):
    """(file, line number, included folder) of each include that goes up, and
    the folders of the game the table does not name."""
    found, unknown = [], set()
    for folder in sorted(os.listdir(game)):
        top = os.path.join(game, folder)
        if not os.path.isdir(top):
            continue
        if folder not in rank:
            unknown.add(folder)
            continue
        for dirpath, _, files in os.walk(top):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(dirpath, name)
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        quoted = m.group(1) is not None
                        spelled = m.group(1) if quoted else m.group(2)
                        target = included_folder(game, dirpath, spelled, quoted)
                        if target is None or target == folder:
                            continue
                        if target == ROOT_LAYER:
                            found.append((os.path.relpath(path, game), number, target))
                        elif target not in rank:
                            unknown.add(target)
                        elif rank[target] > rank[folder]:
                            found.append((os.path.relpath(path, game), number, target + "/"))
    return found, unknown


def check_spellings():
    """The check itself, on a game of two folders: each spelling of an include
    that goes up is found, and the includes that stay level or go down pass."""
    upward = [
        '#include "tazzle_full/high/h.h"',
        '#include <tazzle_full/high/h.h>',
        '#include "tazzle_full//high/h.h"',
        '#include "tazzle_full/low/../high/h.h"',
        '#include "../high/h.h"',
        '#include "./../high/h.h"',
        ' #  include "tazzle_full/root.h"',
        '#include "../root.h"',
    ]
    fine = [
        '#include "tazzle_full/low/l.h"',
        '#include "tazzle_full/settings.h"',  # made by the build from settings.h.in
        '#include "l.h"',
        '#include <tazzle_full/low/l.h>',
        '#include "vemo/io/x.h"',
        '#include <vector>',
        '#include "h.h"',  # not beside the file: the source root, which has none
    ]
    with tempfile.TemporaryDirectory() as tmp:
        game = os.path.join(tmp, "Source", "tazzle_full")
        for folder in ("low", "high"):
            os.makedirs(os.path.join(game, folder))
        for name in ("low/l.h", "high/h.h", "root.h", "settings.h.in"):
            open(os.path.join(game, name), "w").close()
        rank = {"low": 0, "high": 1}
        problems = []
        for line in upward + fine:
            with open(os.path.join(game, "low", "a.cpp"), "w") as f:
                f.write(line + "\n")
            found, unknown = upward_includes(game, rank)
            if bool(found) != (line in upward) or unknown:
                problems.append(f"the check misreads {line!r}: {found} {sorted(unknown)}")
        return problems


def main():
    problems = check_spellings()
    if problems:
        for problem in problems:
            print(problem)
        return 1
    root = sys.argv[1] if len(sys.argv) > 1 else os.getcwd()
    game = os.path.join(root, "Source", "tazzle_full")
    table = os.path.join(game, "layers.txt")
    layers = read_layers(table)
    failures = []
    if len(set(layers)) != len(layers):
        failures.append("layers.txt names a folder twice")
    rank = {name: i for i, name in enumerate(layers)}
    found, unknown = upward_includes(game, rank)
    for path, number, target in found:
        failures.append(f"{path}:{number}: includes from {target}, a layer above its own")
    for folder in sorted(unknown):
        failures.append(f"{folder}/ is not in layers.txt")
    # The README quotes the table's folder lines as they stand.
    readme = open(os.path.join(root, "README.md"), encoding="utf-8").read()
    quote = [line.rstrip("\n") for line in open(table, encoding="utf-8")
             if line.split("#", 1)[0].strip()]
    block = "\n".join(quote)
    if block not in readme:
        failures.append("README.md does not quote the folder lines of layers.txt as they stand")
    for failure in failures:
        print(failure)
    if failures:
        return 1
    print(f"{len(layers)} layers, no include goes up")
    return 0


if __name__ == "__main__":
    sys.exit(main())
