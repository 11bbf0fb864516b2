/*
 * Runs one control instance: host code reaches the control through SendMessage, and the control
 * reaches the host's handlers through Raise, which can happen while that message is still running.
 * Property values live in the record the control itself is given, so either side sees the other's
 * writes without a message. Since a handler may let go of the instance in mid-call, the count of
 * running calls decides when it is deleted.
 */
#include <cstring>
#include <limits>
#include <stdexcept>

#include "platform/forms/host/control_host.h"
#include "platform/forms/host/counted_string.h"

namespace forms::host {

// The record is held in 16-bit words, rounded up: 5 bytes take 3 words.
ControlInstance::ControlInstance(ControlHost& host, const ControlModel& model, std::string name)
    : host_(host), model_(model), name_(std::move(name)), data_((model.instanceDataSize + 1) / 2, 0) {
  window_.post = &ControlHost::PostToWindow;
  window_.host = &host;
  window_.instance = this;
}

ControlInstance::~ControlInstance() {
  // The control lets go of the window first, so nothing is posted to it later.
  SendMessage(control_abi::kMsgNcDestroy, 0, 0);
  host_.Forget(*this);
}

void ControlInstance::Release(std::unique_ptr<ControlInstance> instance) {
  if (!instance || instance->calls_ == 0) return;  // destroyed here
  instance->released_ = true;
  instance.release();  // SendMessage deletes it
}

control_abi::LResult ControlInstance::SendMessage(control_abi::UInt16 message, control_abi::WParam wParam,
                                                  control_abi::LParam lParam) {
  // Calls nest: if a message (count 1) raises an event whose handler calls Method (count 2) and
  // then releases the instance, the inner return leaves 1 and only the outer one deletes.
  ++calls_;
  const control_abi::LResult result = model_.procedure(Handle(), Window(), message, wParam, lParam);
  if (--calls_ == 0 && released_) {
    released_ = false;  // the destructor's own message must not come back here
    delete this;
  }
  // The instance may be gone by now, so only the local result is touched.
  return result;
}

const PropertyInfo& ControlInstance::OwnProperty(std::string_view name) const {
  const PropertyInfo* property = model_.FindProperty(name);
  if (property == nullptr) throw std::out_of_range(name_ + " has no property " + std::string(name));
  return *property;
}

int ControlInstance::Property(std::string_view name) const {
  const PropertyInfo& property = OwnProperty(name);
  std::int16_t value = 0;
  // Copying bytes works for an odd offset too; ReadControlModel has checked that both bytes lie
  // inside the record.
  std::memcpy(&value, reinterpret_cast<const char*>(data_.data()) + property.offset, sizeof value);
  return value;
}

void ControlInstance::SetProperty(std::string_view name, int value) {
  const PropertyInfo& property = OwnProperty(name);
  // -32768 to 32767 pass; without the check 40000 would be stored as -25536.
  if (value < std::numeric_limits<std::int16_t>::min() || value > std::numeric_limits<std::int16_t>::max()) {
    throw std::out_of_range(name_ + "." + property.name + ": " + std::to_string(value) + " does not fit 16 bits");
  }
  const auto field = static_cast<std::int16_t>(value);
  std::memcpy(reinterpret_cast<char*>(data_.data()) + property.offset, &field, sizeof field);
}

int ControlInstance::Method(std::string_view text) {
  // The copy supplies the ending NUL that a view may lack, and it lives until the call returns,
  // which matters because the handle is its address.
  const std::string argument(text);
  control_abi::MethodArguments arguments{1, GetTextHandle(argument)};
  return SendMessage(control_abi::kMsgMethod, control_abi::kMethodAddItem,
                     reinterpret_cast<control_abi::LParam>(&arguments));
}

const EventInfo& ControlInstance::Event(std::string_view name, control_abi::UInt16 argumentType) const {
  for (const auto& event : model_.events) {
    if (event.name != name) continue;
    // Exactly one argument of the wanted type is required, which lets Raise use arguments[0]
    // without looking at its type.
    if (event.argumentTypes.size() != 1 || event.argumentTypes[0] != argumentType) {
      throw std::invalid_argument(name_ + "_" + event.name + " does not take that argument");
    }
    return event;
  }
  throw std::out_of_range(name_ + " has no event " + std::string(name));
}

void ControlInstance::OnText(std::string_view eventName, TextHandler handler) {
  const EventInfo& info = Event(eventName, control_abi::kArgumentText);
  handlers_.insert_or_assign(name_ + "_" + info.name, Handler{std::move(handler), {}});
}

void ControlInstance::OnInteger(std::string_view eventName, IntegerHandler handler) {
  const EventInfo& info = Event(eventName, control_abi::kArgumentInteger);
  handlers_.insert_or_assign(name_ + "_" + info.name, Handler{{}, std::move(handler)});
}

void ControlInstance::Raise(control_abi::UInt16 eventNumber, control_abi::ArgumentEntry* arguments) {
  if (released_ || eventNumber >= model_.events.size() || arguments == nullptr) return;
  const auto found = handlers_.find(name_ + "_" + model_.events[eventNumber].name);
  if (found == handlers_.end()) return;
  // A copy: the handler may replace itself while it runs.
  const Handler handler = found->second;
  if (handler.text) {
    CountedString& string = *GetCountedString(arguments[0]);
    std::string argument = string.bytes;
    handler.text(argument);
    string.bytes = std::move(argument);
  } else if (handler.integer) {
    handler.integer(*control_abi::IntegerArgumentOf(arguments[0]));
  }
}

}  // namespace forms::host
