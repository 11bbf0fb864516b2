// How often the comm driver's port thread wakes for an NMEA receiver at
// 9600 bit/s: ten sentences a second, each arriving in the 9-byte pieces a
// UART's receive FIFO hands on (one every 9.4 ms), read as the serial
// control reads them (RxEvtSize 110, quiet receive on, RTS/CTS). The
// figure is the port thread's voluntary context switches (each sleep, in
// its poll or on a lock the program's thread holds, is one) per second and
// per line, read from /proc.
//
//   build/bin/bench-port-wakeups [SECONDS]
#include <dirent.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <thread>

#include "platform/comm/comm.h"
#include "tests/support/test_line.h"

namespace {

std::set<std::string> Tasks() {
  std::set<std::string> tasks;
  if (DIR* d = opendir("/proc/self/task")) {
    while (dirent* e = readdir(d))
      if (e->d_name[0] != '.') tasks.insert(e->d_name);
    closedir(d);
  }
  return tasks;
}

long Switches(const std::string& task) {
  std::ifstream status("/proc/self/task/" + task + "/status");
  long total = 0;
  std::string line;
  while (std::getline(status, line))
    if (line.starts_with("voluntary_ctxt_switches:")) total += std::stol(line.substr(line.find(':') + 1));
  return total;
}

std::string Sentence(const std::string& body) {
  unsigned sum = 0;
  for (char c : body) sum ^= static_cast<unsigned char>(c);
  char tail[8];
  std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
  return "$" + body + tail;
}

// One second of a receiver: RMC, GGA, GSA, three GSV and four others.
std::string Burst() {
  std::string b = Sentence("GPRMC,123519.00,A,3539.49100,N,13944.47000,E,0.5,54.7,301226,,,A");
  b += Sentence("GPGGA,123519.00,3539.49100,N,13944.47000,E,1,08,0.9,12.0,M,39.0,M,,");
  b += Sentence("GPGSA,A,3,01,04,07,08,11,13,20,28,,,,,1.6,0.9,1.3");
  for (int i = 1; i <= 3; ++i)
    b += Sentence("GPGSV,3," + std::to_string(i) + ",11,01,45,120,40,04,30,200,38,07,60,300,42,08,10,045,30");
  b += Sentence("GPVTG,54.7,T,,M,0.5,N,0.9,K,A");
  b += Sentence("GPGLL,3539.49100,N,13944.47000,E,123519.00,A,A");
  b += Sentence("GPZDA,123519.00,30,12,2026,00,00");
  b += Sentence("GPTXT,01,01,02,ANTENNA OK");
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace std::chrono;
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
  comm::test::ConfigHome home;
  comm::test::PtyLine line;
  termios raw{};
  tcgetattr(line.Master(), &raw);
  cfmakeraw(&raw);
  tcsetattr(line.Master(), TCSANOW, &raw);
  home.Link(1, line.SlavePath());

  const std::set<std::string> before = Tasks();
  const control_abi::Int16 id = OpenComm("COM1", 1024, 256);
  if (id < 0) {
    std::fprintf(stderr, "open: %d\n", id);
    return 1;
  }
  std::string port;
  for (const std::string& t : Tasks())
    if (!before.count(t)) port = t;
  CommDeviceControl dcb =
      comm::test::LineBlock(kCommSpeed9600, 8, 0, 0, kDcbBinary | kDcbParityCheck | kDcbOutxCtsFlow | kDcbRtsFlow);
  dcb.Id = id;
  dcb.XonLim = 100;
  dcb.XoffLim = 100;
  SetCommState(&dcb);
  SetCommEventMask(id, kCommEventRxChar | kCommEventError);
  comm::test::TestWindow window;
  EnableCommNotification(id, &window, 110, -1);
  EnableCommQuietReceive(id, 1);

  // The program: reads what each notice announces.
  std::atomic<bool> stop{false};
  std::atomic<long> lineEnds{0};
  std::thread program([&] {
    while (!stop) {
      if (!window.Wait(100ms)) continue;
      char buffer[1024];
      for (control_abi::Int16 n; (n = ReadComm(id, buffer, sizeof buffer)) > 0;)
        for (int i = 0; i < n; ++i) lineEnds += buffer[i] == '\n';
      GetCommEventMask(id, kCommEventRxChar | kCommEventError);
    }
  });

  const std::string burst = Burst();
  constexpr std::size_t kPiece = 9;
  const auto piece = duration_cast<steady_clock::duration>(duration<double>(kPiece * 10.0 / 9600));
  const long startSwitches = Switches(port);
  const auto start = steady_clock::now();
  long sent = 0;
  for (int s = 0; s < seconds; ++s) {
    const auto second = start + std::chrono::seconds(s);
    auto at = second;
    for (std::size_t i = 0; i < burst.size(); i += kPiece) {
      std::this_thread::sleep_until(at);
      line.Write(burst.substr(i, kPiece));
      at += piece;
    }
    sent += 10;
    std::this_thread::sleep_until(second + std::chrono::seconds(1));
  }
  const long switches = Switches(port) - startSwitches;
  stop = true;
  program.join();
  CloseComm(id);
  std::printf("%d s, %ld lines sent, %ld read; port thread: %.1f wake-ups a second, %.2f a line\n", seconds, sent,
              lineEnds.load(), static_cast<double>(switches) / seconds,
              static_cast<double>(switches) / static_cast<double>(sent));
  return lineEnds == sent ? 0 : 1;
}
