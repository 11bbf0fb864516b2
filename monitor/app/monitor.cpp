#include "monitor/app/monitor.h"

#include <string_view>

#include "monitor/settings/settings_panel.h"
#include "monitor/shared/receiver_cycle.h"
#include "monitor/shared/run_state.h"

namespace monitor {

std::optional<StartSettings> StartSettingsFromArguments(int argc, const char* const* argv) {
  StartSettings start = StartSettings::Kept;
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) != "--defaults") return std::nullopt;
    start = StartSettings::Defaults;
  }
  return start;
}

Monitor::Monitor(StartSettings start) {
  if (start == StartSettings::Kept) {
    reception.onTablesInitialised = [this] {
      settings.RestoreKept();
      pictures.RestoreKept();
    };
  }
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
