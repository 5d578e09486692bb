// The rule of Paste on a node of the job, with its reason: data this running
// program copied from the open job version, in a format the node takes.
#pragma once

#include <string>

class CZQNodeBase;

// Why the clipboard's content cannot be pasted on the node; empty when it
// can (CZQNodeBase::IsPasteEnabled).
std::string ZQPasteRefusal(const CZQNodeBase& node);
