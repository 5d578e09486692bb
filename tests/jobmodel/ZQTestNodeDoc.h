// A job document for node tests: the open and compared versions, the
// editability answer, the compare options, the selected node, a clipboard in
// memory, and the view updates it was asked for. Installs itself for the
// nodes while it exists.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "core/ZQConfigApp.h"
#include "database/recordsets/ZQDatabase.h"
#include "jobmodel/ZQClipboard.h"
#include "jobmodel/ZQNodeBase.h"
#include "jobmodel/ZQVisitorPasteItem.h"

// The open job as the record-set walks ask the application for it.
class CZQTestJobContext : public CZQNoJobContext {
public:
  explicit CZQTestJobContext(const IZQNodeDocument& doc) : m_doc(doc) {}
  bool IsJobSelected() const override { return m_doc.GetJobVersion(false).IsValid(); }
  int GetProductType() const override { return m_doc.GetProductType(); }
  int16_t GetJobID() const override { return m_doc.GetJobVersion(false).jobID; }
  int16_t GetVersionNo() const override { return m_doc.GetJobVersion(false).versionNo; }

private:
  const IZQNodeDocument& m_doc;
};

class CZQTestNodeDoc : public IZQNodeDocument {
public:
  CZQTestNodeDoc() {
    CZQNodeBase::SetDocument(this);
    theApp.SetJobContext(&m_job);
  }
  ~CZQTestNodeDoc() override {
    theApp.SetJobContext(nullptr);
    CZQNodeBase::SetDocument(nullptr);
  }

  SZQJobVersionKey GetJobVersion(bool secondary) const override { return secondary ? compared : open; }
  int GetProductType() const override {
    if (!open.IsValid()) return 255;
    const CDaoVariant v = theApp.GetDatabase()->GetValue("SELECT ProductType FROM Jobs WHERE JobID = ?",
                                                         {CDaoVariant(static_cast<int32_t>(open.jobID))});
    return v.IsNull() ? 255 : static_cast<int>(v.AsInt());
  }
  bool CheckEditable() override { return editable; }
  bool IsDiffMode() const override { return diffMode; }
  bool ShowIdenticalItems() const override { return showIdentical; }
  CZQNodeBase* GetTreeSelection() const override { return selection; }
  IZQClipboard* GetClipboard() const override { return clipboard; }
  void UpdateAllViews(long hint, CZQNodeBase* node) override { updates.emplace_back(hint, node); }

  // Paste Special answers with the options set here; cancelled when unset.
  bool AskLoopPasteSpecial(uint32_t, const std::vector<uint32_t>&, uint8_t, uint8_t,
                           LoopPasteOptions& options) override {
    if (!loopSpecial) return false;
    options = *loopSpecial;
    return true;
  }
  bool AskDisplayPasteSpecial(uint32_t, const std::vector<uint32_t>&, uint8_t, DisplayPasteOptions& options) override {
    if (!displaySpecial) return false;
    options = *displaySpecial;
    return true;
  }
  int64_t GetSelectedItemKey(const CZQNodeBase&) const override { return selectedItemKey; }
  EZQCorrPaste PasteCorrelations(CZQNodeBase&, const std::vector<uint32_t>&) override { return corrPaste; }

  void Open(int16_t jobID, int16_t versionNo) { open = {jobID, versionNo}; }

  SZQJobVersionKey open;
  SZQJobVersionKey compared;
  bool editable = true;
  bool diffMode = false;
  bool showIdentical = true;
  CZQNodeBase* selection = nullptr;
  CZQMemDataObject memClipboard;
  IZQClipboard* clipboard = &memClipboard;
  std::vector<std::pair<long, CZQNodeBase*>> updates;
  std::optional<LoopPasteOptions> loopSpecial;
  std::optional<DisplayPasteOptions> displaySpecial;
  int64_t selectedItemKey = -1;
  EZQCorrPaste corrPaste = ZQ_CORRPASTE_NOT_SHOWN;

private:
  CZQTestJobContext m_job{*this};
};
