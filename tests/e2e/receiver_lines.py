"""Lines as receivers send them, and what rovantis-decode makes of them."""

import json
import subprocess

# A real record from the test data of the decoder, field by field:
# SONY 01 950612b030405 N 3539295 E 13944283 00123 045 090 950612b030406 E 5 B
# AAAFA x 8  C 00 A 0
IPS_FIELDS = dict(rom="01", fix_time="950612b030405", hemisphere="N", lat="3539295", east="E",
                  lon="13944283", altitude="00123", speed="045", heading="090",
                  calc_time="950612b030406", dop="E", satellites="5", datum="B",
                  channels="AAAFA" * 8, tcxo="C", unused="00", mode="A", last="0")


def ips_record(**changes):
    """One IPS-3000 record of 108 characters with its line end."""
    fields = dict(IPS_FIELDS, **changes)
    record = "SONY" + "".join(fields[k] for k in IPS_FIELDS)
    assert len(record) == 108, (len(record), record)
    return (record + "\r\n").encode("ascii")


def ips_track(count, start_second=5):
    """Records of a moving receiver: every one has its own position and time."""
    records = []
    for i in range(count):
        second = start_second + i
        stamp = "950612b03%02d%02d" % (4 + second // 60, second % 60)
        records.append(ips_record(fix_time=stamp, calc_time=stamp,
                                  lat="35392%02d" % (10 + i * 7 % 90), lon="1394428%d" % (i % 10)))
    return records


def nmea(body):
    checksum = 0
    for byte in body.encode("ascii"):
        checksum ^= byte
    return f"${body}*{checksum:02X}\r\n".encode("ascii")


def rmc(time="123519", status="A", lat="3539.491", ns="N", lon="13944.470", ew="E", speed="000.5",
        course="054.7", date="120695"):
    return nmea(f"GPRMC,{time},{status},{lat},{ns},{lon},{ew},{speed},{course},{date},003.1,W")


def gga(time="123519"):
    return nmea(f"GPGGA,{time},3539.491,N,13944.470,E,1,08,0.9,545.4,M,46.9,M,,")


def vtg():
    return nmea("GPVTG,054.7,T,034.4,M,000.5,N,000.9,K,A")


def nmea_block(sentence):
    """A sentence followed by the next one, as a receiver that sends no GGA,
    GSA or GSV streams them: the port reports received data in blocks of 110
    bytes or more."""
    block = sentence + vtg()
    while len(block) < 110:
        block += vtg()
    return block


class Decoder:
    """rovantis-decode: the monitor's decisions for each line, as JSON."""

    def __init__(self, build, *flags):
        self.argv = [str(build / "bin" / "rovantis-decode"), "--today", "1995-06-12", *flags]

    def decode(self, lines):
        text = b"".join(line if line.endswith(b"\n") else line + b"\r\n" for line in lines)
        result = subprocess.run(self.argv, input=text, capture_output=True, check=True, timeout=30)
        return [json.loads(row) for row in result.stdout.decode("utf-8").splitlines()]

    def clipboard(self, line):
        """The command the monitor places on the clipboard for one line, or
        None when the line leaves the clipboard as it was."""
        value = self.decode([line])[0]["clipboard"]
        return None if value is None else value.encode("utf-8")
