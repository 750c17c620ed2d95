#pragma once
// How long a test waits for something that must happen (a signal, a thread's step, a
// window's state): far more than a loaded two-core machine needs, since a passing test waits
// only until it happens. No test waits a fixed time for an outcome.
inline constexpr int EventWaitMs = 60000;
