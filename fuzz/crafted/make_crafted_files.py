#!/usr/bin/env python3
"""Writes the crafted import files: each is small on disk and would become far more in memory than
any real file of its kind. The importers must refuse every one with a message saying why, before
they build what it describes. Each goes to the readers' test data and to its fuzz target's corpus.

A player file is not compressed: one of more values than the reader takes is megabytes of text, and
one of texts as long as the reader takes, past its bytes, is fifty, so its test writes those itself. Run from anywhere: fuzz/crafted/make_crafted_files.py
"""
import gzip
import io
import os
import random
import zipfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
EXCHANGE_DATA = os.path.join(ROOT, "app", "competition", "exchange", "tests", "data")
PLAYER_DATA = os.path.join(ROOT, "app", "players", "tests", "data")
CORPUS = os.path.join(ROOT, "fuzz", "corpus")


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(data)


def workbook(sheet_xml, more=None):
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", zipfile.ZIP_DEFLATED) as book:
        book.writestr("[Content_Types].xml",
                      '<?xml version="1.0" encoding="UTF-8"?>'
                      '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
                      '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
                      '<Default Extension="xml" ContentType="application/xml"/></Types>')
        book.writestr("xl/workbook.xml",
                      '<?xml version="1.0" encoding="UTF-8"?>'
                      '<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
                      'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">'
                      '<sheets><sheet name="Entries" sheetId="1" r:id="rId1"/></sheets></workbook>')
        book.writestr("xl/_rels/workbook.xml.rels",
                      '<?xml version="1.0" encoding="UTF-8"?>'
                      '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                      '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/'
                      'relationships/worksheet" Target="worksheets/sheet1.xml"/></Relationships>')
        book.writestr("xl/worksheets/sheet1.xml", sheet_xml)
        for name, text in (more or {}).items():
            book.writestr(name, text)
    return buffer.getvalue()


def sheet(rows):
    return ('<?xml version="1.0" encoding="UTF-8"?>'
            '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>'
            + "".join(rows) + "</sheetData></worksheet>")


def xlsx_far_right_cells():
    # Each row one number in the last column: a grid of 16,384 cells a row.
    return workbook(sheet('<row r="%d"><c r="XFD%d"><v>1</v></c></row>' % (r, r) for r in range(1, 1001)))


def xlsx_many_cells():
    # Cells side by side, each a few bytes of XML, varied enough not to inflate past the reader's
    # ratio bound.
    rng = random.Random(3)
    rows = []
    for r in range(1, 1101):
        rows.append('<row r="%d">' % r + "".join("<c><v>%d</v></c>" % (rng.randrange(10) if rng.random() < 0.02 else 1) for _ in range(1000))
                    + "</row>")
    return workbook(sheet(rows))


def values_text(count, seed):
    # Values of a few bytes each, varied enough not to inflate past the reader's ratio bound.
    rng = random.Random(seed)
    tokens = ["0"] * 400 + ["1", "{}", "[]", '""', "null", "7", "true"]
    return "[" + ",".join(rng.choice(tokens) for _ in range(count)) + "]"


def txc_many_values():
    return gzip.compress(('{"version":1,"competition":' + values_text(2600000, 1) + "}").encode(), 9)


def txc_deep():
    return gzip.compress(('{"version":1,"competition":' + "[" * 100000 + "]" * 100000 + "}").encode(), 9)


def txc_long_text():
    # One string of 8 MiB, twice the longest the reader takes, in an otherwise sound file: letters
    # varied enough not to inflate past the reader's ratio bound.
    rng = random.Random(5)
    letters = "".join("A" if rng.random() < 0.995 else rng.choice("BCDEFGH") for _ in range(8 << 20))
    return gzip.compress(('{"version":1,"competition":{"id":"c1","name":"' + letters + '"}}').encode(), 9)


