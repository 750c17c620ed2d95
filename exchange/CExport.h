#pragma once
// The export side of an object transfer: walks chosen objects of one project database and
// everything they refer to, and lists them (table code and id, in visiting order) for the
// import of another project. Nothing is copied here.
//
//     CExport out;
//     out.Init(&doc, doc.GetProjectDatabase(), nullptr);   // the document's own sets
//     if (out.ExportElementList(groupId) == 0)
//         out.CopyToClipboard(g_cfVisuExport, nullptr);
//
// An object already listed is listed again with [State] 1 and not walked twice.
#include "ExportDocument.h"
#include "TypedStructArrays.h"

#include <QHash>
#include <QString>

#include <map>
#include <memory>

class CDaoUserRecordset;
class TableDefinition;

class CExport {
public:
    CExport();
    ~CExport();
    CExport(const CExport&) = delete;
    CExport& operator=(const CExport&) = delete;

    // A non-null list receives the entries instead of the export's own list.
    void Init(ExportDocument* doc, dao::Database* db, CStructArray* list);
    void ExportObject(int code, long id, int index);
    // The group and its members, each with its selection number. 0.
    int ExportElementList(long groupId);
    // The path of the database and the list in use, on the clipboard under format.
    void CopyToClipboard(const QString& format, CStructArray* list);
    // The stream CopyToClipboard places.
    QByteArray Serialize() const;

    bool FindElement(int code, long id);
    int FindSelectionIndex(int code, long id) const;

    const CStructArray& List() const { return *m_list; }
    bool IsBorrowed() const { return m_borrowed; }

private:
    CDaoUserRecordset* set(int code);
    void walk(int code, long id);
    void visitPair(int codeByte, long id);
    void visitText(int codeByte, const QString& text);
    void visitFunctions(const QString& parameters);
    void visitRecipeTables(long id);
    CDaoUserRecordset* recipeSet(std::unique_ptr<CDaoUserRecordset>& set, const TableDefinition& def);

    ExportDocument* m_doc = nullptr;
    dao::Database* m_db = nullptr;
    bool m_borrowed = false;
    svElementList* m_current = nullptr;
    CElementListArray m_transfer;
    CStructArray* m_list = &m_transfer;
    CMibListArray m_selection;
    std::map<int, std::unique_ptr<CDaoUserRecordset>> m_own;
    // The recipe tables, which have no table code: read for a recipe's pages and counter.
    std::unique_ptr<CDaoUserRecordset> m_recipePages, m_recipeRows;
    // (code, id) -> first entry of the list in use, kept as entries are appended.
    QHash<quint64, int> m_listed;
    int m_indexed = 0;
    // (type, id) -> index of the first selected member, kept as the selection is read.
    mutable QHash<quint64, int> m_selected;
    mutable int m_selectedIndexed = 0;
};
