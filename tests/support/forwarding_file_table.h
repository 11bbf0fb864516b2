#pragma once
// A file table that hands every call to another one: a test derives from it
// and overrides only the calls it watches or breaks.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/forms/services/services.h"

namespace forms::testing {

class ForwardingFileTable : public FileTable {
 public:
  explicit ForwardingFileTable(FileTable& inner) : inner_(inner) {}
  int freeFile() override { return inner_.freeFile(); }
  FileStatus open(const std::string& path, FileMode mode, int number) override {
    return inner_.open(path, mode, number);
  }
  FileStatus openFound(const std::string& path, FileMode mode, int number,
                       const std::optional<FileIdentity>& found) override {
    return inner_.openFound(path, mode, number, found);
  }
  FileStatus printLine(int number, std::string_view bytes) override { return inner_.printLine(number, bytes); }
  FileStatus lineInput(int number, std::string& line) override { return inner_.lineInput(number, line); }
  FileStatus lineInputWithin(int number, std::string& line, std::size_t& budget) override {
    return inner_.lineInputWithin(number, line, budget);
  }
  bool endOfFile(int number) override { return inner_.endOfFile(number); }
  FileStatus close(int number) override { return inner_.close(number); }
  void closeAll() override { inner_.closeAll(); }
  FileStatus lookUp(const std::string& path, FoundFile& found) override { return inner_.lookUp(path, found); }

 protected:
  FileTable& inner_;
};

}  // namespace forms::testing