def txc_many_keys():
    # One object of 50,000 members in an otherwise sound file: building it compares each key with
    # every one before it, over a billion comparisons for 539 KB of text.
    keys = ",".join('"k%d":0' % i for i in range(50000))
    return gzip.compress(('{"version":1,"competition":{"id":"c1","name":"C",' + keys + '}}').encode(), 9)


def txc_short_texts():
    # Two million texts of a few letters, under the values' count: a tree of 150 MB and more.
    # Varied enough not to inflate past the reader's ratio bound.
    rng = random.Random(7)
    tokens = ['"a"'] * 60 + ['"b"', '"cd"', '"e"', '"fg"', '"h"']
    texts = ",".join(rng.choice(tokens) for _ in range(2100000))
    return gzip.compress(('{"version":1,"competition":[' + texts + "]}").encode(), 9)


def xlsx_wide_shared_strings():
    # Rows of a thousand cells, each naming a shared string of its own column: a grid of a thousand
    # columns, far past any entry list's.
    strings = "".join("<si><t>Text %d</t></si>" % i for i in range(1000))
    shared = ('<?xml version="1.0" encoding="UTF-8"?>'
              '<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">' + strings + "</sst>")
    rows = ('<row r="%d">' % r + "".join('<c t="s"><v>%d</v></c>' % c for c in range(1000)) + "</row>"
            for r in range(1, 41))
    return workbook(sheet(rows), {"xl/sharedStrings.xml": shared})


def xlsx_many_shared_strings():
    # Half a million empty shared strings: 2.5 MB of markup, each item a string of the list.
    shared = ('<?xml version="1.0" encoding="UTF-8"?>'
              '<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">' + "<si/>" * 500000
              + "</sst>")
    return workbook(sheet(['<row r="1"><c r="A1" t="s"><v>0</v></c></row>']), {"xl/sharedStrings.xml": shared})


def csv_commas():
    return b"Name,Lane\n" + b"," * 1100000 + b"\n"


def player_deep():
    return ('{"player":{"id":"p1","name":"P"},"sessions":' + "[" * 100000 + "]" * 100000 + "}").encode()


def player_many_keys():
    # One object of 30,000 members: each key added is compared with every one before it, 450 million
    # comparisons for 370 KB of text.
    keys = ",".join('"k%d":0' % i for i in range(30000))
    return ('{"player":{"id":"p1","name":"P",' + keys + '},"sessions":[]}').encode()


FILES = [
    ("crafted_far_right_cells.xlsx", "exchange_xlsx", xlsx_far_right_cells),
    ("crafted_many_cells.xlsx", "exchange_xlsx", xlsx_many_cells),
    ("crafted_many_values.txc", "competition_file", txc_many_values),
    ("crafted_deep.txc", "competition_file", txc_deep),
    ("crafted_long_text.txc", "competition_file", txc_long_text),
    ("crafted_many_keys.txc", "competition_file", txc_many_keys),
    ("crafted_short_texts.txc", "competition_file", txc_short_texts),
    ("crafted_wide_shared_strings.xlsx", "exchange_xlsx", xlsx_wide_shared_strings),
    ("crafted_many_shared_strings.xlsx", "exchange_xlsx", xlsx_many_shared_strings),
    ("crafted_commas.csv", "exchange_csv", csv_commas),
    ("crafted_deep.txplayer", "player_import", player_deep),
    ("crafted_many_keys.txplayer", "player_import", player_many_keys),
]

# The competition file's fuzz entry reads its first byte as a switch (odd: compress the rest first),
# so a whole file goes in behind an even byte.
CORPUS_PREFIX = {"competition_file": b"\x00"}

if __name__ == "__main__":
    for name, target, make in FILES:
        data = make()
        folder = PLAYER_DATA if name.endswith(".txplayer") else EXCHANGE_DATA
        write(os.path.join(folder, name), data)
        write(os.path.join(CORPUS, target, "seed_" + name.replace(".", "_")), CORPUS_PREFIX.get(target, b"") + data)
        print("%-32s %9d bytes" % (name, len(data)))
