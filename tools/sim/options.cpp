/*
 * Turns the program's arguments into a filled Options, an error text or a request for help.
 * ParseOptions looks each option name up in a table of setters; a setter checks the text, writes
 * to one local Options and answers whether the value was good. Rules that join two options wait
 * until the arguments are read, so their order does not matter. The first problem ends the parse,
 * and options are handed out only when nothing failed.
 */
#include "tools/sim/options.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>

#include "tools/sim/utc_time.h"

namespace sim {
namespace {

// The whole text has to be one number within lo..hi, both ends included. from_chars stops without
// an error at the first character that does not fit, so the comparison of the end pointer is what
// turns down "12x". A number too large for T comes back as an error code, not wrapped, and an
// unsigned T refuses a minus sign.
template <typename T>
std::optional<T> Integer(std::string_view text, T lo, T hi) {
  T v{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi) return std::nullopt;
  return v;
}

}  // namespace

// A hemisphere letter is cut off and becomes the sign: "70.6W" with 'E', 'W' and 180 is read as
// 70.6 and returned as -70.6. The letters are matched exactly, so a small "w" stays in the text
// and fails the end check. The limit itself is allowed.
std::optional<double> ParseDegrees(std::string_view text, char positive, char negative, double limit) {
  double sign = 1;
  if (!text.empty() && (text.back() == positive || text.back() == negative)) {
    if (text.back() == negative) sign = -1;
    text.remove_suffix(1);
    if (!text.empty() && text.front() == '-') return std::nullopt;  // "-35S" is no position
  }
  double v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // from_chars also reads "inf" and "nan". NaN has to be caught here, as it compares false with
  // any limit and would pass the range check below.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
  v *= sign;
  if (std::abs(v) > limit) return std::nullopt;
  return v;
}

// A closing bracket right before a double quote would end this literal early. Ranges and defaults
// are written out by hand, so a change to a setter's bounds in ParseOptions has to be repeated
// here.
std::string UsageText() {
  return R"(usage: rovantis-sim [options]
A GPS receiver on a pseudo-terminal. Prints the terminal's path on stdout and
sends one fix a second: IPS-3000 records while the line is at 9600 bit/s,
NMEA 0183 sentences at 4800 bit/s. "@DMS" and "@DMD" commands switch the
IPS-3000 position output to seconds / decimal minutes.

  --link PATH          symbolic link to the terminal (replaced if it is a link;
                       removed at exit)
  --lat DEG, --lon DEG start position, signed degrees or with N/S, E/W
                       (default 35.658194 139.741194)
  --start-time TIME    UTC time of the first fix: YYYY-MM-DDTHH:MM:SS[Z] or
                       @SECONDS (default: the computer's clock)
  --rate N             fixes per second, 1..100 (default 1); the fix times still
                       step one second. Paced lines carry at most what the line
                       speed allows (8 records a second at 9600 bit/s, about one
                       NMEA second at 4800): use --no-pace for more
  --count N            stop after N fixes
  --seed N             track, sky and faults (default 1)
  --kind auto|ips|nmea what to send (default auto: follow the line speed)
  --no-pace            write each line at once instead of at the line speed
  --display-mode dmd|dms
                       position output at start (default dmd, as after power-up)
  --datum LETTER       datum code A..Z (default A, WGS-84)
  --opener rmc|gga|zda the sentence that opens each NMEA second (default rmc)
  --talker gp|gn|mixed|gnss
                       talker of the sentences (default gp; mixed: fix
                       sentences $GN, satellites $GP and $GL; gnss: a
                       multi-GNSS receiver, fix sentences $GN, one $GNGSA per
                       system with its id, satellites of GPS, GLONASS,
                       Galileo, BeiDou and QZSS as $GP, $GL, $GA, $GB, $QZ)
  --cycle-bytes N      about N bytes a second, 65..1500 (default: all
                       sentences): RMC always (short below its full size),
                       the others as they fit, then $--TXT padding
  --nmea-speed BPS     the receiver's own speed (4800..115200; implies --kind
                       nmea unless --kind is given): at any other line speed
                       the line carries what a UART set to that speed would
                       make of it. With --kind auto: IPS-3000 records at 9600
                       bit/s, this NMEA receiver at every other speed
  --motion drive|stand a town drive (default), or standing still with a fix's
                       usual scatter (2 m each way) around the start position
  --delivery uart|usb  paced at the line speed (default), or in 64-byte
                       packets a millisecond apart, as USB adapters deliver
  --invalid-start N    fixes before the first valid one (default 3)
  --invalid-every N    after that, every N-th fix not valid
  --garbage-every N    noise bytes before every N-th line
  --partial-every N    every N-th line cut short, without line end
  --split-every N      every N-th line in two parts with a pause between
  --split-pause MS     that pause (default 500)
  --burst-every N      every N-th line comes together with the ones held back
  --burst-size K       lines in one burst, 2..N (default 3)
  --help
)";
}

