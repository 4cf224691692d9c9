#!/usr/bin/env python3
"""Reads every include of the game (Source/tazzle_full) and fails on one that
reaches from a folder up into a folder that stands above it in the layer table
(Source/tazzle_full/layers.txt), on a folder the table leaves out, and on a
README whose quote of the table differs from it.

    layers_test.py REPOSITORY_ROOT
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"tazzle_full/([^"/]+)/[^"]*"')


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
                        if not m or m.group(1) == folder:
                            continue
                        target = m.group(1)
                        if target not in rank:
                            unknown.add(target)
                        elif rank[target] > rank[folder]:
                            found.append((os.path.relpath(path, game), number, target))
    return found, unknown


def main():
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
        failures.append(f"{path}:{number}: includes from {target}/, a layer above its own")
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
