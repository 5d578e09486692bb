/*
 * Exports sample jobs for the tests and reads XML results back into plain structs. A test first
 * calls OpenDb, which makes the fixture's copy theApp's database, and then Export, which returns
 * the path written. ZQReadXml turns such a file into a tree of SXmlNode holding UTF-8 strings and
 * no Xerces objects. theApp is given bare pointers to the database and the job context, so both
 * are cleared before the objects behind them go away.
 */
#include "tests/export/ZQExportTestUtil.h"

#include <fstream>
#include <sstream>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/HandlerBase.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include "core/ZQConfigApp.h"
#include "database/recordsets/ZQJobInfo.h"
#include "tests/support/ZQAppDatabaseScope.h"

namespace xc = XERCES_CPP_NAMESPACE;

namespace {

std::string Utf8(const XMLCh* text) {
  std::string out;
  if (!text) return out;
  for (const XMLCh* p = text; *p; ++p) {
    const unsigned c = *p;  // the tests' texts are within the BMP
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      // U+00E9 becomes C3 A9: the bits above the low six give 0xC0 | 3, the low six give 0x80 |
      // 0x29.
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

SXmlNode Convert(const xc::DOMElement* element) {
  SXmlNode node;
  node.name = Utf8(element->getTagName());
  const xc::DOMNamedNodeMap* attrs = element->getAttributes();
  for (XMLSize_t i = 0; i < attrs->getLength(); ++i) {
    const xc::DOMNode* a = attrs->item(i);
    const std::string name = Utf8(a->getNodeName());
    node.attrs[name] = Utf8(a->getNodeValue());
    // The map sorts by name, so the order in which the DOM lists the attributes is kept apart.
    node.attrOrder.push_back(name);
  }
  for (const xc::DOMNode* child = element->getFirstChild(); child; child = child->getNextSibling()) {
    if (child->getNodeType() == xc::DOMNode::ELEMENT_NODE)
      node.children.push_back(Convert(static_cast<const xc::DOMElement*>(child)));
    else if (child->getNodeType() == xc::DOMNode::TEXT_NODE)
      node.text += Utf8(child->getNodeValue());
  }
  // Indentation between child elements is no text of the element.
  if (!node.children.empty() && node.text.find_first_not_of(" \t\r\n") == std::string::npos) node.text.clear();
  return node;
}

}  // namespace

// The pointers lead into children, so they hold only while this node lives unchanged.
std::vector<const SXmlNode*> SXmlNode::All(const std::string& childName) const {
  std::vector<const SXmlNode*> out;
  for (const SXmlNode& c : children)
    if (c.name == childName) out.push_back(&c);
  return out;
}

const SXmlNode& SXmlNode::Child(const std::string& childName) const {
  for (const SXmlNode& c : children)
    if (c.name == childName) return c;
  ADD_FAILURE() << name << " has no child " << childName;
  // ADD_FAILURE does not end the test, so a shared empty node is returned and chained calls can go
  // on.
  static const SXmlNode none;
  return none;
}

std::string SXmlNode::Text(const std::string& childName) const {
  for (const SXmlNode& c : children)
    if (c.name == childName) return c.text;
  return "<none>";
}

void SXmlNode::Find(const std::string& descendant, std::vector<const SXmlNode*>& out) const {
  for (const SXmlNode& c : children) {
    if (c.name == descendant) out.push_back(&c);
    // Matches are appended in document order; out is not cleared first.
    c.Find(descendant, out);
  }
}

SXmlNode ZQReadXml(const std::string& path) {
  xc::XMLPlatformUtils::Initialize();
  SXmlNode root;
  {
    // The inner block destroys the parser and its document before Terminate; root holds copies and
    // outlives both.
    xc::XercesDOMParser parser;
    parser.setValidationScheme(xc::XercesDOMParser::Val_Never);
    parser.setDoNamespaces(true);
    parser.setDoSchema(false);
    parser.setLoadExternalDTD(false);
    xc::HandlerBase errors;
    parser.setErrorHandler(&errors);
    try {
      parser.parse(path.c_str());
      // HandlerBase throws only on fatal errors, so plain errors show up in the count alone.
      if (parser.getErrorCount() == 0 && parser.getDocument() && parser.getDocument()->getDocumentElement())
        root = Convert(parser.getDocument()->getDocumentElement());
      else
        ADD_FAILURE() << path << " does not parse";
    } catch (...) {
      ADD_FAILURE() << path << " does not parse";
    }
  }
  xc::XMLPlatformUtils::Terminate();
  return root;
}

ExportTest::~ExportTest() {
  theApp.SetJobContext(nullptr);
  theApp.SetDatabase(nullptr);
  if (m_db) m_db->Close();
}

CZQDatabase& ExportTest::OpenDb() {
  m_db = std::make_unique<CZQDatabase>();
  ZQOpenAppDatabase(m_fx, *m_db);
  return *m_db;
}

std::string ExportTest::Export(int16_t jobID, int16_t versionNo, EZQExportFormat format, const std::string& name) {
  const std::string path = m_out.File(name);
  // The command exports the job open in the application.
  CZQJobInfo info(jobID, versionNo, m_db.get());
  CZQJobInfoContext context(info);
  // For an invalid job the context is null and the export is still tried, so its outcome reaches
  // the test.
  theApp.SetJobContext(info.IsValid() ? &context : nullptr);
  const int asserts = theApp.GetAssertCount();
  try {
    ZQExportJobVersion(jobID, versionNo, format, path, m_db.get());
  } catch (...) {
    // context is a local, so theApp must drop its pointer on this path too before the exception
    // leaves.
    theApp.SetJobContext(nullptr);
    EXPECT_EQ(theApp.GetAssertCount(), asserts) << "internal errors reported";
    throw;
  }
  theApp.SetJobContext(nullptr);
  EXPECT_EQ(theApp.GetAssertCount(), asserts) << "internal errors reported";
  return path;
}
