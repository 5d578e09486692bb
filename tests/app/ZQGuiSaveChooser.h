// A user at the desktop's own save chooser, with the X server's keyboard
// (ZQXInput.h): the chooser's name is kept (or another one typed in its
// place), Return saves, and the desktop's question before a file is
// replaced ("A file named ... already exists. Do you want to replace it?")
// is answered with its keys.
#pragma once

#include <chrono>
#include <condition_variable>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <wx/modalhook.h>
#include <wx/timer.h>

class wxFileDialog;
class wxPoint;
class wxWindow;

// The desktop's question before a file is replaced, while it is on the screen.
struct ZQReplaceQuestion {
  bool shown = false;
  void* window = nullptr;  // the toolkit's window
  std::string text;
  int x = 0, y = 0, width = 0, height = 0;  // on the screen
};
ZQReplaceQuestion ZQFindReplaceQuestion();

// Whether the top-level window of `window` takes a click at the screen
// point and keys now: mapped, the X server's topmost window there, and
// holding the X server's keyboard as the toolkit knows. When not, it is
// raised and given the keyboard as the desktop does for a window the user
// turns to (the test's screen has no window manager); the caller waits and
// asks again.
bool ZQTakesInputAt(wxWindow* window, const wxPoint& at);

// A click of the X server's mouse at the screen point, once the window of `w`
// takes input there; false when it never did.
bool ZQXClickAt(wxWindow* w, const wxPoint& at);
// The same in the middle of `control`, once it is shown and enabled; false
// when it never was.
bool ZQXClickOn(wxWindow* control);

// A command of the menu bar of `frame` from the X server's keyboard, once the
// window takes keys: Alt with the menu's letter opens the menu, the item's
// keys choose it (its letter, or a letter two items share until the item is
// marked, and Return). False when the window took no keys or the menu did
// not open.
bool ZQMenuByKeys(wxWindow* frame, char menu, std::initializer_list<unsigned long> item);

class CZQSaveChooserUser : public wxModalDialogHook {
public:
  enum class Answer {
    Replace,  // Alt+R, the question's "Replace"
    Keep      // Escape, the question's "Cancel"; then Escape leaves the chooser
  };
  // `name`: typed into the chooser's name field in place of the offered
  // name (empty: the offered name is kept). `shot`: the name of the
  // screenshot of the question.
  CZQSaveChooserUser(Answer answer, std::string name, std::string shot);
  ~CZQSaveChooserUser() override;

  // What the user met.
  int choosersShown = 0;
  std::string offeredName;  // the name the chooser offered
  std::string question;     // the question's text; empty when none came
  bool chooserClosed = false;

protected:
  int Enter(wxDialog* dialog) override;
  void Exit(wxDialog* dialog) override;

private:
  enum class Step { WaitChooser, WaitQuestion, WaitQuestionGone, WaitChooserGone, Done };
  void OnIdle(wxIdleEvent& event);
  void OnTick(wxTimerEvent&);

  Answer m_answer;
  std::string m_name, m_shot;
  wxFileDialog* m_chooser = nullptr;
  Step m_step = Step::WaitChooser;
  int m_ticks = 0;
  wxTimer m_timer;
};

// Ends the test program with a failure when `Done` is not called within
// `limit`: a program frozen inside the window system cannot fail its test
// any other way. The message names what was awaited.
class CZQFreezeWatch {
public:
  CZQFreezeWatch(std::string what, std::chrono::seconds limit);
  ~CZQFreezeWatch();
  CZQFreezeWatch(const CZQFreezeWatch&) = delete;
  CZQFreezeWatch& operator=(const CZQFreezeWatch&) = delete;
  void Done();

private:
  std::mutex m_mutex;
  std::condition_variable m_done;
  bool m_bDone = false;
  std::thread m_thread;
};
