#pragma once
// Finds every call that shows a numbered text by a number the source names (a literal, a
// file's own constant, or either branch of a choice between them) and passes fewer inserts
// than that text has placeholders in a language pack: such a message would be shown with a
// raw placeholder.
#include <QHash>
#include <QString>
#include <QStringList>

namespace layout {

// Every pack's texts by id, from the lines "id<TAB>English<TAB>German" of the given files.
QHash<unsigned, QStringList> readPackTexts(const QStringList& tsvFiles);

struct ShortCall {
    QString file;  // relative to the tree
    int line = 0;
    unsigned textId = 0;
    int placeholders = 0;
    int inserts = 0;
};

struct InsertScan {
    QList<ShortCall> shortCalls;
    int checkedCalls = 0;  // calls whose text id the source names
};

// placeholders(text): how many inserts the formatter takes from a text.
InsertScan scanMessageCalls(const QString& root, const QStringList& files, const QHash<unsigned, QStringList>& texts,
                            int (*placeholders)(const QString& text));

}  // namespace layout
