#pragma once

#include <string>

// Facts about where and when a result was obtained that the results record keeps beside it.
namespace peklar {

// The computer's host name, as gethostname gives it; "" when it cannot be read.
std::string HostName();

// A new random UUID (version 4, RFC 9562) in its 36-character lower-case text form, from the
// operating system's random source: unique for each completed test, unlike the program's own
// generator, which one start time seeds the same way every time.
std::string NewSessionId();

}  // namespace peklar
