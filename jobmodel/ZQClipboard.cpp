/*
 * Moves lists of 32-bit keys through clipboard and drag objects, each list behind a header that
 * tells where it came from. Writing runs from MakeHeader through SetOleData to the object's
 * SetData; reading picks a format, checks the header against the running instance and the open job
 * version, then decodes the keys. Nothing is cached between calls, so the same block can be
 * accepted now and refused once another version is open. Withdrawing copied items rewrites their
 * block with a cleared valid flag, which ReadClipboard turns into an error.
 */
#include "jobmodel/ZQClipboard.h"

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "jobmodel/ZQNodeBase.h"
#include "jobmodel/ZQNodeRegistry.h"

bool CZQMemDataObject::GetData(uint32_t formatBit, std::vector<uint8_t>& data) const {
  if (!Offers(formatBit)) return false;
  data = m_data;
  return true;
}

// Holds one format at a time: a second call replaces both bit and block. A bit of 0 is stored too,
// but Offers then answers false for every format.
bool CZQMemDataObject::SetData(uint32_t formatBit, const std::vector<uint8_t>& data) {
  m_bit = formatBit;
  m_data = data;
  return true;
}

namespace {

// The lowest format of any bit an object offers.
uint32_t AnyFormat(const IZQDataObject& data) { return CZQOleDataSource::FindFormat(0xFFFFFFFFu, data); }

}  // namespace

CZQOleClipBoardHdr CZQOleDataSource::MakeHeader(const CZQNodeBase* source) {
  CZQOleClipBoardHdr header;
  const SZQJobVersionKey open = CZQNodeBase::OpenVersion();
  header.jobID = open.jobID;
  header.versionNo = open.versionNo;
  header.instance = CZQNodeRegistry::InstanceId();
  // Without a source, a document or a selection the header carries node 0, which
  // GetClipboardSourceNode answers with nullptr.
  if (!source && CZQNodeBase::GetDocument()) source = CZQNodeBase::GetDocument()->GetTreeSelection();
  header.sourceNode = source ? source->GetId() : 0;
  header.valid = 1;
  return header;
}

std::vector<uint8_t> CZQOleDataSource::SetOleData(const std::vector<uint32_t>& keys,
                                                  const CZQOleClipBoardHdr& header,
                                                  const std::vector<uint32_t>& marks) {
  theApp.Trace("CZQOleDataSource::SetOleData %i items\n", static_cast<int>(keys.size()));
  return ZQEncodeClipData(header, keys, marks);
}

bool CZQOleDataSource::CopyToClipboard(IZQClipboard& clipboard, uint32_t formatBit,
                                       const std::vector<uint32_t>& keys, const CZQNodeBase* source,
                                       const std::vector<uint32_t>& marks) {
  ZQASSERT(formatBit != 0);
  if (formatBit == 0) return false;
  return clipboard.SetData(formatBit, SetOleData(keys, MakeHeader(source), marks));
}

// With mask 0x0E and an object offering 0x04 and 0x08, the result is 0x04.
uint32_t CZQOleDataSource::FindFormat(uint32_t mask, const IZQDataObject& data) {
  return ZQLowestFormat(mask, [&](uint32_t bit) { return data.Offers(bit); });
}

// The format comes from the mask, while IsOurs judges the object by its lowest format of any bit,
// which may be a different one.
int CZQOleDataSource::GetDropEffect(uint32_t mask, const IZQDataObject& data, bool shift, bool ctrl) {
  const uint32_t format = FindFormat(mask, data);
  if (format == 0 || !IsOurs(data)) return ZQ_DROP_NONE;
  return ZQDropEffect(format, shift, ctrl);
}

// Checks neither origin nor the valid flag; callers that care test IsOurs first. A result of 0 can
// also mean a readable block without keys.
size_t CZQOleDataSource::ReadData(const IZQDataObject& data, uint32_t formatBit, std::vector<uint32_t>& keys,
                                  CZQOleClipBoardHdr* header) {
  keys.clear();
  ZQASSERT(formatBit != 0);
  if (formatBit == 0) return 0;
  std::vector<uint8_t> block;
  if (!data.GetData(formatBit, block)) return 0;
  CZQOleClipBoardHdr read;
  if (!ZQDecodeClipData(block.data(), block.size(), read, keys)) {
    theApp.Trace("CZQOleDataSource::ReadData unreadable data of format %u\n", formatBit);
    return 0;
  }
  // Reached only after a successful decode, so on failure the caller's header keeps the values it
  // had.
  if (header) *header = read;
  return keys.size();
}

std::vector<uint32_t> CZQOleDataSource::ReadMarks(const IZQDataObject& data, uint32_t formatBit) {
  std::vector<uint8_t> block;
  if (formatBit == 0 || !data.GetData(formatBit, block)) return {};
  return ZQDecodeClipMarks(block.data(), block.size());
}

bool CZQOleDataSource::IsFromThisProgram(const IZQDataObject& data) {
  const uint32_t format = AnyFormat(data);
  std::vector<uint32_t> keys;
  CZQOleClipBoardHdr header;
  std::vector<uint8_t> block;
  return format != 0 && data.GetData(format, block) && ZQDecodeClipData(block.data(), block.size(), header, keys) &&
         header.instance == CZQNodeRegistry::InstanceId();
}

