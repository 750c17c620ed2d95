#pragma once
// A line made of a numbered text and its one insert, as a copy and a paste write one for
// every object they take: a text whose only placeholder is a plain %s is put together
// around the insert, any other goes through the formatter each time.
#include <QString>
#include <QStringView>

#include <initializer_list>

class OneInsertLine {
public:
    explicit OneInsertLine(const QString& text = QString());
    const QString& text() const { return m_text; }
    // The text with the insert; *at is where the insert begins in it, -1 when not found.
    QString filled(const QString& insert, qsizetype* at) const;
    // The same with the insert given in parts, put together with the line in one piece.
    QString filled(std::initializer_list<QStringView> insert, qsizetype* at) const;

private:
    QString m_text;
    QString m_before;
    QString m_after;
    bool m_plain = false;
};

// The line of a numbered text as the language pack words it now.
const OneInsertLine& OneInsertLineOf(unsigned textId);
