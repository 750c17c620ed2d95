#pragma once
// Frees a large structure on the thread pool, beside the work that follows: a command
// need not wait for memory it no longer uses. Hand over only what nothing else still
// uses (Qt's implicitly shared containers may share their data: that is safe).
#include <QThreadPool>

#include <memory>
#include <type_traits>
#include <utility>

template <class T>
void disposeAside(T&& value)
{
    static_assert(!std::is_lvalue_reference_v<T>, "hand the value over with std::move");
    auto held = std::make_shared<std::decay_t<T>>(std::move(value));
    QThreadPool::globalInstance()->start([held = std::move(held)]() mutable { held.reset(); });
}
