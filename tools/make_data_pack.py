#!/usr/bin/env python3
"""Makes a built-in data pack (.txc) from a JSON document.

A pack is "TXC1", four bytes of format version (1, little-endian), then the
gzip of the document's UTF-8 text, scrambled with the keystream of the pack
key. The keystream is SHA-256 over the key followed by a little-endian 64-bit
block counter, one 32-byte block after another; scrambling XORs it over the
payload, so the same step reads packs. The application's reader uses the
same key: the CMake setting TARVEX_DATA_PACK_KEY, whose default is the
default here.

    tools/make_data_pack.py INPUT.json OUTPUT.txc [--key HEX]
"""

import argparse
import gzip
import hashlib
import json
import pathlib
import struct
import sys

DEFAULT_KEY = "b7e3f6088b17d084177cc99c653729f265d1f3ea50b205ae71777ffd0e204167"
MAGIC = b"TXC1"
FORMAT_VERSION = 1


def keystream(key, length):
    blocks = []
    for counter in range((length + 31) // 32):
        blocks.append(hashlib.sha256(key + struct.pack("<Q", counter)).digest())
    return b"".join(blocks)[:length]


def scramble(payload, key):
    stream = keystream(key, len(payload))
    return bytes(a ^ b for a, b in zip(payload, stream))


def make_pack(document, key):
    # mtime 0 keeps the pack the same for the same document.
    compressed = gzip.compress(document, compresslevel=9, mtime=0)
    return MAGIC + struct.pack("<I", FORMAT_VERSION) + scramble(compressed, key)


def parse_key(text):
    try:
        key = bytes.fromhex(text)
    except ValueError:
        key = b""
    if len(key) != 32:
        raise argparse.ArgumentTypeError("the key is 64 hexadecimal digits (32 bytes)")
    return key


def main():
    parser = argparse.ArgumentParser(description="Make a TXC1 data pack from a JSON document.")
    parser.add_argument("input", type=pathlib.Path, help="the JSON document (UTF-8)")
    parser.add_argument("output", type=pathlib.Path, help="the pack to write")
    parser.add_argument("--key", type=parse_key, default=parse_key(DEFAULT_KEY),
                        help="pack key, 64 hexadecimal digits (default: the build's default key)")
    args = parser.parse_args()

    document = args.input.read_bytes()
    try:
        json.loads(document.decode("utf-8", errors="strict"))
    except (UnicodeDecodeError, json.JSONDecodeError) as error:
        sys.exit(f"{args.input}: not a UTF-8 JSON document: {error}")
    args.output.write_bytes(make_pack(document, args.key))


if __name__ == "__main__":
    main()
