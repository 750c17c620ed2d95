#pragma once
// The naming rule of print records: a record name of at most 26 characters that no
// print record of its kind has, and whose three page names (name + "_Head", "__Tab",
// "_Feet") no print page has. A taken name counts its trailing number up (Report_007 ->
// Report_008) or gets "_0" first (Report -> Report_0 -> Report_1); a number that outgrows
// 26 characters moves left. Names compare case-blind, as the database does.
//
//     PrintNames names = ReadPrintNames(doc, kind, {record.CommonID});
//     if (!FormatPrintField(names, name, &head, &tab, &feet)) refuse();
#include <QSet>
#include <QString>
#include <QtGlobal>

#include <initializer_list>

class ClipboardDocument;

struct PrintNames {
    QSet<QString> pages;    // names of the print pages, folded
    QSet<QString> records;  // names of the print records of the kind, folded
    static QString fold(const QString& name) { return name.toCaseFolded(); }
    bool pageTaken(const QString& name) const { return pages.contains(fold(name)); }
    bool recordTaken(const QString& name) const { return records.contains(fold(name)); }
};

inline constexpr int PrintNameLength = 26;

// Makes name free and fills the page names. False when no free name fits in 26
// characters: name and outputs are left as they were then.
bool FormatPrintField(const PrintNames& names, QString& name, QString* head, QString* tab, QString* feet);

// The page names of a record name, as FormatPrintField forms them.
QString PrintPageName(const QString& name, int part);

// The names of the print records of a kind (bit 0 of [State]) and of every print page
// ([State] 16 or 80), leaving out the records and pages of the ids given (a record being
// renamed does not clash with itself).
PrintNames ReadPrintNames(ClipboardDocument& doc, int kind, std::initializer_list<qint32> ownIds = {});
