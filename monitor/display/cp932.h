#pragma once
// Received bytes are in code page 932; what the windows show is UTF-8.
// Bytes that form no character become U+FFFD; nothing here fails.

#include <string>
#include <string_view>

namespace monitor {

std::string Cp932ToUtf8(std::string_view bytes);
void AppendCp932AsUtf8(std::string& out, std::string_view bytes);

}  // namespace monitor
