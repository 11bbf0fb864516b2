/*
 * Connects the windows' events to the parts that handle them and cuts the links at the end. The
 * constructor leaves restoring and playback to reception's hooks, then forwards the forms; the
 * destructor calls KeepAtEnd before it unlinks anything.
 */
#include "monitor/app/monitor.h"

#include <utility>

#include "monitor/run_state/receiver_cycle.h"
#include "monitor/run_state/run_state.h"
#include "monitor/settings/settings_panel.h"

namespace monitor {

Monitor::Monitor(StartSettings start, std::string recordFile) {
  if (start == StartSettings::Kept) {
    reception.onTablesInitialised = [this] {
      settings.RestoreKept();
      pictures.RestoreKept();
    };
  }
  if (!recordFile.empty()) reception.onStarted = [this, file = std::move(recordFile)] { recording.PlayFile(file); };
  // A speed for which IsNmeaSpeed gives no answer counts as NMEA.
  pictures.nmeaReceiver = [] { return IsNmeaSpeed(RunSettings().SelectedSpeed).value_or(true); };
  form1.ForwardTo(&reception, &recording, &settings);
  form1.ForwardMapTo(&map);
  form1.ForwardPicturesTo(&pictures);
  form8.ForwardTo(&pictures);
  form9.ForwardTo(&pictures);
  SetReceiverCycleObserver([this] { pictures.ReceiverCycle(); });
  form2.ForwardTo(&settings);
  form7.ForwardTo(&recording);
}

// The parts go before the windows: nothing forwards to them meanwhile.
Monitor::~Monitor() {
  pictures.KeepAtEnd();
  // The observer is held outside this object and captures `this`, so it must not outlive the
  // parts.
  SetReceiverCycleObserver(nullptr);
  form1.ForwardTo(nullptr, nullptr, nullptr);
  form1.ForwardMapTo(nullptr);
  form1.ForwardPicturesTo(nullptr);
  form8.ForwardTo(nullptr);
  form9.ForwardTo(nullptr);
  form2.ForwardTo(nullptr);
  form7.ForwardTo(nullptr);
}

}  // namespace monitor
