// A DOM document built for writing, over the XML library (Xerces-C): the
// library's platform held by a guard for the life of the document, elements
// with text and attributes given as UTF-8, and the pretty-printed UTF-8
// serialisation with the XML declaration. The document is released on every
// path. Library exceptions become CZQError:
//   4711 the platform cannot be initialised (location: the library's message)
//   4712 out of memory
//   4713 a DOM exception while the document is made or built
//   4714 any other exception while it is made or built
//   4716 an XML exception while it is serialised
// The library's headers stay in the .cpp.
#pragma once

#include <memory>
#include <string>

// An element of the document; owned by the document.
struct ZQXmlNode;
using ZQXmlElement = ZQXmlNode*;

class CZQXmlDocument {
public:
  // Initialises the library's platform (locale "en_US"); 4711 on failure.
  CZQXmlDocument();
  ~CZQXmlDocument();
  CZQXmlDocument(const CZQXmlDocument&) = delete;
  CZQXmlDocument& operator=(const CZQXmlDocument&) = delete;

  // Creates the document with its root element (no namespace, no document
  // type). False when the library offers no "Core" implementation.
  bool Create(const char* rootName);
  bool IsCreated() const;
  ZQXmlElement Root() const;

  // A new element at the end of `parent`'s children.
  ZQXmlElement AddElement(ZQXmlElement parent, const char* name);
  // The same, holding one text node.
  ZQXmlElement AddTextElement(ZQXmlElement parent, const char* name, const std::string& text);
  // A plain (non-namespace) attribute.
  void SetAttribute(ZQXmlElement element, const char* name, const std::string& value);

  // The document as UTF-8 bytes, indented when the serializer offers it.
  std::string Serialize();
  // Releases the document (also done by the destructor).
  void Release();

private:
  struct SImpl;
  std::unique_ptr<SImpl> m_p;
};

// UTF-8 as UTF-16 code units; a malformed sequence becomes U+FFFD.
std::u16string ZQUtf8ToUtf16(const std::string& text);
