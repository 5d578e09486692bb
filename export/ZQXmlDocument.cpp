/*
 * Wraps a Xerces DOM document behind opaque element handles and UTF-8 strings. Create makes the
 * document with its root, the Add and Set calls grow the tree, and Serialize returns it as text.
 * Names and values pass through CXStr, which converts them to UTF-16 and replaces characters XML
 * cannot hold. Library exceptions become numbered CZQError codes. Handles point straight at DOM
 * nodes, so they become invalid once the document is released or created anew.
 */
#include "export/ZQXmlDocument.h"

#include <new>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufFormatTarget.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLUni.hpp>

#include "core/ZQError.h"

namespace xc = XERCES_CPP_NAMESPACE;

// CXStr reinterprets a char16_t buffer as XMLCh, which works only if both have the same size.
static_assert(sizeof(XMLCh) == sizeof(char16_t), "XMLCh must be a UTF-16 code unit");

// Malformed input never fails: it turns into U+FFFD and decoding goes on. The loop moves ahead by
// at least one byte per round, so it always ends.
std::u16string ZQUtf8ToUtf16(const std::string& text) {
  std::u16string out;
  out.reserve(text.size());
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  for (size_t i = 0; i < n;) {
    const unsigned char c = s[i];
    char32_t cp = 0xFFFD;
    size_t len = 1;
    if (c < 0x80) {
      // Lead bytes 0xC0, 0xC1 and those above 0xF4 cannot start a valid sequence. Like stray
      // continuation bytes they match neither branch and become one U+FFFD each.
      cp = c;
    } else if (c >= 0xC2 && c <= 0xF4) {
      const size_t need = c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
      char32_t v = c & (need == 1 ? 0x1F : need == 2 ? 0x0F : 0x07);
      size_t k = 1;
      // For E2 82 AC, need is 2 and v goes from 0x02 to 0x82 to 0x20AC, the euro sign. The loop
      // stops at the first byte that is not a continuation.
      for (; k <= need && i + k < n && (s[i + k] & 0xC0) == 0x80; ++k) v = (v << 6) | (s[i + k] & 0x3F);
      if (k == need + 1) {
        const char32_t min = need == 1 ? 0x80 : need == 2 ? 0x800 : 0x10000;
        // Rejects overlong forms, surrogates and values past the Unicode range; the sequence is
        // then consumed whole as one U+FFFD.
        if (v >= min && v <= 0x10FFFF && (v < 0xD800 || v > 0xDFFF)) cp = v;
        len = need + 1;
      } else {
        // A broken sequence swallows only the bytes that fitted: E2 82 41 gives one U+FFFD, and 41
        // is then read as "A".
        len = k;
      }
    }
    if (cp >= 0x10000) {
      cp -= 0x10000;
      // U+1F600 becomes 0xF600 after the subtraction, which splits into D83D and DE00.
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += len;
  }
  return out;
}

namespace {

// A library text as UTF-8 (for messages).
std::string Utf8Of(const XMLCh* text) {
  std::string out;
  if (!text) return out;
  for (const XMLCh* p = text; *p; ++p) {
    char32_t cp = *p;
    // Looking at p[1] stays inside the text: at the last character it is the terminating zero,
    // which fails the range test.
    if (cp >= 0xD800 && cp <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (p[1] - 0xDC00);
      ++p;
    }
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

// A text of ours as the library takes it, for the life of the object. A
// character that XML 1.0 cannot carry at all (the control characters but
// tab, line feed and carriage return; U+FFFE, U+FFFF) becomes U+FFFD, as a
// malformed sequence does: the serializer would refuse the whole document.
class CXStr {
public:
  explicit CXStr(const std::string& text) : m_text(ZQUtf8ToUtf16(text)) {
    for (char16_t& c : m_text)
      if ((c < 0x20 && c != 0x09 && c != 0x0A && c != 0x0D) || c == 0xFFFE || c == 0xFFFF) c = 0xFFFD;
  }
  explicit CXStr(const char* text) : CXStr(std::string(text)) {}
  // Points into m_text. A temporary lasts until the end of the call it is passed to, so the
  // pointer must not be stored beyond that.
  operator const XMLCh*() const { return reinterpret_cast<const XMLCh*>(m_text.c_str()); }

private:
  std::u16string m_text;
};

// Runs a step of building the document with the library's exceptions turned
// into our codes.
template <class Step>
auto Building(Step step) -> decltype(step()) {
  try {
    return step();
  } catch (const CZQError&) {
    // Our own errors pass unchanged; without this handler the last one would turn them into 4714.
    throw;
  } catch (const xc::OutOfMemoryException&) {
    throw CZQError(4712, "", "");
  } catch (const std::bad_alloc&) {
    throw CZQError(4712, "", "");
  } catch (const xc::DOMException&) {
    throw CZQError(4713, "", "");
  } catch (...) {
    throw CZQError(4714, "", "");
  }
}

xc::DOMElement* Dom(ZQXmlElement element) { return reinterpret_cast<xc::DOMElement*>(element); }
ZQXmlElement Handle(xc::DOMElement* element) { return reinterpret_cast<ZQXmlElement>(element); }

// Releases a library object on leaving the scope.
template <class T>
struct CReleaser {
  T* p;
  ~CReleaser() {
    if (p) p->release();
  }
};

}  // namespace

// The library's platform, initialised for the life of the document (the
// library counts the initialisations, so documents may overlap).
struct CZQXmlDocument::SImpl {
  SImpl() {
    try {
      xc::XMLPlatformUtils::Initialize("en_US");
    } catch (const xc::XMLException& e) {
      throw CZQError(4711, Utf8Of(e.getMessage()), "");
    } catch (...) {
      throw CZQError(4711, "", "");
    }
  }
  ~SImpl() {
    // The document must go first, since its memory belongs to the platform that Terminate shuts
    // down.
    if (doc) doc->release();
    xc::XMLPlatformUtils::Terminate();
  }
  xc::DOMDocument* doc = nullptr;
};

CZQXmlDocument::CZQXmlDocument() : m_p(std::make_unique<SImpl>()) {}

CZQXmlDocument::~CZQXmlDocument() = default;

bool CZQXmlDocument::Create(const char* rootName) {
  // Drops an earlier document, so handles taken from it must no longer be used.
  Release();
  xc::DOMImplementation* impl = xc::DOMImplementationRegistry::getDOMImplementation(CXStr("Core"));
  if (!impl) return false;
  m_p->doc = Building([&] { return impl->createDocument(nullptr, CXStr(rootName), nullptr); });
  return true;
}

bool CZQXmlDocument::IsCreated() const { return m_p->doc != nullptr; }

ZQXmlElement CZQXmlDocument::Root() const {
  return m_p->doc ? Handle(m_p->doc->getDocumentElement()) : nullptr;
}

// Needs a created document and a parent handle that belongs to it.
ZQXmlElement CZQXmlDocument::AddElement(ZQXmlElement parent, const char* name) {
  return Building([&] {
    xc::DOMElement* element = m_p->doc->createElement(CXStr(name));
    Dom(parent)->appendChild(element);
    return Handle(element);
  });
}

ZQXmlElement CZQXmlDocument::AddTextElement(ZQXmlElement parent, const char* name, const std::string& text) {
  return Building([&] {
    xc::DOMElement* element = m_p->doc->createElement(CXStr(name));
    element->appendChild(m_p->doc->createTextNode(CXStr(text)));
    // The element joins the tree last, so a failure while making its text leaves the parent
    // unchanged.
    Dom(parent)->appendChild(element);
    return Handle(element);
  });
}

void CZQXmlDocument::SetAttribute(ZQXmlElement element, const char* name, const std::string& value) {
  Building([&] { Dom(element)->setAttribute(CXStr(name), CXStr(value)); });
}

// Builds the whole text in memory. No encoding is set, so the library falls back to UTF-8. A write
// that returns false and an unexpected exception both end as 4716, lack of memory as 4712.
std::string CZQXmlDocument::Serialize() {
  try {
    auto* impl = static_cast<xc::DOMImplementationLS*>(m_p->doc->getImplementation());
    CReleaser<xc::DOMLSSerializer> serializer{impl->createLSSerializer()};
    CReleaser<xc::DOMLSOutput> output{impl->createLSOutput()};
    xc::DOMConfiguration* config = serializer.p->getDomConfig();
    // Indentation is optional: a serializer that does not support it still writes the document.
    if (config->canSetParameter(xc::XMLUni::fgDOMWRTFormatPrettyPrint, true))
      config->setParameter(xc::XMLUni::fgDOMWRTFormatPrettyPrint, true);
    xc::MemBufFormatTarget target;
    output.p->setByteStream(&target);
    if (!serializer.p->write(m_p->doc, output.p)) throw CZQError(4716, "", "");
    return std::string(reinterpret_cast<const char*>(target.getRawBuffer()), target.getLen());
  } catch (const xc::OutOfMemoryException&) {
    throw CZQError(4712, "", "");
  } catch (const std::bad_alloc&) {
    throw CZQError(4712, "", "");
  } catch (const CZQError&) {
    throw;
  } catch (...) {
    throw CZQError(4716, "", "");
  }
}

void CZQXmlDocument::Release() {
  if (m_p->doc) {
    m_p->doc->release();
    // Cleared so that IsCreated turns false and the destructor of SImpl does not release the
    // document twice.
    m_p->doc = nullptr;
  }
}
