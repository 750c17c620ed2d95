#pragma once
// A project read beside the one at work: the source of a group paste, a page library. One
// that is open in this program is read through its open database, as its hold shuts out a
// second connection; any other is opened read-only. Nothing is written to it through here:
// the shared connection takes no writes while the reader has it.
#include "Database.h"

#include <QString>

#include <functional>
#include <memory>

class SecondProjectReader {
public:
    // The database of the project at a path when it is open in this program, else null.
    // The program installs it; without it every project is opened read-only.
    using OpenProjectLookup = std::function<dao::Database*(const QString& path)>;
    static OpenProjectLookup& openProjects();

    SecondProjectReader() = default;
    ~SecondProjectReader();
    SecondProjectReader(const SecondProjectReader&) = delete;
    SecondProjectReader& operator=(const SecondProjectReader&) = delete;

    // False with the error when the project cannot be read (HeldElsewhere: another
    // program holds it).
    bool open(const QString& path, dao::Error* error);
    void close();
    // Null when nothing is open or the shared database has closed since.
    dao::Database* database() const;
    bool isShared() const { return m_shared != nullptr; }

    // The number of the text that says why a second project cannot be read: 53840 when
    // another program holds it, else 51562 ("not found").
    static unsigned refusalText(const dao::Error& error);

private:
    std::unique_ptr<dao::Database> m_own;
    dao::Database* m_shared = nullptr;
    std::weak_ptr<const int> m_sharedAlive;
    bool m_wasQueryOnly = false;
};