bool CZQOleDataSource::IsOurs(const IZQDataObject& data) {
  const uint32_t format = AnyFormat(data);
  if (format == 0) return false;
  std::vector<uint32_t> keys;
  CZQOleClipBoardHdr header;
  std::vector<uint8_t> block;
  if (!data.GetData(format, block) || !ZQDecodeClipData(block.data(), block.size(), header, keys)) return false;
  const SZQJobVersionKey open = CZQNodeBase::OpenVersion();
  // Keys copied in version 2 of a job fail here once version 3 is open, though the instance still
  // matches.
  return header.instance == CZQNodeRegistry::InstanceId() && header.jobID == open.jobID &&
         header.versionNo == open.versionNo;
}

size_t CZQOleDataSource::ReadClipboard(IZQClipboard& clipboard, uint32_t mask, std::vector<uint32_t>& keys) {
  keys.clear();
  if (mask == 0 || !IsOurs(clipboard)) return 0;
  const uint32_t format = FindFormat(mask, clipboard);
  if (format == 0) return 0;
  CZQOleClipBoardHdr header;
  ReadData(clipboard, format, keys, &header);
  if (header.valid == 0) {
    // Emptied before the throw, so a caller that catches the error holds no keys of the withdrawn
    // items.
    keys.clear();
    throw CZQError(ZQERR_SOURCE_DELETED, "", "");
  }
  return keys.size();
}

// Asks for no header, so the valid flag plays no part in a drop.
size_t CZQOleDataSource::ReadDropData(uint32_t mask, const IZQDataObject& data, std::vector<uint32_t>& keys) {
  keys.clear();
  if (mask == 0 || !IsOurs(data)) return 0;
  const uint32_t format = FindFormat(mask, data);
  if (format == 0) return 0;
  return ReadData(data, format, keys);
}

CZQNodeBase* CZQOleDataSource::GetClipboardSourceNode(IZQClipboard& clipboard) {
  if (!IsOurs(clipboard)) return nullptr;
  std::vector<uint32_t> keys;
  CZQOleClipBoardHdr header;
  ReadData(clipboard, AnyFormat(clipboard), keys, &header);
  return header.sourceNode ? CZQNodeRegistry::Find(header.sourceNode) : nullptr;
}

// The node must still be alive here, since MakeHeader reads its id.
void CZQOleDataSource::SetDataSourceDeleted(IZQClipboard& clipboard, const CZQNodeBase* node) {
  if (!node || !IsOurs(clipboard)) return;
  const CZQOleClipBoardHdr expected = MakeHeader(node);
  const uint32_t format = AnyFormat(clipboard);
  std::vector<uint32_t> keys;
  CZQOleClipBoardHdr header;
  std::vector<uint8_t> block;
  // Decoded directly because ReadData's 0 would not tell an unreadable block from one without
  // keys.
  if (!clipboard.GetData(format, block) || !ZQDecodeClipData(block.data(), block.size(), header, keys)) return;
  if (!header.IsSameSource(expected)) return;
  theApp.Trace("CZQOleDataSource::SetDataSourceDeleted  Match found\n");
  header.valid = 0;
  // SetData replaces the whole content, so keys and marks are read back first and written again;
  // PeekClipboard can still read them afterwards.
  clipboard.SetData(format, SetOleData(keys, header, ReadMarks(clipboard, format)));
}

std::vector<uint32_t> CZQOleDataSource::PeekClipboard(IZQClipboard& clipboard, uint32_t formatBit) {
  std::vector<uint32_t> keys;
  if (!IsOurs(clipboard) || !clipboard.Offers(formatBit)) return keys;
  ReadData(clipboard, formatBit, keys);
  return keys;
}

void CZQOleDataSource::SetDataInvalid(IZQClipboard& clipboard) {
  if (!IsOurs(clipboard)) return;
  const uint32_t format = AnyFormat(clipboard);
  std::vector<uint32_t> keys;
  CZQOleClipBoardHdr header;
  // A block already marked invalid is left alone, which spares a needless rewrite of the
  // clipboard.
  if (ReadData(clipboard, format, keys, &header) == 0 || header.valid == 0) return;
  theApp.Trace("CZQOleDataSource::SetDataInvalid\n");
  header.valid = 0;
  clipboard.SetData(format, SetOleData(keys, header, ReadMarks(clipboard, format)));
}

// All or nothing: one dead key throws away the nodes found so far. The result follows the order of
// the keys, and a repeated key gives its node twice.
std::vector<CZQNodeBase*> CZQOleDataSource::ResolveNodes(const std::vector<uint32_t>& keys) {
  std::vector<CZQNodeBase*> nodes;
  nodes.reserve(keys.size());
  for (uint32_t key : keys) {
    CZQNodeBase* node = CZQNodeRegistry::Find(key);
    if (!node) throw CZQError(ZQERR_SOURCE_DELETED, "", "");
    nodes.push_back(node);
  }
  return nodes;
}
