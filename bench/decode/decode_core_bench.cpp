// Cost of one line through the decoding core, per kind of line, and of the
// decode tool's JSON for it.

#include <benchmark/benchmark.h>

#include <string>

#include "monitor/display/cp932.h"
#include "monitor/display/line_decisions.h"
#include "tools/decode/line_json.h"

namespace {

// Times the decoding core, the tool's JSON path and text conversion on fixed input lines. Thin
// wrappers bind a line and a setting to BM_Line or BM_ToolLine, because a registered benchmark
// receives only the state. Objects built before a timed loop are reused by its iterations, so
// their construction is not measured. The literal's split falls inside the digits 950612, so the
// halves must join without a separator.
const std::string kRecord =
    "SONY01950612b030405N3539295E139442830012304509095061"
    "2b030406E5BAAAFAhjrEZJBBABXbaBCaJRCDAKSDEYksAAiAAAAC00A0";
const std::string kSentence = "$GPRMC,123519,A,3539.491,N,13944.47,E,000.5,54.7,120695,003.1,W*6A";
// Status is V instead of A, and the six fields from latitude to course are empty.
const std::string kInvalidSentence = "$GPRMC,123519,V,,,,,,,120695,,,N*5B";

// The decoder is a template argument, so both core paths share one loop and must have this exact
// signature.
template <void (*Decode)(std::string_view, const monitor::Settings&, const monitor::DecodeContext&,
                         monitor::LineResult&)>
void BM_Line(benchmark::State& state, const std::string& line, int jst) {
  monitor::Settings settings;
  settings.JstDisplay = jst;
  const monitor::DecodeContext context(2025);
  monitor::LineResult result;
  for (auto _ : state) {
    Decode(line, settings, context, result);
    // Keeps the compiler from discarding a decode whose result is otherwise unread.
    benchmark::DoNotOptimize(result);
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_IpsRecord(benchmark::State& state) { BM_Line<monitor::DecodeIpsLine>(state, kRecord, 0); }
void BM_IpsRecordJst(benchmark::State& state) { BM_Line<monitor::DecodeIpsLine>(state, kRecord, 1); }
// A sentence is parsed once and then decided, as the line handler does.
void DecodeSentence(std::string_view line, const monitor::Settings& settings, const monitor::DecodeContext& context,
                    monitor::LineResult& result) {
  monitor::DecodeRmcLine(monitor::ParsePlayedLine(line), settings, context, result);
}
void BM_RmcSentence(benchmark::State& state) { BM_Line<DecodeSentence>(state, kSentence, 0); }
void BM_RmcSentenceJst(benchmark::State& state) { BM_Line<DecodeSentence>(state, kSentence, 1); }
void BM_RmcInvalid(benchmark::State& state) { BM_Line<DecodeSentence>(state, kInvalidSentence, 0); }

void BM_ToolLine(benchmark::State& state, const std::string& line) {
  decode::LineDecoder decoder(monitor::Settings{}, 2025);
  decode::JsonBuffer out;
  for (auto _ : state) {
    // Each iteration starts with an empty buffer, so output does not pile up across iterations.
    out.Clear();
    decoder.Handle(line, out);
    benchmark::DoNotOptimize(out.View().data());
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_ToolIpsRecord(benchmark::State& state) { BM_ToolLine(state, kRecord); }
void BM_ToolRmcSentence(benchmark::State& state) { BM_ToolLine(state, kSentence); }
void BM_ToolOtherLine(benchmark::State& state) {
  BM_ToolLine(state, "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47");
}

void BM_Cp932Text(benchmark::State& state) {
  // 23 bytes: six two-byte kanji, three one-byte katakana, two spaces and six ASCII characters,
  // which become 35 bytes of UTF-8.
  const std::string text = "\x88\xDC\x93\x78\x8C\x6F\x93\x78\x95\x5C\x8E\xA6 \xB1\xB2\xB3 SONY01";
  std::string out;
  for (auto _ : state) {
    // The conversion appends, so without this the string would grow with every iteration.
    out.clear();
    monitor::AppendCp932AsUtf8(out, text);
    benchmark::DoNotOptimize(out.data());
  }
  // Throughput counts the 23 input bytes, not the UTF-8 written.
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

BENCHMARK(BM_IpsRecord);
BENCHMARK(BM_IpsRecordJst);
BENCHMARK(BM_RmcSentence);
BENCHMARK(BM_RmcSentenceJst);
BENCHMARK(BM_RmcInvalid);
BENCHMARK(BM_ToolIpsRecord);
BENCHMARK(BM_ToolRmcSentence);
BENCHMARK(BM_ToolOtherLine);
BENCHMARK(BM_Cp932Text);

}  // namespace

// Defines main, so it must stay outside the unnamed namespace.
BENCHMARK_MAIN();
