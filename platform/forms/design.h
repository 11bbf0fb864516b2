#pragma once
// The design data of a form: what a form looks like when it is loaded, as
// plain tables in twips. A form's window and widgets are built from these
// rows at every load, so an unloaded form always comes back as designed.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/forms/color.h"

namespace forms {

// Left, top, width and height in twips (1/1440 inch).
struct TwipsRect {
  int left = 0, top = 0, width = 0, height = 0;
  friend constexpr bool operator==(const TwipsRect&, const TwipsRect&) = default;
};

// The two ends of a line control, in twips of its container.
struct LineEnds {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// A font by family name and size. An empty family is the window system's
// default font (a control "with no font of its own").
struct FontSpec {
  std::string_view family{};
  double points = 0;
  bool bold = false;
  friend constexpr bool operator==(const FontSpec&, const FontSpec&) = default;
};
inline constexpr FontSpec kSystemFont{};

enum class ControlKind {
  Label,
  Frame,
  OptionButton,
  CheckBox,
  CommandButton,
  TextBox,
  HScrollBar,
  PictureBox,
  Line,
  DriveList,
  DirList,
  FileList,
  ComboList,  // a drop-down list the user cannot type into
  Timer,
  Custom,   // a control made by a loaded control library (see custom_control.h)
  Drawing,  // a picture painted from a display list (drawing.h)
};

enum class Alignment { Left, Right, Center };

// Bytes of a picture file (a Windows bitmap or icon), usually embedded.
using PictureBytes = std::span<const std::uint8_t>;

// A property value stored with a custom control in the window's layout.
struct SavedProperty {
  std::string_view name{};
  int value = 0;
};

// A control's container: the window when the name is empty, else a frame.
struct ContainerRef {
  std::string_view name{};
  int index = -1;
};

// One control. `index` >= 0 makes it an element of the control array `name`.
// Fields that do not apply to a kind are left at their defaults.
struct ControlDesign {
  ControlKind kind = ControlKind::Label;
  std::string_view name{};
  int index = -1;
  ContainerRef in{};
  TwipsRect at{};
  std::string_view caption{};      // labels, frames, buttons; a text box's text
  std::optional<FontSpec> font{};  // none: the form's control font
  std::optional<Color> back{};     // none: labels and frames light grey, others their own
  std::optional<Color> fore{};     // none: black
  Alignment align = Alignment::Left;
  bool border = false;       // a label's single-line border
  bool transparent = false;  // a label that paints no background
  bool multiLine = false;    // text boxes
  int value = 0;             // option selected / check box checked (1), scroll value
  bool enabled = true;       // timers: running
  bool visible = true;
  bool isDefault = false;                                  // Enter presses it
  bool isCancel = false;                                   // Esc presses it
  int min = 0, max = 0, smallChange = 1, largeChange = 1;  // scroll bars
  LineEnds ends{};                                         // lines
  std::optional<Color> lineColor{};
  int lineWidth = 1;                   // pixels
  int interval = 0;                    // timers, milliseconds
  PictureBytes picture{};              // picture boxes
  std::string_view className{};        // custom controls
  std::vector<SavedProperty> saved{};  // custom controls
  std::string_view accessibleName{};   // for a screen reader, where no caption names the control
  // For a screen reader: the caption label that names this value (a label
  // or text box); it reads the caption as name and this one's text as value.
  ContainerRef labelledBy{};
  bool readOnly = false;   // text boxes: shown, never typed into
  bool elideLeft = false;  // labels: one line cut at the left (a path), tooltip the whole
};

// One menu item. Items follow each other in menu order; `level` 0 is the menu
// bar, 1 a drop-down item under the last level-0 item. A caption of "-" is a
// separator. A level-0 item with no items under it is a command on the bar.
struct MenuDesign {
  std::string_view name{};
  std::string_view caption{};
  int level = 0;
  std::string_view shortcut{};  // "Ctrl+G"; empty: none
  bool enabled = true;
  bool visible = true;
};

enum class Border {
  Sizable,      // resizable frame with a caption bar
  FixedDialog,  // fixed size, caption bar, no resizing
  None,         // no frame and no caption bar
};

struct FormDesign {
  std::string_view name{};
  std::string_view caption{};
  TwipsRect client{};  // client area on the screen
  Border border = Border::Sizable;
  bool minButton = true;
  bool maxButton = true;
  PictureBytes icon{};  // empty: no icon of its own
  Color back = Rgb(192, 192, 192);
  std::optional<FontSpec> font{};  // the window's own font, if any
  // The font of controls whose rows name none; none: the window's font,
  // else the window system's default.
  std::optional<FontSpec> controlFont{};
  std::vector<ControlDesign> controls{};  // also the default tab and stacking order
  std::vector<MenuDesign> menu{};
  std::vector<std::string_view> tabOrder{};  // names; empty: the order of `controls`
};

}  // namespace forms
