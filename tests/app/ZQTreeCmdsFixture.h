// The job document of CZQJobDocFixture with the job tree's commands, where no
// dialog is shown: an add dialog adds nothing and a paste special is
// cancelled. The tests of paste, drag and delete from the tree start here.
#pragma once

#include <cstdint>
#include <optional>

#include "app/jobdoc/ZQJobTreeCmds.h"
#include "tests/app/ZQJobDocFixture.h"

// The tree's dialogs, none of them shown.
class CZQNoTreeDialogs : public IZQJobTreeDialogs {
public:
  void RunAddLoopCtrl(CZQNodeBase*) override {}
  void RunAddAnnunciator(CZQNodeBase*, uint8_t) override {}
  void RunAddDispFrame(CZQNodeBase*, uint8_t) override {}
  std::optional<LoopPasteOptions> RunPasteSpecial(uint8_t, uint8_t) override { return std::nullopt; }
  std::optional<DisplayPasteOptions> RunPasteSpecialDisp(uint8_t) override { return std::nullopt; }
};

class CZQTreeCmdsFixture : public CZQJobDocFixture {
public:
  CZQNoTreeDialogs dialogs;
  CZQJobTreeCmds cmds{tree, dialogs};
};
