/*
 * Backs a sheet page that has nothing to list: it shrinks the list to an empty rectangle and names
 * no key columns. Each list, fill, query and edit operation here reports a failed check and
 * returns false or an empty text, so reaching one points to a mistake in the caller.
 */
#include "corrpages/ZQPgNoCorrs.h"

#include "core/ZQConfigApp.h"
#include "corrpages/ZQCorrKeys.h"

CZQPgNoCorrs::CZQPgNoCorrs(CZQPgParent* host) : CZQPgBase(host, kCaption, ZQ_KIND_NONE, 0) {}

bool CZQPgNoCorrs::OnSetActive() {
  List().SetRect({0, 0, 0, 0});
  return true;
}

const int* CZQPgNoCorrs::GetKeyColumns() const {
  // Static, because the caller gets a pointer that must outlive the call.
  static const int kNone[4] = {-1, -1, -1, -1};
  return kNone;
}

bool CZQPgNoCorrs::ShowCorrs(const std::vector<uint32_t>&, const SZQJobVersionKey&, bool) {
  ZQVERIFY_FAILED();
  return false;
}

void CZQPgNoCorrs::FillOptRow(int, uint32_t) { ZQVERIFY_FAILED(); }
void CZQPgNoCorrs::FillIptRow(int, uint32_t) { ZQVERIFY_FAILED(); }

std::string CZQPgNoCorrs::GetCountSQL(int16_t, int16_t, uint32_t) {
  ZQVERIFY_FAILED();
  return std::string();
}

std::string CZQPgNoCorrs::GetListSQL(int16_t, int16_t, uint32_t) {
  ZQVERIFY_FAILED();
  return std::string();
}

void CZQPgNoCorrs::RefreshList() { ZQVERIFY_FAILED(); }

bool CZQPgNoCorrs::AddCorr(const std::vector<uint32_t>&, uint32_t, bool) {
  ZQVERIFY_FAILED();
  return false;
}

bool CZQPgNoCorrs::DeleteCorrs(const std::vector<uint32_t>&) {
  ZQVERIFY_FAILED();
  return false;
}

std::string CZQPgNoCorrs::GetExcludeList() {
  ZQVERIFY_FAILED();
  return std::string();
}
