// The job document on a copy of the sample job database, as the tests of
// the tree and its commands start it: a scripted prompt, a scripted shell,
// a clipboard in memory, the document and its job tree, and the tree's
// items found by their text. A test fixture
// derives from it beside its GoogleTest base.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "app/jobdoc/ZQJobNodeTree.h"
#include "jobmodel/ZQClipboard.h"
#include "jobmodel/ZQNodeBase.h"
#include "jobmodel/ZQTreeModel.h"
#include "tests/app/ZQJobDocTestUtil.h"
#include "tests/database/ZQDbTestUtil.h"
#include "tests/support/ZQScriptedPrompt.h"

class CZQJobDocFixture {
public:
  // Opens the version in the document, changeable, with its tree built.
  void Open(int16_t job, int16_t version) {
    doc.SetActiveJob(job, version);
    doc.SetWriteProtected(false);
    doc.RefreshAll();
  }
  void Exec(const std::string& sql) { copy.Db().Execute(sql); }
  long long Count(const std::string& sql) { return copy.Count(sql); }
  // The texts the prompt showed, a line each.
  std::string Shown() const { return prompt.ShownTexts(); }
  // The first tree item with the text, at any depth below `parent`.
  IZQTreeSink::Item Find(const std::string& text, IZQTreeSink::Item parent = nullptr) {
    CZQTreeModel* m = tree.GetModel();
    if (!m) {
      ADD_FAILURE() << "no tree";
      return nullptr;
    }
    for (IZQTreeSink::Item item = m->GetFirstChild(parent); item; item = m->GetNextSibling(item)) {
      if (m->GetText(item) == text) return item;
      if (IZQTreeSink::Item found = Find(text, item)) return found;
    }
    return nullptr;
  }
  // The first tree item whose node is of the class T, at any depth below
  // `parent`.
  template <class T>
  IZQTreeSink::Item FindKind(IZQTreeSink::Item parent = nullptr) {
    CZQTreeModel& m = *tree.GetModel();
    for (IZQTreeSink::Item item = m.GetFirstChild(parent); item; item = m.GetNextSibling(item)) {
      if (m.GetNode(item) && m.GetNode(item)->IsKindOf<T>()) return item;
      if (IZQTreeSink::Item found = FindKind<T>(item)) return found;
    }
    return nullptr;
  }

  CZQDbTestCopy copy;
  CZQInstalledPrompt prompt;
  CZQTestDocShell shell;
  CZQMemDataObject clipboard;
  CZQJobDoc doc{&shell};
  CZQJobNodeTree tree{doc, &clipboard};
};
