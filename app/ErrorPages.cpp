/*
 * Prints the two failure pages as plain text. AdapterErrorPage returns to its caller, while
 * ErrorPage switches to text mode itself and ends the run by throwing EndOfRun, which RunProgram
 * catches for the exit status.
 */
#include "app/ErrorPages.h"

#include <string>

#include "platform/Display.h"
#include "platform/Failure.h"
#include "platform/TextOutput.h"

namespace peklar {

void AdapterErrorPage() {
  ClearScreen();
  Locate(10, 1);
  PrintText("         The PEKLAR can be run with the EGA, VGA Adapter", LineEnd::Yes);
}

void ErrorPage(int failureNumber) {
  OpenTextMode();
  ClearScreen();
  // Counting from row 5, the lines below put the contact block on rows 12 to 15 and the number on
  // row 17.
  Locate(5);
  PrintText("             There are something wrong with your program!", LineEnd::Yes);
  PrintText("", LineEnd::Yes);
  PrintText("             Please read the file PEKLAR.DOC carefully.", LineEnd::Yes);
  PrintText("", LineEnd::Yes);
  PrintText("             Of course, you can write to me with the following address,",
            LineEnd::Yes);
  PrintText("             and tell me the Error level, I will give you a help.", LineEnd::Yes);
  PrintText("", LineEnd::Yes);
  for (std::string_view line : kContactLines) PrintText(line, LineEnd::Yes);
  PrintText("", LineEnd::Yes);
  PrintText("             Error level is", LineEnd::No);
  PrintNumber(failureNumber, LineEnd::Yes);
  throw EndOfRun{1};
}

}  // namespace peklar
