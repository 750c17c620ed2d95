#pragma once
// The record of one entry of the page menu (a VFTAST row with [State] 128 and its
// headline texts): its name, the name it was opened with, one text per language, the
// two languages its text sheet shows, and whether it changed. EditProperties opens the
// menu entry text sheet on it.
#include "ProjectSchema.h"

#include <QString>

class CVisuDoc;

class CMenuEntryRecord {
public:
    // A new entry: no id, no name, [State] 128; both languages the document's current one.
    explicit CMenuEntryRecord(CVisuDoc* doc);
    virtual ~CMenuEntryRecord() = default;
    CMenuEntryRecord(const CMenuEntryRecord&) = default;
    CMenuEntryRecord& operator=(const CMenuEntryRecord&) = default;

    CVisuDoc* GetDocument() const { return m_doc; }
    qint32 GetCommonID() const { return m_ftast.CommonID; }
    const QString& GetName() const { return m_ftast.Name; }
    // Up to 80 characters, as the name edit hands them over.
    void SetName(const QString& name) { m_ftast.Name = name.left(80); }
    // The name the entry had when it was read.
    const QString& GetReadName() const { return m_readName; }
    void SetReadName(const QString& name) { m_readName = name; }

    // The text of a language position (language number less one); "" below 0 or unset.
    QString GetText(int position) const;
    // A negative position is ignored.
    void SetText(const QString& text, int position);

    int GetEditLanguage() const { return m_editLanguage; }
    int GetReferenceLanguage() const { return m_referenceLanguage; }
    void SetEditLanguage(int position) { m_editLanguage = position; }
    void SetReferenceLanguage(int position) { m_referenceLanguage = position; }

    void SetModified(bool modified) { m_modified = modified; }
    bool IsModified() const { return m_modified; }
    // Set while an existing entry is edited under the name it was read with.
    void SetExisting(bool existing) { m_existing = existing; }
    bool IsExisting() const { return m_existing; }

    // The text sheet (caption 51589, no Apply); true on OK, the name and texts then taken.
    bool EditProperties();

    // The VFTAST row and its headline texts; 0 when both were found.
    int Read(qint32 id);
    // Only when modified: a new entry takes a new id; writes both rows. 0, else the sum
    // of the write results.
    int Store();
    // Soft-deletes the row and its texts (their keys negated; the tidy-up removes them).
    int Delete();
    void SetMenuKey(qint16 key)
    {
        m_ftast.MenuKey = key;
        m_modified = true;
    }
    qint16 GetMenuKey() const { return m_ftast.MenuKey; }

private:
    CVisuDoc* m_doc;
    svFTAST m_ftast;
    svHEADLINE_TEXT m_texts;
    int m_editLanguage = 0;
    int m_referenceLanguage = 0;
    bool m_modified = false;
    QString m_readName;
    bool m_existing = false;
};