ParsedOptions ParseOptions(std::span<const std::string_view> args) {
  ParsedOptions result;
  Options o;
  bool kindGiven = false;
  // result.options is still empty whenever this runs, so a caller that gets an error gets no
  // half-filled options with it.
  const auto fail = [&](std::string message) {
    result.error = std::move(message);
    return result;
  };

  using Setter = std::function<bool(std::string_view)>;
  // Makes a setter for an int field with inclusive bounds. It keeps a reference to the field, a
  // member of o, so o has to outlive the table; a refused value leaves the field as it was.
  const auto count = [](int& field, int lo, int hi) {
    return Setter([&field, lo, hi](std::string_view v) {
      const auto n = Integer<int>(v, lo, hi);
      if (n) field = *n;
      return n.has_value();
    });
  };
  const std::map<std::string_view, Setter> valued = {
      {"--link",
       [&](std::string_view v) {
         // An empty path means "no link" in Options, so "--link=" is refused.
         o.linkPath = v;
         return !v.empty();
       }},
      {"--lat",
       [&](std::string_view v) {
         const auto d = ParseDegrees(v, 'N', 'S', 90);
         if (d) o.latDeg = *d;
         return d.has_value();
       }},
      {"--lon",
       [&](std::string_view v) {
         const auto d = ParseDegrees(v, 'E', 'W', 180);
         if (d) o.lonDeg = *d;
         return d.has_value();
       }},
      {"--start-time",
       [&](std::string_view v) {
         o.startEpoch = ParseUtcTime(v);
         return o.startEpoch.has_value();
       }},
      {"--rate", count(o.rate, 1, 100)},
      {"--count",
       [&](std::string_view v) {
         o.count = Integer<std::int64_t>(v, 1, INT64_MAX);
         return o.count.has_value();
       }},
      {"--seed",
       [&](std::string_view v) {
         const auto s = Integer<std::uint64_t>(v, 0, UINT64_MAX);
         if (s) o.seed = *s;
         return s.has_value();
       }},
      {"--kind",
       [&](std::string_view v) {
         // Set for "auto" as well: "--kind auto --nmea-speed 9600" keeps FollowSpeed, unlike
         // --nmea-speed without --kind.
         kindGiven = true;
         if (v == "auto")
           o.kind = OutputKind::FollowSpeed;
         else if (v == "ips")
           o.kind = OutputKind::Ips;
         else if (v == "nmea")
           o.kind = OutputKind::Nmea;
         else
           return false;
         return true;
       }},
      {"--display-mode",
       [&](std::string_view v) {
         if (v == "dmd")
           o.displayMode = ips::DisplayMode::DegreesDecimalMinutes;
         else if (v == "dms")
           o.displayMode = ips::DisplayMode::DegreesMinutesSeconds;
         else
           return false;
         return true;
       }},
      {"--datum",
       [&](std::string_view v) {
         if (v.size() != 1 || v[0] < 'A' || v[0] > 'Z') return false;
         o.datum = v[0];
         return true;
       }},
      {"--opener",
       [&](std::string_view v) {
         if (v == "rmc")
           o.cycle.opener = nmea::Opener::Rmc;
         else if (v == "gga")
           o.cycle.opener = nmea::Opener::Gga;
         else if (v == "zda")
           o.cycle.opener = nmea::Opener::Zda;
         else
           return false;
         return true;
       }},
      {"--talker",
       [&](std::string_view v) {
         if (v == "gp")
           o.cycle.talker = nmea::Talker::Gp;
         else if (v == "gn")
           o.cycle.talker = nmea::Talker::Gn;
         else if (v == "mixed")
           o.cycle.talker = nmea::Talker::Mixed;
         else if (v == "gnss")
           o.cycle.talker = nmea::Talker::Gnss;
         else
           return false;
         return true;
       }},
      {"--cycle-bytes", count(o.cycle.bytes, 65, 1500)},
      {"--nmea-speed",
       [&](std::string_view v) {
         // The range is just a coarse bound; the list of speeds below decides. As 0 is not in that
         // list, nmeaSpeed above 0 later means that the option was given.
         const auto n = Integer<int>(v, 0, 1000000);
         if (!n || (*n != 4800 && *n != 9600 && *n != 19200 && *n != 38400 && *n != 57600 && *n != 115200))
           return false;
         o.nmeaSpeed = *n;
         return true;
       }},
      {"--motion",
       [&](std::string_view v) {
         if (v == "drive")
           o.standing = false;
         else if (v == "stand")
           o.standing = true;
         else
           return false;
         return true;
       }},
      {"--delivery",
       [&](std::string_view v) {
         if (v == "uart")
           o.usbBursts = false;
         else if (v == "usb")
           o.usbBursts = true;
         else
           return false;
         return true;
       }},
      {"--invalid-start", count(o.invalidStart, 0, 1000000)},
      {"--invalid-every", count(o.invalidEvery, 1, 1000000)},
      {"--garbage-every", count(o.faults.garbageEvery, 1, 1000000)},
      {"--partial-every", count(o.faults.partialEvery, 1, 1000000)},
      {"--split-every", count(o.faults.splitEvery, 1, 1000000)},
      {"--split-pause", count(o.faults.splitPauseMs, 0, 60000)},
      {"--burst-every", count(o.faults.burstEvery, 1, 1000000)},
      {"--burst-size", count(o.faults.burstSize, 2, 1000)},
  };

  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    // Ends the parse at once: a mistake before it is still reported, one after it is not looked
    // at.
    if (arg == "--help" || arg == "-h") {
      result.help = true;
      return result;
    }
    // Takes no value: "--no-pace=1" does not match here, is not in the table either and ends as an
    // unknown option.
    if (arg == "--no-pace") {
      o.pace = false;
      continue;
    }
    std::string_view name = arg;
    std::optional<std::string_view> value;
    // Splits at the first '=', so a value may hold more of them: "--link=a=b" gives the name
    // "--link" and the value "a=b". "--link=" gives a value that is present but empty, and the
    // next argument is not taken for it.
    if (const auto eq = arg.find('='); eq != std::string_view::npos && arg.starts_with("--")) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
    }
    const auto it = valued.find(name);
    if (it == valued.end()) return fail("unknown option " + std::string(arg));
    if (!value) {
      if (i + 1 >= args.size()) return fail(std::string(name) + " needs a value");
      // The next argument is taken whatever it looks like, which lets "--lon -70.6" work; "--link
      // --help" likewise names a link and shows no help.
      value = args[++i];
    }
    if (!it->second(*value)) return fail("bad value for " + std::string(name) + ": " + std::string(*value));
  }
  // Waits for the end of the loop so that --kind counts wherever it stands. "--nmea-speed 4800"
  // alone gives Nmea.
  if (o.nmeaSpeed > 0 && !kindGiven) o.kind = OutputKind::Nmea;
  // Either option may come last, hence the check after the loop. With --burst-every 4 a size of 4
  // passes and 5 fails; while burstEvery is 0 the size is not compared.
  if (o.faults.burstEvery > 0 && o.faults.burstSize > o.faults.burstEvery) {
    return fail("--burst-size must not exceed --burst-every");
  }
  // The setters still refer to o, so none may be called after this move.
  result.options = std::move(o);
  return result;
}

}  // namespace sim
