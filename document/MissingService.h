#pragma once
// The parts of the program the document calls that are not built yet: a call does
// nothing, returns a neutral answer and says so in the output window, in the user's
// words (the kind of object or the command asked for), once per command.
#include <QString>

#include <functional>
#include <utility>

// Writes "<what> is not available in this version yet." to the output window; what is
// the subject set by MissingServiceSubject, else the display name of the object kind the
// service serves, else the words for a step of a command, else the text of the command
// that runs, else name itself.
void reportMissingService(const char* name);

// The words a report names for a service (see above).
QString missingServiceSubject(const char* name);

// While it lives, reports name this subject (e.g. the tree node the user chose).
class MissingServiceSubject {
public:
    explicit MissingServiceSubject(QString subject);
    ~MissingServiceSubject();
    MissingServiceSubject(const MissingServiceSubject&) = delete;
    MissingServiceSubject& operator=(const MissingServiceSubject&) = delete;

private:
    QString m_outer;
};

// Calls fn when it is set, else reports name and returns fallback.
template <class R, class... Params, class... Args>
R callService(const std::function<R(Params...)>& fn, const char* name, R fallback, Args&&... args)
{
    if (!fn) {
        reportMissingService(name);
        return fallback;
    }
    return fn(std::forward<Args>(args)...);
}

template <class... Params, class... Args>
void callService(const std::function<void(Params...)>& fn, const char* name, Args&&... args)
{
    if (!fn) {
        reportMissingService(name);
        return;
    }
    fn(std::forward<Args>(args)...);
}
