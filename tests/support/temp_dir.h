/*
 * Gives a test a scratch folder that lives as long as one object, with File() naming paths inside
 * it and two free helpers that write and read whole files byte for byte.
 */
#pragma once
// A private directory under /tmp, removed with everything in it at the end:
// the one temporary folder of the tests.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace forms::testing {

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "rovantis-test-XXXXXX").string();
    // mkdtemp fills in the X's of pattern itself, so the copy must come after it succeeds; on
    // failure path_ is empty and the destructor removes nothing.
    path_ = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
  }
  ~TempDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::string File(std::string_view name) const { return path_ + "/" + std::string(name); }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

inline void WriteBytes(const std::string& path, std::string_view bytes) {
  // The unnamed stream is closed at the end of this statement, so the bytes can be read back at
  // once.
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace forms::testing
