#!/usr/bin/env python3
"""Writes samples/import/power-losbanos-constructed.csv: a CONSTRUCTED wet season
(1 June - 30 September 2010) in the layout of the NASA POWER hourly point CSV, for a
grid cell near Los Banos, Laguna, Philippines (14.17 N, 121.25 E). The values are
invented from a fixed seed (not POWER data): warm humid days of 24-32 degrees C, an
afternoon shower on most days, humid nights with dew, a few sunny hours on most days.

    python3 samples/tools/make-power-sample.py samples
"""
import math
import random
import sys
from datetime import date, timedelta

PARAMETERS = [
    ("T2M", "MERRA-2 Temperature at 2 Meters (C)"),
    ("PRECTOTCORR", "MERRA-2 Precipitation Corrected (mm/hour)"),
    ("WS2M", "MERRA-2 Wind Speed at 2 Meters (m/s)"),
    ("RH2M", "MERRA-2 Relative Humidity at 2 Meters (%)"),
    ("ALLSKY_SFC_SW_DWN", "CERES SYN1deg All Sky Surface Shortwave Downward Irradiance (Wh/m^2)"),
    ("ALLSKY_SFC_SW_DNI",
     "CERES SYN1deg All Sky Surface Shortwave Downward Direct Normal Irradiance (Wh/m^2)"),
]


def main(folder):
    rnd = random.Random(20100601)
    first, last = date(2010, 6, 1), date(2010, 9, 30)
    lines = [
        "-BEGIN HEADER-",
        "CONSTRUCTED EXAMPLE for KEVRANOT: invented values in the layout of the NASA POWER "
        "hourly CSV; not data from NASA POWER",
        "NASA/POWER CERES/MERRA2 Native Resolution Hourly Data",
        "Dates (month/day/year): %s through %s in LST"
        % (first.strftime("%m/%d/%Y"), last.strftime("%m/%d/%Y")),
        "Location: Latitude  14.1700   Longitude 121.2500",
        "Elevation from MERRA-2: Average for 0.5 x 0.625 degree lat/lon region = 36.42 meters",
        "The value for missing source data that cannot be computed or is outside of the "
        "sources availability range: -999",
        "Parameter(s):",
    ]
    lines += ["%-18s%s" % p for p in PARAMETERS]
    lines.append("-END HEADER-")
    lines.append("YEAR,MO,DY,HR," + ",".join(p[0] for p in PARAMETERS))
    d = first
    n = 0
    while d <= last:
        doy = (d - first).days
        cloud = min(1.0, max(0.0, rnd.gauss(0.55, 0.25)))      # the day's cloudiness
        shower_hour = rnd.choice([13, 14, 15, 16, 17]) if rnd.random() < 0.7 else None
        shower = rnd.uniform(2, 25) if shower_hour else 0.0
        night_rain = rnd.random() < 0.15
        mean = 27.6 + 0.8 * math.sin(doy / 122 * math.pi) - 1.2 * cloud
        for hr in range(24):
            mid = hr + 0.5                                        # HR is the hour's start
            t = mean + 3.6 * math.cos((mid - 14.5) / 24 * 2 * math.pi) + rnd.gauss(0, 0.35)
            sun_height = max(0.0, math.sin((mid - 6.0) / 12.5 * math.pi)) if 6 <= mid <= 18.5 else 0
            ghi = 1000 * sun_height * (1 - 0.7 * cloud) * rnd.uniform(0.85, 1.05)
            dni = 900 * sun_height * max(0.0, 1 - 1.25 * cloud) * rnd.uniform(0.6, 1.1)
            rain = 0.0
            if shower_hour is not None and shower_hour <= hr < shower_hour + 2:
                rain = shower * (0.65 if hr == shower_hour else 0.35)
                t -= 2.5
                dni *= 0.1
                ghi *= 0.3
            if night_rain and 1 <= hr <= 3:
                rain = rnd.uniform(0.2, 3)
            rh = 100 - 4.3 * (t - 22.0) + rnd.gauss(0, 2.5) + (8 if rain > 0 else 0)
            rh = min(99.5, max(55.0, rh))
            wind = max(0.2, 1.4 + 1.2 * sun_height + rnd.gauss(0, 0.45))
            values = [t, rain, wind, rh, ghi, dni]
            text = ["%.2f" % v for v in values]
            n += 1
            if n % 911 == 400:                                   # an isolated missing hour
                text[0] = "-999"
            lines.append("%d,%d,%d,%d,%s" % (d.year, d.month, d.day, hr, ",".join(text)))
        d += timedelta(days=1)
    with open(folder + "/import/power-losbanos-constructed.csv", "w", newline="\n") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "samples")
