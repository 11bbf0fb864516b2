// rovantis-decode: reads received lines on standard input and writes, for
// each, one JSON object with what the monitor would show for it.

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "monitor/pictures/scatter_stats.h"
#include "monitor/state/settings.h"
#include "tools/decode/line_cutter.h"
#include "tools/decode/line_json.h"
#include "tools/decode/track.h"

namespace decode {
namespace {

// Goes to standard output when asked for and to standard error after an unknown argument. It names
// the fields and rules of the output, so a change to those needs one here.
constexpr std::string_view kUsage =
    "usage: rovantis-decode [--jst] [--show-error-data] [--track] [--time-labels] "
    "[--today YYYY-MM-DD]\n"
    "       rovantis-decode --gpx | --geojson [--today YYYY-MM-DD]\n"
    "       rovantis-decode --scatter\n"
    "Reads lines on standard input (IPS-3000 records; RMC, GGA, GSA and GSV sentences of any\n"
    "talker) and writes one JSON object per line: what the monitor shows after it, lines handled\n"
    "in order as in playback; \"receiver\" is the monitor's view of the receiver (altitude,\n"
    "satellites used, DOPs, fix mode, the satellites in view). GGA, GSA and GSV are used only\n"
    "with a right checksum. Lines end at CR, LF or CR LF, as in playback. \"sat_colours\" are\n"
    "the satellite window's backgrounds as it shows them: an RMC sentence of a receiver that\n"
    "sends no GGA, GSA or GSV unloads that window, so after one they are its design grey again.\n"
    "  --jst              times in Japan time\n"
    "  --show-error-data  also show and plot positions of lines without a valid fix\n"
    "  --track            track map mode (no clear command before each point)\n"
    "  --time-labels      time labels on whole minutes (with --jst)\n"
    "  --today DATE       the date that gives the century of two-digit years (default: today)\n"
    "  --gpx              instead, the valid fixes as a GPX 1.1 track (with elevation, fix,\n"
    "                     satellites and DOPs where the receiver gives them)\n"
    "  --geojson          instead, the valid fixes as a GeoJSON FeatureCollection: a Point for\n"
    "                     each (time, speed in m/s, course, altitude, satellites in use; the\n"
    "                     IPS-3000's DOP class, an NMEA receiver's HDOP) and a LineString for\n"
    "                     each segment (a MultiLineString where it crosses the antimeridian)\n"
    "  --scatter          instead, one JSON object over all valid fixes: {\"count\", \"mean_lat\",\n"
    "                     \"mean_lon\", \"cep50_m\", \"cep95_m\", \"spread_m\"}; CEP50 and CEP95 are the\n"
    "                     ceil(0.5 N)-th and ceil(0.95 N)-th smallest distance from the mean, the\n"
    "                     spread the largest (as the monitor's scatter window shows them)\n"
    "A track's segment ends at a line without a valid fix or a time step of over a minute;\n"
    "times are UTC, positions in decimal degrees with the receiver's own resolution (an\n"
    "IPS-3000 record read in its own display mode). A sentence is a point only with a right\n"
    "checksum; how many were left out is told on standard error.\n"
    "  QGIS:          rovantis-decode --geojson < TRIP.IPS > trip.geojson && qgis trip.geojson\n"
    "  Google Earth:  rovantis-decode --gpx < TRIP.IPS | gpsbabel -t -i gpx -f - -o kml -F trip.kml && "
    "google-earth-pro trip.kml\n";

// The most that one read takes. A line may span several chunks; the cutter joins it.
constexpr std::size_t kReadChunk = 1 << 16;
// Output waits until this much has gathered or the input ends, so on a slow live input the results
// come late.
constexpr std::size_t kFlushAt = 1 << 18;

// LineJson also stands for "nothing chosen yet" while the arguments are read.
enum class Output { LineJson, Gpx, GeoJson, Scatter };

struct Options {
  monitor::Settings settings;
  int currentYear = 0;
  Output output = Output::LineJson;
};

// The year of a real date written YYYY-MM-DD.
std::optional<int> YearOfDate(std::string_view text) {
  // Checking the length first keeps the fixed positions read below inside the text.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  int parts[3] = {0, 0, 0};
  const std::size_t starts[3] = {0, 5, 8};
  const std::size_t lengths[3] = {4, 2, 2};
  for (int p = 0; p < 3; ++p) {
    for (std::size_t i = 0; i < lengths[p]; ++i) {
      const char c = text[starts[p] + i];
      // Digits only, so a sign or a blank inside a part is refused.
      if (c < '0' || c > '9') return std::nullopt;
      parts[p] = parts[p] * 10 + (c - '0');
    }
  }
  const std::chrono::year_month_day date{std::chrono::year{parts[0]},
                                         std::chrono::month{static_cast<unsigned>(parts[1])},
                                         std::chrono::day{static_cast<unsigned>(parts[2])}};
  // ok() knows the length of each month: 2024-02-29 passes and gives 2024, 2023-02-29 does not.
  // The year 0000 is valid to chrono and needs its own test.
  if (parts[0] < 1 || !date.ok()) return std::nullopt;
  return parts[0];
}

int CurrentLocalYear() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900. The year is that of the local time zone, not of UTC.
  return local.tm_year + 1900;
}

// Options, or none after the message has been written.
std::optional<Options> ParseOptions(int argc, char** argv, int& exitCode) {
  // Arguments are taken from left to right, and the first that ends the run decides: exit code 0
  // for help, 2 for a wrong argument. exitCode is set only when no options are returned.
  Options options;
  options.currentYear = CurrentLocalYear();
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--jst") {
      options.settings.JstDisplay = 1;
    } else if (arg == "--show-error-data") {
      options.settings.ShowErrorData = 1;
    } else if (arg == "--track") {
      options.settings.MapClearEachFix = 0;
    } else if (arg == "--time-labels") {
      options.settings.PlotTimeLabels = 1;
    } else if (arg == "--today") {
      // The increment takes the date as used, so the loop does not see it as an argument of its
      // own. A missing date and a wrong one end in the same message.
      const std::optional<int> year = i + 1 < argc ? YearOfDate(argv[++i]) : std::nullopt;
      if (!year) {
        std::fprintf(stderr, "rovantis-decode: --today wants a date YYYY-MM-DD\n");
        exitCode = 2;
        return std::nullopt;
      }
      options.currentYear = *year;
    } else if (arg == "--gpx" || arg == "--geojson" || arg == "--scatter") {
      const Output wanted = arg == "--gpx" ? Output::Gpx : arg == "--geojson" ? Output::GeoJson : Output::Scatter;
      // Giving the same output twice is accepted; only two different ones clash.
      if (options.output != Output::LineJson && options.output != wanted) {
        std::fprintf(stderr, "rovantis-decode: --gpx, --geojson and --scatter exclude each other\n");
        exitCode = 2;
        return std::nullopt;
      }
      options.output = wanted;
    } else if (arg == "--help" || arg == "-h") {
      std::fwrite(kUsage.data(), 1, kUsage.size(), stdout);
      exitCode = 0;
      return std::nullopt;
    } else {
      std::fprintf(stderr, "rovantis-decode: unknown argument \"%s\"\n", argv[i]);
      std::fwrite(kUsage.data(), 1, kUsage.size(), stderr);
      exitCode = 2;
      return std::nullopt;
    }
  }
  return options;
}

