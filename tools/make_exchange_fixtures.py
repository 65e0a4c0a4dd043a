#!/usr/bin/python3
"""Writes the competition exchange test files: entry lists and relay schedules as
other programs write them (Python's csv module, openpyxl, xlsxwriter), plus the
damaged files the importers must refuse. The tests read the committed output and
never run this script. Needs Debian's python3-openpyxl and python3-xlsxwriter.

    tools/make_exchange_fixtures.py [data folder]
        (default: app/competition/exchange/tests/data of the repository)

Every athlete here is invented.
"""

import csv
import datetime
import io
import pathlib
import sys
import zipfile

import openpyxl
import xlsxwriter

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUT = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else ROOT / "app/competition/exchange/tests/data"

# BIBs 101 and 103 stand in the file; three rows have none.
ENTRY_HEADER = ["BIB", "Name", "DOB", "Gender", "Club", "Match 1"]
ENTRY_ROWS = [
    ["101", "Arin Solvek", "15/05/1998", "M", "Northgate, East Rifle Club", "101"],
    ["", 'Brisa "Bee" Kelmont', "1999-02-28", "F", "Lakeside Academy", "102"],
    ["103", "Corin Dastra", "31/04/2000", "Male", "Harbour\nTarget Club", "101, 999"],
    ["", "Dela Morwick", "15-05-98", "female", "Old Mill", ""],
    ["", "Elan Fotheby", "2001.07.04", "m", "Northgate, East Rifle Club", "102"],
]


def write_csv(name, rows, encoding="utf-8", newline="\r\n"):
    buffer = io.StringIO()
    writer = csv.writer(buffer, lineterminator=newline)
    writer.writerows(rows)
    (OUT / name).write_bytes(buffer.getvalue().encode(encoding))


def entry_workbook_openpyxl():
    book = openpyxl.Workbook()
    cover = book.active
    cover.title = "Cover"
    cover["A1"] = "Spring Open entry list"
    cover["A3"] = "Prepared by the registration desk"
    sheet = book.create_sheet("Entries")
    sheet.append(["Name", "DOB", "Club", "BIB", "Match Numbers", "Gender"])
    sheet.append(["Arin Solvek", datetime.date(1998, 5, 15), "Northgate Rifle Club", 101, "101", "M"])
    sheet.append(["Brisa Kelmont", datetime.date(1999, 2, 28), "Lakeside Academy", None, "102", "F"])
    sheet.append([None, None, None, None, None, None])
    sheet.append(["Corin Dastra", datetime.date(2000, 4, 30), "Harbour Target Club", 103, "101,999", "M"])
    sheet.append(["Dela Morwick", None, "Old Mill", None, None, "F"])
    sheet.append(["Elan Fotheby", datetime.date(2001, 7, 4), "Northgate Rifle Club", None, 102, "M"])
    for row in sheet.iter_rows(min_row=2, min_col=2, max_col=2):
        for cell in row:
            cell.number_format = "DD/MM/YYYY"
    book.save(OUT / "entries_cover.xlsx")


def entry_workbook_xlsxwriter(path):
    book = xlsxwriter.Workbook(str(path), {"date_1904": True})
    sheet = book.add_worksheet("Entries")
    dates = book.add_format({"num_format": "d mmm yyyy"})
    bold = book.add_format({"bold": True})
    italic = book.add_format({"italic": True})
    titles = ["BIB", "Shooter Name", "Date of Birth", "Sex", "Club", "Match 1", "Match 2", "Comp. No."]
    for col, title in enumerate(titles):
        sheet.write_string(0, col, title)
    rows = [
        (101, "Arin Solvek", datetime.date(1998, 5, 15), "Male", "Northgate Rifle Club", "101", "", "NR001"),
        (None, "Brisa Kelmont", datetime.date(1999, 2, 28), "Female", "Lakeside Academy", "102", "", "NR002"),
        (103, "Corin Dastra", datetime.date(2000, 4, 30), "MALE", "Harbour Target Club", "101", "999", ""),
        (None, "Dela Morwick", None, "F", "Old Mill", "", "", ""),
        (None, "Elan Fotheby", datetime.date(2001, 7, 4), "m", "Northgate Rifle Club", "102", "", "NR005"),
    ]
    for r, row in enumerate(rows, start=1):
        bib, name, dob, sex, club, m1, m2, comp = row
        if comp:
            sheet.write_string(r, 7, comp)
        if bib is not None:
            sheet.write_number(r, 0, bib)
        if r == 2:
            sheet.write_rich_string(r, 1, bold, "Brisa ", italic, "Kelmont")
        else:
            sheet.write_string(r, 1, name)
        if dob is not None:
            sheet.write_datetime(r, 2, datetime.datetime.combine(dob, datetime.time()), dates)
        sheet.write_string(r, 3, sex)
        sheet.write_string(r, 4, club)
        if m1:
            sheet.write_string(r, 5, m1)
        if m2:
            sheet.write_string(r, 6, m2)
    book.close()


