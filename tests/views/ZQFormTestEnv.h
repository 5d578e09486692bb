// The settings-form tests on a private copy of the sample job database (jobs
// 1 to 4 with their dialer and display rows). The database is theApp's while
// the environment lives; a node document opens job 1, version 1, and tells
// whether the version is locked or write-protected.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/ZQConfigApp.h"
#include "database/recordsets/ZQDatabase.h"
#include "tests/jobmodel/ZQTestNodeDoc.h"
#include "tests/support/ZQAppDatabaseScope.h"
#include "tests/support/ZQJobFixture.h"
#include "tests/support/ZQScriptedPrompt.h"
#include "tests/views/ZQFakeViewWindow.h"
#include "views/ZQNodeViewTable.h"
#include "views/ZQVwSettingsForm.h"

class CZQFormTestDoc : public CZQTestNodeDoc {
public:
  bool IsLocked() const override { return locked; }
  bool IsWriteProtected() const override { return writeProtected; }
  void SetModified(bool value) override { modified = value; }

  bool locked = false;
  bool writeProtected = false;
  std::optional<bool> modified;
};

class CZQFormTestEnv {
public:
  CZQFormTestEnv() {
    ZQOpenAppDatabase(fx, db);
    doc.Open(1, 1);
  }
  ~CZQFormTestEnv() {
    theApp.SetDatabase(nullptr);
    db.Close();
  }
  void Exec(const std::string& sql) { db.Execute(sql); }
  long long Value(const std::string& sql) { return db.GetValue(sql).AsInt(); }
  std::string Text(const std::string& sql) { return db.GetValue(sql).AsText(); }
  // The string ids of the messages shown so far.
  std::vector<int> Shown() const {
    std::vector<int> ids;
    for (const auto& shown : prompt.GetShown()) ids.push_back(shown.stringId);
    return ids;
  }

  CZQJobFixture fx;
  CZQDatabase db;
  CZQInstalledPrompt prompt;
  CZQFormTestDoc doc;
};

// A line of a form's print: its index, and the section, name and value it
// reads.
struct SZQPrintLineCase {
  int line, section, name;
  std::string value;
};

// The form of a node of the open version, made off screen as the node table
// makes it on its first use.
template <class Node, class View>
class CZQNodeFormTest : public ::testing::Test {
protected:
  View& Form() {
    if (!m_view) {
      m_view = ZQFindNodeView(m_node)->make(m_node);
      m_view->CreateOffScreen(&m_node);
    }
    return static_cast<View&>(*m_view);
  }
  // The reload that the update of all views brings after a store.
  void Reload() { Form().OnUpdate(1); }
  // A new form of the node in a window, updated with `hint`, on a free, a
  // locked and a write-protected version: the window is enabled on the free
  // one only.
  void ExpectEnabledOnlyOnAnEditableVersion(int hint) {
    struct Case {
      bool locked, writeProtected, enabled;
    };
    for (const Case& c : {Case{false, false, true}, Case{true, false, false}, Case{false, true, false}}) {
      CZQFakeViewWindow window;
      window.enabled = !c.enabled;
      env.doc.locked = c.locked;
      env.doc.writeProtected = c.writeProtected;
      View form;
      form.AttachWindow(&window, &m_node);
      form.OnUpdate(hint);
      EXPECT_EQ(window.enabled, c.enabled) << "locked " << c.locked << ", write-protected " << c.writeProtected;
      form.DetachWindow();
    }
  }
  // Each case's line of the form's print reads as the case says.
  void ExpectPrintLines(std::span<const SZQPrintLineCase> cases) {
    for (const SZQPrintLineCase& c : cases) {
      SCOPED_TRACE(c.line);
      const FormPrintLine line = Form().GetPrintLine(c.line);
      EXPECT_EQ(line.section, c.section);
      EXPECT_EQ(line.name, c.name);
      EXPECT_EQ(line.value, c.value);
    }
  }
  // A column of the open version's [Options] row.
  long long Option(const char* column) {
    return env.Value(std::string("SELECT ") + column + " FROM Options WHERE JobID = 1 AND VersionNo = 1");
  }

  CZQFormTestEnv env;
  Node m_node{false};
  std::unique_ptr<CZQVwBase> m_view;
};

// The codes of a list's entries.
inline std::vector<int> ZQListCodes(const CZQVwSettingsForm& form, int id) {
  std::vector<int> codes;
  for (const SZQListEntry& e : form.GetListEntries(id)) codes.push_back(e.code);
  return codes;
}
