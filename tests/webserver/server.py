#!/usr/bin/env python3
"""The project's stand-in for the level-sharing service, for tests only.

It listens on 127.0.0.1 (port 0 by default), prints "PORT <number>" on its
first output line, and speaks the game's protocol: "api_quillbarrow.php"
(login, sign-up, upload parts one and two), "api_download.php" and the update
address "update.php". It keeps accounts (e-mail to password digest), sessions,
uploaded level PNGs and a canned update, all in memory.

Test-only pages under "/_test/":
  uploads          lists what was uploaded, one "<level id> <name> <bytes>" line each
  requests         every request so far, one JSON object a line
  fault?mode=M     answers later protocol requests with fault M ("none" ends it)
  level?level_id=I POST: stores the body as the level I (for downloads)
  shared_level?level_id=I&version=V  POST: stores as the level I a level
                   picture made here of the level XML in the body, with its
                   checksum and "TazzleVersion" V (the game's own by default)
  digest?length=N  POST: the printable digest of the body, N characters
  digest?key=K     the cache file name the game gives the link key K
  account?email=E&pass=D&user=U  makes an account

Fault modes: 404, 500, 503 (that HTTP status), truncated (a body cut short of
its Content-Length), huge (a 500 MB body), stall (a reply that stops after a
few bytes for 60 s), trickle (a reply of 3 bytes a second, cut off after
20 s), garbage (200 with broken lines), broken_level (a download
of broken XML), not_png (a download that is no PNG), redirect_file (302 to
file:///etc/passwd), redirect_http (302 to plain http), redirect_loop (302 to
the same address), redirect_away (302 to the address given as "to" with the
mode), bad_update (the update file with one byte changed after its checksum,
the printable digest of its bytes, was given).

With --https DIR it serves HTTPS with a certificate made there by openssl,
signed by a throwaway CA whose certificate is DIR/ca.pem; a CA already in DIR
(ca.pem and ca.key) is used again, so that two servers share one CA.

Only loopback traffic; every loop and wait is bounded. Standard library only.
"""
import argparse
import email.parser
import email.policy
import http.server
import json
import os
import re
import secrets
import ssl
import struct
import subprocess
import sys
import threading
import time
import urllib.parse
import zlib

STALL_SECONDS = 60
TRICKLE_SECONDS = 20
HUGE_BYTES = 500 * 1024 * 1024
DIGEST = re.compile(r"^[0-9a-f]{32}$")
CANNED_UPDATE = b"canned update"
GAME_VERSION = "00.00.55"


def wrap32(value):
    """The value as a signed 32-bit integer, wrapped around."""
    value &= 0xFFFFFFFF
    return value - (1 << 32) if value >= (1 << 31) else value


def printable_digest(data, length):
    """The game's printable digest of some bytes: as many characters as asked,
    each from 32 to 125; the empty text for no bytes."""
    if not data or length <= 0:
        return ""
    slots = [wrap32((i - 72349) ^ (i + 325)) for i in range(length)]
    at = 0
    for index, byte in enumerate(data):
        x = byte - 256 if byte >= 128 else byte
        v = x * x + 1
        slots[at] = wrap32(slots[at] + v)
        step = wrap32(v ^ slots[(at + 1) % length])
        if index == len(data) - 1:
            break
        if step <= 0:
            step = 1 - step
        at = (at + step) % length
    return "".join(chr(32 + abs(slot) % 94) for slot in slots)


def alphanumeric(text):
    """Every character that is no ASCII letter or digit replaced by one of
    its code modulo 61 (0-9, A-Z, a-y)."""
    made = []
    for c in text:
        if c.isascii() and c.isalnum():
            made.append(c)
            continue
        r = ord(c) % 61
        made.append("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxy"[r])
    return "".join(made)


def cache_base_name(key):
    """The name (without folder and extension) the game gives the cached file
    of a link key."""
    return alphanumeric("temp_" + printable_digest(key.encode("utf-8"), 16))


def png_chunk(kind, data):
    """One PNG chunk: length, type, data and the CRC of type and data."""
    crc = zlib.crc32(kind + data) & 0xFFFFFFFF
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", crc)


def level_png(level, version=GAME_VERSION, width=256, height=192):
    """A level picture as the service hands it out: a blank RGBA picture with
    the level, its checksum and the versions as uncompressed text chunks."""
    texts = [(b"TazzleLevel", level), (b"Checksum", printable_digest(level, 32).encode("latin-1")),
             (b"Version", b"1.0.0"), (b"TazzleVersion", version.encode("latin-1"))]
    rows = b"\x00" * ((1 + width * 4) * height)
    body = png_chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    for key, value in texts:
        body += png_chunk(b"tEXt", key + b"\x00" + value)
    body += png_chunk(b"IDAT", zlib.compress(rows)) + png_chunk(b"IEND", b"")
    return b"\x89PNG\r\n\x1a\n" + body


