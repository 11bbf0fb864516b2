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
#include "tools/decode/line_json.h"

namespace decode {
namespace {

constexpr std::string_view kUsage =
    "usage: rovantis-decode [--jst] [--show-error-data] [--track] [--time-labels] "
    "[--today YYYY-MM-DD]\n"
    "Reads lines on standard input (IPS-3000 records, $GPRMC sentences) and writes one JSON\n"
    "object per line: what the monitor shows for it, lines handled in order as in playback.\n"
    "  --jst              times in Japan time\n"
    "  --show-error-data  also show and plot positions of lines without a valid fix\n"
    "  --track            track map mode (no clear command before each point)\n"
    "  --time-labels      time labels on whole minutes (with --jst)\n"
    "  --today DATE       the date that gives the century of two-digit years (default: today)\n";

constexpr std::size_t kReadChunk = 1 << 16;
constexpr std::size_t kFlushAt = 1 << 18;

struct Options {
  monitor::Settings settings;
  int current_year = 0;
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
std::optional<Options> ParseOptions(int argc, char** argv, int& exit_code) {
  Options options;
  options.current_year = CurrentLocalYear();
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
        exit_code = 2;
        return std::nullopt;
      }
      options.current_year = *year;
    } else if (arg == "--help" || arg == "-h") {
      std::fwrite(kUsage.data(), 1, kUsage.size(), stdout);
      exit_code = 0;
      return std::nullopt;
    } else {
      std::fprintf(stderr, "rovantis-decode: unknown argument \"%s\"\n", argv[i]);
      std::fwrite(kUsage.data(), 1, kUsage.size(), stderr);
      exit_code = 2;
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

// A line ends at LF; one CR before it is not part of the line.
std::string_view WithoutCr(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

int Run(const Options& options) {
  LineDecoder decoder(options.settings, options.current_year);
  std::string input;
  JsonBuffer output;
  std::size_t scanned = 0;  // input[0, scanned) holds no LF
  for (;;) {
    const std::size_t old_size = input.size();
    input.resize(old_size + kReadChunk);
    const ssize_t n = read(STDIN_FILENO, input.data() + old_size, kReadChunk);
    if (n < 0 && errno == EINTR) {
      input.resize(old_size);
      continue;
    }
    if (n < 0) {
      std::fprintf(stderr, "rovantis-decode: reading standard input: %s\n", std::strerror(errno));
      return 1;
    }
    input.resize(old_size + static_cast<std::size_t>(n));
    const bool at_end = n == 0;

    std::size_t start = 0;
    for (;;) {
      const void* lf = std::memchr(input.data() + scanned, '\n', input.size() - scanned);
      if (lf == nullptr) break;
      const auto end = static_cast<std::size_t>(static_cast<const char*>(lf) - input.data());
      decoder.Handle(WithoutCr(std::string_view(input).substr(start, end - start)), output);
      start = scanned = end + 1;
      if (output.view().size() >= kFlushAt) {
        if (!WriteAll(output.view())) return WriteFailed();
        output.clear();
      }
    }
    if (at_end && start < input.size()) {
      decoder.Handle(WithoutCr(std::string_view(input).substr(start)), output);
      start = input.size();
    }
    input.erase(0, start);
    scanned = input.size();
    if (at_end) break;
  }
  return WriteAll(output.view()) ? 0 : WriteFailed();
}

}  // namespace
}  // namespace decode

int main(int argc, char** argv) {
  int exit_code = 0;
  const std::optional<decode::Options> options = decode::ParseOptions(argc, argv, exit_code);
  if (!options) return exit_code;
  return decode::Run(*options);
}
