#pragma once
// A receiver's output cut into its lines, each with its CR LF; bytes after
// the last CR LF are no line and are left out.

#include <string>
#include <vector>

namespace test {

inline std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> out;
  for (std::size_t p = 0, e; (e = text.find("\r\n", p)) != std::string::npos; p = e + 2)
    out.push_back(text.substr(p, e + 2 - p));
  return out;
}

}  // namespace test
