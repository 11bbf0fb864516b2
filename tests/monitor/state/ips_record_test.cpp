/*
 * Holds the field positions of a fixed-width record to its layout and shows how fields are cut
 * from it. Positions count from 1, and a field is a start and a length. The first test walks the
 * positions alone; the second reads a sample record through Field and FieldByte, both whole and
 * cut short.
 */
#include "monitor/state/ips_record.h"

#include <gtest/gtest.h>

#include "ips_test_record.h"

namespace monitor {
namespace {

TEST(IpsRecordTest, FieldsTileTheRecordWithoutGapOrOverlap) {
  const ips::FieldPos fields[] = {ips::kMark,
                                  ips::kFirmwareVersion,
                                  ips::kFixTime,
                                  ips::kLatitudeHemisphere,
                                  ips::kLatitudeDegrees,
                                  ips::kLatitudeMinutes,
                                  ips::kLatitudeSeconds,
                                  ips::kLatitudeTenths,
                                  ips::kLongitudeHemisphere,
                                  ips::kLongitudeDegrees,
                                  ips::kLongitudeMinutes,
                                  ips::kLongitudeSeconds,
                                  ips::kLongitudeTenths,
                                  ips::kAltitude,
                                  ips::kSpeed,
                                  ips::kHeading,
                                  ips::kComputationTime,
                                  ips::kDopClass,
                                  ips::kSatellitesUsed,
                                  ips::kDatum,
                                  ips::kChannelGroups,
                                  ips::kTcxoStatus,
                                  ips::kNotUsed105,
                                  ips::kDisplayMode,
                                  ips::kNotUsed108};
  // The position the coming field must start at. The list has to stay in record order, since a gap
  // or an overlap shows as a mismatch at the field after it.
  std::size_t next = 1;
  for (const ips::FieldPos& field : fields) {
    EXPECT_EQ(field.pos, next);
    next = field.pos + field.len;
  }
  // After the last field, next is one past the end of the record.
  EXPECT_EQ(next - 1, ips::kRecordLength);
  // The list holds the channel groups as one span; group 7 must end where that span does.
  EXPECT_EQ(ips::ChannelGroup(7).pos + ips::ChannelGroup(7).len, ips::kTcxoStatus.pos);
}

TEST(IpsRecordTest, FieldsOfShortLinesAreCutShort) {
  const std::string record = testing::IpsRecord().Str();
  EXPECT_EQ(ips::Field(record, ips::kFixTime), "950612b030405");
  // The field starts at position 7, so ten characters leave positions 7 to 10 of it.
  EXPECT_EQ(ips::Field(record.substr(0, 10), ips::kFixTime), "9506");
  EXPECT_EQ(ips::Field(record.substr(0, 5), ips::kFixTime), "");
  EXPECT_EQ(ips::FieldByte(record, ips::kLatitudeHemisphere), 'N');
  // The hemisphere is at position 20, one past these 19 characters, and a missing byte reads as 0.
  EXPECT_EQ(ips::FieldByte(record.substr(0, 19), ips::kLatitudeHemisphere), 0);
}

}  // namespace
}  // namespace monitor
