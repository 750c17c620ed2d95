#pragma once
// A format list of a profile ("Frmt"): a default format number, a blank and the format names
// separated by "@", such as "2 INT@REAL@WORD". Every "@" counts, so "x 8-bit@16-bit@@32-bit"
// names formats 0, 1 and 3 and leaves 2 without a name. The text before the first blank is
// never a name.
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class FormatList {
public:
    explicit FormatList(const QString& value);

    // The leading number of the value, as an integer key reads it; none without one.
    std::optional<int> defaultFormat() const { return m_default; }
    // Names by format number, empty where a position has none.
    const QStringList& names() const { return m_names; }
    // The name of a format; empty for a negative number or one past the end.
    QString nameAt(qint64 format) const;

    struct Item {
        int format;
        QString name;
    };
    // The formats a choice list offers: every named position with its number.
    QList<Item> items() const;

private:
    std::optional<int> m_default;
    QStringList m_names;
};
