/*
 * Moves one dialer account between its three columns of the version's [DialerConfig] row and a
 * 30-byte record: ID text from byte 0, telephone text from byte 8, format word at byte 28. The
 * account number, 1 or 2, picks the columns through a table of member pointers, so one code path
 * serves both accounts. Text that does not fit or can't be converted stops the build with an
 * exception, while text that breaks the dialer's rules is added to the error list. Extraction
 * edits the row and never adds it.
 */
#include "structs/ZQDCUAccnt.h"

#include <cstring>

#include "core/ZQCText.h"
#include "core/ZQConfigApp.h"
#include "core/ZQConvert.h"
#include "core/ZQDumpFile.h"
#include "core/ZQStrings.h"
#include "core/ZQWarnErrList.h"
#include "database/recordsets/SetDialerConfig.h"
#include "database/recordsets/ZQDialerTexts.h"
#include "platform/archive/ZQObjArchive.h"

ZQ_IMPLEMENT_SERIAL(CZQDCUAccnt, CZQStruct, CZQStruct::SCHEMA)

namespace {
// The location of a text that has no 8-bit form: "in Message:".
constexpr int kIdsInMessage = 3085;
// "Dialer", "Account 1", "Account 2", "Account ID", "Telephone".
constexpr int kIdsDialer = 638;
// Indexed by account number less 1, as is kAccounts below.
constexpr int kIdsAccount[2] = {3092, 3096};
constexpr int kIdsAccountID = 3093;
constexpr int kIdsTelephone = 3094;

struct AccountColumns {
  std::string CSetDialerConfig::*id;
  std::string CSetDialerConfig::*tel;
  int16_t CSetDialerConfig::*format;
};
constexpr AccountColumns kAccounts[2] = {
    {&CSetDialerConfig::m_AccountID1, &CSetDialerConfig::m_Telephone1, &CSetDialerConfig::m_ReportFormat1},
    {&CSetDialerConfig::m_AccountID2, &CSetDialerConfig::m_Telephone2, &CSetDialerConfig::m_ReportFormat2},
};
}  // namespace

// The number is stored unchecked; BuildData and ExtractData test it before they use it as an
// index.
CZQDCUAccnt::CZQDCUAccnt(int16_t jobId, int16_t versionNo, int32_t accountNo)
    : CZQStruct(jobId, versionNo, NO_PRODUCT, NO_FIRMWARE, NO_SYSTEM), m_nAccountNo(accountNo) {}

// The account number follows the base class's data in the archive, and reading must keep that
// order. It is checked on loading because it indexes the column table and also forms the
// configuration ID: 200 for account 1, 201 for account 2.
void CZQDCUAccnt::Serialize(CZQObjArchive& ar) {
  CZQStruct::Serialize(ar);
  if (ar.IsStoring()) {
    ar << m_nAccountNo;
  } else {
    ar >> m_nAccountNo;
    // Only accounts 1 and 2 exist.
    if (m_nAccountNo != 1 && m_nAccountNo != 2)
      throw CZQArchiveException(CZQArchiveException::badData, GetName() + ": account number");
  }
}

void CZQDCUAccnt::BuildData() {
  BeginBuild();
  std::memset(m_image, 0, sizeof m_image);

  CSetDialerConfig set;
  if (!set.OpenVersion(m_nJobID, m_nVersionNo)) throw CZQError(ZQERR_NO_JOB_RECORDS, this, "");
  // Without a valid number there are no columns to read, so the build ends with a single entry of
  // zeros. The row is opened before this test, so a missing row is reported first.
  if (m_nAccountNo != 1 && m_nAccountNo != 2) {
    ZQVERIFY_FAILED();
    PutWord(m_image + FORMAT_OFFSET, 0);
    EndBuild(1);
    return;
  }
  const AccountColumns& cols = kAccounts[m_nAccountNo - 1];
  const std::string& id = set.*cols.id;
  const std::string& tel = set.*cols.tel;
  // The limits apply to the length in the 8-bit form, not to the size of the std::string. A
  // negative length means that the text has no such form.
  const int idLength = ZQCP1252Length(id);
  const int telLength = ZQCP1252Length(tel);
  if (idLength < 0) throw CZQError(ZQERR_INVALID_TEXT, ZQLoadString(kIdsInMessage), id);
  if (telLength < 0) throw CZQError(ZQERR_INVALID_TEXT, ZQLoadString(kIdsInMessage), tel);
  // Text that is too long is refused, not cut. A telephone number of 19 characters leaves the last
  // byte of its 20-byte field for the NUL.
  if (idLength > MAX_ID || telLength > MAX_TEL) throw CZQError(ZQERR_STRUCT_OVERFLOW, this, "");
  if (ZQConvertT2A(m_image, ID_FIELD, id) != 0) throw CZQError(ZQERR_INVALID_TEXT, ZQLoadString(kIdsInMessage), id);
  if (ZQConvertT2A(m_image + ID_FIELD, TEL_FIELD, tel) != 0)
    throw CZQError(ZQERR_INVALID_TEXT, ZQLoadString(kIdsInMessage), tel);
  PutWord(m_image + FORMAT_OFFSET, static_cast<uint16_t>(set.*cols.format));
  // This adds to the error list and does not throw on a refused text, so both fields can be
  // reported in one build and EndBuild still runs.
  CheckTexts(id, tel);
  EndBuild(1);
}

