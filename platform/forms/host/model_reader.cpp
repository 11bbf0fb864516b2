// Reading a library's model record into the host's own description.

#include <set>

#include "platform/forms/host/control_host.h"

namespace forms::host {
namespace {

// Lists are short; a list without its end marker is caught here.
constexpr std::size_t kMaxListLength = 256;

// Building a string from a null pointer is undefined, so null becomes empty here and the callers
// that need a name test for empty.
std::string TextOrEmpty(const char* text) { return text == nullptr ? std::string{} : std::string{text}; }

// An empty result marks an unknown code, which ReadControlModel turns into a failure.
std::string StandardPropertyName(control_abi::UInt16 code) {
  switch (code) {
    case control_abi::kStandardName: return "Name";
    case control_abi::kStandardIndex: return "Index";
    case control_abi::kStandardLeft: return "Left";
    case control_abi::kStandardTop: return "Top";
    case control_abi::kStandardParent: return "Parent";
    case control_abi::kStandardTag: return "Tag";
    default: return {};
  }
}

// The texts lie one after another, each with its own NUL, and an empty text ends the list: "Off",
// NUL, "On", NUL, NUL gives two. A list longer than kMaxListLength is cut there, not refused.
std::vector<std::string> SplitEnumTexts(const char* texts) {
  std::vector<std::string> result;
  while (texts != nullptr && *texts != '\0' && result.size() < kMaxListLength) {
    result.emplace_back(texts);
    texts += result.back().size() + 1;
  }
  return result;
}

bool KnownType(control_abi::UInt32 type) {
  return type == control_abi::kPropertyTypeInteger || type == control_abi::kPropertyTypeOnOff ||
         type == control_abi::kPropertyTypeEnum;
}

}  // namespace

// Searches only the control's own properties; a standard one such as Left is kept as a code and
// gives null here. The pointer holds as long as the property list is not changed.
const PropertyInfo* ControlModel::FindProperty(std::string_view name) const {
  for (const auto& property : properties) {
    if (property.name == name) return &property;
  }
  return nullptr;
}

// Fills a local model and moves it out only at the very end, so a failure at any step leaves the
// caller's model as it was.
bool ReadControlModel(const control_abi::ControlModel& record, ControlModel& model, std::string& error) {
  ControlModel read;
  read.className = TextOrEmpty(record.className);
  if (read.className.empty()) {
    error = "the model record names no class";
    return false;
  }
  // Returns false so that each check can report and leave in one statement.
  auto fail = [&](const std::string& what) {
    error = "class " + read.className + ": " + what;
    return false;
  };
  if (record.procedure == nullptr) return fail("no control procedure");
  read.defaultName = TextOrEmpty(record.defaultName);
  read.parentClass = TextOrEmpty(record.parentClass);
  read.hostVersion = record.hostVersion;
  read.flags = record.flags;
  read.classStyle = record.classStyle;
  read.defaultWindowStyle = record.defaultWindowStyle;
  read.instanceDataSize = record.instanceDataSize;
  read.paletteBitmap = record.paletteBitmap;
  read.procedure = record.procedure;

  // Names of standard and own properties together, in list order, because the record's default and
  // value properties are indexes into that mixed list.
  std::vector<std::string> listNames;
  std::set<std::string, std::less<>> seen;
  for (std::size_t i = 0; record.properties != nullptr && record.properties[i] != 0; ++i) {
    // Reached only when entry 256 is still not the end marker, so a list of exactly 256 entries
    // passes.
    if (i == kMaxListLength) return fail("property list has no end");
    const control_abi::PropertyListEntry slot = record.properties[i];
    std::string name;
    if (control_abi::IsStandardProperty(slot)) {
      const auto code = static_cast<control_abi::UInt16>(slot);
      name = StandardPropertyName(code);
      if (name.empty()) return fail("unknown standard property code " + std::to_string(code));
      read.standardProperties.push_back(code);
    } else {
      const control_abi::PropertyEntry& entry = *control_abi::PropertyEntryOf(slot);
      PropertyInfo property;
      property.name = name = TextOrEmpty(entry.name);
      if (name.empty()) return fail("property entry " + std::to_string(i) + " has no name");
      property.flags = entry.flags;
      property.type = entry.flags & control_abi::kPropertyTypeMask;
      if (!KnownType(property.type)) return fail("property " + name + " has an unknown type");
      property.offset = entry.offset;
      // The whole 16-bit field must fit: in a 10-byte record offset 8 passes and 9 fails. Property
      // and SetProperty rely on this and do not check again.
      if (property.offset + sizeof(control_abi::Int16) > read.instanceDataSize) {
        return fail("property " + name + " lies outside the instance record");
      }
      property.saved = (entry.flags & control_abi::kPropertySaved) != 0;
      property.enumTexts = SplitEnumTexts(entry.enumTexts);
      property.enumMax = entry.enumMax;
      property.declaredDefault = entry.declaredDefault;
      // Counts standard entries too: after two of them the first own property has listIndex 2,
      // though it is properties[0].
      property.listIndex = i;
      read.properties.push_back(std::move(property));
    }
    // Own and standard names share one set, so a control cannot list its own "Left" beside the
    // standard one.
    if (!seen.insert(name).second) return fail("property " + name + " is listed twice");
    listNames.push_back(name);
  }

  for (std::size_t i = 0; record.events != nullptr && record.events[i] != nullptr; ++i) {
    if (i == kMaxListLength) return fail("event list has no end");
    const control_abi::EventEntry& entry = *record.events[i];
    EventInfo event;
    event.name = TextOrEmpty(entry.name);
    if (event.name.empty()) return fail("event entry " + std::to_string(i) + " has no name");
    // A null type list is accepted for an event without arguments; the range below is then empty.
    if (entry.argumentCount > 0 && entry.argumentTypes == nullptr) return fail("event " + event.name + " has no types");
    event.argumentTypes.assign(entry.argumentTypes, entry.argumentTypes + entry.argumentCount);
    event.argumentWords = entry.argumentWords;
    event.profile = TextOrEmpty(entry.profile);
    // The position here is the event number that Raise receives, so an entry may be refused but
    // never skipped.
    read.events.push_back(std::move(event));
  }

  // An index past the end of its list is not an error; it leaves the name empty, meaning that none
  // is declared.
  if (record.defaultProperty < listNames.size()) read.defaultProperty = listNames[record.defaultProperty];
  if (record.valueProperty < listNames.size()) read.valueProperty = listNames[record.valueProperty];
  if (record.defaultEvent < read.events.size()) read.defaultEvent = read.events[record.defaultEvent].name;
  model = std::move(read);
  return true;
}

}  // namespace forms::host
