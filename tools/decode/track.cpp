/*
 * Turns received lines into track points and writes them as GPX or GeoJSON. Tracker parses each
 * line, keeps the receiver's view, lets Decide fill a point for a valid fix with a position, and
 * tells the format where segments begin and end. An RMC point is held back until the next fix line
 * or the end, so that the GGA and GSA after it can still complete it; an IPS point goes out at
 * once. A format expects Begin, then BeginSegment, its points and EndSegment for each segment,
 * then End. TrackPointOf and DamagedFix judge one line by itself, without that state.
 */
#include "tools/decode/track.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "monitor/display/display_items.h"
#include "monitor/display/receiver_sentences.h"
#include "monitor/display/time_field.h"
#include "monitor/maplink/fix_position.h"
#include "monitor/state/decimal_reader.h"
#include "monitor/state/ips_record.h"
#include "monitor/state/parsed_line.h"
#include "monitor/state/rmc_sentence.h"
#include "monitor/tables/lookup_tables.h"
#include "tools/decode/line_json.h"

namespace decode {
namespace {

// A step of exactly 60 seconds still belongs to the segment; 61 ends it.
constexpr std::int64_t kMaxGapSeconds = 60;
constexpr int kMaxDecimals = 9;            // more than any receiver gives: GPX and GeoJSON as they come
// A nautical mile is 1852 m, so 10 knots come out as 5.144 m/s.
constexpr double kKnot = 1852.0 / 3600.0;  // metres a second
constexpr double kKilometrePerHour = 1000.0 / 3600.0;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A decimal number as the receiver writes it, blanks around it allowed.
std::optional<double> NumberOf(std::string_view text) { return monitor::DecimalValue(text); }

// The shortest text that reads back as value rounded to thousandths.
std::string NumberText(double value) {
  value = std::round(value * 1000) / 1000;
  // -0.0002 rounds to minus zero, which compares equal to 0 and is replaced by plain zero here.
  if (value == 0) value = 0;  // no "-0"
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// The empty string stands for "not given" in all number texts of a point: GPX leaves the element
// out, GeoJSON writes null. A negative speed counts as not given; 36 km/h gives "10".
std::string SpeedText(std::string_view field, double metresASecondPerUnit) {
  const std::optional<double> value = NumberOf(field);
  return value && *value >= 0 ? NumberText(*value * metresASecondPerUnit) : std::string();
}

std::string CourseText(std::string_view field) {
  const std::optional<double> value = NumberOf(field);
  // Courses run from 0 up to but not including 360, so a field of 360 counts as not given.
  return value && *value >= 0 && *value < 360 ? NumberText(*value) : std::string();
}

void AppendDigits(std::string& out, int value, int width) {
  std::string digits = std::to_string(value);
  // Pads with zeros but never cuts: 7 in width 2 gives "07", and a longer number keeps all its
  // digits.
  if (digits.size() < static_cast<std::size_t>(width)) out.append(static_cast<std::size_t>(width) - digits.size(), '0');
  out += digits;
}

// fraction: the digits after the seconds ("25" for 12:35:19.25), as given.
void SetTime(TrackPoint& point, const std::optional<forms::DateTime>& time, std::string_view fraction) {
  // The point is reused from line to line. Both fields are emptied first, so that a line without a
  // usable date and time does not keep those of the line before.
  point.time.clear();
  point.seconds.reset();
  if (!time) return;
  AppendDigits(point.time, time->year, 4);
  point.time += '-';
  AppendDigits(point.time, time->month, 2);
  point.time += '-';
  AppendDigits(point.time, time->day, 2);
  point.time += 'T';
  AppendDigits(point.time, time->hour, 2);
  point.time += ':';
  AppendDigits(point.time, time->minute, 2);
  point.time += ':';
  AppendDigits(point.time, time->second, 2);
  if (!fraction.empty()) {
    point.time += '.';
    point.time += fraction;
  }
  point.time += 'Z';
  // Whole seconds, without the fraction: they serve only to measure the step between two points.
  point.seconds = forms::ToSysSeconds(*time).time_since_epoch().count();
}

// The digits after "hhmmss." in a sentence's time field.
std::string_view SecondFraction(std::string_view time) {
  // Index 6 is the point after "hhmmss" and at least one character must follow: "123519.25" gives
  // "25", while "123519" and "123519." give nothing.
  if (time.size() < 8 || time[6] != '.') return {};
  std::size_t end = 7;
  while (end < time.size() && IsDigit(time[end])) ++end;
  return time.substr(7, end - 7);
}

void FillIps(TrackPoint& point, std::string_view record, int currentYear) {
  namespace ips = monitor::ips;
  point.ips = true;
  SetTime(point, monitor::ReceivedDateTime(ips::Field(record, ips::kFixTime), currentYear), {});
  point.speed = SpeedText(ips::Field(record, ips::kSpeed), kKilometrePerHour);
  point.course = CourseText(ips::Field(record, ips::kHeading));
  const std::optional<double> altitude = NumberOf(ips::Field(record, ips::kAltitude));
  // Unlike a speed, an altitude may be negative.
  point.altitude = altitude ? NumberText(*altitude) : std::string();
  // A byte that has no entry in the table gives an empty class, which becomes null in GeoJSON.
  point.dopClass = monitor::Entry(monitor::CountRangeTexts, ips::FieldByte(record, ips::kDopClass), 'A')
                       .value_or(std::string_view{});
  const unsigned char used = ips::FieldByte(record, ips::kSatellitesUsed);
  // One digit: '7' gives 7, and any other character means the number is unknown.
  point.satellites = IsDigit(static_cast<char>(used)) ? std::optional<int>(used - '0') : std::nullopt;
}

void FillRmc(TrackPoint& point, const monitor::nmea::Sentence& sentence, int currentYear) {
  namespace rmc = monitor::rmc;
  point.ips = false;
  SetTime(point, monitor::ReceivedDateTime(monitor::RmcTimeField(sentence), currentYear),
          SecondFraction(rmc::Field(sentence, rmc::kTimeField)));
  point.speed = SpeedText(rmc::Field(sentence, rmc::kSpeedField), kKnot);
  point.course = CourseText(rmc::Field(sentence, rmc::kCourseField));
  // An RMC sentence carries none of the following. They are emptied because the point is reused,
  // and Attach fills them when the receiver's GGA and GSA belong to this point.
  point.altitude.clear();
  point.dopClass.clear();
  point.satellites.reset();
  point.hdop.clear();
  point.pdop.clear();
  point.vdop.clear();
  point.fix.clear();
}

std::string OptionalNumberText(std::optional<double> value) { return value ? NumberText(*value) : std::string(); }

// The spelling is that of GPX's fix element, which differs from the names in the JSON lines. An
// unknown mode gives an empty text, and the element is left out.
std::string_view FixText(std::optional<monitor::FixMode> mode) {
  if (!mode) return {};
  switch (*mode) {
    case monitor::FixMode::None: return "none";
    case monitor::FixMode::TwoD: return "2d";
    case monitor::FixMode::ThreeD: return "3d";
  }
  return {};
}

// Decides a line of that kind as the line handler would (the validity is
// its own) and fills point for a valid fix with a place.
bool Decide(const monitor::ParsedLine& line, const monitor::Settings& settings, const monitor::DecodeContext& context,
            monitor::LineResult& result, TrackPoint& point) {
  // point is changed only when the answer is true; result is changed by every IPS and RMC line,
  // whatever the answer.
  std::optional<monitor::GeoPosition> fix;
  switch (line.kind) {
    case monitor::LineKind::Ips:
      monitor::DecodeIpsLine(line.text, settings, context, result);
      if (result.valid != 1) return false;
      fix = monitor::IpsFixPosition(line.text);
      if (fix) FillIps(point, line.text, context.currentYear);
      break;
    case monitor::LineKind::Rmc:
      monitor::DecodeRmcLine(line, settings, context, result);
      // With a wrong checksum result.valid stays 1 although the answer is false. Tracker::Handle
      // relies on that to tell a damaged sentence from one without a fix.
      if (result.valid != 1 || line.sentence.checksum != monitor::nmea::Checksum::Good) return false;
      fix = monitor::RmcFixPosition(line.sentence);
      if (fix) FillRmc(point, line.sentence, context.currentYear);
      break;
    case monitor::LineKind::Gga:
    case monitor::LineKind::Gsa:
    case monitor::LineKind::Gsv:
    case monitor::LineKind::Other: return false;
  }
  // A valid line whose position cannot be read is no point either.
  if (!fix) return false;
  point.position = *fix;
  return true;
}

monitor::DecodeContext FileContext(int currentYear) {
  monitor::DecodeContext context(currentYear);
  context.PlaybackActive = 1;  // lines from a file: never the computer's clock
  return context;
}

// GPX longitudes run from -180 up to but not including 180.
monitor::Coordinate GpxLongitude(monitor::Coordinate longitude) {
  std::string text;
  monitor::AppendDegrees(text, longitude, kMaxDecimals);
  // Tested on the text as it will be written, so that 180 is caught with any number of decimals;
  // it becomes -180, the same meridian.
  if (text.starts_with("180")) longitude.scaled = -longitude.scaled;
  return longitude;
}

}  // namespace

std::optional<TrackPoint> TrackPointOf(std::string_view line, int currentYear) {
  // Result, settings and context are new for each call, so the answer depends on this line and the
  // year alone. The point therefore lacks what a GGA or GSA would add.
  monitor::LineResult result;
  TrackPoint point;
  if (!Decide(monitor::ParsePlayedLine(line), monitor::Settings{}, FileContext(currentYear), result, point)) {
    return std::nullopt;
  }
  return point;
}

bool DamagedFix(std::string_view line) {
  const monitor::ParsedLine parsed = monitor::ParsePlayedLine(line);
  // Only RMC counts: the line claims a valid fix, but its checksum is missing or does not match.
  return parsed.kind == monitor::LineKind::Rmc && monitor::rmc::Valid(parsed.sentence) &&
         parsed.sentence.checksum != monitor::nmea::Checksum::Good;
}

// ---- GPX

void GpxFormat::Begin() {
  // The gpxtpx prefix declared here is the one Point uses for speed and course.
  sink_.Write(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<gpx version=\"1.1\" creator=\"rovantis-decode\" xmlns=\"http://www.topografix.com/GPX/1/1\"\n"
      "     xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\n"
      "     xmlns:gpxtpx=\"http://www.garmin.com/xmlschemas/TrackPointExtension/v2\"\n"
      "     xsi:schemaLocation=\"http://www.topografix.com/GPX/1/1 "
      "http://www.topografix.com/GPX/1/1/gpx.xsd\">\n");
}

void GpxFormat::BeginSegment() {
  // The track opens with its first segment, so input without a fix gives a document without an
  // empty track. Later segments go into the same track, which End closes.
  if (!trackOpen_) sink_.Write("<trk>\n");
  trackOpen_ = true;
  sink_.Write("<trkseg>\n");
}

void GpxFormat::Point(const TrackPoint& point) {
  // A member rather than a local string, so its memory is used again for the next point.
  std::string& t = text_;
  t = "<trkpt lat=\"";
  monitor::AppendDegrees(t, point.position.latitude, kMaxDecimals);
  t += "\" lon=\"";
  monitor::AppendDegrees(t, GpxLongitude(point.position.longitude), kMaxDecimals);
  t += "\">";
  // In the order the schema gives.
  if (!point.altitude.empty()) t += "<ele>" + point.altitude + "</ele>";
  if (!point.time.empty()) t += "<time>" + point.time + "</time>";
  if (!point.fix.empty()) t += "<fix>" + point.fix + "</fix>";
  if (point.satellites) t += "<sat>" + std::to_string(*point.satellites) + "</sat>";
  if (!point.hdop.empty()) t += "<hdop>" + point.hdop + "</hdop>";
  if (!point.vdop.empty()) t += "<vdop>" + point.vdop + "</vdop>";
  if (!point.pdop.empty()) t += "<pdop>" + point.pdop + "</pdop>";
  // GPX 1.1 has no speed or course in a track point, so they go into the extension; it is opened
  // only when at least one of them is there.
  if (!point.speed.empty() || !point.course.empty()) {
    t += "<extensions><gpxtpx:TrackPointExtension>";
    if (!point.speed.empty()) t += "<gpxtpx:speed>" + point.speed + "</gpxtpx:speed>";
    if (!point.course.empty()) t += "<gpxtpx:course>" + point.course + "</gpxtpx:course>";
    t += "</gpxtpx:TrackPointExtension></extensions>";
  }
  t += "</trkpt>\n";
  sink_.Write(t);
}

void GpxFormat::EndSegment() { sink_.Write("</trkseg>\n"); }

void GpxFormat::End() {
  if (trackOpen_) sink_.Write("</trk>\n");
  sink_.Write("</gpx>\n");
}

// ---- GeoJSON

GeoJsonFormat::~GeoJsonFormat() {
  // Still open only when a segment's line was not written out; closing a tmpfile also deletes it.
  if (spill_ != nullptr) std::fclose(spill_);
}

void GeoJsonFormat::Begin() { sink_.Write("{\"type\": \"FeatureCollection\", \"features\": [\n"); }

// Writes the comma between two features. It must be called once right before each feature, and
// points and lines share the flag because they stand in the same list.
void GeoJsonFormat::Feature() {
  if (!firstFeature_) sink_.Write(",\n");
  firstFeature_ = false;
}

void GeoJsonFormat::BeginSegment() {
  ++segment_;
  segmentPoints_ = 0;
  coordinates_.clear();
  spilled_ = false;
  // Forgets the last position, so the first point of this segment is not compared with the end of
  // the one before.
  last_.reset();
  cut_ = false;
}

namespace {

void AppendPosition(std::string& out, const monitor::GeoPosition& position) {
  out += '[';
  // GeoJSON puts the longitude first.
  monitor::AppendDegrees(out, position.longitude, kMaxDecimals);
  out += ", ";
  monitor::AppendDegrees(out, position.latitude, kMaxDecimals);
  out += ']';
}

// A scaled value of 357500 with 4 decimals is 35.75 degrees.
double Degrees(monitor::Coordinate c) {
  double scale = 1;
  for (int d = 0; d < c.decimals; ++d) scale *= 10;
  return static_cast<double>(c.scaled) / scale;
}

monitor::Coordinate Scaled(double degrees, int decimals) {
  double scale = 1;
  for (int d = 0; d < decimals; ++d) scale *= 10;
  // The way back from Degrees, rounded to the nearest step: 35.75 with 2 decimals gives 3575.
  return monitor::Coordinate{std::llround(degrees * scale), decimals};
}

void AppendNumberOrNull(std::string& out, const std::string& number) { out += number.empty() ? "null" : number; }

void AppendTextOrNull(std::string& out, std::string_view text) {
  if (text.empty()) {
    out += "null";
    return;
  }
  const std::size_t at = out.size();
  // Makes room for the longest possible text, writes in place, and then cuts the string back to
  // what was written.
  out.resize(at + JsonStringBound(text));
  out.resize(static_cast<std::size_t>(WriteJsonString(out.data() + at, text) - out.data()));
}

}  // namespace

void GeoJsonFormat::Point(const TrackPoint& point) {
  std::string& t = text_;
  t = "{\"type\": \"Feature\", \"geometry\": {\"type\": \"Point\", \"coordinates\": ";
  AppendPosition(t, point.position);
  t += "}, \"properties\": {\"segment\": " + std::to_string(segment_) + ", \"time\": ";
  AppendTextOrNull(t, point.time);
  t += ", \"speed\": ";
  AppendNumberOrNull(t, point.speed);
  t += ", \"course\": ";
  AppendNumberOrNull(t, point.course);
  t += ", \"altitude\": ";
  AppendNumberOrNull(t, point.altitude);
  // The two kinds of receiver give different measures, a class and a number, so each has its own
  // property name.
  if (point.ips) {
    t += ", \"dop_class\": ";
    AppendTextOrNull(t, point.dopClass);
  } else {
    t += ", \"hdop\": ";
    AppendNumberOrNull(t, point.hdop);
  }
  t += ", \"satellites_in_use\": ";
  t += point.satellites ? std::to_string(*point.satellites) : "null";
  t += "}}";
  Feature();
  sink_.Write(t);

  const double longitude = Degrees(point.position.longitude);
  const double latitude = Degrees(point.position.latitude);
  const int decimals = std::max(point.position.latitude.decimals, point.position.longitude.decimals);
  // A step of more than 180 degrees is taken to go the short way round, across the antimeridian.
  if (last_ && std::abs(longitude - last_->first) > 180) {
    // Across the antimeridian: the line ends at 180 degrees on one side and
    // goes on from the other, at the latitude where the step crosses it.
    const double east = last_->first > 0 ? 180.0 : -180.0;
    // Puts the new longitude on the old point's side. From 179 to -179 it becomes 181, so share is
    // (180 - 179) / (181 - 179) = 0.5; with latitudes 10 and 12 the crossing lies at 11.
    const double unwrapped = longitude + (east > 0 ? 360.0 : -360.0);
    const double share = (east - last_->first) / (unwrapped - last_->first);
    const double crossing = last_->second + share * (latitude - last_->second);
    // The finer resolution of the two points, so that the crossing is no coarser than either.
    const int d = std::max(decimals, lastDecimals_);
    coordinates_ += ", ";
    AppendPosition(coordinates_, monitor::GeoPosition{Scaled(crossing, d), Scaled(east, d)});
    // Ends one line of the MultiLineString and begins the next, which starts at the same place
    // written with the opposite sign.
    coordinates_ += "], [";
    AppendPosition(coordinates_, monitor::GeoPosition{Scaled(crossing, d), Scaled(-east, d)});
    cut_ = true;
  }
  // Right after a cut as well: the new piece already holds its position on the antimeridian, so a
  // separator is due.
  if (segmentPoints_++ > 0) coordinates_ += ", ";
  AppendPosition(coordinates_, point.position);
  last_ = {longitude, latitude};
  lastDecimals_ = decimals;
  // A long segment is moved to a temporary file piece by piece, which keeps the memory for it near
  // spillBytes_.
  if (coordinates_.size() < spillBytes_) return;
  if (spill_ == nullptr) spill_ = std::tmpfile();
  // Without a temporary file the coordinates stay in memory: the output is
  // the same.
  if (spill_ != nullptr && std::fwrite(coordinates_.data(), 1, coordinates_.size(), spill_) == coordinates_.size()) {
    spilled_ = true;
    coordinates_.clear();
  }
}

void GeoJsonFormat::EndSegment() {
  // A LineString has two positions or more.
  if (segmentPoints_ >= 2) {
    // The line comes as a feature of its own after the segment's points. A segment of one point
    // has only its Point feature.
    Feature();
    // Only now is it known whether the line was cut, and this decides the type in front of the
    // coordinates. That is why they are collected and not written as they come.
    sink_.Write(cut_ ? "{\"type\": \"Feature\", \"geometry\": {\"type\": \"MultiLineString\", \"coordinates\": [["
                     : "{\"type\": \"Feature\", \"geometry\": {\"type\": \"LineString\", \"coordinates\": [");
    if (spilled_) {
      // Back to the start, which C also requires between writing to a stream and reading from it.
      std::rewind(spill_);
      char buffer[1 << 16];
      std::size_t n = 0;
      while ((n = std::fread(buffer, 1, sizeof buffer, spill_)) > 0) sink_.Write(std::string_view(buffer, n));
      // The next long segment gets a new file, so no old coordinates can reach it.
      std::fclose(spill_);
      spill_ = nullptr;
    }
    // The file holds the earlier part of the line and coordinates_ the rest, so this must follow
    // the copying above.
    sink_.Write(coordinates_);
    sink_.Write(cut_ ? "]]" : "]");
    sink_.Write("}, \"properties\": {\"segment\": " + std::to_string(segment_) + "}}");
  }
  coordinates_.clear();
  segmentPoints_ = 0;
}

void GeoJsonFormat::End() { sink_.Write("\n]}\n"); }

// ---- segments

Tracker::Tracker(TrackFormat& format, int currentYear) : format_(format), context_(FileContext(currentYear)) {}

void Tracker::Break() {
  // The waiting point belongs to the segment being closed, so it has to go out before EndSegment.
  Emit();
  if (inSegment_) format_.EndSegment();
  inSegment_ = false;
}

void Tracker::Attach() {
  // Takes the whole view each time. While the point is open, a later GGA or GSA overwrites what an
  // earlier one gave.
  point_.altitude = OptionalNumberText(view_.altitudeM);
  point_.satellites = view_.satellitesUsed;
  point_.hdop = OptionalNumberText(view_.hdop);
  point_.pdop = OptionalNumberText(view_.pdop);
  point_.vdop = OptionalNumberText(view_.vdop);
  point_.fix = std::string(FixText(view_.fixMode));
}

void Tracker::Emit() {
  // A point waits only inside an open segment, because Handle begins the segment before it sets
  // pending_.
  if (!pending_) return;
  pending_ = false;
  format_.Point(point_);
}

void Tracker::Handle(std::string_view line) {
  // The head is written with the first line; for input without lines Finish does it.
  if (!begun_) format_.Begin();
  begun_ = true;
  const monitor::ParsedLine parsed = monitor::ParsePlayedLine(line);
  if (const std::optional<double> seconds = monitor::SentenceTimeOfDay(parsed)) now_ = *seconds;
  const monitor::SentenceEffect effect = monitor::ApplySentence(parsed, now_, memory_, view_);
  switch (parsed.kind) {
    case monitor::LineKind::Other: return;  // neither receiver's: no break
    case monitor::LineKind::Gga:
    case monitor::LineKind::Gsa:
    case monitor::LineKind::Gsv:
      // A sentence's point carries the GGA of its own time and the GSA that
      // follows it, until a GGA of another time opens the next cycle.
      if (!pending_ || !effect.used || parsed.kind == monitor::LineKind::Gsv) return;
      // With a point of 123519 waiting, a GGA of 123520 belongs to the next fix. It closes the
      // point, so neither this GGA nor the GSA after it is attached.
      if (parsed.kind == monitor::LineKind::Gga && memory_.ggaTime != pendingTime_) pendingOpen_ = false;
      if (pendingOpen_) Attach();
      return;
    case monitor::LineKind::Ips:
      // An IPS record brings its own altitude and satellites, so nothing an NMEA receiver told may
      // reach the points after it.
      memory_ = monitor::SentenceMemory{};
      view_ = monitor::ReceiverView{};
      break;
    case monitor::LineKind::Rmc: break;
  }
  // Decide writes into point_, so the waiting point must be out before it runs.
  Emit();
  if (!Decide(parsed, settings_, context_, result_, point_)) {
    const bool damaged = parsed.kind == monitor::LineKind::Rmc && result_.valid == 1 &&
                         parsed.sentence.checksum != monitor::nmea::Checksum::Good;
    if (damaged) {
      ++leftOut_;  // not a point, and no break in the track either
      return;
    }
    // A receiver's line without a usable fix ends the segment, so the track does not run straight
    // across the hole.
    Break();
    return;
  }
  if (inSegment_ && point_.seconds && lastSeconds_) {
    const std::int64_t gap = *point_.seconds - *lastSeconds_;
    // A step backwards counts too: from 12:05:00 to 12:03:00 the gap is -120. Emit has already
    // run, so Break cannot put the new point into the old segment.
    if (gap > kMaxGapSeconds || gap < -kMaxGapSeconds) Break();
  }
  // A point without a time leaves the old value, so the next one with a time is measured from the
  // last that had one.
  if (point_.seconds) lastSeconds_ = point_.seconds;
  if (!inSegment_) format_.BeginSegment();
  inSegment_ = true;
  // Nothing that follows adds to an IPS point, so it need not wait.
  if (parsed.kind == monitor::LineKind::Ips) {
    format_.Point(point_);
    return;
  }
  pending_ = true;
  pendingTime_ = std::string(monitor::rmc::Field(parsed.sentence, monitor::rmc::kTimeField));
  // A receiver that sends its GGA first has sent this cycle's already.
  pendingOpen_ = memory_.ggaTime != pendingTime_;
  // With the GGA of the same time already in, the point takes the view as it stands and remains
  // closed to later sentences.
  if (memory_.ggaTime == pendingTime_) Attach();
}

void Tracker::Finish() {
  // Even empty input gives a complete document, with head and end but no points.
  if (!begun_) format_.Begin();
  begun_ = true;
  // Sends out the last waiting point and closes its segment before the document ends.
  Break();
  format_.End();
}

}  // namespace decode
