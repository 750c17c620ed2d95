#pragma once
// The import side of an object transfer: reads the transfer list from the clipboard,
// reads the source project without writing it (through its open database when this
// program has it open), decides per object whether it is copied, copied
// under a new name, mapped onto an object the target already has, or skipped, and copies
// what the list names, rewriting every reference. One transaction on the target: either
// the whole import lands or nothing of it.
//
//     CImport in;
//     in.Init(&doc, QString(), nullptr);
//     in.ReadClipboard(format, nullptr);
//     in.OpenSourceDatabase(QString());
//     if (in.GetElementType(0) == 'X' && in.ClassifyElements() >= 0)
//         in.ImportClassifiedElements();
#include "ImportDocument.h"
#include "SecondProjectReader.h"
#include "TypedStructArrays.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <map>
#include <memory>

class CDaoUserRecordset;
struct svRECTEMP;
namespace dao {
class Database;
}

class CImport {
public:
    CImport();
    ~CImport();
    CImport(const CImport&) = delete;
    CImport& operator=(const CImport&) = delete;

    // sourcePath empty: the source is chosen later (OpenSourceDatabase).
    void Init(ImportDocument* doc, const QString& sourcePath, CStructArray* list);
    // 0, or -1 (message 51562 with the path) when the source cannot be opened.
    int OpenSourceDatabase(const QString& sourcePath);
    void ReadClipboard(const QString& format, CStructArray* list);
    // The list from a stream (as the clipboard holds it); false for malformed data.
    bool ReadStream(const QByteArray& data);
    int GetElementType(int index) const;

    long FindMappedId(int code, long id);
    int CheckNameCollision(int code, long id, bool ask);
    qint32 PrepareNewRecord(int code, long id, QString& name);
    QString GetKindName(int code, long id);

    // The page-library flow: 0, or -1 when nothing was imported after a failure.
    int ImportAll();
    int ClassifyElements();
    int MapStationsAndDrivers();
    int ImportClassifiedElements();

    qint32 ImportObject(int code, long id, long newId, int axis);
    int CopyObjectFile(int code, const QString& fileName);
    void RenameGroupMember(QString& text) const;

    const QString& SourcePath() const { return m_sourcePath; }
    bool IsSameDatabase() const { return m_sameDatabase; }
    const CMibListArray& SelectedClashes() const { return m_selectedClashes; }
    CMibListArray& SelectedClashes() { return m_selectedClashes; }
    const CMibListArray& SecondList() const { return m_second; }
    CMibListArray& SecondList() { return m_second; }
    const CMibListArray& DependencyClashes() const { return m_dependencyClashes; }
    CMibListArray& DependencyClashes() { return m_dependencyClashes; }
    const CStructArray& List() const { return *m_list; }

private:
    CDaoUserRecordset* sourceSet(int code);
    CDaoUserRecordset* targetSet(int code);
    svElementList* entry(int index) { return static_cast<svElementList*>(m_list->GetAt(index)); }
    void indexList();
    int BuildTextMap();
    // Runs fn inside one transaction on the target; rolls all back on a failure.
    int inTransaction(int (CImport::*run)());
    int importAllEntries();
    int importClassifiedEntries();
    qint32 fail(int code, long id);
    qint32 runProcedure(int code, long id, long hint, int axis, int entryIndex);
    qint32 mapStationArea(long id);
    void NoteCopiedRecipe(long sourceId, qint32 targetId);
    bool mapRecipePages(svRECTEMP& row);
    int copyRecipeTables();
    template <class Row, class Remap>
    qint32 importMain(int code, long id, int entryIndex, Remap remap);
    qint32 remapText(int code, QString& text);
    QString rewriteFunctions(const QString& parameters);

    ImportDocument* m_doc = nullptr;
    dao::Database* m_source = nullptr;
    SecondProjectReader m_otherSource;
    std::map<int, std::unique_ptr<CDaoUserRecordset>> m_sourceSets;
    QString m_sourcePath;
    QString m_sourceFolder;
    bool m_sameDatabase = false;
    bool m_stationsPresent = false;
    long m_foundId = 0;
    bool m_copyPrefix = false;
    QString m_prefix = QStringLiteral("I_");
    bool m_groupNameChanged = false;
    QString m_oldGroupName;
    QString m_newGroupName;
    int m_error = 0;
    int m_nameCheckMode = 1;
    int m_lastRow = 0;
    QString m_failedObject;
    QHash<QString, qint32> m_textMap;
    CElementListArray m_transfer;
    CStructArray* m_list = &m_transfer;
    QHash<quint64, int> m_index;  // (code, id) -> first entry
    int m_currentEntry = -1;
    CMibListArray m_selectedClashes;
    CMibListArray m_second;
    CMibListArray m_dependencyClashes;
    // Recipes copied in this run (source id, target id): their tables follow at its end.
    QList<std::pair<qint32, qint32>> m_copiedRecipes;
};
