#pragma once
// One open port on a POSIX terminal device: its two queues, its error and
// event words, its notifications, and the thread that moves bytes between the
// device and the queues.
//
// Locks: `notifyMu_` orders posts against changes of the window, `mu_` guards
// everything else. Order notifyMu_ before mu_; nothing is posted under mu_,
// and no system call that may wait runs under either. `termiosMu_` keeps the
// thread's switches between raw and line reading apart from new settings;
// neither other lock is taken under it.

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/comm/byte_ring.h"
#include "platform/comm/comm.h"
#include "platform/comm/gpsd_link.h"
#include "platform/comm/line_errors.h"
#include "platform/comm/line_mode.h"
#include "platform/comm/notify_trigger.h"
#include "platform/comm/output_stall.h"
#include "platform/comm/receive_queue.h"

namespace comm {

class Port {
 public:
  struct Opened {
    std::shared_ptr<Port> port;
    control_abi::Int16 error = 0;  // a CommOpenError when port is null
  };
  // Opens the device at `path`, claims it, makes the line raw, throws away
  // waiting input and starts the port's thread.
  // `eventWord` outlives the port: the program may keep its address.
  static Opened Open(control_abi::Int16 id, const std::string& path, std::size_t receiveSize, std::size_t transmitSize,
                     control_abi::UInt16& eventWord);
  // Connects to the gpsd server of `link` and asks for its NMEA stream. The
  // port then delivers what a receiver on a line would: line settings are
  // kept but change nothing, and nothing can be sent.
  static Opened OpenGpsd(control_abi::Int16 id, const GpsdLink& link, std::size_t receiveSize, std::size_t transmitSize,
                         control_abi::UInt16& eventWord);

  ~Port();
  Port(const Port&) = delete;
  Port& operator=(const Port&) = delete;

  dev_t Device() const { return device_; }

  void Close();
  control_abi::Int16 GetState(CommDeviceControl& dcb);
  control_abi::Int16 SetState(const CommDeviceControl& dcb);
  control_abi::UInt16* SetEventMask(control_abi::UInt16 mask);
  control_abi::UInt16 TakeEvents(control_abi::UInt16 mask);
  void EnableNotification(control_abi::WindowHandle window, int receiveThreshold, int transmitThreshold);
  void EnableQuietReceive(bool on);
  control_abi::Int32 Escape(control_abi::Int16 function);
  control_abi::Int16 SetBreak(bool on);
  control_abi::Int16 Flush(control_abi::Int16 queue);
  control_abi::UInt16 TakeErrors(CommQueueStatus* status);
  control_abi::Int16 Read(void* buffer, std::size_t size);
  control_abi::Int16 Write(const void* data, std::size_t size);
  int GoneCause();  // see CommGoneCause

 private:
  static constexpr std::size_t kChunk = 4096;

  Port(control_abi::Int16 id, int fd, std::size_t receiveSize, std::size_t transmitSize,
       control_abi::UInt16& eventWord);
  control_abi::Int16 Prepare();  // the part of Open after the device is open
  control_abi::Int16 Start();    // the port's thread
  void Run();
  control_abi::UInt16 QuietNotice(int& timeout, bool inLines);  // inLines: a wait in lines is set
  control_abi::UInt16 WithHeldEvent(
      control_abi::UInt16 flags);  // under mu_  // under mu_: a notice now, or shortens the poll's timeout
  bool Receive(MarkDecoder& decoder, bool hungUp, std::size_t& got);  // got: the bytes read
  void ApplyReadUntil(ReadUntil until);                               // the port's thread
  bool Lost(int cause);  // the device vanished (errno of the call that found it): whether the thread goes on (a gpsd
                         // server is tried again)
  bool TryGpsdAgain();   // waits for the next try; false once the port closes
  bool Send();
  void LookAtLine();                               // the system's output count and CTS, for WatchOutput
  OutputStall::Verdict WatchOutput(int& timeout);  // under mu_
  void DropOutput(bool tell);
  void MarkGone(int cause);
  control_abi::UInt16 NoteEvents(control_abi::UInt16 occurred);  // under mu_; returns the notification due
  void Notify(control_abi::UInt16 flags);
  void PostHeld(control_abi::UInt16 flags);  // notifyMu_ held
  void Wake();

  const control_abi::Int16 id_;
  const int fd_;
  int wake_ = -1;
  dev_t device_ = 0;
  bool pseudoTerminal_ = false;
  bool speedBounds_ = false;   // the speed bounds the input: it may be read in lines
  bool gpsd_ = false;          // a gpsd server, not a terminal
  GpsdLineFilter gpsdFilter_;  // the port's thread only
  GpsdLink gpsdLink_;          // the server, with the device streamed
  bool retrying_ = false;      // the port's thread only: the server went away
  bool exclusive_ = false;
  bool countersKept_ = false;
  LineCounters counters_;  // the port's thread only, once running
  termios found_{};        // the line as it was at open, given back at close
  bool foundKept_ = false;
  std::thread thread_;
  std::mutex termiosMu_;
  ReadUntil readUntil_ = ReadUntil::Any;  // as the line is read: written by the port's thread under termiosMu_
  LineMode lineMode_;                     // the port's thread only

  std::mutex notifyMu_;
  std::mutex mu_;
  ReceiveQueue rx_;
  ByteRing tx_;
  std::uint64_t txGeneration_ = 0;  // counts transmit flushes
  std::uint64_t rxGeneration_ = 0;  // counts receive flushes
  control_abi::UInt16 errors_ = 0;
  control_abi::UInt16 eventMask_ = 0;
  control_abi::UInt16& events_;
  control_abi::WindowHandle window_ = nullptr;  // written under both locks
  ReceiveTrigger receiveTrigger_;
  QuietDelivery quiet_;
  InputThrottle throttle_;
  bool inputFlow_ = false;  // RTS/CTS or XOFF on input: the queue is protected
  bool quietOn_ = false;
  bool rxCharHeld_ = false;  // a received-character event waiting for its receive notice
  TransmitTrigger transmitTrigger_;
  bool outputFlow_ = false;  // RTS/CTS on output: a held line times out
  OutputStall stall_;
  bool sent_ = false;     // Send took bytes since the last look at the line
  int systemQueued_ = 0;  // the system's output count at the last look
  int lineQueued_ = 0;    // the same, read for the look under way
  bool ctsUp_ = false;    // CTS read high for the look under way
  CommDeviceControl dcb_{};
  bool parityOn_ = false;
  unsigned bitsPerSecond_ = 0;
  bool breakOn_ = false;
  bool resetDecoder_ = false;
  bool gone_ = false;
  int goneCause_ = 0;  // errno of the call that found the device gone
  bool closing_ = false;
  std::chrono::steady_clock::time_point drainDeadline_;
};

}  // namespace comm
