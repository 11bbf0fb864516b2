#pragma once
// The pictures of the windows, embedded from monitor/windows/assets.

#include "platform/forms/design.h"

namespace monitor {

forms::PictureBytes TitlePicture();  // 320 x 240, 16 colours, run-length coded
forms::PictureBytes ProgramIcon();   // 32 x 32, 16 colours

}  // namespace monitor
