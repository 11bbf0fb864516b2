#pragma once
// 表示 > 地図で表示: the last valid fix of the run state, handed to the
// desktop's opener as a geo URI and started as the help viewer is. The line
// handlers keep the fix and enable the item; this opens it.

#include "monitor/windows/form_events.h"

namespace monitor {

class MapOpening final : public MapEvents {
 public:
  // Without xdg-open, or when it finds no program for geo: URIs, one
  // message box says so.
  void geodisp_Click() override;
};

}  // namespace monitor
