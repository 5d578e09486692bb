// The nine LED states of an LED group: what the LED shows for each state of
// the group's members. [SYSLedTypes] holds them per LED type, [LedDefinitions]
// per group (copied from the group's type), and the LED lookups read them
// with the group.
#pragma once

#include <cstdint>

#include "platform/dao/DaoFieldExchange.h"

struct SZQLedStates {
  uint8_t m_AllActive = 0;
  uint8_t m_Alert = 0;
  uint8_t m_SomeActive = 0;
  uint8_t m_PreAlarm = 0;
  uint8_t m_Unbypass = 0;
  uint8_t m_ManCtrl0 = 0;
  uint8_t m_ManCtrl1 = 0;
  uint8_t m_ManCtrl2 = 0;
  uint8_t m_Trouble = 0;

  bool operator==(const SZQLedStates&) const = default;
  // Binds the nine columns, in the order above, to the members.
  void ExchangeLedStates(CDaoFieldExchange* pFX);
};

inline void SZQLedStates::ExchangeLedStates(CDaoFieldExchange* pFX) {
  DFX_Byte(pFX, "[AllActive]", m_AllActive);
  DFX_Byte(pFX, "[Alert]", m_Alert);
  DFX_Byte(pFX, "[SomeActive]", m_SomeActive);
  DFX_Byte(pFX, "[PreAlarm]", m_PreAlarm);
  DFX_Byte(pFX, "[Unbypass]", m_Unbypass);
  DFX_Byte(pFX, "[ManCtrl0]", m_ManCtrl0);
  DFX_Byte(pFX, "[ManCtrl1]", m_ManCtrl1);
  DFX_Byte(pFX, "[ManCtrl2]", m_ManCtrl2);
  DFX_Byte(pFX, "[Trouble]", m_Trouble);
}
