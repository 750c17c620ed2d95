#pragma once
// The texts of one language of a text table (the texts of digital variables), by row
// number. A text missing in the listed language is shown from the first language that
// has one: cut or padded to 40 characters and followed by "[@<language name>]".
//
//     CTextList texts;
//     texts.Init(VDMIB_TEXT_Def, db, language);   // language 1 .. 32
//     texts.GetList();
//     for (int i = 0; i < texts.GetCount(); ++i) if (texts.GetID(i) > 0) ... texts.GetName(i) ...
#include "RecordRef.h"

#include <QString>

#include <memory>
#include <vector>

class CDAOStructSet;
class TableDefinition;
namespace dao {
class Database;
}

class CTextList {
public:
    CTextList();
    ~CTextList();
    CTextList(const CTextList&) = delete;
    CTextList& operator=(const CTextList&) = delete;

    // Takes the arguments on first use and whenever the language changes; the next
    // GetList then builds the list anew. 0.
    int Init(const TableDefinition& definition, dao::Database* db, short language);
    // Builds the list when due; 0, or -1 when not initialised or the table cannot be opened.
    int GetList();
    // Reads the table into the list now.
    void OnUpdate();
    int Add(RecordRef record);
    // Searches for an owned row named so, letter case ignored. 0 found, 1 not, negative an error.
    int Find(const QString& name, RecordRef record);
    int IncCounter(long id);
    int DecCounter(long id);

    int GetCount() const { return m_count; }
    const QString& GetName(int position) const { return m_texts[std::size_t(position)]; }
    long GetID(int position) const { return m_ids[std::size_t(position)]; }
    short GetLanguage() const { return m_language; }
    int GetState() const { return m_state; }

private:
    QString languageName(int language);

    const TableDefinition* m_def = nullptr;
    dao::Database* m_db = nullptr;
    std::unique_ptr<CDAOStructSet> m_set;
    short m_language = 0;
    int m_state = -2;
    int m_refresh = -2;
    int m_count = 0;
    std::vector<QString> m_texts;
    std::vector<qint32> m_ids;
};
