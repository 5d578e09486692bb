/*
 * Ties a view to one job node and lets its commands confirm, before they write, that what the view
 * showed still holds. SetNode keeps the node's list of views in step with m_pNode. Both ways of
 * placing a view note the shown mark before the node is read, and StillAsShown later asks the
 * document about the node when a gate checks. The help sink is shared by all views.
 */
#include "views/ZQVwBase.h"

#include "core/ZQConfigApp.h"
#include "jobmodel/ZQNodeBase.h"
#include "jobmodel/ZQNodeDocument.h"
#include "platform/ui/ZQCmdIds.h"
#include "views/ZQViewWindow.h"

namespace {

CZQVwBase::HelpSink& Sink() {
  static CZQVwBase::HelpSink sink;
  return sink;
}

}  // namespace

CZQVwBase::CZQVwBase(unsigned templateId) : m_nTemplateId(templateId) {
  m_commands.On(ZQCmd::HelpIndex, [this] { ShowHelp(); });
}

void CZQVwBase::SetHelpSink(HelpSink sink) { Sink() = std::move(sink); }

void CZQVwBase::ShowHelp() const {
  theApp.Trace("CZQVwBase::OnCommandHelp %#x\n", GetHelpID());
  if (Sink()) Sink()(GetHelpID());
}

// Takes the view off the node's list, so the node is not left with a pointer to a destroyed view.
// After OnNodeDeleted the pointer is already null and SetNode returns at once.
CZQVwBase::~CZQVwBase() { SetNode(nullptr); }

bool CZQVwBase::AnswerClose() {
  m_bAnsweringClose = true;
  bool may = false;
  try {
    may = CanClose();
  } catch (...) {
    // Cleared on a throw too, or IsAnsweringClose would stay true after the question ended.
    m_bAnsweringClose = false;
    throw;
  }
  m_bAnsweringClose = false;
  return may;
}

void CZQVwBase::SetNode(CZQNodeBase* node) {
  if (node == m_pNode) return;
  // A view is given its node before it reads anything of it.
  NoteShown();
  if (m_pNode) m_pNode->RemoveView(this);
  m_pNode = node;
  if (m_pNode) m_pNode->AddView(this);
}

bool CZQVwBase::CreateOffScreen(CZQNodeBase* node) {
  if (m_bPlaced) {
    ZQVERIFY_FAILED();
    return false;
  }
  NoteShown();
  SetNode(node);
  m_bPlaced = true;
  OnInitialUpdate();
  return true;
}

// Unlike CreateOffScreen, accepts a view already placed and does not run OnInitialUpdate.
void CZQVwBase::AttachWindow(IZQViewWindow* window, CZQNodeBase* node) {
  NoteShown();
  m_pWindow = window;
  SetNode(node);
  m_bPlaced = true;
}

IZQNodeDocument* CZQVwBase::GetDocument() { return CZQNodeBase::GetDocument(); }

bool CZQVwBase::StillAsShown() {
  if (!m_pNode) return false;  // the node went
  IZQNodeDocument* doc = GetDocument();
  return !doc || doc->NodeStandsAsShown(*m_pNode);
}

// Outside a command m_pGate is null, so the view's own mark is checked directly.
void CZQVwBase::CheckShownNow() {
  if (m_pGate)
    m_pGate->CheckNow();
  else
    CZQShownGate::Check(m_shown, [this] { return StillAsShown(); }, std::string());
}

std::vector<ZQMenuItem> CZQVwBase::GetContextMenu() const {
  const unsigned id = GetContextMenuID();
  if (id == 0) return {};
  const std::vector<ZQMenuItem> menu = ZQLoadMenu(static_cast<int>(id));
  if (menu.empty()) return {};
  return menu.front().items;
}

ZQPoint CZQVwBase::ContextMenuPoint(ZQPoint screenPoint, ZQPoint clientOriginOnScreen) {
  if (screenPoint.x < 0 || screenPoint.y < 0) return clientOriginOnScreen;
  return screenPoint;
}

void CZQVwBase::Beep() const {
  if (m_pWindow) m_pWindow->Beep();
}
