#pragma once
// Tracks from received lines: the valid fixes as points, in segments, for
// the GPX and GeoJSON outputs. Validity is the line handlers' own decision
// (monitor::DecodeIpsLine / DecodeRmcLine); a new segment starts after a
// line without a valid fix or when the time moves by more than a minute.
// Everything is streamed: memory does not grow with the input.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "monitor/display/decode_context.h"
#include "monitor/display/line_decisions.h"
#include "monitor/state/geo_position.h"
#include "monitor/state/receiver_view.h"
#include "monitor/state/sentence_memory.h"
#include "monitor/state/settings.h"

namespace decode {

// Where output bytes go; the tool's one writes them to standard output.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void Write(std::string_view bytes) = 0;
};

struct TrackPoint {
  monitor::GeoPosition position;
  std::string time;                     // UTC, ISO 8601 ("1995-06-12T03:04:05Z"); empty: no real time
  std::optional<std::int64_t> seconds;  // the same as seconds since 1970, for the gap rule
  std::string speed;                    // metres a second; empty: not a number
  std::string course;                   // degrees, 0 up to 360; empty: not a number
  bool ips = false;                     // an IPS-3000 record (dop_class), else an NMEA sentence
  std::string altitude;                 // metres above mean sea level; empty: not known
  std::string dopClass;                 // IPS-3000: "1".."100～"; empty: code outside the table
  std::optional<int> satellites;        // satellites in use
  std::string hdop, pdop, vdop;         // NMEA (GGA, GSA of the fix's cycle); empty: not known
  std::string fix;                      // NMEA: "none", "2d", "3d"; empty: not known
};

// The point for a line, or none when it is neither receiver's line, holds
// no valid fix or names no place, or is a sentence whose checksum is not
// present and right (a damaged sentence is never a place on a track).
// currentYear gives the century of
// two-digit years, as the monitor's clock does.
std::optional<TrackPoint> TrackPointOf(std::string_view line, int currentYear);

// A sentence that would be a valid fix but for its checksum (missing or
// wrong): what the tracks and the scatter leave out and count.
bool DamagedFix(std::string_view line);

class TrackFormat {
 public:
  virtual ~TrackFormat() = default;
  virtual void Begin() = 0;
  virtual void BeginSegment() = 0;
  virtual void Point(const TrackPoint& point) = 0;
  virtual void EndSegment() = 0;
  virtual void End() = 0;
};

// GPX 1.1: one <trk>, a <trkseg> per segment. Speed and course, which GPX
// 1.1 has no element for, go into the common track-point extension.
class GpxFormat final : public TrackFormat {
 public:
  explicit GpxFormat(ByteSink& sink) : sink_(sink) {}
  void Begin() override;
  void BeginSegment() override;
  void Point(const TrackPoint& point) override;
  void EndSegment() override;
  void End() override;

 private:
  ByteSink& sink_;
  bool trackOpen_ = false;
  std::string text_;  // reused for each point
};

// A FeatureCollection: a Point for every fix, then a LineString for each
// segment of two or more. A segment's coordinates are kept until its end,
// in memory up to spillBytes and beyond that in a temporary file.
class GeoJsonFormat final : public TrackFormat {
 public:
  explicit GeoJsonFormat(ByteSink& sink, std::size_t spillBytes = 1 << 20) : sink_(sink), spillBytes_(spillBytes) {}
  ~GeoJsonFormat() override;
  GeoJsonFormat(const GeoJsonFormat&) = delete;
  GeoJsonFormat& operator=(const GeoJsonFormat&) = delete;
  void Begin() override;
  void BeginSegment() override;
  void Point(const TrackPoint& point) override;
  void EndSegment() override;
  void End() override;

 private:
  void Feature();  // the separator before a feature
  ByteSink& sink_;
  std::size_t spillBytes_;
  bool firstFeature_ = true;
  int segment_ = 0;
  std::int64_t segmentPoints_ = 0;
  std::string coordinates_;  // of the segment, not yet spilled
  std::FILE* spill_ = nullptr;
  bool spilled_ = false;
  std::string text_;
  // The segment's last position, in degrees: a step across the antimeridian
  // cuts the segment's line there (a MultiLineString).
  std::optional<std::pair<double, double>> last_;
  int lastDecimals_ = 0;
  bool cut_ = false;
};

// Feeds lines to a format, deciding points and segments.
class Tracker {
 public:
  Tracker(TrackFormat& format, int currentYear);
  void Handle(std::string_view line);
  void Finish();
  // Sentences of a valid fix left out because their checksum was missing or wrong.
  std::int64_t LeftOut() const { return leftOut_; }

 private:
  void Break();
  void Emit();  // the point held for its cycle's GGA and GSA
  void Attach();
  TrackFormat& format_;
  monitor::Settings settings_;
  monitor::DecodeContext context_;
  monitor::LineResult result_;  // reused, so that its texts keep their room
  TrackPoint point_;
  bool inSegment_ = false;
  std::optional<std::int64_t> lastSeconds_;
  bool begun_ = false;
  monitor::SentenceMemory memory_;
  monitor::ReceiverView view_;
  double now_ = 0;
  bool pending_ = false;      // point_ is a sentence's point not yet written
  bool pendingOpen_ = false;  // its cycle's GGA and GSA may still come
  std::string pendingTime_;   // its time field
  std::int64_t leftOut_ = 0;
};

}  // namespace decode
