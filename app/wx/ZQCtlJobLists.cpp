/*
 * Supplies the column tables of the job and template lists and sets both up as single-selection
 * reports.
 */
#include "app/wx/ZQCtlJobLists.h"

#include "platform/ui/wx/ZQWxPch.h"

namespace {
// GetColumnTableSize returns 3 for either list, so adding or removing a row in a table means
// changing that number too.
const ListColumnInfo kJobColumns[] = {
    {687, 1, 20, 4},    // "#"
    {688, 0, 250, 50},  // "Job Description"
    {689, 0, 50, 12},   // "Product"
};
const ListColumnInfo kTemplateColumns[] = {
    {691, 0, 80, 12},   // "Agency"
    {694, 0, 220, 50},  // "Description"
    {693, 0, 70, 10},   // "Language"
};
}  // namespace

CZQCtlJobList::CZQCtlJobList(wxWindow* parent, wxWindowID id)
    : CZQCtlBaseList(parent, id, wxLC_REPORT | wxLC_SINGLE_SEL) {}

const ListColumnInfo* CZQCtlJobList::GetColumns() const { return kJobColumns; }

CZQCtlTemplateList::CZQCtlTemplateList(wxWindow* parent, wxWindowID id)
    : CZQCtlBaseList(parent, id, wxLC_REPORT | wxLC_SINGLE_SEL) {}

const ListColumnInfo* CZQCtlTemplateList::GetColumns() const { return kTemplateColumns; }
