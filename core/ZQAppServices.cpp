#include "core/ZQAppServices.h"

#include <cstdio>

int CZQHeadlessPrompt::DefaultAnswer(unsigned style) {
  const bool second = (style & ZQ_MB_DEFBUTTON2) != 0;
  switch (style & ZQ_MB_TYPEMASK) {
    case ZQ_MB_OKCANCEL: return second ? ZQ_IDCANCEL : ZQ_IDOK;
    case ZQ_MB_YESNOCANCEL:
    case ZQ_MB_YESNO: return second ? ZQ_IDNO : ZQ_IDYES;
    case ZQ_MB_RETRYCANCEL: return second ? ZQ_IDCANCEL : ZQ_IDRETRY;
    default: return ZQ_IDOK;
  }
}

int CZQHeadlessPrompt::MessageBox(const std::string& text, unsigned style, int stringId) {
  std::fprintf(stderr, "%s\n", text.c_str());
  return DefaultAnswer(style);
}
