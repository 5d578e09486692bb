// A form view's print lines as a read-only list of (section, name, value)
// rows: in differences mode the open and the compared job side by side with
// compare marks, and off screen to print any form.
#pragma once

#include <memory>

#include "views/ZQVwBaseForm.h"
#include "views/ZQVwBaseList.h"

class CZQVwFormAsList : public CZQVwBaseList {
public:
  CZQVwFormAsList();
  ~CZQVwFormAsList() override;
  const char* GetClassName() const override { return "CZQVwFormAsList"; }

  // Keeps the form (owned), resets the sort, fills the list and selects row 0.
  void SetForm(std::unique_ptr<CZQVwBaseForm> form);
  CZQVwBaseForm* GetForm() const { return m_pForm.get(); }

  void FillList() override;
  const ListColumnInfo* GetColumns() const override;
  int GetColumnCount() const override { return 4; }

private:
  // Adds the form's lines with the image.
  void AddLines(int image);

  std::unique_ptr<CZQVwBaseForm> m_pForm;
};
