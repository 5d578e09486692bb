// How often the user has been told that another program changed the job
// since it was shown (the message of ZQERR_CHANGED_ELSEWHERE, whoever showed
// it): the command loop fills the views again after a command that told it,
// also when a handler inside the command caught the refusal and showed it.
#pragma once

#include <cstdint>

uint64_t ZQChangedElsewhereShown();

// How often a command wrote on rows that still stood as shown after another
// program had committed since they were shown: the command loop fills the
// views again after such a command too, so that they show what the other
// program did beside it.
uint64_t ZQWentOnAfterOthers();
void ZQNoteWentOnAfterOthers();

// How often the program has waited on the user inside a command: a message
// box or question, or a dialog's own event loop. While it waits, another
// program may delete the open version; after a command that waited, the
// command loop looks whether the version shown still exists, also when the
// user cancelled and nothing was written.
uint64_t ZQUserWaits();
void ZQNoteUserWaited();
