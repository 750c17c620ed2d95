#pragma once
// Readable QString values in test failure messages.
#include <QString>
#include <QStringList>

#include <ostream>
#include <string>

// For comparisons and messages that want a std::string: EXPECT_EQ(str(name), "Pump").
inline std::string str(const QString& s) { return s.toStdString(); }

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << '{';
    for (const QString& s : list)
        *os << " \"" << s.toStdString() << '"';
    *os << " }";
}