void CZQDCUAccnt::CheckTexts(const std::string& id, const std::string& tel) const {
  // What the dialer form refuses to store the build refuses to send, naming
  // the account's field and its text. An empty account 2 is the account of
  // a dialer with one account; a report sent to it is refused by the
  // panel-operation table, which names the report.
  const auto refuse = [this](int field, const std::string& text, const CZQError& why) {
    // For the second account's number the message begins: Dialer, Account 2 Telephone, then the
    // text in quotes and the reason.
    theApp.GetWarnErrList().Add(CZQWarnErrList::Error,
                                ZQFormat("%s, %s %s \"%s\": %s", ZQLoadString(kIdsDialer).c_str(),
                                         ZQLoadString(kIdsAccount[m_nAccountNo - 1]).c_str(),
                                         ZQLoadString(field).c_str(), text.c_str(), why.GetErrorMessage().c_str()));
  };
  // The second argument is true for account 2 alone, the account that may be left empty.
  if (!ZQIsDialerAccountID(id, m_nAccountNo == 2)) refuse(kIdsAccountID, id, ZQDialerAccountIDError());
  if (!ZQIsDialerTelephone(tel)) refuse(kIdsTelephone, tel, ZQDialerTelephoneError());
}

// Dump uses this as well as ExtractData, so dumping a record whose bytes can't be converted throws
// too.
std::string CZQDCUAccnt::FieldText(int offset, int size) const {
  std::string text;
  if (ZQConvertA2T(text, m_image + offset, size) != 0)
    throw CZQError(ZQERR_INVALID_TEXT, ZQLoadString(kIdsInMessage), ZQFieldText(reinterpret_cast<const char*>(m_image + offset), size));
  return text;
}

void CZQDCUAccnt::ExtractData() {
  BeginExtract();
  if (m_nAccountNo != 1 && m_nAccountNo != 2) {
    ZQVERIFY_FAILED();
    return;
  }
  // The ID is read from bytes 0 to 6 and the telephone number from bytes 8 to 27. Both are
  // converted before the row is opened, so bad text leaves the row as it was.
  const std::string id = FieldText(0, ID_FIELD - 1);
  const std::string tel = FieldText(ID_FIELD, TEL_FIELD);

  CSetDialerConfig set;
  // CZQDCUPanelOper::ExtractData adds the version's dialer row and refuses to run when one exists,
  // so it has to come before the accounts are extracted.
  if (!set.OpenVersion(m_nJobID, m_nVersionNo)) throw CZQError(ZQERR_NO_JOB_RECORDS, this, "");
  const AccountColumns& cols = kAccounts[m_nAccountNo - 1];
  set.Edit();
  set.*cols.id = id;
  set.*cols.tel = tel;
  // Reverses the cast of the build, so a negative format survives the trip: -1 is stored as 0xFFFF
  // and comes back as -1.
  set.*cols.format = static_cast<int16_t>(GetWord(m_image + FORMAT_OFFSET));
  set.Update();
  set.Close();
}

void CZQDCUAccnt::Dump(CZQDumpFile& dc) const {
  if (DumpInvalid(dc)) return;
  uint16_t format;  // as it stands in the image
  std::memcpy(&format, m_image + FORMAT_OFFSET, sizeof format);
  dc << "CFGDFLT DCU_ACCNT_PARAM gDCUAccnt" << ZQFormat("%d", m_nAccountNo) << "=\n";
  dc << "{\n";
  // The texts are printed between quotes, so they are escaped first to keep a quote or backslash
  // in them from breaking the C string.
  dc << ZQFormat("  \"%s\",   // ID\n  \"%s\",   // Tel\n  \"%d\",   // Format\n",
                 ZQEscapeCString(FieldText(0, ID_FIELD - 1)).c_str(),
                 ZQEscapeCString(FieldText(ID_FIELD, TEL_FIELD)).c_str(), format);
  dc << "};";
}
