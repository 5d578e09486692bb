// Collects the toolkit's assertions while it lives, so that a test fails on
// one instead of a dialog popping up.
#pragma once

#include <string>
#include <vector>

#include <wx/debug.h>
#include <wx/string.h>

class CZQWxAssertTrap {
public:
  CZQWxAssertTrap() : m_old(wxSetAssertHandler(&Handler)) { Messages().clear(); }
  ~CZQWxAssertTrap() { wxSetAssertHandler(m_old); }
  CZQWxAssertTrap(const CZQWxAssertTrap&) = delete;
  CZQWxAssertTrap& operator=(const CZQWxAssertTrap&) = delete;

  static std::vector<std::string>& Messages() {
    static std::vector<std::string> messages;
    return messages;
  }

private:
  static void Handler(const wxString& file, int line, const wxString&, const wxString& cond, const wxString& msg) {
    Messages().push_back(std::string(file.utf8_str()) + ":" + std::to_string(line) + ": " +
                         std::string(cond.utf8_str()) + " " + std::string(msg.utf8_str()));
  }
  wxAssertHandler_t m_old;
};
