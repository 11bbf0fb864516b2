"""rovantis-decode against another NMEA decoder (gpsdecode -j, Debian's
gpsd-clients) on the same recordings: altitude, satellites used and HDOP of
every GGA, and every GPS satellite's elevation, azimuth and SNR of every
whole GSV cycle. Recordings are made here from rovantis-sim's receiver
profiles, through a pseudo-terminal as a receiver sends them. Prints the
share that agrees; fails below 95 %.

usage: agree_gpsdecode.py ROVANTIS-DECODE ROVANTIS-SIM
"""
import json
import os
import select
import shutil
import subprocess
import sys
import tempfile
import time
import tty

DECODE, SIM = sys.argv[1], sys.argv[2]
# Not among them: the simulator's --talker gnss, one GSA a system. There
# altitude, HDOP and every GPS satellite agree too, but gpsdecode's count of
# satellites used (its SKY's uSat, 12 to 14) is not the GGA's (27, as many as
# the five GSAs name), so that field cannot be compared with it.
PROFILES = [
    ["--seed", "1"],
    ["--seed", "2", "--opener", "gga"],
    ["--seed", "3", "--talker", "gn", "--opener", "zda"],
    ["--seed", "4", "--talker", "mixed"],
]
SECONDS = 150


def record(options, folder):
    """The bytes a simulated receiver sends for SECONDS fixes, read off its terminal."""
    link = os.path.join(folder, "com")
    sim = subprocess.Popen([SIM, "--link", link, "--kind", "nmea", "--no-pace", "--rate", "100", "--count", str(SECONDS),
                            "--invalid-start", "0", "--start-time", "2025-06-12T03:04:05Z", *options],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = time.monotonic() + 10
    while not os.path.islink(link) and time.monotonic() < deadline:
        time.sleep(0.02)
    fd = os.open(link, os.O_RDWR | os.O_NOCTTY)
    tty.setraw(fd)
    data, quiet_since = b"", time.monotonic()
    while time.monotonic() - quiet_since < 1.0:
        ready, _, _ = select.select([fd], [], [], 0.1)
        if ready:
            try:
                chunk = os.read(fd, 1 << 16)
            except OSError:
                break
            if not chunk:
                break  # the simulator has ended
            data += chunk
            quiet_since = time.monotonic()
    os.close(fd)
    sim.terminate()
    sim.wait()
    return data


def ours(data):
    """Per GGA time: (altitude, satellites used, HDOP); per whole GSV cycle, in
    order: the GPS satellites {prn: (elevation, azimuth, snr)}."""
    out = subprocess.run([DECODE, "--today", "2025-06-12"], input=data, capture_output=True, check=True).stdout
    fixes, skies = {}, []
    for raw, line in zip(data.split(b"\r\n"), out.decode("utf-8").splitlines()):
        shown = json.loads(line)
        receiver = shown["receiver"]
        if shown["kind"] == "gga" and shown["valid"] is None and receiver["altitude_m"] is not None:
            fixes[raw.split(b",")[1][:6].decode()] = (receiver["altitude_m"], receiver["satellites_used"],
                                                     receiver["hdop"])
        fields = raw.split(b"*")[0].split(b",")
        if shown["kind"] == "gsv" and raw[:3] in (b"$GP", b"$GN") and fields[1] == fields[2]:
            skies.append({s["prn"]: (s["elevation"], s["azimuth"], s["snr"])
                          for s in receiver["sky"] or [] if s["talker"] in ("GP", "GN") and s["prn"] <= 32})
    return fixes, skies


def theirs(data):
    out = subprocess.run(["gpsdecode", "-j"], input=data, capture_output=True, check=True).stdout
    fixes, skies = {}, []
    for line in out.decode("utf-8", "replace").splitlines():
        report = json.loads(line)
        if report.get("class") == "TPV" and "altMSL" in report:
            fixes[report["time"][11:19].replace(":", "")] = report
        if report.get("class") == "SKY" and "satellites" in report:
            skies.append(report)
    return fixes, skies


def main():
    if shutil.which("gpsdecode") is None:
        print("gpsdecode not found (apt-get install gpsd-clients)")
        return 1
    agree = total = 0
    with tempfile.TemporaryDirectory() as folder:
        # A recording of each profile, kept for a look at what disagreed.
        keep = os.environ.get("KEEP_RECORDINGS")
        for options in PROFILES:
            data = record(options, folder)
            if keep:
                with open(os.path.join(keep, "-".join(options).replace("--", "") + ".nmea"), "wb") as f:
                    f.write(data)
            our_fixes, our_skies = ours(data)
            their_fixes, their_skies = theirs(data)
            a = t = 0
            # gpsd reports a cycle as a TPV (at the GGA's time) and a SKY
            # after each talker's GSV cycle, around it: the SKYs next to a
            # TPV are that cycle's.
            near = {}
            out = subprocess.run(["gpsdecode", "-j"], input=data, capture_output=True, check=True).stdout
            reports = [json.loads(line) for line in out.decode("utf-8", "replace").splitlines()]
            times = [r["time"][11:19].replace(":", "") if r.get("class") == "TPV" and "time" in r else None
                     for r in reports]
            for i, when in enumerate(times):
                if when is None:
                    continue
                for j in range(max(0, i - 3), min(len(reports), i + 4)):
                    if reports[j].get("class") == "SKY":
                        near.setdefault(when, []).append(reports[j])
            for when, (altitude, used, hdop) in our_fixes.items():
                t += 1
                tpv = their_fixes.get(when)
                skies = near.get(when, [])
                if tpv and abs(tpv["altMSL"] - altitude) < 0.05 and any(
                        sky.get("uSat") == used and abs(sky.get("hdop", -1) - hdop) < 0.005 for sky in skies):
                    a += 1
            # Every whole GSV cycle's GPS satellites, as some SKY of gpsd's lists them.
            their_gps = {frozenset((s["PRN"], round(s["el"]), round(s["az"]),
                                    None if s.get("ss") in (None, 0) else round(s["ss"]))
                                   for s in r["satellites"] if s.get("gnssid", 0) == 0 and s["PRN"] <= 32)
                         for r in their_skies}
            for sky in our_skies:
                if not sky:
                    continue
                t += 1
                if frozenset((prn, *values) for prn, values in sky.items()) in their_gps:
                    a += 1
            print(f"{' '.join(options):32} {a:5d} of {t:5d} lines agree ({100 * a / max(t, 1):.1f} %)")
            agree += a
            total += t
    share = 100 * agree / max(total, 1)
    print(f"all profiles: {agree} of {total} ({share:.1f} %)")
    return 0 if total > 0 and share >= 95 else 1


if __name__ == "__main__":
    sys.exit(main())
