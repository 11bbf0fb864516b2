// The monitor killed with SIGKILL while it records: the file keeps every
// entry it had stored, whole, and the next start is not taken for a second
// copy (the kernel drops the dead copy's lock).
#include <signal.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "line_feeder.h"
#include "tests/support/test_line.h"
#include "whole_program.h"

namespace faults {
namespace {

const std::string kRecordLine =
    "SONY01950612b030405N3539295E1394428300123045090950612b030406E5BAAAFAhjrEZJBBABXbaBCaJRCDAKSDEYksAAiAAAAC00A0\r\n";

// The last "stored <n>" the probe printed.
long LastStored(const std::string& output) {
  long last = 0;
  const std::regex stored("stored ([0-9]+)\n");
  for (auto it = std::sregex_iterator(output.begin(), output.end(), stored); it != std::sregex_iterator(); ++it)
    last = std::stol((*it)[1]);
  return last;
}

TEST(KilledWhileRecording, KeepsEveryStoredEntryAndTheNextStartIsNotRefused) {
  for (const long killAfter : {1L, 7L, 40L}) {
    SCOPED_TRACE("killed after " + std::to_string(killAfter) + " stored lines");
    comm::test::PtyLine line;
    ScratchDir folder;
    WholeProgram program(MONITOR_PROBE, std::nullopt, {"record", folder.Path(), "TRIP.IPS"});
    program.LinkCom1(line.SlavePath());
    program.Start();
    ASSERT_TRUE(PollUntil([&] { return program.Run().Output().find("recording\n") != std::string::npos; }))
        << program.Run().Output() << program.Run().Errors();
    {
      // Ten times the receiver's pace: the kill falls while lines keep coming.
      LineFeeder feeder(line, kRecordLine, 9600);
      ASSERT_TRUE(PollUntil([&] { return LastStored(program.Run().Output()) >= killAfter; }, 30s));
      const std::optional<int> status = program.Run().Stop(SIGKILL);
      ASSERT_TRUE(status && WIFSIGNALED(*status) && WTERMSIG(*status) == SIGKILL);
    }
    const long stored = LastStored(program.Run().Output());
    const std::string file = ReadWholeFile(folder.File("TRIP.IPS"));
    const std::string entry = kRecordLine + "\r\n";
    ASSERT_EQ(file.size() % entry.size(), 0u) << "whole entries only";
    for (std::size_t at = 0; at < file.size(); at += entry.size())
      ASSERT_EQ(file.compare(at, entry.size(), entry), 0) << "entry at byte " << at;
    // A line may have gone in between its write and the probe's word of it.
    const long entries = static_cast<long>(file.size() / entry.size());
    EXPECT_GE(entries, stored) << "every stored entry is in the file";
    EXPECT_LE(entries, stored + 1);

    // The program itself, started again in the same runtime folder.
    program.Start(ROVANTIS_PROGRAM, {});
    const pid_t next = program.Run().Pid();
    EXPECT_TRUE(PollUntil([&] { return program.LockHeldBy(next) || !program.Run().Running(); }, 20s));
    EXPECT_TRUE(program.Run().Running()) << program.Run().Errors();
    EXPECT_TRUE(program.LockHeldBy(next)) << "the next start claims the lock: no second copy is seen";
    EXPECT_TRUE(PollUntil([&] { return program.HasOpen(line.SlavePath()); })) << "and opens its port";
  }
}

}  // namespace
}  // namespace faults
