"""The workbook vestara-batch writes, read back with openpyxl and compared
with the CSV of the same roster: same rows, personnel numbers (as text),
statuses and messages, the same amounts as numbers, right to left, a frozen
header, shaded error rows, and the base data on a sheet of their own.

usage: workbook_check.py VESTARA_BATCH WORK_DIR
"""
import csv
import json
import os
import subprocess
import sys

import openpyxl

exe, work = sys.argv[1], sys.argv[2]
os.makedirs(work, exist_ok=True)
base = os.path.join(work, "base.ini")
roster = os.path.join(work, "roster.csv")
with open(base, "w", encoding="utf-8", newline="") as f:
    f.write("90000\r\n18\r\n104000000\r\n120000000\r\n130000000\r\n9000000\r\n9000000\r\n")
with open(roster, "w", encoding="utf-8", newline="") as f:
    f.write("شماره پرسنلی,نام و نام خانوادگی پرسنل,گروه مستخدم,نوع بیمه,EHGabl,EAGabl,Edit26,Edit5,Edit7,Edit8,Edit44,Edit12,Edit9,CheckBox11\n")
    for i in range(30):
        # Percentages with fractions give amounts that need every digit.
        # Numbers with leading zeros: the workbook keeps them as text.
        f.write(f"{i:05d},کارمند {i},{1 + i % 20},{i % 2},{70000000 + 1234567 * i},{11000000 + 7 * i},{i % 30},"
                f"{33.3 + i / 7:.4f},{100 - i},{i % 3 * 11.7:.2f},{i % 5},{i % 4},{i % 3},{i % 2}\n")
    f.write("P-1,خطا,10,0,abc,0,5,50,100,0,0,0,0,0\n")
    f.write(",خطا دو,21,0,1,0,5,50,100,0,0,0,0,0\n")

def run(out, *more):
    r = subprocess.run([exe, "--base", base, "--out", out, *more, roster], capture_output=True)
    assert r.returncode == 1, (r.returncode, r.stderr)

csv_path = os.path.join(work, "out.csv")
xlsx_path = os.path.join(work, "out.xlsx")
explain_path = os.path.join(work, "explain.jsonl")
run(csv_path, "--explain", explain_path)
run(xlsx_path)
with open(csv_path, encoding="utf-8", newline="") as f:
    rows = list(csv.reader(f))
header, rows = rows[0], rows[1:]
# The components stand between the message and the total text E16.
total = header.index("E16")
components = range(5, total)
assert len(rows) == 32, len(rows)

book = openpyxl.load_workbook(xlsx_path)
assert book.sheetnames == ["احکام", "اطلاعات پایه"], book.sheetnames
sheet = book["احکام"]
assert sheet.sheet_view.rightToLeft, "the sheet does not read right to left"
assert sheet.freeze_panes == "A2", sheet.freeze_panes
cells = list(sheet.iter_rows(values_only=True))
assert cells[0][:5] == ("ردیف", "شماره پرسنلی", "نام و نام خانوادگی پرسنل", "وضعیت", "پیام"), cells[0][:5]
assert cells[0][5] == "ترمیم حقوق" and cells[0][-1] == "جمع کل حکم", (cells[0][5], cells[0][-1])
# Each component's header is the name its worked lines give it: the text of
# a step opens with the name of the field it sets.
with open(explain_path, encoding="utf-8") as f:
    steps = next(r for r in map(json.loads, f) if r["status"] == "ok")["steps"]
worked = {s["field"]: s["text"].split(" = ")[0] for s in steps}
for c in components:
    assert cells[0][c] == worked[header[c]], (header[c], cells[0][c], worked[header[c]])
assert cells[0][5 + header[5:].index("San")] == "افزایش سنواتی"  # the panel's caption
assert header[:3] == ["row", "PersonnelNo", "Edit1"], header[:3]
assert len(cells[0]) == len(header) == total + 1 and header[5] == "Tarmim"
assert len(cells) == 1 + len(rows), len(cells)

def exact(text):
    # libxlsxwriter writes a number with 16 significant digits.
    return float("%.16G" % float(text))

compared = 0
for i, (line, got) in enumerate(zip(rows, cells[1:]), start=2):
    assert got[0] == int(line[0]), (i, got[0], line[0])
    assert (got[1] or "") == line[1], (i, got[1], line[1])
    assert got[2] == line[2], (i, got[2], line[2])
    assert got[3] == ("محاسبه شد" if line[3] == "ok" else "خطا"), (i, got[3])
    assert (got[4] or "") == line[4], (i, got[4], line[4])
    fill = sheet.cell(row=i, column=1).fill.fgColor.rgb
    if line[3] == "ok":
        for c in components:
            assert isinstance(got[c], (int, float)), (i, header[c], got[c])
            assert got[c] == exact(line[c]), (i, header[c], got[c], line[c])
            assert sheet.cell(row=i, column=c + 1).number_format == "#,##0", (i, c)
            compared += 1
        # The total: the exact amount behind the rounded "E16" text.
        assert got[total] == exact(line[header.index("Koll")]), (i, got[total])
        assert round(got[total]) == int(line[total].split()[0].replace(",", "")), (i, got[total], line[total])
        assert fill in (None, "00000000"), (i, fill)
    else:
        assert all(v is None for v in got[5:]), (i, got[5:])
        assert fill.endswith("F8D7DA"), (i, fill)
assert compared == 30 * len(components), compared
# Some amounts carry fractions: the numbers are not rounded to rials.
assert any(float(v) != round(float(v)) for line in rows if line[3] == "ok" for v in line[5:total])
assert [r[1] for r in cells[1:4]] == ["00000", "00001", "00002"], cells[1:4]
assert cells[31][1] == "P-1" and cells[32][1] is None, (cells[31][1], cells[32][1])

base_sheet = list(book["اطلاعات پایه"].iter_rows(values_only=True))
assert base_sheet[1] == ("ضریب سال جدید", 90000), base_sheet[1]
assert [v for _, v in base_sheet[1:]] == [90000, 18, 104000000, 120000000, 130000000, 9000000, 9000000], base_sheet
print("workbook matches the CSV:", len(rows), "rows,", compared, "amounts")
