/*
 * Builds a full-length record by laying field values over a string of '0' characters. The
 * constructor and Channel both go through Set, which returns the record, so a test can chain its
 * changes and take the result with Str.
 */
#pragma once
// IPS-3000 records for tests: a plausible valid record, with setters for
// the fields a test is about.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "monitor/state/ips_record.h"

namespace monitor::testing {

class IpsRecord {
 public:
  // Fields that are not set here, such as kNotUsed105 and kNotUsed108, stay '0'.
  IpsRecord() : bytes_(ips::kRecordLength, '0') {
    Set(ips::kMark, "SONY");
    Set(ips::kFirmwareVersion, "01");
    Set(ips::kFixTime, "950612b030405");
    Set(ips::kLatitudeHemisphere, "N");
    Set(ips::kLatitudeDegrees, "35");
    Set(ips::kLatitudeMinutes, "39");
    Set(ips::kLatitudeSeconds, "29");
    Set(ips::kLatitudeTenths, "5");
    Set(ips::kLongitudeHemisphere, "E");
    Set(ips::kLongitudeDegrees, "139");
    Set(ips::kLongitudeMinutes, "44");
    Set(ips::kLongitudeSeconds, "28");
    Set(ips::kLongitudeTenths, "3");
    Set(ips::kAltitude, "00123");
    Set(ips::kSpeed, "045");
    Set(ips::kHeading, "090");
    Set(ips::kComputationTime, "950612b030406");
    Set(ips::kDopClass, "E");
    Set(ips::kSatellitesUsed, "5");
    Set(ips::kDatum, "B");
    for (int k = 0; k < ips::kChannelCount; ++k) Channel(k, "AAAFA");
    Set(ips::kTcxoStatus, "C");
    Set(ips::kDisplayMode, "A");
  }

  // The value must be exactly as long as the field: a shorter one would shrink the record and move
  // all later fields. Positions count from 1, hence the - 1.
  IpsRecord& Set(ips::FieldPos field, std::string_view value) {
    EXPECT_EQ(value.size(), field.len) << "field at " << field.pos;
    bytes_.replace(field.pos - 1, field.len, value.substr(0, field.len));
    return *this;
  }
  IpsRecord& Channel(int k, std::string_view group) { return Set(ips::ChannelGroup(k), group); }

  // The reference lasts only as long as the record, so text from a temporary has to be copied.
  const std::string& Str() const { return bytes_; }

 private:
  std::string bytes_;
};

}  // namespace monitor::testing
