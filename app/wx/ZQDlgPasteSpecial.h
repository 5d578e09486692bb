// Dialog 1540 "Paste Special" (loop devices, adders' circuits and tree nodes
// such as loop controllers) and dialog 213 "Paste Special" (display items and
// nodes that carry them). They collect the options; the openers paste after OK.
#pragma once

#include <cstdint>
#include <vector>

#include <wx/dialog.h>

#include "app/model/ZQPasteSpecialModel.h"
#include "jobmodel/ZQVisitorPasteItem.h"

class wxCheckBox;
class wxRadioButton;
class wxSpinButton;
class wxStaticText;
class wxTextCtrl;

class CZQDlgPasteSpecial : public wxDialog {
public:
  CZQDlgPasteSpecial(wxWindow* parent, uint32_t formats, const std::vector<uint32_t>& keys, int target,
                     bool devices, bool enableDisplayCorrs, bool enableIOCorrs);
  LoopPasteOptions GetOptions() const;
  // Reads the controls into the model and applies its enable rules.
  void ReadBack();

  // The number of copies (edit 1299) and its up-down (1300).
  wxTextCtrl* GetCopies() const { return m_pCopies; }
  wxSpinButton* GetCopiesSpin() const { return m_pCopiesSpin; }
  wxCheckBox* GetRetain() const { return m_pRetain; }
  wxStaticText* GetDescription() const { return m_pDescription; }

private:
  CZQPasteSpecialModel m_model;
  wxStaticText* m_pDescription;
  wxTextCtrl* m_pCopies;
  wxSpinButton* m_pCopiesSpin;
  wxCheckBox* m_pDisplayCorrs;
  wxCheckBox* m_pIOCorrs;
  wxCheckBox* m_pRetain;
};

class CZQDlgPasteSpecialDisp : public wxDialog {
public:
  CZQDlgPasteSpecialDisp(wxWindow* parent, uint32_t formats, const std::vector<uint32_t>& keys, int target,
                         bool copyCorrelations);
  DisplayPasteOptions GetOptions() const;
  bool IsReferenceCopy() const { return GetOptions().referenceCopy != 0; }
  void ChooseReference(bool reference);

  wxCheckBox* GetCopyCorrs() const { return m_pCopyCorrs; }
  wxStaticText* GetDescription() const { return m_pDescription; }
  wxTextCtrl* GetCopies() const { return m_pCopies; }

private:
  CZQPasteSpecialDispModel m_model;
  wxStaticText* m_pDescription;
  wxTextCtrl* m_pCopies;
  wxCheckBox* m_pCopyCorrs;
  wxRadioButton* m_pNewCopy;
  wxRadioButton* m_pReference;
};
