// The caption of the message boxes asked while a CZQBoxCaption lives, for
// the questions that carry a caption of their own in place of the program's
// title. The window prompt reads it; prompts without captions ignore it.
#pragma once

#include <string>
#include <utility>

// The caption in force; empty: the program's title.
inline std::string& ZQBoxCaption() {
  static std::string caption;
  return caption;
}

class CZQBoxCaption {
public:
  explicit CZQBoxCaption(std::string caption) : m_strBefore(std::exchange(ZQBoxCaption(), std::move(caption))) {}
  ~CZQBoxCaption() { ZQBoxCaption() = std::move(m_strBefore); }
  CZQBoxCaption(const CZQBoxCaption&) = delete;
  CZQBoxCaption& operator=(const CZQBoxCaption&) = delete;

private:
  std::string m_strBefore;
};
