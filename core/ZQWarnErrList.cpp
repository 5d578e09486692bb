#include "core/ZQWarnErrList.h"

#include <algorithm>

void CZQWarnErrList::Add(int kind, const std::string& text) noexcept {
  try {
    std::string flat = text;
    std::replace(flat.begin(), flat.end(), '\n', ' ');
    if (kind == Warning) {
      ++m_nWarnings;
    } else if (kind == Error) {
      ++m_nErrors;
    } else {
      ++m_nOther;
      kind = Error;
    }
    m_entries.push_back({kind, std::move(flat)});
  } catch (...) {
    // Out of memory: the message is lost, the caller goes on.
  }
}

void CZQWarnErrList::Clear() {
  m_entries.clear();
  m_nWarnings = m_nErrors = m_nOther = 0;
}