class State:
    def __init__(self):
        self.lock = threading.Lock()
        self.accounts = {}  # e-mail -> {"pass", "user", "id"}
        self.sessions = {}  # session -> user id
        self.pending = {}  # upload id -> {"session", "user", "name", ...}
        self.levels = {}  # level id -> bytes
        self.uploads = []  # (level id, name, size)
        self.requests = []
        self.fault = "none"
        self.redirect_to = ""
        self.next_id = 1

    def new_id(self, prefix):
        with self.lock:
            made = "%s%d" % (prefix, self.next_id)
            self.next_id += 1
            return made


STATE = State()


def parse_multipart(content_type, body):
    """The text fields and the file parts of a multipart/form-data body."""
    fields, order, files = {}, [], {}
    if not content_type.startswith("multipart/form-data"):
        return fields, order, files
    head = b"Content-Type: " + content_type.encode("latin-1") + b"\r\nMIME-Version: 1.0\r\n\r\n"
    message = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(head + body)
    for part in message.iter_parts():
        name = part.get_param("name", header="content-disposition")
        if name is None:
            continue
        payload = part.get_payload(decode=True) or b""
        filename = part.get_filename()
        order.append(name)
        if filename is not None:
            files[name] = {"filename": filename, "data": payload}
        else:
            fields[name] = payload.decode("utf-8", "replace")
    return fields, order, files


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, format, *args):  # quiet: tests read the record
        pass

    # -- replies ---------------------------------------------------------
    def send_body(self, body, status=200, content_type="text/plain"):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def send_lines(self, *lines):
        self.send_body(("\n".join(lines) + "\n").encode("utf-8"))

    def redirect(self, location):
        self.send_response(302)
        self.send_header("Location", location)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def answer_fault(self, mode, download):
        """True when the fault mode answered the request."""
        if mode in ("404", "500", "503"):
            self.send_body(b"<html>error page</html>\nlogged_in:1\n", int(mode), "text/html")
        elif mode == "truncated":
            self.send_response(200)
            self.send_header("Content-Length", "4096")
            self.end_headers()
            self.wfile.write(b"id:1\ngame_session:cut\n")
            self.wfile.flush()
            self.close_connection = True
        elif mode == "huge":
            self.send_response(200)
            self.send_header("Content-Length", str(HUGE_BYTES))
            self.end_headers()
            chunk = b"\x00" * 65536
            try:
                for _ in range(HUGE_BYTES // len(chunk)):
                    self.wfile.write(chunk)
            except (BrokenPipeError, ConnectionResetError, ssl.SSLError, OSError):
                pass
            self.close_connection = True
        elif mode == "stall":
            self.send_response(200)
            self.send_header("Content-Length", "100")
            self.end_headers()
            self.wfile.write(b"id:")
            self.wfile.flush()
            time.sleep(STALL_SECONDS)
            self.close_connection = True
        elif mode == "trickle":
            self.send_response(200)
            self.send_header("Content-Length", "4096")
            self.end_headers()
            try:
                for _ in range(TRICKLE_SECONDS * 3):
                    self.wfile.write(b"x")
                    self.wfile.flush()
                    time.sleep(1.0 / 3)
            except (BrokenPipeError, ConnectionResetError, ssl.SSLError, OSError):
                pass
            self.close_connection = True
        elif mode == "garbage":
            self.send_body(b"\x00\xff\xfe::::\nlogged_in\n\r\r\nid\nLOGGED_IN:1\n:\n" + bytes(range(256)))
        elif mode == "broken_level" and download:
            self.send_body(b"\x89PNG\r\n\x1a\n<Level><Body", content_type="image/png")
        elif mode == "not_png" and download:
            self.send_body(b"<html>this is no picture</html>", content_type="image/png")
        elif mode == "redirect_file":
            self.redirect("file:///etc/passwd")
        elif mode == "redirect_http":
            self.redirect("http://127.0.0.1:%d/api_download.php?level_id=x" % self.server.server_port)
        elif mode == "redirect_loop":
            scheme = "https" if isinstance(self.connection, ssl.SSLSocket) else "http"
            self.redirect("%s://127.0.0.1:%d%s" % (scheme, self.server.server_port, self.path))
        elif mode == "redirect_away":
            with STATE.lock:
                target = STATE.redirect_to
            self.redirect(target)
        else:
            return False
        return True

    # -- requests ----------------------------------------------------------
    def read_body(self):
        length = int(self.headers.get("Content-Length") or 0)
        return self.rfile.read(length) if 0 < length <= 64 * 1024 * 1024 else b""

    def record(self, url, fields, order, files):
        entry = {
            "method": self.command,
            "path": url.path,
            "query": url.query,
            "params": urllib.parse.parse_qs(url.query, keep_blank_values=True),
            "fields": fields,
            "order": order,
            "files": {k: {"filename": v["filename"], "size": len(v["data"])} for k, v in files.items()},
        }
        with STATE.lock:
            STATE.requests.append(entry)

    def do_GET(self):
        self.handle_request(b"")

    def do_POST(self):
        self.handle_request(self.read_body())

    def handle_request(self, body):
        url = urllib.parse.urlsplit(self.path)
        if url.path.startswith("/_test/"):
            self.handle_test_page(url, body)
            return
        fields, order, files = parse_multipart(self.headers.get("Content-Type", ""), body)
        self.record(url, fields, order, files)
        with STATE.lock:
            mode = STATE.fault
        if self.answer_fault(mode, url.path == "/api_download.php"):
            return
        if url.path == "/api_quillbarrow.php" and self.command == "POST":
            self.handle_form(fields, files)
        elif url.path == "/api_download.php":
            self.handle_download(urllib.parse.parse_qs(url.query, keep_blank_values=True))
        elif url.path == "/update.php":
            # The file's whole address, on this server, and the printable
            # digest of its bytes.
            scheme = "https" if isinstance(self.connection, ssl.SSLSocket) else "http"
            self.send_lines("update_from:00.00.55", "update_to:00.00.56",
                            "file:%s://127.0.0.1:%d/update.bin" % (scheme, self.server.server_port),
                            "checksum:" + printable_digest(CANNED_UPDATE, 32), "extension:bin")
        elif url.path == "/update.bin":
            # "bad_update": one byte of the file changed after its checksum
            # was given.
            data = CANNED_UPDATE if mode != "bad_update" else CANNED_UPDATE[:-1] + b"X"
            self.send_body(data, content_type="application/octet-stream")
        elif url.path == "/level.png":
            self.redirect_or_level(url)
        else:
            self.send_body(b"not found\n", 404)

    def redirect_or_level(self, url):
        level_id = urllib.parse.parse_qs(url.query).get("level_id", [""])[0]
        with STATE.lock:
            data = STATE.levels.get(level_id)
        if data is None:
            self.send_body(b"no such level\n", 404)
        else:
            self.send_body(data, content_type="image/png")

    def user_of(self, fields):
        with STATE.lock:
            return STATE.sessions.get(fields.get("session", "")) == fields.get("id") and fields.get("id")

    def handle_form(self, fields, files):
        if fields.get("sublogin") == "1":
            with STATE.lock:
                account = STATE.accounts.get(fields.get("email", ""))
                accepted = account is not None and account["pass"] == fields.get("pass")
                if accepted:
                    session = secrets.token_hex(16)
                    STATE.sessions[session] = account["id"]
            if not accepted:
                self.send_lines("logged_in:0")
                return
            self.send_lines("id:" + account["id"], "game_session:" + session, "username:" + account["user"],
                            "email:" + fields["email"], "userlevel:1", "logged_in:1")
        elif fields.get("subjoin") == "1":
            email_address, user, digest = fields.get("email", ""), fields.get("user", ""), fields.get("pass", "")
            if not DIGEST.match(digest) or not email_address or not user:
                self.send_lines("success:0", "error:", "pass:not a digest or a field missing")
                return
            with STATE.lock:
                taken = email_address in STATE.accounts
            if taken:
                self.send_lines("success:0", "error:", "email:That address is already in use")
                return
            made = self.make_account(email_address, digest, user)
            self.send_lines("success:1", "data:" + made)
        elif fields.get("subupload_part1") == "1":
            if not self.user_of(fields):
                self.send_lines("upload_error:not logged in")
                return
            upload_id = STATE.new_id("u")
            token = secrets.token_hex(8)
            with STATE.lock:
                STATE.pending[upload_id] = {"session": token, "name": fields.get("levelname", ""),
                                            "description": fields.get("description", ""),
                                            "tags": fields.get("tags", "")}
            self.send_lines("upload_id:" + upload_id, "upload_session:" + token)
        elif fields.get("subupload_part2") == "1":
            with STATE.lock:
                pending = STATE.pending.get(fields.get("upload_id", ""))
            ok = (self.user_of(fields) and pending is not None
                  and pending["session"] == fields.get("upload_session") and "file" in files
                  and "thumbnail" in files)
            if not ok:
                self.send_lines("upload_ok:0")
                return
            level_id = STATE.new_id("L")
            with STATE.lock:
                del STATE.pending[fields["upload_id"]]
                STATE.levels[level_id] = files["file"]["data"]
                STATE.uploads.append((level_id, pending["name"], len(files["file"]["data"])))
            self.send_lines("upload_id:" + level_id, "upload_ok:1")
        else:
            self.send_lines("error:", "request:unknown action")

    def make_account(self, email_address, digest, user):
        user_id = STATE.new_id("")
        with STATE.lock:
            STATE.accounts[email_address] = {"pass": digest, "user": user, "id": user_id}
        return user_id

    def handle_download(self, params):
        def one(key):
            values = params.get(key, [])
            return values[0] if len(values) == 1 else None

        with STATE.lock:
            authorised = one("session") is not None and STATE.sessions.get(one("session")) == one("id")
            data = STATE.levels.get(one("level_id") or "")
        if not authorised:
            self.send_body(b"not logged in\n", 403)
        elif data is None:
            self.send_body(b"no such level\n", 404)
        else:
            self.send_body(data, content_type="image/png")

    def handle_test_page(self, url, body):
        query = urllib.parse.parse_qs(url.query, keep_blank_values=True)
        first = lambda key: query.get(key, [""])[0]
        if url.path == "/_test/uploads":
            with STATE.lock:
                lines = ["%s %s %d" % u for u in STATE.uploads]
            self.send_body(("\n".join(lines) + "\n" if lines else "").encode("utf-8"))
        elif url.path == "/_test/requests":
            with STATE.lock:
                text = "".join(json.dumps(r, sort_keys=True) + "\n" for r in STATE.requests)
            self.send_body(text.encode("utf-8"))
        elif url.path == "/_test/fault":
            with STATE.lock:
                STATE.fault = first("mode") or "none"
                STATE.redirect_to = first("to")
            self.send_body(b"ok\n")
        elif url.path == "/_test/level":
            with STATE.lock:
                STATE.levels[first("level_id")] = body
            self.send_body(b"ok\n")
        elif url.path == "/_test/shared_level":
            # The body is the level's XML; the picture carries the version
            # given (the game's own by default).
            with STATE.lock:
                STATE.levels[first("level_id")] = level_png(body, first("version") or GAME_VERSION)
            self.send_body(b"ok\n")
        elif url.path == "/_test/digest":
            # The printable digest of the body, or of the link key's cache
            # name with "key".
            if "key" in query:
                text = cache_base_name(first("key"))
            else:
                text = printable_digest(body, int(first("length") or "0"))
            self.send_body(text.encode("latin-1"))
        elif url.path == "/_test/account":
            self.send_body((self.make_account(first("email"), first("pass"), first("user")) + "\n").encode())
        else:
            self.send_body(b"not found\n", 404)


def make_certificate(folder):
    """A throwaway CA (folder/ca.pem) and a server certificate it signed for
    127.0.0.1 and localhost; gives (certificate, key) paths."""
    def run(*args):
        subprocess.run(["openssl"] + list(args), check=True, cwd=folder,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)

    ec = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]
    if not (os.path.exists(os.path.join(folder, "ca.pem")) and os.path.exists(os.path.join(folder, "ca.key"))):
        run("req", "-x509", *ec, "-keyout", "ca.key", "-out", "ca.pem", "-days", "2",
            "-subj", "/CN=Tazzle throwaway test CA",
            "-addext", "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign")
    run("req", *ec, "-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=127.0.0.1")
    with open(os.path.join(folder, "server.ext"), "w") as ext:
        ext.write("subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n"
                  "keyUsage=digitalSignature\nextendedKeyUsage=serverAuth\n")
    run("x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
        "-out", "server.pem", "-days", "2", "-extfile", "server.ext")
    return os.path.join(folder, "server.pem"), os.path.join(folder, "server.key")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--https", metavar="DIR", help="serve HTTPS with a certificate made in DIR")
    args = parser.parse_args()
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    server.daemon_threads = True
    if args.https:
        certificate, key = make_certificate(args.https)
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(certificate, key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    print("PORT %d" % server.server_port, flush=True)
    # The tests end the server; a forgotten one ends by itself after an hour.
    timer = threading.Timer(3600, server.shutdown)
    timer.daemon = True
    timer.start()
    server.serve_forever(poll_interval=0.2)


if __name__ == "__main__":
    sys.exit(main())
