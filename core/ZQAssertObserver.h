// A watcher of failed assertions: CZQConfigApp::AssertFailed calls it with
// the source file and line after its report, on the thread that failed (the
// test environment fails the running test with it).
#pragma once

using ZQAssertObserver = void (*)(const char* file, int line);

// Sets the watcher (nullptr: none); returns the one set before.
ZQAssertObserver ZQSetAssertObserver(ZQAssertObserver observer);
