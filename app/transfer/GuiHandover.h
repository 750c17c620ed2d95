#pragma once
// A worker thread hands a step to the user-interface thread and waits until that step says
// it is finished (at once or later, after a message or a save dialog). The user-interface
// thread never waits on the worker meanwhile; a worker whose owner gave up (abandoned)
// stops waiting, so an owner going away cannot deadlock with it.
#include <atomic>
#include <functional>

using GuiStep = std::function<void(std::function<void()> finished)>;

// False when abandoned before the step finished.
bool runOnGuiAndWait(GuiStep step, const std::atomic<bool>& abandoned);
