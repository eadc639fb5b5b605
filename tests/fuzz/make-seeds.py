#!/usr/bin/env python3
"""Writes the seed inputs (seed-*) of every fuzz target into corpus/<target>/: the sample
data set (samples/) and the sample run's result tables, cut short so that the fuzzer
works on small files. Inputs of other names in the corpus (those that once showed a
fault) are left alone. Run from anywhere; CP932 and CR LF as the programs write."""
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.normpath(os.path.join(here, "..", ".."))
samples = os.path.join(root, "samples")
results = os.path.join(root, "tests", "simulator", "model", "engine", "data", "sample")


def read(path):
    with open(path, "rb") as f:
        return f.read()


def lines_of(data):
    return data.decode("cp932").splitlines()


def text(lines):
    return ("\r\n".join(lines) + "\r\n").encode("cp932")


def write(target, name, data):
    folder = os.path.join(here, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "seed-" + name), "wb") as f:
        f.write(data)


def sample(*parts):
    return read(os.path.join(samples, *parts))


def cut_table(name, blocks, rows):
    """The heading line and the first `rows` data lines of the first `blocks` blocks."""
    out, block, kept = [], 0, 0
    for line in lines_of(read(os.path.join(results, name))):
        tag = line.split(",", 1)[0]
        if tag == "I":
            block += 1
            kept = 0
            if block > blocks:
                break
        elif tag == "D":
            kept += 1
            if kept > rows:
                continue
        out.append(line)
    return text(out)


def download_layout(table_lines):
    """The sample station file's hours in the layout of the weather service's download
    site: date and hour in one item, midnight as 0:00 of the next day, quality figures."""
    out = ["ダウンロードした時刻：2010/10/01 10:00:00", ""]
    cols = ["気温(℃)"] * 3 + ["降水量(mm)"] * 4 + ["風速(m/s)"] * 2 + ["日照時間(時間)"] * 3
    out.append("," + ",".join(["サンプル"] * len(cols)))
    out.append("年月日時," + ",".join(cols))
    out.append(",,品質情報,均質番号,,現象なし情報,品質情報,均質番号,,風向,,品質情報,均質番号")
    for line in table_lines:
        items = line.split(",")
        if len(items) < 7 or not items[1].isdigit():
            continue
        y, m, d = (int(x) for x in items[0].split("/"))
        hour = int(items[1])
        if hour == 24:  # midnight: 0:00 of the next day (the sample stays inside one month)
            d, hour = d + 1, 0
        temp, rain, wind, direction, sun = items[2], items[3], items[4], items[5], items[6]
        nothing = "1" if rain == "0.0" else "0"
        out.append(f"{y}/{m}/{d} {hour}:00:00,{temp},8,1,{rain},{nothing},8,1,{wind},{direction},{sun},8,1")
    return text(out)


