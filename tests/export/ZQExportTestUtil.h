// Helpers of the export tests: a private copy of the generated job database
// opened as the application's database, an export into a private folder,
// and the exported XML re-read with Xerces.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "database/recordsets/ZQDatabase.h"
#include "export/ZQExportJob.h"
#include "tests/support/ZQFileBytes.h"
#include "tests/support/ZQJobFixture.h"
#include "tests/support/ZQTestEnv.h"

// An element of a re-read XML file: name, attributes, own text, children.
struct SXmlNode {
  std::string name;
  std::map<std::string, std::string> attrs;
  std::vector<std::string> attrOrder;
  std::string text;
  std::vector<SXmlNode> children;

  // The children named `name`.
  std::vector<const SXmlNode*> All(const std::string& childName) const;
  // The first child named `name`; fails the test when there is none.
  const SXmlNode& Child(const std::string& childName) const;
  // The text of the first child named `name` ("<none>" when missing).
  std::string Text(const std::string& childName) const;
  // Every element below (depth first) named `name`.
  void Find(const std::string& descendant, std::vector<const SXmlNode*>& out) const;
};

// Parses an XML file with Xerces (no validation, nothing fetched); fails the
// test and returns an empty node when the file does not parse.
SXmlNode ZQReadXml(const std::string& path);


class ExportTest : public ::testing::Test {
protected:
  ~ExportTest() override;

  // Hands the fixture's file to the code under test as theApp's database.
  CZQDatabase& OpenDb();
  // Exports into the private folder; returns the path.
  std::string Export(int16_t jobID, int16_t versionNo, EZQExportFormat format, const std::string& name);

  CZQJobFixture m_fx;
  CZQTempDir m_out;
  std::unique_ptr<CZQDatabase> m_db;
};
