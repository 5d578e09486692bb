// The fixture of the GUI tests of the correlations pane: the pane alone in a
// frame, on the correlation test environment.
#pragma once

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/notebook.h>

#include <memory>

#include "corrpages/ZQVwCorrs.h"
#include "corrpages/wx/ZQVwCorrsWx.h"
#include "tests/app/ZQGuiTestEnv.h"
#include "tests/corrpages/ZQCorrTestEnv.h"

class CZQCorrsPaneGuiTest : public ::testing::Test {
protected:
  // Shows the pane in a frame `width` wide and starts it.
  void OpenPane(int width) {
    ZQTestGuiApp();
    m_frame = new wxFrame(nullptr, wxID_ANY, "Correlations", wxDefaultPosition, wxSize(width, 260));
    m_window = new CZQVwCorrsWnd(m_frame, nullptr, std::make_unique<CZQVwCorrs>(), nullptr);
    m_frame->Show();
    ZQPump(3);
    m_window->OnInitialUpdate();
    ZQPump(3);
  }
  void TearDown() override {
    m_frame->Destroy();
    ZQPump(3);
  }
  wxNotebook* Book() { return m_window->GetNotebook(); }
  CZQVwCorrs& Pane() { return m_window->Pane(); }

  CZQCorrTestEnv m_env;
  wxFrame* m_frame = nullptr;
  CZQVwCorrsWnd* m_window = nullptr;
};
