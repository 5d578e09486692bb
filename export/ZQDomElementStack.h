// The elements that the walk of a job version has descended into, innermost
// first: Push adds the element that becomes the current parent, Pop returns
// to the one before.
#pragma once

#include <vector>

#include "export/ZQXmlDocument.h"

class CZQDomElementStack {
public:
  void AddHead(ZQXmlElement element) { m_elements.push_back(element); }
  // Removes the head; nothing when empty.
  void RemoveHead() {
    if (!m_elements.empty()) m_elements.pop_back();
  }
  // The head, or none when empty.
  ZQXmlElement GetHead() const { return m_elements.empty() ? nullptr : m_elements.back(); }
  bool IsEmpty() const { return m_elements.empty(); }
  void RemoveAll() { m_elements.clear(); }

private:
  std::vector<ZQXmlElement> m_elements;
};
