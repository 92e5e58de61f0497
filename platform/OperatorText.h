#pragma once

#include <string>

// A text for the operator, who sets the program up and reads what it says outside its screens,
// in the program's two languages: the Chinese of the screens and English. Both are UTF-8.
namespace peklar {

struct OperatorText {
  std::string chinese;
  std::string english;
  friend bool operator==(const OperatorText&, const OperatorText&) = default;
};

}  // namespace peklar
