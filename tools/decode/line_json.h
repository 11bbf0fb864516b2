#pragma once
// One input line in, one JSON object out: the decode tool's core, kept
// apart from its I/O so that it can be tested and measured on its own.

#include <string>
#include <string_view>
#include <vector>

#include "monitor/display/line_decisions.h"

#include "monitor/display/decode_context.h"
#include "monitor/state/receiver_view.h"
#include "monitor/state/sentence_memory.h"
#include "monitor/state/settings.h"

namespace decode {

// Output bytes, grown as needed and written by raw pointer: the per-line
// JSON is most of the tool's work.
class JsonBuffer {
 public:
  std::string_view View() const { return {bytes_.data(), used_}; }
  void Clear() { used_ = 0; }

  // Room for n more bytes after what is written; Commit(end) then takes them.
  char* Reserve(std::size_t n);
  void Commit(char* end) { used_ = static_cast<std::size_t>(end - bytes_.data()); }

 private:
  std::vector<char> bytes_;
  std::size_t used_ = 0;
};

// Writes text as a JSON string at p (room: JsonStringBound) and returns the
// end. text is UTF-8, as the decoders make it.
char* WriteJsonString(char* p, std::string_view text);
constexpr std::size_t JsonStringBound(std::string_view text) { return 6 * text.size() + 2; }

// Handles lines in order, keeping what a running monitor keeps between them.
class LineDecoder {
 public:
  LineDecoder(const monitor::Settings& settings, int currentYear);

  // Appends the line's JSON object and a line feed to out.
  void Handle(std::string_view line, JsonBuffer& out);

 private:
  monitor::Settings settings_;
  monitor::DecodeContext context_;
  monitor::LineResult result_;  // what the windows show now; reused, so that its texts keep their room
  monitor::SentenceMemory memory_;
  monitor::ReceiverView view_;
  double now_ = 0;  // the receiver's latest time of day: the clock of the talkers' silence
};

// The "receiver" object: the monitor's view of the receiver.
void AppendReceiverJson(std::string& out, const monitor::ReceiverView& view);

}  // namespace decode
