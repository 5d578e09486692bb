/*
 * Shells that do not override AskCaptioned get the application's message box, its answer returned
 * unchanged.
 */
#include "app/jobdoc/ZQJobDocShell.h"

#include "core/ZQConfigApp.h"

int IZQJobDocShell::AskCaptioned(const std::string& text, unsigned style, const std::string& caption) {
  (void)caption;
  return theApp.MessageBox(text, style);
}
