// How often the user has been told that another program changed the job
// since it was shown (the message of ZQERR_CHANGED_ELSEWHERE, whoever showed
// it): the command loop fills the views again after a command that told it,
// also when a handler inside the command caught the refusal and showed it.
#pragma once

#include <cstdint>

uint64_t ZQChangedElsewhereShown();
