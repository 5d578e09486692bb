// Field exchange: a record set's DoFieldExchange binds its columns, in order,
// to its members with one DFX_ call each, for example
//   DFX_Byte(pFX, "[CPUNo]", m_CPUNo);
//   DFX_Text(pFX, "[CPUConfig].[Tag]", m_Tag);
// The layer reads each row into the members and writes changed members back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CDaoDateTime;
struct CDaoGuid;

struct SDaoBinding {
  enum EKind : uint8_t { kBool, kByte, kShort, kLong, kDouble, kText, kDate, kGuid };
  std::string column;  // the column as written in the select list
  EKind kind;
  void* member;
  int maxLength;       // texts only: longer texts are refused (3163), never cut
};

class CDaoFieldExchange {
public:
  explicit CDaoFieldExchange(std::vector<SDaoBinding>& bindings) : m_bindings(bindings) {}
  void Bind(const char* column, SDaoBinding::EKind kind, void* member, int maxLength = 0) {
    m_bindings.push_back({column, kind, member, maxLength});
  }

private:
  std::vector<SDaoBinding>& m_bindings;
};

inline void DFX_Bool(CDaoFieldExchange* pFX, const char* column, bool& value) {
  pFX->Bind(column, SDaoBinding::kBool, &value);
}
inline void DFX_Byte(CDaoFieldExchange* pFX, const char* column, uint8_t& value) {
  pFX->Bind(column, SDaoBinding::kByte, &value);
}
inline void DFX_Short(CDaoFieldExchange* pFX, const char* column, int16_t& value) {
  pFX->Bind(column, SDaoBinding::kShort, &value);
}
inline void DFX_Long(CDaoFieldExchange* pFX, const char* column, int32_t& value) {
  pFX->Bind(column, SDaoBinding::kLong, &value);
}
inline void DFX_Double(CDaoFieldExchange* pFX, const char* column, double& value) {
  pFX->Bind(column, SDaoBinding::kDouble, &value);
}
// The characters a text column holds unless its set binds it with another limit.
constexpr int kDaoTextColumnChars = 255;
inline void DFX_Text(CDaoFieldExchange* pFX, const char* column, std::string& value,
                     int maxLength = kDaoTextColumnChars) {
  pFX->Bind(column, SDaoBinding::kText, &value, maxLength);
}
inline void DFX_DateTime(CDaoFieldExchange* pFX, const char* column, CDaoDateTime& value) {
  pFX->Bind(column, SDaoBinding::kDate, &value);
}
// A GUID member stored as its database text form.
inline void DFX_Guid(CDaoFieldExchange* pFX, const char* column, CDaoGuid& value) {
  pFX->Bind(column, SDaoBinding::kGuid, &value);
}