def damaged_files():
    whole = (OUT / "entries_cover.xlsx").read_bytes()
    (OUT / "bad_truncated.xlsx").write_bytes(whole[: len(whole) // 2])
    source = zipfile.ZipFile(OUT / "entries_writer.xlsx")
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", zipfile.ZIP_DEFLATED) as broken:
        for item in source.infolist():
            data = source.read(item.filename)
            if item.filename == "xl/worksheets/sheet1.xml":
                data = data.replace(b"</row>", b"</rw>", 2)
            broken.writestr(item, data)
    (OUT / "bad_sheet_xml.xlsx").write_bytes(buffer.getvalue())
    (OUT / "bad_legacy.xls").write_bytes(bytes.fromhex("D0CF11E0A1B11AE1") + bytes(504))
    write_csv("bad_latin1.csv", [["Name", "Club"], ["Jos\u00e9 Arvel", "Caf\u00e9 Club"]], encoding="latin-1")
    (OUT / "bad_unterminated.csv").write_bytes(b'BIB,Name,Club\r\n101,Arin Solvek,Northgate\r\n102,Brisa,"Lakeside\r\n')
    (OUT / "bad_empty.csv").write_bytes(b"")
    write_csv("bad_header_only.csv", [["BIB", "Name", "DOB"]])


def formula_workbook():
    """An entry list whose BIBs are formulas, as a program that does not calculate writes them:
    one with its saved value, two without (an empty value, no value at all)."""
    def text(ref, value):
        return '<c r="%s" t="inlineStr"><is><t>%s</t></is></c>' % (ref, value)
    rows = [
        '<row r="1">%s%s%s</row>' % (text("A1", "Name"), text("B1", "Gender"), text("C1", "BIB")),
        '<row r="2">%s%s<c r="C2"><v>101</v></c></row>' % (text("A2", "Arin Solvek"), text("B2", "M")),
        '<row r="3">%s%s<c r="C3"><f>C2+1</f><v></v></c></row>' % (text("A3", "Brisa Kelmont"), text("B3", "F")),
        '<row r="4">%s%s<c r="C4"><f>C2+2</f><v>103</v></c></row>' % (text("A4", "Corin Dastra"), text("B4", "M")),
        '<row r="5">%s%s<c r="C5"><f>C2+3</f></c></row>' % (text("A5", "Dela Morwick"), text("B5", "F")),
    ]
    parts = {
        "[Content_Types].xml": '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
        '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
        '<Default Extension="xml" ContentType="application/xml"/>'
        '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
        '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/></Types>',
        "_rels/.rels": '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
        '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>',
        "xl/workbook.xml": '<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
        'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="Entries" sheetId="1" r:id="rId1"/></sheets></workbook>',
        "xl/_rels/workbook.xml.rels": '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
        '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/></Relationships>',
        "xl/worksheets/sheet1.xml": '<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>'
        + "".join(rows) + "</sheetData></worksheet>",
    }
    with zipfile.ZipFile(OUT / "entries_formula.xlsx", "w", zipfile.ZIP_DEFLATED) as book:
        for name, data in parts.items():
            info = zipfile.ZipInfo(name, date_time=(2026, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            book.writestr(info, data)


SCHEDULE_HEADER = ["Relay", "Type", "Day", "ReportingTime", "MatchStart", "MatchEnd", "Lane", "CompNumber",
    "Name", "Gender", "District", "Events"]
SCHEDULE_ROWS = [
    ["1", "ISSF Pistol", "Day 1", "8:00 AM", "8:30 AM", "10:00 AM", "1", "201", "Arin Solvek", "M", "Eastmoor", "101"],
    ["1", "ISSF Pistol", "Day 1", "8:00 AM", "8:30 AM", "10:00 AM", "2", "202", "Brisa\nKelmont", "F", "West\nfold", "101,\n102"],
    ["1", "ISSF Pistol", "Day 1", "8:00 AM", "8:30 AM", "10:00 AM", "3", "203", "Corin Dastra", "male", "Eastmoor", "102, M9"],
    ["2", "nr rifle", "14", "12:30 PM", "1:05 pm", "2:30 PM", "1", "201", "Arin Solvek", "M", "Eastmoor", "103"],
    ["2", "nr rifle", "14", "12:30 PM", "1:05 pm", "2:30 PM", "2", "204", "Dela, Morwick", "F", "Southreach", "103"],
    ["3", "Air Shotgun", "Day 2", "", "9:00", "", "1", "205", "Elan Fotheby", "M", "", "101"],
    ["4", "NR Rifle", "Day 2", "", "9:00", "", "5", "12a", "Fenna Quillard", "F", "", "103"],
]


def schedules():
    write_csv("schedule.csv", [SCHEDULE_HEADER] + SCHEDULE_ROWS)
    cut = SCHEDULE_HEADER.index("MatchEnd")
    write_csv("schedule_no_matchend.csv",
        [[c for i, c in enumerate(row) if i != cut] for row in [SCHEDULE_HEADER] + SCHEDULE_ROWS])


def bench_lists(folder):
    """2,000 invented entrants for the import benchmark, as a csv-module file and an xlsxwriter workbook."""
    folder.mkdir(parents=True, exist_ok=True)
    header = ["BIB", "Name", "DOB", "Gender", "Club", "District", "State", "NRAI ID", "Match 1"]
    rows = []
    for i in range(1, 2001):
        born = datetime.date(1960 + i % 50, 1 + i % 12, 1 + i % 28)
        rows.append([str(i) if i % 3 else "", "Entrant %04d" % i, born.isoformat(), "M" if i % 2 else "F",
            "Club %d" % (i % 40), "District %d" % (i % 12), "State %d" % (i % 5), "NR%05d" % i, "101" if i % 2 else "102"])
    buffer = io.StringIO()
    csv.writer(buffer, lineterminator="\r\n").writerows([header] + rows)
    (folder / "entries_2000.csv").write_bytes(buffer.getvalue().encode("utf-8"))
    book = xlsxwriter.Workbook(str(folder / "entries_2000.xlsx"))
    sheet = book.add_worksheet("Entries")
    dates = book.add_format({"num_format": "dd/mm/yyyy"})
    for col, title in enumerate(header):
        sheet.write_string(0, col, title)
    for r, row in enumerate(rows, start=1):
        for col, value in enumerate(row):
            if col == 0 and value:
                sheet.write_number(r, col, int(value))
            elif col == 2:
                sheet.write_datetime(r, col, datetime.datetime.fromisoformat(value), dates)
            elif value:
                sheet.write_string(r, col, value)
    book.close()


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    write_csv("entries_crlf.csv", [ENTRY_HEADER] + ENTRY_ROWS)
    buffer = io.StringIO()
    csv.writer(buffer, lineterminator="\r\n").writerows([ENTRY_HEADER] + ENTRY_ROWS)
    (OUT / "entries_bom.csv").write_bytes(buffer.getvalue().encode("utf-8-sig"))
    write_csv("entries_positional.csv",
        [["7", "Gale Orwin", "1990-01-02", "F", "Old Mill", "Highmere", "Corvane"],
         ["", "Hale Brunt", "02/03/1985", "", "Harbour", "", ""],
         ["9", "Ira Quell"]], newline="\n")
    entry_workbook_openpyxl()
    entry_workbook_xlsxwriter(OUT / "entries_writer.xlsx")
    damaged_files()
    formula_workbook()
    schedules()
    bench_lists(ROOT / "bench/data")


if __name__ == "__main__":
    main()
