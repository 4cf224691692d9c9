#!/usr/bin/env python3
"""Reads every include of the game (Source/tazzle_full) and fails on one that
reaches from a folder up into a folder that stands above it in the layer table
(Source/tazzle_full/layers.txt) or into a file at the game's root (main.cpp's
and gamelifetime's, which stand above them all), on a folder the table leaves
out, and on a README whose quote of the table differs from it. An include is
read in every spelling the compiler takes: quoted or in angle brackets, from
the source root or relative to the including file, with "." and ".." parts and
doubled slashes.

Given the object folder of the game library (CMakeFiles/tazzle_game.dir in the
build tree) it also checks the calls: from the objects' symbol tables (nm), no
object of a folder may use a symbol that only a folder above it defines, or a
root file. Only strong definitions count (T, D, B, R): an inline function or a
template instance (W, V, u) is made wherever it is used. The list file names
the objects of the library as the build has them now, so that an object left
behind by a removed source does not count; without it every object below the
folder counts.

    layers_test.py REPOSITORY_ROOT [OBJECT_FOLDER [OBJECT_LIST]]
"""
import os
import re
import shutil
import subprocess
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


STRONG = set("TDBR")


def read_nm_listing(text):
    """(object, symbol, type) of each line of `nm -A -P` output: "object:
    symbol type [value size]"."""
    entries = []
    for line in text.splitlines():
        head, sep, rest = line.partition(": ")
        fields = rest.split()
        if not sep or len(fields) < 2:
            continue
        entries.append((head, fields[0], fields[1]))
    return entries


def object_layer(relpath):
    """The folder of an object named relative to the library's object folder
    ("level/cphysicstask.cpp.o"), ROOT_LAYER for a root file's."""
    parts = relpath.replace("\\", "/").split("/")
    return parts[0] if len(parts) > 1 else ROOT_LAYER


def upward_calls(entries, rank):
    """(object, symbol, folders defining it) of each undefined symbol of an
    object that a folder above the object's own defines, and the folders of
    the objects the table does not name."""
    defined = {}
    for obj, symbol, kind in entries:
        if kind in STRONG:
            defined.setdefault(symbol, set()).add(object_layer(obj))
    found, unknown = [], set()
    for obj, symbol, kind in entries:
        if kind != "U" or symbol not in defined:
            continue
        folder = object_layer(obj)
        if folder == ROOT_LAYER:
            continue
        if folder not in rank:
            unknown.add(folder)
            continue
        above = sorted(f for f in defined[symbol]
                       if f == ROOT_LAYER or (f in rank and rank[f] > rank[folder]))
        # A symbol the object's own folder or one below also defines is not
        # taken from above (the linker would see a duplicate anyway).
        if above and not any(f in rank and rank[f] <= rank[folder] for f in defined[symbol]):
            found.append((obj, symbol, above))
    return found, unknown


