// The add dialogs of the job tree in windows, over the presenters of
// app/ZQAddPartsPresenters.h: Add Annunciator (173), Add Loop Controller
// (1539), Add Display Adder (174) and Add Messages (1551). Each stays open
// after Add and closes with "&Close".
#pragma once

#include <wx/dialog.h>

#include "app/jobdoc/ZQAddPartsPresenters.h"

class wxChoice;
class wxSpinButton;
class wxTextCtrl;
class wxButton;

// The number, type and tag controls of the annunciator and loop-controller dialogs.
class CZQDlgAddCpus : public wxDialog {
public:
  // Presses Add (also for tests); true when the fields passed.
  virtual bool DoAdd() = 0;
  wxChoice* GetTypeCtrl() const { return m_pType; }
  wxTextCtrl* GetNumberCtrl() const { return m_pNumber; }
  wxTextCtrl* GetTagCtrl() const { return m_pTag; }
  wxButton* GetAddButton() const { return m_pAdd; }

protected:
  CZQDlgAddCpus(wxWindow* parent, int id, const char* title, int typeId, CZQAddCpusFields& fields);
  // Builds the controls; the presenter's fields must be ready.
  void Build(int maxNumber);
  // Copies the controls into the presenter's fields.
  void ReadFields();
  void Focus(int id);
  // Where the keyboard starts: on Add, as after an add, else (Add greyed) on
  // the type.
  void FocusStart();

  CZQAddCpusFields& m_fields;
  int m_nTypeId;
  wxChoice* m_pType = nullptr;
  wxTextCtrl* m_pNumber = nullptr;
  wxSpinButton* m_pSpin = nullptr;
  wxTextCtrl* m_pTag = nullptr;
  wxButton* m_pAdd = nullptr;
};

class CZQDlgAddAnnunciator : public CZQDlgAddCpus {
public:
  CZQDlgAddAnnunciator(CZQNodeBase* owner, wxWindow* parent, uint8_t cpuType);
  bool DoAdd() override;
  CZQAddAnnunciatorPresenter& GetPresenter() { return m_presenter; }

private:
  void OnTypeChanged();
  CZQAddAnnunciatorPresenter m_presenter;
};

class CZQDlgAddLoopCtrl : public CZQDlgAddCpus {
public:
  CZQDlgAddLoopCtrl(CZQNodeBase* owner, wxWindow* parent);
  bool DoAdd() override;
  CZQAddLoopCtrlPresenter& GetPresenter() { return m_presenter; }

private:
  CZQAddLoopCtrlPresenter m_presenter;
};

class CZQDlgAddDispFrame : public wxDialog {
public:
  CZQDlgAddDispFrame(CZQNodeBase* display, uint8_t cpuType, wxWindow* parent);
  bool DoAdd();
  wxChoice* GetTypeCtrl() const { return m_pType; }
  CZQAddDispFramePresenter& GetPresenter() { return m_presenter; }

private:
  void FillTypes();
  CZQAddDispFramePresenter m_presenter;
  wxChoice* m_pType = nullptr;
  wxButton* m_pAdd = nullptr;
};

class CZQDlgAddMessage : public wxDialog {
public:
  CZQDlgAddMessage(uint8_t cpuNo, int msgType, wxWindow* owner);
  // The MsgNo of the message added, or nullopt.
  std::optional<int32_t> DoAdd();
  // Told of each message added (the custom-message list that opened the dialog).
  std::function<void(int32_t msgNo)> m_added;
  wxTextCtrl* GetLine1() const { return m_pLine1; }
  wxTextCtrl* GetLine2() const { return m_pLine2; }
  wxChoice* GetTypeCtrl() const { return m_pType; }
  wxButton* GetAddButton() const { return m_pAdd; }

private:
  void UpdateAdd();
  CZQAddMessagePresenter m_presenter;
  wxChoice* m_pType = nullptr;
  wxTextCtrl* m_pLine1 = nullptr;
  wxTextCtrl* m_pLine2 = nullptr;
  wxButton* m_pAdd = nullptr;
};
