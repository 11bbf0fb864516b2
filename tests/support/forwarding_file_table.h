/*
 * Relays arguments, out-parameters and results unchanged, so the wrapper keeps no file state of
 * its own and file numbers belong to the inner table. An override that still wants the real effect
 * calls inner_ or the base method.
 */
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
  int FreeFile() override { return inner_.FreeFile(); }
  FileStatus Open(const std::string& path, FileMode mode, int number) override {
    return inner_.Open(path, mode, number);
  }
  // Goes straight to the inner OpenFound, not through Open here, so an override of Open alone does
  // not see these calls. LineInputWithin and LineInput are separate in the same way.
  FileStatus OpenFound(const std::string& path, FileMode mode, int number,
                       const std::optional<FileIdentity>& found) override {
    return inner_.OpenFound(path, mode, number, found);
  }
  FileStatus PrintLine(int number, std::string_view bytes) override { return inner_.PrintLine(number, bytes); }
  FileStatus LineInput(int number, std::string& line) override { return inner_.LineInput(number, line); }
  FileStatus LineInputWithin(int number, std::string& line, std::size_t& budget) override {
    return inner_.LineInputWithin(number, line, budget);
  }
  bool EndOfFile(int number) override { return inner_.EndOfFile(number); }
  FileStatus Close(int number) override { return inner_.Close(number); }
  void CloseAll() override { inner_.CloseAll(); }
  FileStatus LookUp(const std::string& path, FoundFile& found) override { return inner_.LookUp(path, found); }

 protected:
  // Not owned: the inner table must outlive this object.
  FileTable& inner_;
};

}  // namespace forms::testing
