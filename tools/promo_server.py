#!/usr/bin/env python3
"""Development promotion server for Coverline.

Speaks every request of the promotion protocol under /prod_Android/ and
/prod/, counts registrations, impressions, clicks and conversions per app,
and serves a small list of apps whose pictures (still PNGs and animated
GIFs) are drawn by this script. Standard library only.

    tools/promo_server.py --port 8765
    scripts/run --promo-server http://127.0.0.1:8765

GET /stats shows the counters as JSON. --list-bytes N pads the app list with
ids that have no picture until its reply is about N bytes (for timing a long
list; the client reads at most 1 MiB).
"""

import argparse
import functools
import json
import struct
import threading
import zlib
from collections import Counter
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlparse

# id (request form) -> (orientation, picture kind, colours)
APPS = {
    "org_DOT_coverline_DOT_arena": ("Landscape", "gif", [(220, 60, 40), (250, 180, 40), (40, 120, 220)]),
    "org_DOT_coverline_DOT_sniper": ("Portrait", "gif", [(30, 160, 90), (200, 220, 60)]),
    "org_DOT_coverline_DOT_drift": ("Landscape", "gif", [(120, 60, 200), (60, 200, 200), (230, 230, 230)]),
    "org_DOT_coverline_DOT_tiles": ("Landscape", "png", [(240, 120, 30)]),
}

counts = {name: Counter() for name in ("registrations", "impressions", "clicks", "conversions")}
app_list = json.dumps(list(APPS), separators=(",", ":"))


def padded_list(size):
    """The app list, then filler ids, written as JSON usually is (a blank after each comma)."""
    ids = list(APPS)
    length = len(json.dumps(ids))
    while True:
        extra = ', "org_DOT_example_DOT_filler%d"' % (len(ids) - len(APPS))
        if length + len(extra) > size:
            return json.dumps(ids)
        ids.append(extra[3:-1])
        length += len(extra)
lock = threading.Lock()


@functools.lru_cache(maxsize=None)
def png(width, height, colour):
    """A PNG with a diagonal band, so it reads as a picture."""
    rows = b""
    for y in range(height):
        row = bytearray([0])
        for x in range(width):
            band = (x + y) // 12 % 2
            r, g, b = colour if band else tuple(c // 2 for c in colour)
            row += bytes([r, g, b])
        rows += bytes(row)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def lzw_uncompressed(indices, min_code=7):
    """LZW data that only ever uses literal codes, with a clear code before
    the table would grow, so every code stays min_code + 1 bits wide."""
    clear, end, width = 1 << min_code, (1 << min_code) + 1, min_code + 1
    out, acc, bits, run = bytearray(), 0, 0, 0

    def put(code):
        nonlocal acc, bits
        acc |= code << bits
        bits += width
        while bits >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            bits -= 8

    put(clear)
    for i in indices:
        if run == (1 << min_code) - 2:
            put(clear)
            run = 0
        put(i)
        run += 1
    put(end)
    if bits:
        out.append(acc & 0xFF)
    blocks = bytearray()
    for k in range(0, len(out), 255):
        part = out[k:k + 255]
        blocks += bytes([len(part)]) + part
    return bytes([min_code]) + bytes(blocks) + b"\x00"


@functools.lru_cache(maxsize=None)
def gif(width, height, colours):
    """An animated GIF: a bar sweeping across, one frame per step, each in turn colour."""
    palette = [(16, 22, 31)] + list(colours)
    palette += [(0, 0, 0)] * (128 - len(palette))
    data = b"GIF89a" + struct.pack("<HHBBB", width, height, 0xF6, 0, 0)
    data += b"".join(bytes(c) for c in palette)
    data += b"!\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00"  # loop for ever
    steps = 8
    for f in range(steps):
        colour = 1 + f % len(colours)
        bar = (f * width) // steps
        indices = [colour if bar <= x < bar + width // steps else (1 + (f + 1) % len(colours) if (x + y) // 10 % 2 else 0)
                   for y in range(height) for x in range(width)]
        data += b"!\xf9\x04\x04" + struct.pack("<H", 15) + b"\x00\x00"
        data += b"," + struct.pack("<HHHHB", 0, 0, width, height, 0)
        data += lzw_uncompressed(indices)
    return data + b";"


class Handler(BaseHTTPRequestHandler):
    def reply(self, body, kind="text/plain", status=200):
        if isinstance(body, str):
            body = body.encode()
        self.send_response(status)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def count(self, what, query):
        app = query.get("PromoAppID", query.get("AppID", ["?"]))[0]
        with lock:
            counts[what][app] += 1
        self.reply("ok")

    def do_GET(self):
        url = urlparse(self.path)
        query = parse_qs(url.query)
        parts = url.path.strip("/").split("/")
        if url.path == "/stats":
            with lock:
                return self.reply(json.dumps({k: dict(v) for k, v in counts.items()}, indent=2), "application/json")
        if len(parts) == 2 and parts[0] == "pic":
            name, _, kind = parts[1].rpartition(".")
            app = APPS.get(name)
            if not app:
                return self.reply("no such picture", status=404)
            orientation, _, colours = app
            w, h = (160, 240) if orientation == "Portrait" else (320, 120)
            if kind == "gif":
                return self.reply(gif(w, h, tuple(colours)), "image/gif")
            return self.reply(png(w, h, colours[0]), "image/png")
        if len(parts) != 2 or parts[0] not in ("prod_Android", "prod"):
            return self.reply("unknown request", status=404)
        request = parts[1]
        promo = query.get("PromoAppID", [""])[0]
        base = "http://%s:%d" % self.server.server_address[:2]
        if request == "registerappiddeviceid":
            with lock:
                counts["registrations"][query.get("DeviceID", ["?"])[0]] += 1
            return self.reply("ok")
        if request == "getisadenabledfromappid":
            return self.reply("1")
        if request == "getcategoryidfromourappid":
            return self.reply('"1"')
        if request == "getallappidsfromdeviceid":
            return self.reply(app_list)
        if request == "getimagefromappid":
            app = APPS.get(promo)
            return self.reply('"%s/pic/%s.%s"' % (base, promo, app[1]) if app else '""')
        if request == "getorientationfromappid":
            app = APPS.get(promo)
            return self.reply('"%s"' % app[0] if app else '"Landscape"')
        if request == "appidimpressioncount":
            return self.count("impressions", query)
        if request == "appidclickcount":
            return self.count("clicks", query)
        if request == "appiddeviceidconversioncount":
            return self.count("conversions", query)
        return self.reply("unknown request", status=404)

    def log_message(self, fmt, *args):
        print("promo: " + fmt % args)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8765)
    parser.add_argument("--list-bytes", type=int, default=0, help="pad the app list to about this many bytes")
    args = parser.parse_args()
    global app_list
    if args.list_bytes:
        app_list = padded_list(args.list_bytes)
    for orientation, kind, colours in APPS.values():  # draw every picture once, up front
        w, h = (160, 240) if orientation == "Portrait" else (320, 120)
        gif(w, h, tuple(colours)) if kind == "gif" else png(w, h, colours[0])
    server = ThreadingHTTPServer((args.host, args.port), Handler)
    print("promotion server on http://%s:%d" % server.server_address[:2])
    server.serve_forever()


if __name__ == "__main__":
    main()
