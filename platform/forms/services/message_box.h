#pragma once
// Message boxes: what a flags value asks for, decided without any window, and
// the Qt box that shows it.

#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/services/services.h"

namespace forms {

enum class MessageBoxIcon { None, Stop, Question, Exclamation, Information };

struct MessageBoxLayout {
  MessageBoxIcon icon = MessageBoxIcon::None;
  std::vector<MessageBoxAnswer> buttons;                  // left to right
  MessageBoxAnswer defaultButton = MessageBoxAnswer::Ok;  // what Enter presses
  // What Esc or the close box answers; none for boxes without Cancel that
  // have more than one button (Yes/No, Abort/Retry/Ignore), which only close
  // through a button.
  bool closable = true;
  MessageBoxAnswer escapeButton = MessageBoxAnswer::Ok;
  friend bool operator==(const MessageBoxLayout&, const MessageBoxLayout&) = default;
};

// Unknown button sets show OK alone, unknown icons none, and a default
// beyond the last button falls back to the first.
MessageBoxLayout GetMessageBoxLayout(int flags);

// The caption of a button, with its access key where a Japanese desktop has one.
std::string MessageBoxButtonText(MessageBoxAnswer button);

// Every line break (LF CR, CR LF, lone LF, lone CR) becomes one LF.
std::string NormalizeLineBreaks(std::string_view text);

// The real box. Needs a QApplication. Modal for the whole program, with no
// parent, so that a window that is closed meanwhile cannot take the box with it.
// Its title is the application's display name.
class QtMessageBoxService final : public MessageBoxService {
 public:
  MessageBoxAnswer Show(std::string_view text, int flags) override;
};

}  // namespace forms
