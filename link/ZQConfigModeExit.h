// The way out of a command that asked for the panel's configuration mode
// and failed: a refused block, a cut line, a silent panel, Cancel.
#pragma once

class CZQLink;

// Leaves configuration mode without saving. A failed command takes the link
// off line while its worker waits for the panel to synchronise again (the
// panel stays in configuration mode): the link is waited for first, at most
// the time a start waits for the panel. Throws nothing; a panel that cannot
// be reached (the worker has ended) is traced.
void ZQLeaveConfigModeDiscarding(CZQLink& link) noexcept;

// The link's status once it is in step with the panel again (normal or
// configuration mode), once its worker has ended, or when the start wait is
// over: what a command that failed may still ask of the panel.
int ZQWaitLinkInStep(CZQLink& link);
