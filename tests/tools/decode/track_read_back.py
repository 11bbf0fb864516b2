"""GPX and GeoJSON from rovantis-decode, read back by outside readers.

The GPX goes through GPSBabel, the GeoJSON through Python's json parser.
Both must hold every valid fix of the input once, in the segments the
input's breaks make, at the position the receiver's digits give (not
rounded through the DMS texts) and at the time the line JSON shows.

usage: track_read_back.py ROVANTIS-DECODE
"""
import csv
import io
import json
import re
import subprocess
import sys
import xml.etree.ElementTree as ET

TOOL = sys.argv[1]
TODAY = ["--today", "1995-06-12"]
TEMPLATE = ("SONY01950612b030405N3539295E1394428300123045090950612b030406E5B"
            "AAAFAAAAFAAAAFAAAAFAAAAFAAAAFAAAAFAAAAFAC00A0")
assert len(TEMPLATE) == 108


def ips(second, lat_tenths, lon_tenths, hemisphere="N", east_west="E"):
    """A record at 03:mm:ss with the position in tenths of a second of arc."""
    def dms(tenths, degree_digits):
        d, rest = divmod(tenths, 36000)
        m, rest = divmod(rest, 600)
        s, t = divmod(rest, 10)
        return f"{d:0{degree_digits}d}{m:02d}{s:02d}{t}"
    minute, sec = divmod(second, 60)
    time = f"950612b03{minute:02d}{sec:02d}"
    record = (TEMPLATE[:6] + time + hemisphere + dms(lat_tenths, 2) + east_west + dms(lon_tenths, 3)
              + TEMPLATE[36:])
    assert len(record) == 108
    exact = (lat_tenths / 36000 * (-1 if hemisphere in "Ss" else 1),
             lon_tenths / 36000 * (-1 if east_west == "W" else 1), 5)
    return record, exact


def sentence(body):
    """The body between "$" and "*" with its checksum."""
    checksum = 0
    for c in body.encode("latin-1"):
        checksum ^= c
    return f"${body}*{checksum:02X}"


def rmc(talker, time, lat_minutes, lon_minutes, decimals, ns="N", ew="E", status="A"):
    """A sentence with the position in minutes, written with `decimals` decimals."""
    def field(minutes, degree_digits):
        d, m = divmod(minutes, 60)
        return f"{int(d):0{degree_digits}d}{m:0{3 + decimals}.{decimals}f}"
    lat, lon = field(lat_minutes, 2), field(lon_minutes, 3)
    line = sentence(f"{talker}RMC,{time},{status},{lat},{ns},{lon},{ew},012.3,123.4,120695,003.1,W")

    def value(text, degree_digits):
        return int(text[:degree_digits]) + float(text[degree_digits:]) / 60
    # Minutes with k decimals are written with k + 2 decimals of a degree.
    exact = (value(lat, 2) * (-1 if ns == "S" else 1), value(lon, 3) * (-1 if ew == "W" else 1), decimals + 2)
    return line, exact


def make_input():
    """Lines with their line ends, the exact position of each fix, segments."""
    out, fixes, segments = [], [], []
    # A damaged sentence (one bit flipped, the checksum kept): shown, never a point.
    damaged = rmc("GP", "115959", 35 * 60 + 39.491, 139 * 60 + 44.47, 3)[0]
    out.append(damaged[:18] + chr(ord(damaged[18]) ^ 4) + damaged[19:] + "\r\n")
    # A: IPS-3000 records as the monitor records them (CR LF, then CR LF).
    segment = []
    for i in range(30):
        line, exact = ips(i, 35 * 36000 + 39 * 600 + 7 * i, 139 * 36000 + 44 * 600 + 11 * i)
        out.append(line + "\r\n\r\n")
        segment.append(exact)
    segments.append(segment)
    out.append(ips(30, 0, 0, hemisphere="n")[0] + "\r\n\r\n")  # no valid fix: the segment ends
    # B: another talker, southern and western, lines ended by a bare CR.
    segment = []
    for i in range(20):
        line, exact = rmc("GN", f"1200{i:02d}", 33 * 60 + 52.0710 + 0.0137 * i, 151 * 60 + 12.4392 + 0.0071 * i, 4,
                          ns="S", ew="W")
        out.append(line + "\r")
        segment.append(exact)
    segments.append(segment)
    # C: two minutes later, five minute decimals and fractions of a second;
    # other lines between the fixes end nothing.
    segment = []
    for i in range(10):
        line, exact = rmc("GP", f"1202{20 + i:02d}.50", 35 * 60 + 0.123456 * i, 0.5 + 0.00001 * i, 5)
        out.append(line + "\n")
        segment.append(exact)
        # The cycle's own GGA and GSA after the RMC: the point carries them.
        out.append(sentence(f"GPGGA,1202{20 + i:02d}.50,3539.491,N,13944.47,E,1,05,1.5,12.0,M,,,,") + "\r\n")
        out.append(sentence("GPGSA,A,3,01,02,03,04,05,,,,,,,,2.5,1.5,2.0") + "\r\nSONY01\r\n")
    segments.append(segment)
    out.append(rmc("GP", "120300", 0, 0, 3, status="V")[0] + "\r\n")
    # D: one point alone, west of Greenwich.
    line, exact = ips(59, 10, 36000 * 10, east_west="W")
    out.append(line + "\r\n")
    segments.append([exact])
    return "".join(out), segments


