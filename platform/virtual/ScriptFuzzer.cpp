// libFuzzer target: the script parser must accept or refuse any bytes without faults, and every
// script it accepts must schedule on a host.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/virtual/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Scripts are small text files; longer inputs only slow the search down.
  if (size > 4096) return 0;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    std::vector<peklar::ScriptEvent> events = peklar::ParseScript(text);
    peklar::VirtualHost host;
    peklar::ScheduleScript(host, events);
    for (const peklar::ScriptEvent& e : events) {
      // Invariants of an accepted script.
      if (e.kind == peklar::ScriptEvent::Kind::Wait && !(e.seconds >= 0)) __builtin_trap();
      if (e.kind == peklar::ScriptEvent::Kind::Key && e.text.size() > 2) __builtin_trap();
      if (e.kind == peklar::ScriptEvent::Kind::Shot &&
          (e.text.empty() || e.text[0] == '.' || e.text.find('/') != std::string::npos)) {
        __builtin_trap();
      }
    }
  } catch (const peklar::ScriptError& e) {
    if (e.line < 1) __builtin_trap();
  }
  return 0;
}
