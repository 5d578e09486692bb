// Writes the open job's configuration-password record to the panel (inside
// configuration mode): the mode (2 while the job's master-reset flag is set),
// the password code (-1: the open job's password text converted, or without
// one the code the panel holds now). Clears the master-reset flag.
#pragma once

#include <cstdint>

class CZQLink;

void ZQSendPasswordInfo(CZQLink& link, uint8_t mode, int32_t passwordValue);