def run(args, data, stderr=False):
    result = subprocess.run([TOOL, *args, *TODAY], input=data.encode("latin-1"), capture_output=True, check=True)
    return (result.stdout, result.stderr) if stderr else result.stdout


def dms_of(item):
    """(sign, total in the item's unit, unit in seconds) from ' S 033ﾟ52'04"' or ' N 035ﾟ39'29.5"'."""
    m = re.fullmatch(r" ([NSEW]) (\d{3})ﾟ(\d{2})'(\d{2})(?:\.(\d))?\"", item)
    assert m, item
    sign = -1 if m[1] in "SW" else 1
    seconds = (int(m[2]) * 60 + int(m[3])) * 60 + int(m[4])
    if m[5] is None:
        return sign, seconds, 1.0
    return sign, seconds * 10 + int(m[5]), 0.1


def time_of(item):
    """'1995/06/12' and '03:04:05' from ' GPS: 1995/06/12 (MON) 03:04:05'."""
    m = re.fullmatch(r" \w+: (\d{4}/\d\d/\d\d)(?: \(\w+\) |     )(\d\d:\d\d:\d\d)", item)
    assert m, item
    return m[1], m[2]


def main():
    data, segments = make_input()
    expected = [fix for segment in segments for fix in segment]
    failures = []

    def check(condition, message):
        if not condition:
            failures.append(message)

    # What the monitor shows for the same lines.
    shown = [json.loads(line) for line in run([], data).decode("utf-8").splitlines()]
    valid = [line for line in shown if line["kind"] in ("ips", "rmc") and line["valid"] == 1]
    check(len(valid) == len(expected) + 1, f"{len(valid)} valid lines shown, {len(expected)} made and 1 damaged")
    valid = valid[1:]  # the damaged sentence is shown as the window shows it, but never tracked

    # GPX through GPSBabel: every point, its place and its UTC time.
    gpx, told = run(["--gpx"], data, stderr=True)
    check(b"1 sentences with a missing or wrong checksum left out" in told, f"not told on stderr: {told!r}")
    told = run(["--scatter"], data, stderr=True)[1]
    check(b"1 sentences with a missing or wrong checksum left out" in told, f"--scatter: not told on stderr: {told!r}")
    check(run(["--gpx", "--jst"], data) == gpx, "Japan time changes the GPX: its times are UTC whatever is shown")
    with open("track_read_back.gpx", "wb") as f:
        f.write(gpx)
    babel = subprocess.run(["gpsbabel", "-t", "-i", "gpx", "-f", "track_read_back.gpx", "-o", "unicsv,utc=0", "-F", "-"],
                           capture_output=True, check=True, text=True)
    points = list(csv.DictReader(io.StringIO(babel.stdout)))
    check(len(points) == len(expected), f"GPSBabel reads {len(points)} points, {len(expected)} expected")
    for n, (point, line, exact) in enumerate(zip(points, valid, expected)):
        lat, lon = float(point["Latitude"]), float(point["Longitude"])
        # Written to the receiver's resolution, read back with 6 decimals.
        tolerance = 0.5 * 10 ** -exact[2] + 0.5e-6 + 1e-12
        check(abs(lat - exact[0]) <= tolerance and abs(lon - exact[1]) <= tolerance,
              f"point {n}: {lat},{lon} is not the receiver's {exact}")
        for value, item in ((lat, line["items"][0]), (lon, line["items"][1])):
            sign, total, unit = dms_of(item)
            check(abs(value * sign * 3600 / unit - total) <= 0.5 + 1e-3,
                  f"point {n}: {value} does not show as {item!r}")
            check(value == 0 or (value < 0) == (sign < 0), f"point {n}: {value} in the wrong hemisphere for {item!r}")
        date, time = time_of(line["items"][2])
        check(point["Date"] == date and point["Time"][:8] == time,
              f"point {n}: {point['Date']} {point['Time']} is not the shown {date} {time}")
    check(points[len(segments[0])]["Time"] == "12:00:00", "bare CR lines are lines")
    check(points[len(segments[0]) + len(segments[1])]["Time"] == "12:02:20.500", "fractions of a second are kept")
    tracks = ET.fromstring(gpx).findall("{http://www.topografix.com/GPX/1/1}trk")
    check(len(tracks) == 1, f"{len(tracks)} tracks")
    trksegs = tracks[0].findall("{http://www.topografix.com/GPX/1/1}trkseg")
    check([len(s) for s in trksegs] == [len(s) for s in segments],
          f"GPX segments of {[len(s) for s in trksegs]} points, made {[len(s) for s in segments]}")

    # GeoJSON through the json parser.
    collection = json.loads(run(["--geojson"], data))
    check(collection["type"] == "FeatureCollection", "not a FeatureCollection")
    features = collection["features"]
    geo_points = [f for f in features if f["geometry"]["type"] == "Point"]
    check(len(geo_points) == len(expected), f"{len(geo_points)} GeoJSON points, {len(expected)} expected")
    for n, (feature, exact, point) in enumerate(zip(geo_points, expected, points)):
        lon, lat = feature["geometry"]["coordinates"]
        tolerance = 0.5 * 10 ** -exact[2] + 1e-12
        check(abs(lat - exact[0]) <= tolerance and abs(lon - exact[1]) <= tolerance,
              f"GeoJSON point {n}: {lat},{lon} is not {exact}")
        props = feature["properties"]
        date, time = props["time"].rstrip("Z").split("T")
        check(date == point["Date"].replace("/", "-") and time[:8] == point["Time"][:8]
              and float(time[6:]) == float(point["Time"][6:]),
              f"GeoJSON point {n}: {props['time']} against GPX {point['Date']} {point['Time']}")
        is_ips = n < len(segments[0]) or n == len(expected) - 1
        with_gga = len(segments[0]) + len(segments[1]) <= n < len(expected) - 1
        check(("dop_class" in props) == is_ips and ("hdop" in props) != is_ips,
              f"GeoJSON point {n}: DOP class for the IPS-3000, HDOP for NMEA: {props}")
        if is_ips:
            check(props["altitude"] == 123 and props["satellites_in_use"] == 5 and props["dop_class"] == "5",
                  f"GeoJSON point {n}: {props}")
            check(props["speed"] == 12.5 and props["course"] == 90, f"GeoJSON point {n}: {props}")
        else:
            check(props["speed"] == round(12.3 * 1852 / 3600, 3) and props["course"] == 123.4,
                  f"GeoJSON point {n}: {props}")
            values = (props["altitude"], props["satellites_in_use"], props["hdop"])
            check(values == ((12, 5, 1.5) if with_gga else (None, None, None)),
                  f"GeoJSON point {n}: the cycle's GGA {values}")
    # GPX carries the same, with the GSA's fix and DOPs.
    ns = "{http://www.topografix.com/GPX/1/1}"
    gpx_points = ET.fromstring(gpx).findall(f".//{ns}trkpt")
    first_gga = len(segments[0]) + len(segments[1])
    extras = [(e.tag.removeprefix(ns), e.text) for e in gpx_points[first_gga]
              if e.tag.startswith(ns) and e.tag != f"{ns}extensions"]
    check(extras == [("ele", "12"), ("time", "1995-06-12T12:02:20.50Z"), ("fix", "3d"), ("sat", "5"),
                     ("hdop", "1.5"), ("vdop", "2"), ("pdop", "2.5")], f"GPX point {first_gga}: {extras}")
    lines = [f for f in features if f["geometry"]["type"] == "LineString"]
    check([len(f["geometry"]["coordinates"]) for f in lines] == [len(s) for s in segments if len(s) > 1],
          f"LineStrings of {[len(f['geometry']['coordinates']) for f in lines]} positions")
    for f in lines:
        members = [p["geometry"]["coordinates"] for p in geo_points
                   if p["properties"]["segment"] == f["properties"]["segment"]]
        check(f["geometry"]["coordinates"] == members, f"segment {f['properties']['segment']}: line and points differ")

    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
