#include "monitor/receiver/line_cut.h"

namespace monitor {

std::string_view FirstLine(std::string_view block) {
  const std::size_t cr = block.find('\r');
  if (cr == std::string_view::npos) return block.substr(0, 1);
  return block.substr(0, cr + 2);  // substr stops at the end of a block that ends with the CR
}

}  // namespace monitor
