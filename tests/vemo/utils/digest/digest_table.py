#!/usr/bin/python3
"""Prints the rows of the digest table in digest_test.cpp.

The digests come from the loopback test server's own digest
(tests/webserver/server.py, printable_digest), written from the digest's
definition and not from the engine's code; its first characters were also
worked out by hand: for "a" at 16, slot 0 is (0 - 72349) XOR (0 + 325) =
-72666, plus 97 * 97 + 1 gives -63256, and 63256 mod 94 = 88 gives "x"; slot 1
is (1 - 72349) XOR (1 + 325) = -72670, and 72670 mod 94 = 8 gives "(".

Run it again only when the table's inputs change:
    python3 tests/vemo/utils/digest/digest_table.py
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "webserver"))
from server import printable_digest  # noqa: E402

# (what the row shows, its input as C++, its bytes, length)
ROWS = [
    ("empty text", '""', b"", 16),
    ("empty text", '""', b"", 32),
    ("one byte", '"a"', b"a", 16),
    ("one byte", '"a"', b"a", 24),
    ("one byte", '"a"', b"a", 32),
    ("the most negative byte", 'std::string("\\x80", 1)', b"\x80", 24),
    ("a byte b", 'std::string("x\\x01y")', b"x\x01y", 24),
    ("and 256 - b", 'std::string("x\\xffy")', b"x\xffy", 24),
    ("a byte b", 'std::string("\\x7f")', b"\x7f", 16),
    ("and 256 - b", 'std::string("\\x81")', b"\x81", 16),
    ("a short text", '"Tazzle"', b"Tazzle", 16),
    ("a short text", '"Tazzle"', b"Tazzle", 24),
    ("a path", '"data/levels/level01.xml"', b"data/levels/level01.xml", 32),
    ("CR LF line ends", '"one\\r\\ntwo\\r\\n"', b"one\r\ntwo\r\n", 32),
    ("LF line ends", '"one\\ntwo\\n"', b"one\ntwo\n", 32),
    ("one slot wraps past 2^31", 'std::string(140001, \'\\x80\')', b"\x80" * 140001, 1),
    ("slots wrap", 'std::string(300000, \'\\x80\')', b"\x80" * 300000, 16),
]


def cxx(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


for what, source, data, length in ROWS:
    print("      {%s, %s, %d, %s}," % (cxx(what), source, length, cxx(printable_digest(data, length))))
