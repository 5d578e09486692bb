#include "app/wx/ZQWxClipboard.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dnd.h>

#include "core/ZQConfigApp.h"
#include "jobmodel/ZQNodeKeys.h"

namespace {

wxDataFormat Format(uint32_t formatBit) { return wxDataFormat(wxString::FromUTF8(ZQClipFormatName(formatBit))); }

// The block this program put on the clipboard. The toolkit keeps the object
// for as long as the program owns the clipboard, to hand the block to
// whoever asks for it, and deletes it when the program gives the clipboard
// up or another program takes it (the window system tells the toolkit so
// when it happens).
class CZQClipBlock : public wxCustomDataObject {
public:
  CZQClipBlock(uint32_t formatBit, const std::vector<uint8_t>& data)
      : wxCustomDataObject(Format(formatBit)), m_bit(formatBit) {
    SetData(data.size(), data.data());
  }
  uint32_t Bit() const { return m_bit; }

private:
  uint32_t m_bit;
};

// What stands in the clipboard once the program emptied it itself: the note
// of why, under a format of its own that no paste asks for. The toolkit
// drops it as it drops a block.
class CZQClipEmptied : public wxCustomDataObject {
public:
  explicit CZQClipEmptied(const std::string& note) : wxCustomDataObject(wxDataFormat("ZQConfig emptied")), m_note(note) {
    SetData(note.size(), note.data());
  }
  const std::string& Note() const { return m_note; }

private:
  std::string m_note;
};

// What the program put on the clipboard, while it is still there; nullptr
// when the clipboard holds anything else. Only the toolkit's own record is
// read: asking the window system would run a loop of events of its own
// while it waits for the owner's answer, and a dialog the toolkit is
// showing meanwhile would get neither its drawing nor its keys.
const CZQClipBlock* OurBlock() {
  if (!wxTheClipboard) return nullptr;
  return dynamic_cast<const CZQClipBlock*>(wxTheClipboard->GTKGetDataObject(wxTheClipboard->GTKGetClipboardAtom()));
}

// The clipboard, open for the life of the object.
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
  const CZQClipBlock* block = OurBlock();
  return block && formatBit != 0 && block->Bit() == formatBit;
}

bool CZQWxClipboard::GetData(uint32_t formatBit, std::vector<uint8_t>& data) const {
  data.clear();
  if (!Offers(formatBit)) return false;
  const CZQClipBlock* block = OurBlock();
  const auto* bytes = static_cast<const uint8_t*>(block->GetData());
  data.assign(bytes, bytes + block->GetSize());
  return true;
}

bool CZQWxClipboard::SetData(uint32_t formatBit, const std::vector<uint8_t>& data) {
  CClipboardLock lock;
  if (!lock.IsOpen() || formatBit == 0) return false;
  // The clipboard owns the object from here on, also when it refuses it.
  return wxTheClipboard->SetData(new CZQClipBlock(formatBit, data));
}

void CZQWxClipboard::Empty(const std::string& note) {
  CClipboardLock lock;
  if (!lock.IsOpen()) return;
  wxTheClipboard->Clear();
  wxTheClipboard->SetData(new CZQClipEmptied(note));
}

std::string CZQWxClipboard::GetEmptiedNote() const {
  if (!wxTheClipboard) return std::string();
  const auto* emptied =
      dynamic_cast<const CZQClipEmptied*>(wxTheClipboard->GTKGetDataObject(wxTheClipboard->GTKGetClipboardAtom()));
  return emptied ? emptied->Note() : std::string();
}

bool CZQWxDropData::GetData(uint32_t formatBit, std::vector<uint8_t>& data) const {
  if (!Offers(formatBit)) return false;
  data = m_data;
  return true;
}

namespace {
const IZQDataObject* s_pDragging = nullptr;  // the drag under way
}  // namespace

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
