#pragma once
// The language packs "LNG<code>.lng" of the program folder: which exist, which are
// usable (major file version 2), and the description of the one in use.
#include <QString>

#include <memory>
#include <vector>

struct sLanguageDllInfo {
    QString caption;      // text 51811, a row caption of the program information
    QString fileName;     // without folder, spelt as the file system spells it
    QString fileVersion;  // header "FileVersion"
    QString comments;     // header "Comments": the language's name shown to the user
    QString typeText;     // text 51799 when usable, else 51800
    qint32 usable = 0;    // 1 when the file version's leading number is 2
    QString codeLetters;  // "D" for LNGD.lng, "GB" for LNGGB.lng
};

// The code letters of a pack's file name: the characters after "LNG" up to the first
// "." or blank, at most three, and a "." must follow three of them. Empty when the name
// is no language pack ("LNG.lng", "LNG .lng", "LNGABCD.lng").
QString LanguageCodeLetters(const QString& fileName);
// The version text read as a decimal number up to its first non-digit ("02.01" gives 2).
int LeadingVersionNumber(const QString& version);
// Only packs of major version 2 hold the texts this program addresses.
bool IsUsableLanguageVersion(const QString& fileVersion);

class CLanguageDllList {
public:
    // An empty folder means the program folder, resolved at first use.
    explicit CLanguageDllList(QString folder = QString());

    // Points the list at another folder and forgets the scan and the iterator.
    void setFolder(const QString& folder);
    QString folder() const;
    // fileName as spelt in the folder (letter case ignored); empty when there is none.
    // Only plain names match, so a stored name can never reach outside the folder.
    QString findFile(const QString& fileName) const;

    // FileVersion and Comments of the file named by the work path. fileVersion is emptied
    // first; comments is only assigned when the pack names them.
    void ReadVersionInfo(QString* comments, QString* fileVersion) const;
    // Fills the entries once per folder.
    void Scan();
    // Iterator: reset only rewinds (-2). Otherwise copies the next entry into info and
    // returns 0 while more follow, -1 for the last one; -2 for an empty list or after the end.
    int GetNext(sLanguageDllInfo& info, bool reset);
    // Checks one pack by name and makes it the current description (caption and type
    // text untouched); 1 when it is usable, else 0.
    int TestByName(const QString& fileName);

    sLanguageDllInfo& Current() { return m_current; }
    const sLanguageDllInfo& Current() const { return m_current; }
    // Scanned entry at pos, null outside; positions count every scanned entry.
    const sLanguageDllInfo* entry(int pos) const;
    int count() const { return static_cast<int>(m_entries.size()); }

private:
    enum IteratorState { NotStarted = 0, Running = 1, Finished = 2 };

    std::vector<std::unique_ptr<sLanguageDllInfo>> m_entries;
    int m_iteratorState = NotStarted;
    int m_iteratorPos = 0;
    int m_lastIndex = -1;
    sLanguageDllInfo m_current;
    QString m_workPath;
    bool m_scanned = false;
    QString m_folder;
};

// The list of the running program.
CLanguageDllList& theLanguageDllList();
