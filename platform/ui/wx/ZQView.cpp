/*
 * Builds the borderless panel of a pane view, which stores its node without ever deleting it.
 */
#include "platform/ui/wx/ZQView.h"

CZQView::CZQView(wxWindow* parent, IZQCmdTarget* node)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE), m_pNode(node) {}

ZQViewFactory ZQNullViewFactory() {
  return [](wxWindow* parent, IZQCmdTarget* node) { return new CZQVwNull(parent, node); };
}
