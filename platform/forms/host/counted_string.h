#pragma once
// The host's strings behind counted-string and method-text handles: a handle
// is the address of the string object. NUL bytes are kept.

#include <string>

#include "platform/abi/abi_types.h"

namespace forms::host {

struct CountedString {
  std::string bytes;
};

inline CountedString* GetCountedString(control_abi::CountedStringHandle handle) {
  return reinterpret_cast<CountedString*>(handle);
}
inline control_abi::CountedStringHandle GetCountedStringHandle(CountedString* string) {
  return reinterpret_cast<control_abi::CountedStringHandle>(string);
}

// A method argument text, NUL-ended, alive during the method call.
inline control_abi::TextHandle GetTextHandle(const std::string& text) {
  return reinterpret_cast<control_abi::TextHandle>(&text);
}
inline const std::string* TextOf(control_abi::TextHandle handle) {
  return reinterpret_cast<const std::string*>(handle);
}

}  // namespace forms::host
