/*
 * Joins the looked-up command name and its line end into one string.
 */
#include "monitor/receiver/receiver_command.h"

#include "monitor/tables/lookup_tables.h"

namespace monitor {

std::string InitialisationCommand() {
  std::string command(ReceiverCommandNames[kDmsCommand]);
  command += "\n\r";
  return command;
}

}  // namespace monitor
