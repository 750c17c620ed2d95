/*
 * Prepares a report project whose object tables hold only what a test adds. After the base fixture
 * has opened the database, SetUp empties the tables of the listed kinds; the helpers then write
 * single records and hand back their ids, so that later records can refer to earlier ones. That
 * fixes the order of calls: texts before the record that names them, a page and a variable before
 * the field joining them. The ids come either from add or from the shared counter nextId. On the
 * reading side, RTF output is cut down to plain words, which tests compare with texts loaded by
 * id.
 */
#pragma once
// A project without messages, variables, picture objects, pages or recipes, with helpers
// that add them, and the report's text as plain words for the checks.
#include "ReportFixture.h"
#include "ArrayRecords.h"
#include "ReportObjectTexts.h"
#include "ReportPageTexts.h"
#include "ReportTexts.h"

#include <QRegularExpression>

namespace report_test {

// Helpers that return an id check with EXPECT, because a fatal ASSERT can only leave a void
// function. A failed write there is reported, but the test goes on with the id.
class ObjectsFixture : public ReportFixture {
protected:
    void SetUp() override
    {
        // The base fixture has to run first, since the loop below already works on db.
        ReportFixture::SetUp();
        // Rows whose first column is 0 survive the delete, as do rows with a rowid of 0 or less,
        // so a table may still hold such a row when the test starts.
        for (const TableDefinition* def :
             {&VERRORMSG_Def, &VSTATUSMSG_Def, &VSYSTEMMSG_Def, &VDMIB_Def, &VAMIB_Def, &VSMIB_Def, &VCURVE_Def,
              &VTMIB_Def, &VTMIBTAB_Def, &VGMIB_Def, &VGMIBTAB_Def, &VBMIB_Def, &VPMIB_Def, &VHMIB_Def,
              &VHCURVE_Def, &VSCAL_Def, &VMIBLIST_Def, &VFIELD_Def, &VDDIB_Def, &VFTAST_Def, &VFUNCT_Def,
              &VRECIPE_Def, &VPRINTRECORD_Def}) {
            CDaoUserRecordset touch(*def, db.get());
            touch.GetRecordCount();
            dao::Error e;
            ASSERT_TRUE(db->execute("DELETE FROM " + def->tableName().toUtf8() + " WHERE rowid > 0 AND " +
                                        def->columnName(0).toUtf8() + " <> 0",
                                    &e))
                << str(e.message);
        }
    }

    // Stores the text under a fresh id of its own and fills the first language only. The id
    // returned is what a record keeps in a field such as TextID or Text_0ID.
    qint32 text(const TableDefinition& def, const QString& english)
    {
        svHEADLINE_TEXT t;
        t.ParentID = nextId++;
        t.Text_00 = english;
        EXPECT_EQ(CDaoUserRecordset(def, db.get()).Write(t.ParentID, &t), 0);
        return t.ParentID;
    }
    // The two state texts are written first because the variable stores their ids. With fktId left
    // at 0 the variable names no function list.
    qint32 digital(const QString& name, qint32 fktId = 0)
    {
        svDMIB d;
        d.Name = name;
        d.FktID = fktId;
        d.Text_0ID = text(VDMIB_TEXT_Def, QStringLiteral("Off"));
        d.Text_1ID = text(VDMIB_TEXT_Def, QStringLiteral("On"));
        return add(VDMIB_Def, d);
    }
    qint32 analog(const QString& name)
    {
        svAMIB a;
        a.Name = name;
        return add(VAMIB_Def, a);
    }
    // Its variable list is kept under its own id, as the program keeps it.
    qint32 error(const QString& name, qint16 attributes = 0)
    {
        svERRORMSG m;
        m.Name = name;
        m.ErrorGroup = attributes;
        m.TextID = text(VERRORMSG_TEXT_Def, QStringLiteral("Pump failed"));
        const qint32 id = add(VERRORMSG_Def, m);
        // The id is known only once add has stored the record, so the message is written a second
        // time, now pointing at itself.
        m.DDIBID = id;
        EXPECT_EQ(CDaoUserRecordset(VERRORMSG_Def, db.get()).Write(id, &m), 0);
        return id;
    }
    // The index is not counted up here: a caller adding several entries to one list passes each
    // position itself.
    void listEntry(qint32 list, qint32 variable, char kind, int index = 0)
    {
        svMibList e;
        e.ParentID = list;
        e.Index = qint16(index);
        e.MibID = variable;
        e.MibType = quint8(kind);
        ASSERT_EQ(CDaoUserRecordset(VMIBLIST_Def, db.get()).Write(0, &e), 0);
    }
    qint32 page(const QString& name, quint8 state = 0)
    {
        svFTAST p;
        p.Name = name;
        p.State = state;
        const qint32 id = add(VFTAST_Def, p);
        // As with messages, the page's own id goes in with a second write. A field item later
        // finds its page through this same number.
        p.DDIBID = id;
        CDaoUserRecordset(VFTAST_Def, db.get()).Write(id, &p);
        return id;
    }
    // A field on a page showing a variable (symbolList 0) or a picture object.
    void field(qint32 page, qint32 variable, qint32 symbolList = 0)
    {
        // Two records make one field: the field itself under a fresh id, and an item that ties
        // this id to the page. Calling this three times for one page and variable therefore gives
        // three separate fields.
        svFIELD f;
        f.ParentID = nextId++;
        f.MibID = variable;
        f.MibType = 'D';
        f.SymLstID = symbolList;
        ASSERT_EQ(CDaoUserRecordset(VFIELD_Def, db.get()).Write(f.ParentID, &f), 0);
        svDDIB item;
        item.ParentID = page;
        item.FieldID = f.ParentID;
        ASSERT_EQ(CDaoUserRecordset(VDDIB_Def, db.get()).Write(0, &item), 0);
    }
    // Functions sharing an owner form one list. The owner is just a number here, so a test can use
    // a list id that no variable or page refers to. The function number is narrowed to 16 bits.
    void function(qint32 owner, int number, const QString& parameter, const QString& file = QString())
    {
        svFUNCT f;
        f.ParentID = owner;
        f.ID = nextId++;
        f.FktID = qint16(number);
        f.FktParameter = parameter;
        f.FktFile = file;
        EXPECT_EQ(CDaoUserRecordset(VFUNCT_Def, db.get()).Write(0, &f), 0);
    }

    // The words a writer wrote since `from`, RTF control words and pictures removed.
    static QString plain(const QByteArray& rtf)
    {
        QString s = QString::fromLatin1(rtf);
        // Pictures have to go before the control words. Otherwise the word pattern would strip the
        // picture's keywords and leave its hex digits behind as if they were text.
        static const QRegularExpression pict(QStringLiteral("\\\\pict\\{.*?\\\\wmetafile8 [0-9a-f]*"));
        // A control word takes its number and one following blank with it: "{\fs16 Motor}" loses
        // "\fs16 ", then the braces, and simplified() leaves "Motor".
        static const QRegularExpression word(QStringLiteral("\\\\[a-z]+-?\\d* ?"));
        s.remove(pict).replace(word, QStringLiteral(" ")).replace(u'{', u' ').replace(u'}', u' ');
        return s.simplified();
    }
    // The caller notes the file position before the call under test, so whatever the writer put
    // out earlier stays out of the comparison.
    QString writtenSince(CReportWriter& w, qint64 from) { return plain(written(w).mid(from)); }
    static QString t(unsigned id) { return loadText(id); }
    static QString none() { return loadText(ReportText::None); }
};

}  // namespace report_test
