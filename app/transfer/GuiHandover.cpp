/*
 * Posts a step to the application object's thread and blocks the caller on a condition variable
 * until the step's callback sets the done flag.
 */
#include "GuiHandover.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

struct Waiter {
    std::mutex lock;
    std::condition_variable changed;
    bool done = false;
};

}  // namespace

bool runOnGuiAndWait(GuiStep step, const std::atomic<bool>& abandoned)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return false;
    // Shared ownership keeps lock and flag alive for a step that finishes after its abandoned
    // caller has returned.
    auto waiter = std::make_shared<Waiter>();
    auto finished = [waiter] {
        {
            std::lock_guard guard(waiter->lock);
            waiter->done = true;
        }
        waiter->changed.notify_all();
    };
    QMetaObject::invokeMethod(app, [step = std::move(step), finished] { step(finished); }, Qt::QueuedConnection);
    std::unique_lock guard(waiter->lock);
    while (!waiter->done) {
        if (abandoned.load())
            return false;
        // Nothing signals an abandoned flag, so the 10 ms timeout bounds how late it is noticed.
        waiter->changed.wait_for(guard, std::chrono::milliseconds(10));
    }
    return true;
}
