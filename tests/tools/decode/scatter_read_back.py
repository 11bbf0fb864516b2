"""rovantis-decode --scatter against figures worked out here from the same
lines: the count of valid fixes, their mean, CEP50/CEP95 as the
ceil(0.5 N)-th and ceil(0.95 N)-th smallest distance from the mean, and the
largest distance; and the count against the fixes --geojson finds."""
import json
import math
import random
import subprocess
import sys

TOOL = sys.argv[1]
SAMPLE = sys.argv[2]
A, F = 6378137.0, 1 / 298.257223563
E2 = F * (2 - F)


def run(args, text):
    out = subprocess.run([TOOL] + args, input=text.encode("latin-1"), capture_output=True, check=True)
    return out.stdout.decode()


def sentence(body):
    x = 0
    for c in body.encode():
        x ^= c
    return "$%s*%02X\r\n" % (body, x)


def ecef(lat, lon):
    la, lo = math.radians(lat), math.radians(lon)
    n = A / math.sqrt(1 - E2 * math.sin(la) ** 2)
    return (n * math.cos(la) * math.cos(lo), n * math.cos(la) * math.sin(lo), n * (1 - E2) * math.sin(la))


def enu(p, o):
    (x, y, z), (ox, oy, oz) = ecef(*p), ecef(*o)
    dx, dy, dz = x - ox, y - oy, z - oz
    la, lo = math.radians(o[0]), math.radians(o[1])
    e = -math.sin(lo) * dx + math.cos(lo) * dy
    n = -math.sin(la) * math.cos(lo) * dx - math.sin(la) * math.sin(lo) * dy + math.cos(la) * dz
    return e, n


def expected(fixes):
    # A fix's position keeps the receiver's resolution: minutes with four
    # decimals are degrees with six.
    fixes = [(round(a, 6), round(b, 6)) for a, b in fixes]
    lat = sum(f[0] for f in fixes) / len(fixes)
    lon = sum(f[1] for f in fixes) / len(fixes)
    d = sorted(math.hypot(*enu(f, (lat, lon))) for f in fixes)
    rank = lambda share: d[max(1, math.ceil(share * len(d) - 1e-9)) - 1]
    return {"count": len(fixes), "mean_lat": lat, "mean_lon": lon, "cep50_m": rank(0.5), "cep95_m": rank(0.95),
            "spread_m": d[-1]}


failures = []


def check(what, got, want):
    for key, value in want.items():
        # JSON carries metres to the millimetre, degrees to 1e-9.
        ok = got[key] == value if key == "count" else abs(got[key] - value) <= (6e-4 if key.endswith("_m") else 1e-9)
        if not ok:
            failures.append("%s: %s = %r, expected %r" % (what, key, got[key], value))


# A standing receiver's cloud (sigma 3 m), with lines that are no fix between.
rng = random.Random(20261230)
lines, fixes = [], []
for i in range(400):
    lat = 35.658194 + rng.gauss(0, 3) / 111000
    lon = 139.741194 + rng.gauss(0, 3) / 90300
    lat_min, lon_min = round((lat - 35) * 60, 4), round((lon - 139) * 60, 4)
    valid = i % 9 != 4
    lines.append(sentence("GPRMC,03%02d%02d.00,%s,35%07.4f,N,139%07.4f,E,000.0,000.0,120695,,,A"
                          % (i // 60 % 60, i % 60, "A" if valid else "V", lat_min, lon_min)))
    if valid:
        fixes.append((35 + lat_min / 60, 139 + lon_min / 60))
    if i % 50 == 7:
        lines.append("noise that is no sentence\r\n")
check("cloud", json.loads(run(["--scatter"], "".join(lines))), expected(fixes))

# A southern and western cloud, and the same point many times.
south = [sentence("GPRMC,120000,A,3352.%04d,S,07039.%04d,W,0,0,010100,,," % (1000 + i * 37 % 200, 5000 + i * 53 % 300))
         for i in range(30)]
check("south-west", json.loads(run(["--scatter"], "".join(south))),
      expected([(-(33 + (52 + (1000 + i * 37 % 200) / 1e4) / 60), -(70 + (39 + (5000 + i * 53 % 300) / 1e4) / 60))
                for i in range(30)]))
same = json.loads(run(["--scatter"], sentence("GPRMC,120000,A,3539.4917,N,13944.4717,E,0,0,010100,,,") * 5))
check("one place five times", same, {"count": 5, "cep50_m": 0, "cep95_m": 0, "spread_m": 0})

empty = json.loads(run(["--scatter"], "no fix here\r\n"))
if empty != {"count": 0, "mean_lat": None, "mean_lon": None, "cep50_m": None, "cep95_m": None, "spread_m": None}:
    failures.append("no fixes: %r" % empty)

# The same lines count as for --geojson (both receivers).
with open(SAMPLE, "rb") as f:
    sample = f.read().decode("latin-1")
points = [ft for ft in json.loads(run(["--geojson", "--today", "1995-06-12"], sample))["features"]
          if ft["geometry"]["type"] == "Point"]
got = json.loads(run(["--scatter"], sample))
if got["count"] != len(points):
    failures.append("sample: count %d, --geojson has %d points" % (got["count"], len(points)))

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("scatter figures agree")
