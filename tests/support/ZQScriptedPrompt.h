// A prompt service for tests: records every message and answers from a script.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/ZQAppServices.h"
#include "core/ZQConfigApp.h"

class CZQScriptedPrompt : public IZQPrompt {
public:
  struct Shown {
    std::string text;
    unsigned style;
    int stringId;
  };

  // Answers are used in order; with none left the default button answers.
  void Answer(int id) { m_answers.push_back(id); }
  int MessageBox(const std::string& text, unsigned style, int stringId) override {
    // What the window's event loop runs while the box waits for the user.
    if (onQuestion && (style & ZQ_MB_YESNO)) std::exchange(onQuestion, nullptr)();
    m_shown.push_back({text, style, stringId});
    if (m_answers.empty()) return CZQHeadlessPrompt::DefaultAnswer(style);
    int a = m_answers.front();
    m_answers.pop_front();
    return a;
  }
  const std::vector<Shown>& GetShown() const { return m_shown; }
  // Runs once while the first Yes/No question is up (another program's
  // change while the user reads it).
  std::function<void()> onQuestion;
  // The texts shown, a line each.
  std::string ShownTexts() const {
    std::string texts;
    for (const auto& s : m_shown) texts += s.text + "\n";
    return texts;
  }
  // A build warns once a run for each LED group label longer than the panel
  // holds; tests that count the other messages of a command leave these out.
  static bool IsLabelCutWarning(const Shown& s) { return s.text.find("exceeds the Max Length") != std::string::npos; }
  std::vector<Shown> GetShownButLabelCuts() const {
    std::vector<Shown> shown;
    for (const auto& s : m_shown)
      if (!IsLabelCutWarning(s)) shown.push_back(s);
    return shown;
  }
  bool WasShown(int stringId) const {
    for (const auto& s : m_shown)
      if (s.stringId == stringId) return true;
    return false;
  }
  void Clear() {
    m_shown.clear();
    m_answers.clear();
  }

private:
  std::deque<int> m_answers;
  std::vector<Shown> m_shown;
};

// Puts `prompt` on the application object while it lives (null: messages go
// to the error stream) and gives back the one installed before.
class CZQPromptGuard {
public:
  explicit CZQPromptGuard(IZQPrompt* prompt) : m_pBefore(theApp.GetPrompt()) { theApp.SetPrompt(prompt); }
  ~CZQPromptGuard() { theApp.SetPrompt(m_pBefore); }
  CZQPromptGuard(const CZQPromptGuard&) = delete;
  CZQPromptGuard& operator=(const CZQPromptGuard&) = delete;

private:
  IZQPrompt* m_pBefore;
};

// A scripted prompt of its own installed on the application object while it
// lives; the prompt installed before comes back after it.
class CZQInstalledPrompt : public CZQScriptedPrompt {
public:
  CZQInstalledPrompt() = default;
  CZQInstalledPrompt(const CZQInstalledPrompt&) = delete;
  CZQInstalledPrompt& operator=(const CZQInstalledPrompt&) = delete;

private:
  CZQPromptGuard m_guard{this};
};