def check_nm_reading():
    """The call check itself, on a fabricated listing of two folders and a
    root file: a call up (to a function, a variable, a constant, a root
    file's function) is found; calls level or down, inline functions and
    vague-linkage data (weak, wherever they are made), a file's local symbols
    and symbols nobody in the game defines pass."""
    listing = "\n".join([
        "low/a.cpp.o: _Z4downv T 0000000000000000 0000000000000010",
        "low/a.cpp.o: _Z2upv U",
        "low/a.cpp.o: g_high U",
        "low/a.cpp.o: kHigh U",
        "low/a.cpp.o: g_table U",
        "low/a.cpp.o: _Z4rootv U",
        "low/a.cpp.o: _Z6inlinev W 0000000000000000 0000000000000008",
        "low/a.cpp.o: _ZTV7CShared V 0000000000000000 0000000000000020",
        "low/a.cpp.o: _Z5levelv U",
        "low/a.cpp.o: _Z6enginev U",
        "low/a.cpp.o: _ZTV6CWeakH U",
        "low/a.cpp.o: _ZL5localv U",
        "low/a.cpp.o: g_low D 0000000000000000 0000000000000004",
        "low/b.cpp.o: g_low U",
        "low/b.cpp.o: _Z5levelv T 0000000000000000 0000000000000010",
        "high/h.cpp.o: _Z2upv T 0000000000000000 0000000000000010",
        "high/h.cpp.o: g_high B 0000000000000000 0000000000000004",
        "high/h.cpp.o: kHigh R 0000000000000000 0000000000000004",
        "high/h.cpp.o: g_table D 0000000000000000 0000000000000010",
        "high/h.cpp.o: _Z4downv U",
        "high/h.cpp.o: _Z6inlinev W 0000000000000000 0000000000000008",
        "high/h.cpp.o: _ZTV7CShared V 0000000000000000 0000000000000020",
        "high/h.cpp.o: _ZTV6CWeakH V 0000000000000000 0000000000000020",
        "high/h.cpp.o: _ZL5localv t 0000000000000000 0000000000000010",
        "high/h.cpp.o: g_low U",
        "root.cpp.o: _Z4rootv T 0000000000000000 0000000000000010",
        "root.cpp.o: _Z2upv U",
        "",
        "not a line of nm",
    ])
    found, unknown = upward_calls(read_nm_listing(listing), {"low": 0, "high": 1})
    got = sorted((obj, symbol, tuple(folders)) for obj, symbol, folders in found)
    want = [("low/a.cpp.o", "_Z2upv", ("high",)), ("low/a.cpp.o", "_Z4rootv", (ROOT_LAYER,)),
            ("low/a.cpp.o", "g_high", ("high",)), ("low/a.cpp.o", "g_table", ("high",)),
            ("low/a.cpp.o", "kHigh", ("high",))]
    problems = []
    if got != want or unknown:
        problems.append(f"the call check misreads its listing: {got} {sorted(unknown)}")
    return problems


def read_objects(folder, list_file):
    """The game library's objects, relative to its object folder: those the
    list file names when there is one, else every object below the folder."""
    if list_file:
        names = [line.strip() for line in open(list_file, encoding="utf-8")
                 if line.strip()]
        return sorted(os.path.relpath(os.path.join(folder, n), folder) for n in names)
    objects = []
    for dirpath, _, files in os.walk(folder):
        for name in files:
            if name.endswith(".o"):
                objects.append(os.path.relpath(os.path.join(dirpath, name), folder))
    return sorted(objects)


def demangle(symbol):
    tool = shutil.which("c++filt")
    if tool is None:
        return symbol
    return subprocess.run([tool, symbol], capture_output=True, text=True).stdout.strip() or symbol


def check_calls(folder, list_file, rank):
    """The failure lines of the call check over the built objects."""
    objects = read_objects(folder, list_file)
    missing = [o for o in objects if not os.path.isfile(os.path.join(folder, o))]
    if not objects or missing:
        return [f"no objects of the game library under {folder} "
                f"({len(missing)} of {len(objects)} missing): build tazzle_game first"]
    nm = shutil.which("nm")
    if nm is None:
        return ["nm is not installed: the calls cannot be checked"]
    text = []
    for start in range(0, len(objects), 100):
        run = subprocess.run([nm, "-A", "-P"] + objects[start:start + 100], cwd=folder,
                             capture_output=True, text=True)
        if run.returncode != 0:
            return [f"nm failed: {run.stderr.strip()}"]
        text.append(run.stdout)
    found, unknown = upward_calls(read_nm_listing("\n".join(text)), rank)
    failures = []
    for obj, symbol, folders in found:
        where = ", ".join(f + ("/" if f != ROOT_LAYER else "") for f in folders)
        failures.append(f"{obj}: uses {demangle(symbol)}, defined in {where}, "
                        "a layer above its own")
    for name in sorted(unknown):
        failures.append(f"{name}/ (objects) is not in layers.txt")
    return failures


def main():
    problems = check_spellings() + check_nm_reading()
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
    objects = sys.argv[2] if len(sys.argv) > 2 else None
    if objects is not None:
        failures += check_calls(objects, sys.argv[3] if len(sys.argv) > 3 else None, rank)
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
    if objects is None:
        print(f"{len(layers)} layers, no include goes up (calls not checked: no object folder)")
    else:
        print(f"{len(layers)} layers, no include and no call goes up")
    return 0


if __name__ == "__main__":
    sys.exit(main())
