#include "app/wx/ZQWxClipboard.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dnd.h>

#include "core/ZQConfigApp.h"
#include "jobmodel/ZQNodeKeys.h"

namespace {

wxDataFormat Format(uint32_t formatBit) { return wxDataFormat(wxString::FromUTF8(ZQClipFormatName(formatBit))); }

// The clipboard, open for the life of the object. A query of the clipboard
// runs the event loop while it waits for the owner's answer; a second query
// made meanwhile (an update of the menus) finds it open and gets nothing.
class CClipboardLock {
public:
  CClipboardLock() : m_bOpen(!wxTheClipboard->IsOpened() && wxTheClipboard->Open()) {}
  ~CClipboardLock() {
    if (m_bOpen) wxTheClipboard->Close();
  }
  CClipboardLock(const CClipboardLock&) = delete;
  CClipboardLock& operator=(const CClipboardLock&) = delete;
  bool IsOpen() const { return m_bOpen; }

private:
  bool m_bOpen;
};

}  // namespace

bool CZQWxClipboard::Offers(uint32_t formatBit) const {
  CClipboardLock lock;
  return lock.IsOpen() && formatBit != 0 && wxTheClipboard->IsSupported(Format(formatBit));
}

bool CZQWxClipboard::GetData(uint32_t formatBit, std::vector<uint8_t>& data) const {
  data.clear();
  CClipboardLock lock;
  if (!lock.IsOpen() || formatBit == 0 || !wxTheClipboard->IsSupported(Format(formatBit))) return false;
  wxCustomDataObject object(Format(formatBit));
  if (!wxTheClipboard->GetData(object)) return false;
  const auto* bytes = static_cast<const uint8_t*>(object.GetData());
  data.assign(bytes, bytes + object.GetSize());
  return true;
}

bool CZQWxClipboard::SetData(uint32_t formatBit, const std::vector<uint8_t>& data) {
  CClipboardLock lock;
  if (!lock.IsOpen() || formatBit == 0) return false;
  auto* object = new wxCustomDataObject(Format(formatBit));
  object->SetData(data.size(), data.data());
  // The clipboard owns the object from here on, also when it refuses it.
  return wxTheClipboard->SetData(object);
}

bool CZQWxDropData::GetData(uint32_t formatBit, std::vector<uint8_t>& data) const {
  if (!Offers(formatBit)) return false;
  data = m_data;
  return true;
}

namespace {
const IZQDataObject* s_pDragging = nullptr;  // the drag under way
}  // namespace

int ZQDragItems(wxWindow* source, uint32_t formatBit, const std::vector<uint32_t>& keys) {
  CZQMemDataObject data;
  data.SetData(formatBit, CZQOleDataSource::SetOleData(keys, CZQOleDataSource::MakeHeader(nullptr)));
  return ZQDragData(source, formatBit, data);
}

int ZQDragData(wxWindow* source, uint32_t formatBit, const CZQMemDataObject& data) {
  std::vector<uint8_t> block;
  if (!data.GetData(formatBit, block)) return ZQ_DROP_NONE;
  wxCustomDataObject object(Format(formatBit));
  object.SetData(block.size(), block.data());
  wxDropSource drag(object, source);
  // Only one drag runs at a time; the drop targets see its data until it ends.
  struct CCurrent {
    explicit CCurrent(const IZQDataObject* data) { s_pDragging = data; }
    ~CCurrent() { s_pDragging = nullptr; }
  } current(&data);
  theApp.Trace("DoDragDrop start\n");
  const wxDragResult result = drag.DoDragDrop(wxDrag_AllowMove);
  theApp.Trace("DoDragDrop done\n");
  switch (result) {
    case wxDragCopy: return ZQ_PASTE_COPY;
    case wxDragMove: return ZQ_PASTE_MOVE;
    case wxDragLink: return ZQ_PASTE_SPECIAL;
    default: return ZQ_DROP_NONE;
  }
}

const IZQDataObject* ZQCurrentDrag() { return s_pDragging; }