bool WriteAll(std::string_view bytes) {
  while (!bytes.empty()) {
    // write may take only part of the bytes, as a pipe often does, so the loop goes on with the
    // rest.
    const ssize_t n = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (n < 0) {
      // A signal came before anything was written: try again.
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Exit status 1 is a failure while running, as against 2 for wrong arguments.
int WriteFailed() {
  std::fprintf(stderr, "rovantis-decode: writing standard output: %s\n", std::strerror(errno));
  return 1;
}

// Standard output through a buffer; after the first failure nothing more
// is written.
class StdoutSink final : public ByteSink {
 public:
  void Write(std::string_view bytes) override {
    if (failed_) return;
    // The buffer can pass kFlushAt by the size of one piece, as the test comes after the append.
    buffer_.append(bytes);
    if (buffer_.size() >= kFlushAt) Flush();
  }
  bool Flush() {
    if (!failed_ && !WriteAll(buffer_)) failed_ = true;
    // Emptied after a failure too, so it cannot grow once nothing can be written. The return value
    // covers all writes so far: a last Flush also reports a failure from long before.
    buffer_.clear();
    return !failed_;
  }
  bool Failed() const { return failed_; }

 private:
  std::string buffer_;
  bool failed_ = false;
};

// Reads standard input to its end, handing each line to onLine; false
// when reading failed (the message is written).
template <typename OnLine>
bool ReadLines(OnLine&& onLine) {
  // Lives across all reads, because it holds the start of an unfinished line and remembers a CR at
  // the end of a chunk. With "ab\r" and then "\ncd", onLine gets "ab" and, from Finish, "cd", with
  // no empty line between them.
  LineCutter cutter(kPlaybackMaxLineBytes);
  std::string chunk(kReadChunk, '\0');
  for (;;) {
    const ssize_t n = read(STDIN_FILENO, chunk.data(), chunk.size());
    // Interrupted before any byte came; nothing is lost by reading again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      std::fprintf(stderr, "rovantis-decode: reading standard input: %s\n", std::strerror(errno));
      // Finish is skipped here, so a last line cut short by the error is not handed on as if it
      // were whole.
      return false;
    }
    if (n == 0) break;
    // The views given to onLine point into chunk or into the cutter, and the next read overwrites
    // them: a callback must copy what it keeps.
    cutter.Feed(std::string_view(chunk.data(), static_cast<std::size_t>(n)), onLine);
  }
  cutter.Finish(onLine);
  return true;
}

int RunLineJson(const Options& options) {
  LineDecoder decoder(options.settings, options.currentYear);
  JsonBuffer output;
  bool failed = false;
  const bool read = ReadLines([&](std::string_view line) {
    // After a failed write the input is still read to its end, but no line is decoded.
    if (failed) return;
    decoder.Handle(line, output);
    if (output.View().size() >= kFlushAt) {
      failed = !WriteAll(output.View());
      output.Clear();
    }
  });
  // The first operand keeps a failed output from being written again. After a read error the lines
  // decoded until then are still written, and the status is 1.
  if (failed || !WriteAll(output.View())) return WriteFailed();
  return read ? 0 : 1;
}

// Standard error only: standard output is the track or the figures.
void TellLeftOut(std::int64_t leftOut) {
  if (leftOut == 0) return;
  std::fprintf(stderr, "rovantis-decode: %lld sentences with a missing or wrong checksum left out\n",
               static_cast<long long>(leftOut));
}

int RunTrack(const Options& options) {
  StdoutSink sink;
  GpxFormat gpx(sink);
  GeoJsonFormat geojson(sink);
  // The cast gives both branches one type; without it the two classes have none in common. The
  // sink is declared first, so it outlives the formats that write to it.
  TrackFormat& format = options.output == Output::Gpx ? static_cast<TrackFormat&>(gpx) : geojson;
  Tracker tracker(format, options.currentYear);
  const bool read = ReadLines([&](std::string_view line) {
    if (!sink.Failed()) tracker.Handle(line);
  });
  // Also done after a read error, so that the document gets its closing tags or brackets.
  tracker.Finish();
  TellLeftOut(tracker.LeftOut());
  if (!sink.Flush()) return WriteFailed();
  return read ? 0 : 1;
}

// The valid fixes are the track's points: the same lines count as for
// --gpx and --geojson.
int RunScatter(const Options& options) {
  // All positions are kept until the end: distances from the mean can be taken only when the mean
  // is known.
  std::vector<monitor::pictures::LatLon> fixes;
  std::int64_t leftOut = 0;
  const bool read = ReadLines([&](std::string_view line) {
    if (const std::optional<TrackPoint> point = TrackPointOf(line, options.currentYear)) {
      // Only a line that gave no point is parsed a second time here.
      fixes.push_back(monitor::pictures::LatLonOf(point->position));
    } else if (DamagedFix(line)) {
      ++leftOut;
    }
  });
  const std::string json = monitor::pictures::ScatterJson(monitor::pictures::ScatterOf(fixes)) + "\n";
  TellLeftOut(leftOut);
  if (!WriteAll(json)) return WriteFailed();
  return read ? 0 : 1;
}

int Run(const Options& options) {
  switch (options.output) {
    case Output::LineJson: return RunLineJson(options);
    case Output::Scatter: return RunScatter(options);
    case Output::Gpx:
    case Output::GeoJson: break;
  }
  // One function serves both track formats, which differ only in the TrackFormat they use.
  return RunTrack(options);
}

}  // namespace
}  // namespace decode

int main(int argc, char** argv) {
  int exitCode = 0;
  const std::optional<decode::Options> options = decode::ParseOptions(argc, argv, exitCode);
  // Without options the message or help is already written, and exitCode holds the status.
  if (!options) return exitCode;
  return decode::Run(*options);
}
