// The job document of CZQJobDocFixture whose tree shows the view of a
// selected node as the node table makes it, off screen: the tests of a
// form reached from the tree, from the click to the rows.
#pragma once

#include <memory>
#include <string>

#include "tests/app/ZQJobDocFixture.h"
#include "views/ZQNodeViewTable.h"
#include "views/ZQVwBase.h"

class CZQShownViewFixture : public CZQJobDocFixture {
public:
  CZQShownViewFixture() {
    tree.m_showView = [this](CZQNodeBase& node, CZQDlgAbort*) {
      shown.reset();
      if (const SZQNodeViewRow* row = ZQFindNodeView(node)) {
        shown = row->make(node);
        shown->CreateOffScreen(&node);
      }
    };
  }
  ~CZQShownViewFixture() { tree.m_showView = nullptr; }
  CZQShownViewFixture(const CZQShownViewFixture&) = delete;
  CZQShownViewFixture& operator=(const CZQShownViewFixture&) = delete;

  // The view of the node selected last.
  std::unique_ptr<CZQVwBase> shown;
};
