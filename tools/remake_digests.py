#!/usr/bin/python3
"""Makes again every file the repository keeps that carries a printable
digest, after the digest (Source/vemo/utils/digest) has changed:

  1. the level pictures kept in the repository (the fuzz seeds under
     tests/fuzz): the 32-character "Checksum" text chunk of every tracked
     PNG that carries a "TazzleLevel" chunk is set to the digest of the last
     "TazzleLevel" value (a made-up checksum of another length stays),
     computed by the loopback test server's own digest
     (tests/webserver/server.py); every other byte stays;
  2. the solution files of the shipped levels
     (tests/tazzle_full/playback/solutions/), whose checksums hold digests of
     the level and of the record: tests/tazzle_full/playback/make_solutions.py
     records them again with the built game under Xvfb.

Nothing else that is kept carries the digest: the web cache names are made
at run time, the thumbnails in game/cache are named after their levels, and
the physics and triangulator goldens use digests of their own.

After building the game (cmake --build BUILD --target tazzle), from anywhere:

    python3 tools/remake_digests.py --game BUILD/Source/tazzle_full/tazzle

--pictures-only skips the solutions (no game needed). Run it again whenever
the digest changes, and commit what it changed.
"""
import argparse
import os
import struct
import subprocess
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
sys.path.insert(0, os.path.join(ROOT, "tests", "webserver"))
from server import png_chunk, printable_digest  # noqa: E402

SIGNATURE = b"\x89PNG\r\n\x1a\n"


def chunks(data):
    """(type, body) of every chunk, or None when the bytes are no PNG."""
    if not data.startswith(SIGNATURE):
        return None
    found, at = [], len(SIGNATURE)
    while at + 12 <= len(data):
        (length,) = struct.unpack(">I", data[at:at + 4])
        kind = data[at + 4:at + 8]
        found.append((kind, data[at + 8:at + 8 + length]))
        at += 12 + length
    return found


def recheck_picture(path):
    """True when the picture's checksum was made again."""
    with open(path, "rb") as f:
        data = f.read()
    parts = chunks(data)
    if parts is None:
        return False
    levels = [body.split(b"\x00", 1)[1] for kind, body in parts
              if kind == b"tEXt" and body.startswith(b"TazzleLevel\x00")]
    if not levels:
        return False
    checksum = printable_digest(levels[-1], 32).encode("latin-1")
    made, changed = SIGNATURE, False
    for kind, body in parts:
        # A checksum of another length is a made-up one (a seed of the
        # mismatch path) and stays.
        if kind == b"tEXt" and body.startswith(b"Checksum\x00") and len(body) == len(b"Checksum\x00") + 32:
            changed = changed or body != b"Checksum\x00" + checksum
            body = b"Checksum\x00" + checksum
        made += png_chunk(kind, body)
    if changed:
        with open(path + ".new", "wb") as f:
            f.write(made)
        os.replace(path + ".new", path)
    return changed


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--game", help="the built game (Source/tazzle_full/tazzle of a build folder)")
    parser.add_argument("--pictures-only", action="store_true")
    parser.add_argument("--jobs", type=int, default=3)
    args = parser.parse_args()
    if not args.pictures_only and not args.game:
        parser.error("--game is needed for the solutions (or give --pictures-only)")
    tracked = subprocess.run(["git", "ls-files", "*.png"], cwd=ROOT, check=True, capture_output=True,
                             text=True).stdout.split()
    for name in tracked:
        if recheck_picture(os.path.join(ROOT, name)):
            print("made again: " + name)
    if not args.pictures_only:
        script = os.path.join(ROOT, "tests", "tazzle_full", "playback", "make_solutions.py")
        subprocess.run([sys.executable, script, "--game", os.path.abspath(args.game), "--jobs", str(args.jobs)],
                       check=True)


if __name__ == "__main__":
    main()
