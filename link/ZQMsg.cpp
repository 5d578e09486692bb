/*
 * Stamps the type byte onto the zero-filled record of a new message.
 */
#include "link/ZQMsg.h"

CZQMsg::CZQMsg(uint8_t type) { m_rec[REC_TYPE] = type; }
