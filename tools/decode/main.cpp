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

#include "monitor/state/settings.h"
#include "tools/decode/line_cutter.h"
#include "tools/decode/line_json.h"
#include "tools/decode/track.h"

namespace decode {
namespace {

constexpr std::string_view kUsage =
    "usage: rovantis-decode [--jst] [--show-error-data] [--track] [--time-labels] "
    "[--today YYYY-MM-DD]\n"
    "       rovantis-decode --gpx | --geojson [--today YYYY-MM-DD]\n"
    "Reads lines on standard input (IPS-3000 records, RMC sentences of any talker) and writes one\n"
    "JSON object per line: what the monitor shows for it, lines handled in order as in playback.\n"
    "Lines end at CR, LF or CR LF, as in playback. \"sat_colours\" are the satellite window's\n"
    "backgrounds as it shows them: an RMC sentence unloads that window, so after one they are\n"
    "its design grey again until a record colours them.\n"
    "  --jst              times in Japan time\n"
    "  --show-error-data  also show and plot positions of lines without a valid fix\n"
    "  --track            track map mode (no clear command before each point)\n"
    "  --time-labels      time labels on whole minutes (with --jst)\n"
    "  --today DATE       the date that gives the century of two-digit years (default: today)\n"
    "  --gpx              instead, the valid fixes as a GPX 1.1 track\n"
    "  --geojson          instead, the valid fixes as a GeoJSON FeatureCollection: a Point for\n"
    "                     each (time, speed in m/s, course; for the IPS-3000 altitude, DOP class,\n"
    "                     satellites in use) and a LineString for each segment\n"
    "A track's segment ends at a line without a valid fix or a time step of over a minute;\n"
    "times are UTC, positions in decimal degrees with the receiver's own resolution.\n"
    "  QGIS:          rovantis-decode --geojson < TRIP.IPS > trip.geojson && qgis trip.geojson\n"
    "  Google Earth:  rovantis-decode --gpx < TRIP.IPS | gpsbabel -t -i gpx -f - -o kml -F trip.kml && "
    "google-earth-pro trip.kml\n";

constexpr std::size_t kReadChunk = 1 << 16;
constexpr std::size_t kFlushAt = 1 << 18;

enum class Output { LineJson, Gpx, GeoJson };

struct Options {
  monitor::Settings settings;
  int currentYear = 0;
  Output output = Output::LineJson;
};

// The year of a real date written YYYY-MM-DD.
std::optional<int> YearOfDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  int parts[3] = {0, 0, 0};
  const std::size_t starts[3] = {0, 5, 8};
  const std::size_t lengths[3] = {4, 2, 2};
  for (int p = 0; p < 3; ++p) {
    for (std::size_t i = 0; i < lengths[p]; ++i) {
      const char c = text[starts[p] + i];
      if (c < '0' || c > '9') return std::nullopt;
      parts[p] = parts[p] * 10 + (c - '0');
    }
  }
  const std::chrono::year_month_day date{std::chrono::year{parts[0]},
                                         std::chrono::month{static_cast<unsigned>(parts[1])},
                                         std::chrono::day{static_cast<unsigned>(parts[2])}};
  if (parts[0] < 1 || !date.ok()) return std::nullopt;
  return parts[0];
}

int CurrentLocalYear() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_year + 1900;
}

// Options, or none after the message has been written.
std::optional<Options> ParseOptions(int argc, char** argv, int& exitCode) {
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
      const std::optional<int> year = i + 1 < argc ? YearOfDate(argv[++i]) : std::nullopt;
      if (!year) {
        std::fprintf(stderr, "rovantis-decode: --today wants a date YYYY-MM-DD\n");
        exitCode = 2;
        return std::nullopt;
      }
      options.currentYear = *year;
    } else if (arg == "--gpx" || arg == "--geojson") {
      const Output wanted = arg == "--gpx" ? Output::Gpx : Output::GeoJson;
      if (options.output != Output::LineJson && options.output != wanted) {
        std::fprintf(stderr, "rovantis-decode: --gpx and --geojson exclude each other\n");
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
    const ssize_t n = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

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
    buffer_.append(bytes);
    if (buffer_.size() >= kFlushAt) Flush();
  }
  bool Flush() {
    if (!failed_ && !WriteAll(buffer_)) failed_ = true;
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
  LineCutter cutter(kPlaybackMaxLineBytes);
  std::string chunk(kReadChunk, '\0');
  for (;;) {
    const ssize_t n = read(STDIN_FILENO, chunk.data(), chunk.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      std::fprintf(stderr, "rovantis-decode: reading standard input: %s\n", std::strerror(errno));
      return false;
    }
    if (n == 0) break;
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
    if (failed) return;
    decoder.Handle(line, output);
    if (output.View().size() >= kFlushAt) {
      failed = !WriteAll(output.View());
      output.Clear();
    }
  });
  if (failed || !WriteAll(output.View())) return WriteFailed();
  return read ? 0 : 1;
}

int RunTrack(const Options& options) {
  StdoutSink sink;
  GpxFormat gpx(sink);
  GeoJsonFormat geojson(sink);
  TrackFormat& format = options.output == Output::Gpx ? static_cast<TrackFormat&>(gpx) : geojson;
  Tracker tracker(format, options.currentYear);
  const bool read = ReadLines([&](std::string_view line) {
    if (!sink.Failed()) tracker.Handle(line);
  });
  tracker.Finish();
  if (!sink.Flush()) return WriteFailed();
  return read ? 0 : 1;
}

int Run(const Options& options) {
  return options.output == Output::LineJson ? RunLineJson(options) : RunTrack(options);
}

}  // namespace
}  // namespace decode

int main(int argc, char** argv) {
  int exitCode = 0;
  const std::optional<decode::Options> options = decode::ParseOptions(argc, argv, exitCode);
  if (!options) return exitCode;
  return decode::Run(*options);
}