def main():
    write("exec", "sample.OXP", sample("実行", "サンプル実行.OXP", "サンプル実行.OXP"))
    write("grow", "sample.OGP", sample("生育", "サンプル生育.OGP"))
    write("env", "sample.OEP", sample("栽培", "サンプル栽培.OEP"))
    write("inherit", "sample.OIH", sample("遺伝系統", "サンプル4系統3レース.OIH"))
    write("stump", "sample.OSP", sample("株情報", "サンプル株.OSP"))
    weather = lines_of(sample("気象", "サンプル気象.OWE"))
    write("weather", "sample-10days.OWE", text(weather[:11]))
    write("morvican", "sample-10days.SAV", text(lines_of(sample("morvican", "サンプル地点.SAV"))[:10]))
    write("dew", "sample-10days.csv", text(lines_of(sample("import", "dew-sample.csv"))[:12]))

    amedas = lines_of(sample("import", "amedas-sample.csv"))
    table = amedas[:2 + 48]  # title, headings and the hours of two days
    write("amedas", "sample-2days.csv", text(table))
    write("amedas", "sample-2days-download.csv", download_layout(table))
    write("station", "sample-2days-download.csv", download_layout(table))
    write("station", "sample-2days.csv", text(table))
    write("ear_station", "sample-2days.csv", text(table))
    write("ear_station", "sample-2days-download.csv", download_layout(table))

    # The constructed POWER season, two days, and the same hours as a plain hourly CSV.
    with open(os.path.join(samples, "import", "power-losbanos-constructed.csv"), "rb") as f:
        power = f.read().decode("ascii").splitlines()
    end = power.index("-END HEADER-")
    power = power[:end + 2 + 48]
    power_bytes = ("\n".join(power) + "\n").encode("ascii")
    generic = ["timestamp,temperature,precipitation,wind_speed,relative_humidity,dni"]
    for line in power[end + 2:]:
        y, mo, dy, hr, t, p, w, rh, ghi, dni = line.split(",")
        generic.append("%s-%02d-%02dT%02d:00,%s,%s,%s,%s,%s" % (
            y, int(mo), int(dy), int(hr) + 1, t, p, w, rh, dni))
    generic_bytes = ("\n".join(generic) + "\n").encode("ascii")
    for target in ["amedas", "hourly", "ear_station"]:
        write(target, "power-2days.csv", power_bytes)
        write(target, "generic-2days.csv", generic_bytes)

    work = "/work/sample"
    write("settings", "kevranot.ini", text(
        ["[Path]"] + [f'{key}="{work}/{folder}/"' for key, folder in
                      [("Morvic", "morvican"), ("栽培", "栽培"), ("実行", "実行"), ("遺伝系統", "遺伝系統"),
                       ("生育", "生育"), ("株情報", "株情報"), ("気象", "気象")]] +
        [f'Amedas="{work}/import/amedas-sample.csv"', f'Moist="{work}/import/dew-sample.csv"',
         "ExcelData=\"\"", "[Ext]", "Morvic=SAV", "[Excel]", "Count=2",
         'Sheet0=""', f'Sheet1="{work}/表/病斑数.xlsx"']))
    write("settings", "halverin.ini", text(
        ["[Params]", "K=70", "a=0.00002", "b=0.9", "EIL=69.43", "Day_Max=50", "Day_Interval=10",
         "z=15.00", "f=1", "h=1", "j=1", "m=1", "title=サンプル", "出穂日=2010/08/01",
         "計算開始日=2010/08/01", "低温計算期間=20", "低温係数=1.12",
         "[Files]", f"AMeDAS={work}/import/amedas-sample.csv", "5mm=サンプル実行",
         "[5mm]", "index=1", "[About]", "Mail="]))
    write("fungus", "sample.txt", sample("菌動態.txt"))

    lesions = cut_table("病斑数5mm累計.CSV", 2, 5)
    ratio = cut_table("病斑面積率.CSV", 2, 5)
    for target in ["report_rows", "graph_data", "grid_rows", "table_groups", "ear_lesion", "tidy_table"]:
        write(target, "lesions-5mm.CSV", lesions)
        write(target, "area-ratio.CSV", ratio)
    write("tidy_table", "penetration-ratio.CSV", cut_table("侵入率比.CSV", 2, 5))

    # Dumps as the engine writes them (a plant file and a population file, cut short).
    write("tidy_dump", "plant.CSV", text([
        "開始日,終了日,生育日数,感染最大葉,初期感染葉,イネレコード数,葉数",
        '2010/06/10,2010/06/12,2,7,"L1-Pia",1,2,8,:',
        "日付,侵入率変動係数,侵入定着率(12),(15),(18),(21),(24),(3),(6),(9)",
        "2010/06/10,0.1,0,0,0,0,0,0,0.5,0.25,:",
        "2010/06/11,0.1,0,0,0,0,0,0,0.5,0.25,:"]))
    write("tidy_dump", "population.CSV", text([
        "成長開始日,菌レース名,菌レース値,菌数",
        "2010/06/20,R-A,9,0,:",
        "日付,病斑長径,潜伏中の病斑数, 病斑面積,付着分生胞子数(12),(15)",
        "2010/06/20,0.1,0,1,0,0,:"]))
    # A run record as a run writes it.
    write("run_record", "run-record.json", ("""{
  "record": "kevranot run record",
  "record_version": 1,
  "program": "KEVRANOT",
  "version": "1.0.0.0",
  "revision": "0123456789abcdef0123456789abcdef01234567",
  "command": "kevranot-cli run サンプル実行",
  "arguments": ["kevranot-cli", "run", "サンプル実行"],
  "title": "サンプル実行",
  "season_year": 2010,
  "threads": 2,
  "row_mode": 6,
  "dumps": true,
  "tidy": false,
  "start": "2026-12-17T23:10:04+00:00",
  "end": "2026-12-17T23:10:06+00:00",
  "host": "node1",
  "data_sets": [
    {"kind": "weather", "title": "サンプル気象", "file": "サンプル気象.OWE", "path": "/d/気象/サンプル気象.OWE",
     "sha256": "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855",
     "copy": "run-inputs/サンプル気象.OWE"}
  ]
}
""").encode("utf-8"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
