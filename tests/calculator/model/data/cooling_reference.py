#!/usr/bin/env python3
"""Cooling degrees of the sample station file, computed apart from the program.

Reads samples/import/amedas-sample.csv with Python's csv module, takes the column
named "気温(℃)", gives every hour 1..24 to its own date (an hour 0 to the day before),
leaves out the missing mark 999, rounds each daily mean half up to whole degrees and
adds 20 - M for 0 < M < 20. Prints the day lines of the calculation panel and x, c.

    python3 tests/calculator/model/data/cooling_reference.py 2010/06/01 10
"""
import csv
import datetime
import pathlib
import sys
from decimal import Decimal, ROUND_HALF_UP

root = pathlib.Path(__file__).resolve().parents[4]
rows = list(csv.reader(open(root / "samples/import/amedas-sample.csv", encoding="cp932", newline="")))
temp = rows[1].index("気温(℃)")
days = {}
for r in rows[2:]:
    d = datetime.date(*map(int, r[0].split("/")))
    if int(r[1]) == 0:
        d -= datetime.timedelta(days=1)
    t = Decimal(r[temp])
    if t != 999:
        days.setdefault(d, []).append(t)

start = datetime.date(*map(int, sys.argv[1].split("/")))
period = int(sys.argv[2])
x = 0
for i in range(period):
    d = start + datetime.timedelta(days=i)
    v = days.get(d, [])
    s = sum(v) if v else Decimal(0)
    m = int((s / len(v)).quantize(Decimal(1), rounding=ROUND_HALF_UP)) if v else 0
    if 0 < m < 20:
        x += 20 - m
    print(f"{d:%Y/%m/%d} {f'{s:.1f}':>5}/{len(v):2d} {m:2d}.{x}")
print("x =", x, " c =", 1 + Decimal("0.01") * x)
