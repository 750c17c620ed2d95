#pragma once
// Reads and rewrites sectioned keyword-table text files. The caller describes sections,
// keys, value kinds and destinations in a table of sKeywordEntry; reading fills the
// variables, writing merges the values into the file and keeps everything else in it.
// Works on bytes: values stay in the file's code page. One call at a time per object.
#include "KeywordTokenizer.h"
#include "sKeywordEntry.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <cstdint>

class CKeywordFile {
public:
    // Result codes of ReadKeywordConfig.
    enum ReadResult {
        ReadOk = 0,
        ReadCannotOpen = 1,
        ReadBadChoice = 3,
        ReadNoKey = 4,
        ReadKeysMissing = 5,
        ReadSyntax = 7,
        ReadTooLong = 8,
        ReadBelowRange = 9,
        ReadAboveRange = 10,
        ReadTooLarge = 11,  // the file is larger than MaxFileSize: not read
    };
    // No keyword-table file of a panel comes near this; a larger one is not read.
    static constexpr qint64 MaxFileSize = 16 * 1024 * 1024;
    enum WriteResult { WriteOk = 0, WriteFailed = 2 };

    CKeywordFile();

    // Reads the keys of the table from path with its extension replaced by extName.
    // *line receives the line of the first fault, else the line where reading ended.
    int ReadKeywordConfig(const QString& path, const QString& extName, sKeywordEntry* table,
                          int* line = nullptr);
    // Many tables read from one file: the file is read and indexed by section once, and
    // each ReadKeywordConfig after it starts at the first header of its table's sections
    // (the lines before it cannot count), with the result a read from the top gives.
    // Returns the read result of the file itself; EndIndexedRead ends it.
    int BeginIndexedRead(const QString& path, const QString& extName);
    void EndIndexedRead();

    // Merges the table's values into the file; 0 on success, 2 on any failure, in which
    // case the file is left as it was.
    int WriteKeywordConfig(const QString& path, const QString& extName, sKeywordEntry* table);
    // The merge of WriteKeywordConfig on bytes in memory (CR LF or LF line ends in,
    // CR LF out). 0 on success, 2 when the text cannot be tokenised.
    int MergeKeywordText(QByteArrayView current, sKeywordEntry* table, QByteArray* merged);

    // The value's written form. 1 with the text, 0 when there is nothing to write.
    static int FormatKeywordValue(const sKeywordEntry& entry, QByteArray* text);

    std::uint16_t maxValueLength() const { return m_maxValueLength; }
    int lastResult() const { return m_lastResult; }
    int lastLine() const { return m_lastLine; }
    bool isKeptOpen() const { return m_keptOpen; }

private:
    void closeKept();

    std::uint16_t m_maxValueLength = 3600;
    int m_lastResult = 0;
    int m_lastLine = 1;

    // Indexed reading: the file's text, where each section first starts, and the line at
    // which a read from the top stops (a key or value too long), -1 without one.
    struct HeaderAt {
        qsizetype position = 0;
        int line = 1;
    };
    bool m_indexed = false;
    QByteArray m_indexedText;
    QHash<QByteArray, HeaderAt> m_firstHeader;
    HeaderAt m_stop;
    bool m_hasStop = false;

    // Keep-open reading: the whole file stays in memory and reading resumes where it stopped.
    bool m_keptOpen = false;
    QByteArray m_keptText;
    qsizetype m_keptPosition = 0;
    int m_keptLine = 1;
    QByteArray m_keptSection;
};
