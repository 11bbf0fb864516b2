/*
 * PrintTo overloads that GoogleTest finds by argument-dependent lookup, so they must stay in the
 * namespace of the types they print.
 */
#pragma once
// Readable failure output for the services' value types.

#include <ostream>

#include "platform/base/date_time.h"
#include "platform/forms/services/services.h"

namespace forms {

inline void PrintTo(const DateTime& t, std::ostream* os) { *os << ToText(t); }

inline void PrintTo(FileStatus s, std::ostream* os) {
  // The enum value is the index, with no range check, so the names keep the enum's order: 12
  // prints Pending.
  static constexpr const char* kNames[] = {"Ok",       "NotFound",      "AccessDenied", "NotReady", "DiskFull",
                                           "BadFileNumber", "AlreadyOpen", "EndOfFile",    "Failed",   "BadName",
                                           "NotAFile",      "Changed",     "Pending"};
  *os << kNames[static_cast<int>(s)];
}

inline void PrintTo(MessageBoxAnswer a, std::ostream* os) {
  // Slot 0 is a filler, so that 1 prints Ok and 7 prints No.
  static constexpr const char* kNames[] = {"?", "Ok", "Cancel", "Abort", "Retry", "Ignore", "Yes", "No"};
  *os << kNames[static_cast<int>(a)];
}

}  // namespace forms
