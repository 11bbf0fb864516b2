/*
 * Passes file table calls with their arguments and results unchanged to an inner table, so a
 * subclass replaces one call and keeps the real behaviour of the rest.
 */
#pragma once
// A file table that hands every call to another: tests override the one
// call they watch or fail.

#include "platform/forms/services/services.h"

namespace forms::testing {

class ForwardingFiles : public forms::FileTable {
 public:
  // Keeps a reference and takes no ownership, so the inner table must outlive this object.
  explicit ForwardingFiles(forms::FileTable& inner) : inner_(inner) {}
  int freeFile() override { return inner_.freeFile(); }
  forms::FileStatus open(const std::string& p, forms::FileMode mode, int n) override { return inner_.open(p, mode, n); }
  forms::FileStatus openFound(const std::string& p, forms::FileMode mode, int n,
                              const std::optional<forms::FileIdentity>& found) override {
    return inner_.openFound(p, mode, n, found);
  }
  forms::FileStatus printLine(int n, std::string_view bytes) override { return inner_.printLine(n, bytes); }
  forms::FileStatus lineInput(int n, std::string& line) override { return inner_.lineInput(n, line); }
  // Line and budget go through by reference, so what the inner table reads and spends reaches the
  // caller.
  forms::FileStatus lineInputWithin(int n, std::string& line, std::size_t& budget) override {
    return inner_.lineInputWithin(n, line, budget);
  }
  bool endOfFile(int n) override { return inner_.endOfFile(n); }
  forms::FileStatus close(int n) override { return inner_.close(n); }
  void closeAll() override { inner_.closeAll(); }
  forms::FileStatus lookUp(const std::string& p, forms::FoundFile& found) override { return inner_.lookUp(p, found); }

 protected:
  // Protected so that an override can still make the real call. Calls that the inner table makes
  // on itself don't come back through such an override.
  forms::FileTable& inner_;
};

}  // namespace forms::testing
