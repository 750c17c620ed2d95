/*
 * Prepares and checks the state that message sheet tests work on. MessageFixture::SetUp replaces
 * two page factories, so sheets built afterwards get a PcPageModel and an OwnKeyFunctions page;
 * the latter reports through static members, since a test holds no pointer to it. The add
 * functions write a row under a fresh id and return that id for linking: a station's id goes into
 * addPc, a connection's id into addMessage. The reading helpers then look at the stored result,
 * and refuseWrites turns later writes to one table into failures.
 */
#pragma once
// The demo project for the message sheets: messages, stations and PLC connections written
// directly, the real PLC connection page, a function page that records its stores, and
// row counts straight from the database.
#include "CDAOColorSet.h"
#include "CDAOStructSet.h"
#include "CVisuDoc.h"
#include "Database.h"
#include "Filter.h"
#include "PcPageModel.h"
#include "SheetFixture.h"
#include "Statement.h"

namespace msgtest {

// Stores under the owner's id and answers it as the first function key, as the real page
// does for an owner with functions.
class OwnKeyFunctions final : public FunctionPage {
public:
    void SetDocument(CVisuDoc*) override {}
    void SetEventMask(quint32 low, quint32) override { mask = low; }
    // The comma expression keeps the key as the first function and then returns 0, so
    // GetFirstFunctionId answers with the loaded key.
    int LoadObject(qint32 key) override { return m_first = key, 0; }
    int Reload(qint32 key) override { return LoadObject(key); }
    int StoreFunctions(qint32 id) override
    {
        // Counted before the result is decided, so a call that returns -1 is counted too.
        ++stores;
        m_first = withFunctions ? id : 0;
        return fail ? -1 : 0;
    }
    qint32 GetFirstFunctionId() const override { return m_first; }
    int DeleteFunctions(qint32) override { return 1; }

    static inline bool withFunctions = true;
    static inline bool fail = false;
    static inline int stores = 0;
    static inline quint32 mask = 0;

private:
    qint32 m_first = 0;
};

class MessageFixture : public SheetFixture {
protected:
    void SetUp() override
    {
        SheetFixture::SetUp();
        OwnKeyFunctions::withFunctions = true;
        OwnKeyFunctions::fail = false;
        OwnKeyFunctions::stores = 0;
        sheetPageFactories().makePlcConnectionPage = [] { return std::make_unique<PcPageModel>(); };
        sheetPageFactories().makeFunctionPage = [] { return std::make_unique<OwnKeyFunctions>(); };
        doc->setCurrentLanguage(1);
    }

    qint32 addStation(const QString& name, qint32 driverId = 0)
    {
        svSTATION s;
        // Comes before the assignments, so that nothing it puts into s can overwrite them.
        doc->recordset(TabStation)->Read(0, &s);
        s.ParentID = driverId > 0 ? driverId : ids.driver;
        s.ID = doc->GetNewMasterID();
        s.Name = name;
        EXPECT_EQ(doc->recordset(TabStation)->Write(0, &s), 0);
        return s.ID;
    }
    qint32 addPc(qint32 stationId, qint16 uses = 0)
    {
        svPC pc;
        doc->recordset(TabPc)->Read(0, &pc);
        pc.CommonID = doc->GetNewMasterID();
        pc.Name = QStringLiteral("PC_%1").arg(pc.CommonID);
        pc.StationID = stationId;
        pc.PcType = 8;
        pc.UseCount = uses;
        EXPECT_EQ(doc->recordset(TabPc)->Write(pc.CommonID, &pc), 0);
        return pc.CommonID;
    }
    qint32 addMessage(DocTable table, const QString& name, qint32 bitOffset, qint32 pvid = 0)
    {
        svERRORMSG m;
        doc->recordset(table)->Read(0, &m);
        m.CommonID = doc->GetNewMasterID();
        m.Name = name;
        m.BitOffset = bitOffset;
        m.PVID = pvid;
        EXPECT_EQ(doc->recordset(table)->Write(m.CommonID, &m), 0);
        return m.CommonID;
    }
    svERRORMSG message(qint32 id, DocTable table = TabErrorMsg)
    {
        svERRORMSG m;
        EXPECT_EQ(doc->recordset(table)->Read(id, &m), 0);
        return m;
    }
    int pcUses(qint32 id) { return static_cast<CDAOStructSet*>(doc->recordset(TabPc))->GetCounter(id); }
    // Binds value to the first placeholder and returns the first column. A statement that cannot
    // be prepared or yields no row gives -1, which keeps such a failure apart from a true COUNT of
    // 0.
    long rowsWhere(const char* sql, qint64 value)
    {
        dao::Error error;
        auto st = doc->GetDatabase()->privateStatement(QByteArray(sql), &error);
        if (!st)
            return -1;
        st->bindInt(1, value);
        return st->step() == SQLITE_ROW ? long(st->columnInt(0)) : -1;
    }
    // A SQLite trigger names one event, hence two of them: for VERRORMSG they are
    // refuse_INSERT_VERRORMSG and refuse_UPDATE_VERRORMSG, the names needed to drop them again.
    void refuseWrites(const char* table)
    {
        dao::Error error;
        for (const char* op : {"INSERT", "UPDATE"}) {
            const QByteArray sql = QByteArray("CREATE TRIGGER refuse_") + op + "_" + table + " BEFORE " + op + " ON " +
                                   table + " BEGIN SELECT RAISE(ABORT, 'refused'); END";
            ASSERT_TRUE(doc->GetDatabase()->execute(sql, &error)) << str(error.message);
        }
    }
    // The last prompt's text starts like the numbered text (up to its first insert).
    bool lastPromptIs(unsigned textId) const
    {
        // Without a % indexOf gives -1, and left(-1) returns the whole text, so the full text is
        // then compared.
        const QString text = loadText(textId);
        return !prompts.prompts().isEmpty()
               && prompts.prompts().last().text.startsWith(text.left(text.indexOf(u'%')));
    }
};

}  // namespace msgtest
