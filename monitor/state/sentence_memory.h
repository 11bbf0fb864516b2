#pragma once
// What the monitor keeps of an NMEA receiver's GGA, GSA and GSV between
// sentences: the cycles under way and the latest whole ones, from which the
// receiver's view (receiver_view.h) is made. Plain values; the decisions
// are in monitor/display/receiver_sentences.h.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "monitor/state/receiver_view.h"

namespace monitor {

// One satellite the receiver uses, as a GSA names it.
struct UsedSatellite {
  Constellation constellation = Constellation::Gps;
  int prn = 0;
  friend bool operator==(const UsedSatellite&, const UsedSatellite&) = default;
};

// The satellites in view of one talker and signal, from its GSV cycle.
struct TalkerSky {
  std::array<char, 2> talker{};
  std::string signal;  // NMEA 4.1 signal id; empty before 4.1
  std::vector<SkySatellite> satellites;
  double heardAt = 0;  // seconds since midnight of its latest GSV
};

// A GSV cycle of one talker and signal under way: messages 1..received of total.
struct GsvCycle {
  std::array<char, 2> talker{};
  std::string signal;
  int total = 0;
  int received = 0;
  std::vector<SkySatellite> satellites;
};

struct SentenceMemory {
  bool heard = false;         // a sentence was used since the start, or since an IPS-3000 record
  bool fillsWindows = false;  // a GGA, GSA or GSV was used: the status and satellite windows apply
  bool rmcHeard = false;      // the receiver sends RMC: its RMC ends a cycle, else its GGA
  std::string rmcDate;        // ddmmyy of the latest RMC, the date of GGA times
  std::vector<TalkerSky> skies;
  std::vector<GsvCycle> cycles;
  // The GSAs of the cycle: one after another, merged; a GSA after any other
  // sentence begins a new set.
  std::vector<UsedSatellite> used;
  bool gsaOpen = false;                // the sentence before was a GSA
  bool gsaHeard = false;               // the fix mode is the GSAs', else the GGA's quality tells it
  std::optional<std::string> ggaTime;  // hhmmss of the latest GGA
};

}  // namespace monitor
