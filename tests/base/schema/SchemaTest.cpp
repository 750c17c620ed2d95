// Every definition against the table it creates, and the defaults new objects start from.
#include "ProjectSchema.h"
#include "SchemaFixture.h"
#include "Statement.h"

#include <optional>
#include <set>

namespace {

// What the schema says of each table: code (0 none), field count, size of the packed
// record as the old layout counted it, key field.
struct Expected {
    const TableDefinition* def;
    const char* table;
    // Case matters: 'D' is VDMIB while 'd' is VDMIB_TEXT. Codes without a letter are plain numbers
    // from 129 up.
    int code;
    int fields;
    int packedSize;
    // nullptr when the table has none of the fields [ID], [ParentID] and [CommonID].
    const char* key;
};

// A definition added to the schema needs a row here, or the count check below fails. The sizes can
// be worked out by hand: VHEADLINE_TEXT has ParentID with 4 bytes, UseCount with 2 and 32 texts
// with 4 each, 134 together.
const Expected kTables[] = {
    {&VCOMMON_Def, "VCOMMON", 0, 51, 277, nullptr},
    {&VLNGUDEFTAB_Def, "VLNGUDEFTAB", 'L', 17, 76, "[CommonID]"},
    {&VLISTSTRUCT_Def, "VLISTSTRUCT", 0, 10, 63, "[CommonID]"},
    {&VHEADLINE_TEXT_Def, "VHEADLINE_TEXT", 'h', 34, 134, "[ParentID]"},
    {&VERRORMSG_TEXT_Def, "VERRORMSG_TEXT", 'e', 34, 134, "[ParentID]"},
    {&VSTATUSMSG_TEXT_Def, "VSTATUSMSG_TEXT", 's', 34, 134, "[ParentID]"},
    {&VSYSTEMMSG_TEXT_Def, "VSYSTEMMSG_TEXT", 'o', 34, 134, "[ParentID]"},
    {&VDMIB_TEXT_Def, "VDMIB_TEXT", 'd', 34, 134, "[ParentID]"},
    {&VTMIB_TEXT_Def, "VTMIB_TEXT", 't', 34, 134, "[ParentID]"},
    {&VIDTAB_Def, "VIDTAB", 'i', 33, 132, "[ParentID]"},
    {&EXPORT_DMIB_TEXT_Def, "EXPORT_DMIB_TEXT", 0, 3, 12, "[ParentID]"},
    {&EXPORT_HEADLINE_TEXT_Def, "EXPORT_HEADLINE_TEXT", 0, 3, 12, "[ParentID]"},
    {&EXPORT_ERRORMSG_TEXT_Def, "EXPORT_ERRORMSG_TEXT", 0, 3, 12, "[ParentID]"},
    {&EXPORT_STATUSMSG_TEXT_Def, "EXPORT_STATUSMSG_TEXT", 0, 3, 12, "[ParentID]"},
    {&EXPORT_SYSTEMMSG_TEXT_Def, "EXPORT_SYSTEMMSG_TEXT", 0, 3, 12, "[ParentID]"},
    {&EXPORT_TMIB_TEXT_Def, "EXPORT_TMIB_TEXT", 0, 3, 12, "[ParentID]"},
    {&EXPORT_STAPAG_Def, "EXPORT_STAPAG", 0, 12, 32, "[ID]"},
    {&VAMIB_Def, "VAMIB", 'A', 19, 163, "[CommonID]"},
    {&VDMIB_Def, "VDMIB", 'D', 14, 71, "[CommonID]"},
    {&VSMIB_Def, "VSMIB", 'S', 13, 67, "[CommonID]"},
    {&VMULTIPLEX_Def, "VMULTIPLEX", 132, 7, 18, "[ParentID]"},
    {&VMIBLIST_Def, "VMIBLIST", 130, 6, 16, "[ID]"},
    {&VCOLLECTION_Def, "VCOLLECTION", 0, 9, 57, "[CommonID]"},
    {&VELEMENTLIST_Def, "VELEMENTLIST", 129, 6, 20, "[ID]"},
    {&VGROUP_Def, "VGROUP", 'X', 4, 42, "[CommonID]"},
    {&VTMIB_Def, "VTMIB", 'T', 8, 56, "[CommonID]"},
    {&VTMIBTAB_Def, "VTMIBTAB", 142, 6, 17, "[ID]"},
    {&VGMIB_Def, "VGMIB", 'G', 12, 65, "[CommonID]"},
    {&VGMIBTAB_Def, "VGMIBTAB", 143, 8, 51, "[ID]"},
    {&VBMIB_Def, "VBMIB", 'B', 11, 57, "[CommonID]"},
    {&VPMIB_Def, "VPMIB", 'p', 12, 61, "[CommonID]"},
    {&VSCAL_Def, "VSCAL", 135, 9, 77, "[ID]"},
    {&VHMIB_Def, "VHMIB", 'H', 16, 107, "[CommonID]"},
    {&VHCURVE_Def, "VHCURVE", 145, 11, 25, "[ID]"},
    {&VCURVE_Def, "VCURVE", 'C', 17, 81, "[CommonID]"},
    {&VSPC_Def, "VSPC", 'Y', 54, 338, "[CommonID]"},
    {&VFTAST_Def, "VFTAST", 'P', 22, 101, "[CommonID]"},
    {&VDDIB_Def, "VDDIB", 144, 12, 39, "[ID]"},
    {&VFIELD_Def, "VFIELD", 141, 13, 30, "[ParentID]"},
    {&VSTAPAG_Def, "VSTAPAG", 138, 10, 26, "[ID]"},
    {&VSTAGRAF_Def, "VSTAGRAF", 139, 9, 53, "[ID]"},
    {&VSTALINE_Def, "VSTALINE", 140, 14, 30, "[ID]"},
    {&VSOFTKEY_Def, "VSOFTKEY", 136, 9, 25, "[ID]"},
    {&VWINDOW_Def, "VWINDOW", 'W', 15, 59, "[CommonID]"},
    {&VCOLOR_Def, "VCOLOR", 134, 6, 12, "[ID]"},
    {&VCONDITION_Def, "VCONDITION", 133, 11, 85, "[ID]"},
    {&VFUNCT_Def, "VFUNCT", 131, 10, 64, "[ID]"},
    {&VERRORMSG_Def, "VERRORMSG", 'E', 16, 110, "[CommonID]"},
    {&VSTATUSMSG_Def, "VSTATUSMSG", 'F', 16, 110, "[CommonID]"},
    {&VSYSTEMMSG_Def, "VSYSTEMMSG", 'I', 13, 70, "[CommonID]"},
    {&VRECIPE_Def, "VRECIPE", 'R', 21, 123, "[CommonID]"},
    {&VRECTEMP_Def, "VRECTEMP", 0, 5, 20, "[CommonID]"},
    {&VRMIBLIST_Def, "VRMIBLIST", 0, 7, 23, "[ID]"},
    {&VPRINTRECORD_Def, "VPRINTRECORD", 'Z', 22, 105, "[CommonID]"},
    {&VFASTKEY_Def, "VFASTKEY", 'M', 17, 75, "[ID]"},
    {&VESC_Def, "VESC", 'J', 67, 383, "[CommonID]"},
    {&VPC_Def, "VPC", 'U', 37, 376, "[CommonID]"},
    {&VSTATION_Def, "VSTATION", 146, 28, 132, "[ID]"},
    {&VPORT_Def, "VPORT", 'O', 10, 64, "[CommonID]"},
    {&VDRIVER_Def, "VDRIVER", 'V', 37, 464, "[CommonID]"},
};

// Width of a field in the packed record of the old layout: a string object 4 bytes, a
// byte array 20, a Boolean 4.
int packedWidth(const sVFieldDef& f)
{
    switch (f.type) {
    case dbBoolean: return 4;
    case dbByte: return 1;
    case dbInteger: return 2;
    case dbLong: return 4;
    // A text with a declared size lies in the record itself and counts in full; size 0 marks a
    // string object.
    case dbText: return f.size > 0 ? f.size : 4;
    case dbMemo: return 4;
    case dbLongBinary: return 20;
    // An unknown type pulls the sum far down, so the size check fails instead of missing the field
    // quietly: 100 bytes of other fields would give -900.
    default: return -1000;
    }
}

// Binary data belongs here because its default is written as a quoted text and its field is
// variable, just like a text.
bool isText(int type) { return type == dbText || type == dbMemo || type == dbLongBinary; }

bool startsWithNumber(const QString& t)
{
    // A sign counts only with a digit behind it: "-1" is a number, while "-", "K" and a blank are
    // characters.
    return !t.isEmpty() && (t[0].isDigit() || ((t[0] == u'-' || t[0] == u'+') && t.size() > 1 && t[1].isDigit()));
}

// The SQL default the column must carry; nullopt for none.
std::optional<QString> expectedDefaultSql(const sVFieldDef& f, const std::optional<QString>& text)
{
    // No default text and an empty one are different things: the first gives no default, the
    // second gives '' in a text column.
    if ((f.attributes & dbAutoIncrField) || !text)
        return std::nullopt;
    // Quotes inside the text are doubled as SQL demands: it's becomes 'it''s'.
    if (isText(f.type))
        return u'\'' + QString(*text).replace(u'\'', QStringLiteral("''")) + u'\'';
    // An empty text is no number, so a numeric column is left without a default.
    if (text->isEmpty())
        return std::nullopt;
    // A byte may be given as a character and is then stored as its code: "K" gives 75 and a blank
    // 32. A digit is taken as a number, so "7" gives 7 and not 55.
    if (f.type == dbByte && !startsWithNumber(*text))
        return QString::number(text->at(0).unicode());
    return *text;
}

// The value the default row must hold, as SQLite gives it back.
QVariant expectedDefaultValue(const sVFieldDef& f, const std::optional<QString>& text)
{
    // The default row sits at 0 even where the field numbers itself and carries no SQL default.
    if (f.attributes & dbAutoIncrField)
        return qint64(0);
    // An empty text leaves NULL in a numeric column but stays an empty string in a text column.
    if (!text || (!isText(f.type) && text->isEmpty()))
        return QVariant();
    if (f.type == dbLongBinary || isText(f.type))
        return *text;
    if (f.type == dbByte && !startsWithNumber(*text))
        return qint64(text->at(0).unicode());
    return text->toLongLong();
}

// Turning both sides into text lets integers of different width compare equal, while NULL still
// differs from an empty string.
std::string columnText(const QVariant& v) { return v.isNull() ? "NULL" : v.toString().toStdString(); }

class Schema : public SchemaFixture {};

TEST_F(Schema, EveryDefinitionCreatesItsTableWithItsDefaultRow)
{
    // Every definition of the schema is in the table above, once.
    std::set<const TableDefinition*> listed;
    // Definitions are compared by address, so ProjectSchemaDefinitions has to hand out the global
    // objects themselves and not copies. A definition listed twice makes the set smaller than the
    // table and fails the next check.
    for (const Expected& e : kTables)
        listed.insert(e.def);
    ASSERT_EQ(listed.size(), std::size(kTables));
    for (const TableDefinition* def : ProjectSchemaDefinitions())
        EXPECT_TRUE(listed.count(def)) << str(def->tableName());
    EXPECT_EQ(ProjectSchemaDefinitions().size(), std::size(kTables));

    for (const Expected& e : kTables) {
        const TableDefinition& def = *e.def;
        SCOPED_TRACE(e.table);
        // A failed ASSERT ends the whole test, later tables included. It is used where the checks
        // after it would have nothing sound to work on; the others are EXPECT and let the loop go
        // on.
        ASSERT_TRUE(def.isValid()) << str(def.problem());
        EXPECT_EQ(def.tableName(), QLatin1String(e.table));
        ASSERT_EQ(def.fieldCount(), e.fields);
        int packed = 0;
        for (int i = 0; i < def.fieldCount(); ++i)
            packed += packedWidth(def.field(i));
        EXPECT_EQ(packed, e.packedSize);
        // Code 0 is shared by several tables and leads to none of them, so the way back from code
        // to definition is checked only for real codes.
        if (e.code) {
            EXPECT_EQ(TableDefinitionOfCode(e.code), &def);
        }

        CDaoUserRecordset set(def, db.get());
        // Creates the table in the empty database and puts the default row in, which the last part
        // of the loop reads.
        ASSERT_EQ(set.TestCreateTable(), 0);

        std::vector<dao::ColumnInfo> columns;
        dao::Error error;
        ASSERT_TRUE(db->columns(def.tableName(), &columns, &error)) << str(error.message);
        // Must hold before the loop below, which picks columns by the field's index.
        ASSERT_EQ(int(columns.size()), e.fields);
        const std::vector<QString> indexed = db->indexedColumns(def.tableName(), &error);
        int keyRank = 0;
        QString key;
        for (int i = 0; i < def.fieldCount(); ++i) {
            const sVFieldDef& f = def.field(i);
            const dao::ColumnInfo& c = columns[std::size_t(i)];
            SCOPED_TRACE(f.name);
            // Definitions carry their names in brackets, the database gives them without:
            // [CommonID] against CommonID.
            EXPECT_EQ(u'[' + c.name + u']', QString::fromLatin1(f.name));
            // Without a type the reader understands, the type and size compared next would say
            // nothing.
            ASSERT_TRUE(c.dao.valid) << str(c.declaredType);
            EXPECT_EQ(c.dao.type, f.type);
            EXPECT_EQ(c.dao.size, f.size);
            // Numbers are fixed fields, texts variable ones; only [ID] numbers itself.
            EXPECT_EQ(f.attributes & ~dbAutoIncrField, isText(f.type) ? dbVariableField : dbFixedField);
            if (f.attributes & dbAutoIncrField) {
                EXPECT_TRUE(f.type == dbLong && QByteArray(f.name) == "[ID]");
            }
            const std::optional<QString> sql = expectedDefaultSql(f, def.defaultText(i));
            EXPECT_EQ(c.defaultSql.isEmpty() ? std::string("none") : c.defaultSql.toStdString(),
                      sql ? sql->toStdString() : std::string("none"));
            // The key is chosen by name and not by position: ID wins over ParentID, and ParentID
            // over CommonID. A table with both ParentID and ID has the key [ID], whichever comes
            // first.
            const int rank = c.name == u"ID" ? 3 : c.name == u"ParentID" ? 2 : c.name == u"CommonID" ? 1 : 0;
            if (rank > keyRank) {
                keyRank = rank;
                key = u'[' + c.name + u']';
            }
            // Every one of these columns needs an index, also those that lost to a higher rank,
            // because rows are looked up by them.
            if (rank > 0) {
                EXPECT_NE(std::find(indexed.begin(), indexed.end(), c.name), indexed.end());
            }
        }
        EXPECT_EQ(key, e.key ? QString::fromLatin1(e.key) : QString());

        // One row, holding the defaults.
        dao::Statement* st = db->statement("SELECT * FROM " + dao::quoteIdentifier(def.tableName()), &error);
        ASSERT_TRUE(st) << str(error.message);
        dao::StatementScope scope(st);
        ASSERT_EQ(st->step(), SQLITE_ROW);
        for (int i = 0; i < def.fieldCount(); ++i) {
            SCOPED_TRACE(def.field(i).name);
            // SELECT * gives the columns in table order, which the name check above has shown to
            // be the order of the definition, so one index serves both.
            const QVariant expected = expectedDefaultValue(def.field(i), def.defaultText(i));
            const QVariant actual = st->columnValue(i);
            EXPECT_EQ(columnText(actual), columnText(expected));
        }
        // A second row would mean that the default row was inserted twice.
        EXPECT_EQ(st->step(), SQLITE_DONE);
    }
}

TEST_F(Schema, CodesOutsideTheMapHaveNoTable)
{
    // 128 and 147 lie just outside the numbered codes 129 to 146, and 137 is a gap within them.
    // -65 is 'A' with its sign turned, which must not be taken for 'A'.
    for (int code : std::initializer_list<int>{0, 'K', 'N', 'Q', 'a', 'z', 64, 128, 137, 147, 255, -65})
        EXPECT_EQ(TableDefinitionOfCode(code), nullptr) << code;
}

// New objects start from their table's default row.
TEST_F(Schema, DefaultRowsCarryTheDefaultsNewObjectsStartFrom)
{
    svCommon common;
    // Nothing has created the table at this point, so GetDefault has to deliver the row on an
    // empty database.
    ASSERT_EQ(CDaoUserRecordset(VCOMMON_Def, db.get()).GetDefault(&common), 0);
    EXPECT_EQ(common.MasterID, 10);
    EXPECT_EQ(common.StartPageID, 1);
    EXPECT_EQ(common.ErrorPageID, 1);
    EXPECT_EQ(common.VideoMode, 13);
    EXPECT_EQ(common.IsFirstTime, 1);
    EXPECT_EQ(common.CreationDate, u"18.05.1992");
    EXPECT_EQ(common.Date, u"00.00.0000");
    EXPECT_EQ(common.TargetDLL, u"OLDVU22.DLL");

    svLNGUDEFTAB language;
    ASSERT_EQ(CDaoUserRecordset(VLNGUDEFTAB_Def, db.get()).GetDefault(&language), 0);
    EXPECT_EQ(QStringList({language.Font1, language.Font2, language.Font3, language.Font4}),
              QStringList(4, QStringLiteral("IBM437")));
    EXPECT_EQ(QList<int>({language.Width1, language.Height1, language.Width2, language.Height2, language.Width3,
                          language.Height3, language.Width4, language.Height4}),
              QList<int>({8, 8, 8, 16, 16, 16, 8, 8}));

    svAMIB amib;
    ASSERT_EQ(CDaoUserRecordset(VAMIB_Def, db.get()).GetDefault(&amib), 0);
    EXPECT_EQ(amib.Mode, 4);
    EXPECT_EQ(amib.Type, 1);
    EXPECT_EQ(amib.OplType, ' ');
    EXPECT_EQ(amib.UplType, ' ');
    // The byte is stored as 75 and has to compare equal to the character again.
    EXPECT_EQ(amib.DefType, 'K');
    EXPECT_EQ(amib.DefVal, u"0");

    svDRIVER driver;
    ASSERT_EQ(CDaoUserRecordset(VDRIVER_Def, db.get()).GetDefault(&driver), 0);
    // These settings are texts with a letter in front, so they are compared as strings; CycleTime
    // below is a number.
    EXPECT_EQ(QStringList({driver.Baudrate, driver.Databits, driver.Stopbits, driver.Parity, driver.StationNo,
                           driver.MaxStationNo}),
              QStringList({"K9600", "K8", "K1", "K0", "K1", "K1"}));
    EXPECT_EQ(driver.CycleTime, 2);

    svSTALINE shape;
    ASSERT_EQ(CDaoUserRecordset(VSTALINE_Def, db.get()).GetDefault(&shape), 0);
    EXPECT_EQ(shape.reserve, 0);
    EXPECT_EQ(shape.RadiusX, 16);

    svFUNCT function;
    ASSERT_EQ(CDaoUserRecordset(VFUNCT_Def, db.get()).GetDefault(&function), 0);
    // The sign has to survive the round trip: read as unsigned, -1 would turn into a large
    // positive number.
    EXPECT_EQ(function.State, -1);
    EXPECT_EQ(function.State1, -1);
}

TEST_F(Schema, TextTablesShareOneLayoutAndKeepEverySlot)
{
    for (int code : std::initializer_list<int>{'h', 'e', 's', 'o', 'd', 't'}) {
        const TableDefinition* def = TableDefinitionOfCode(code);
        ASSERT_TRUE(def);
        SCOPED_TRACE(str(def->tableName()));
        CDaoUserRecordset set(*def, db.get());
        // The record type of one table is used for all six on purpose. A field added to or moved
        // in just one of the definitions would put values in the wrong place here.
        svHEADLINE_TEXT row;
        // Adding the code gives each table a key of its own, 144 for 'h' (104 + 40), so a row read
        // from the wrong table would not be found.
        row.ParentID = 40 + code;
        row.UseCount = 2;
        for (int slot = 0; slot < 32; ++slot)
            row.text(slot) = QStringLiteral("text %1").arg(slot);
        // Written with 0 but read back by ParentID: the key in the record decides where the row is
        // found, not the 0 passed here.
        ASSERT_EQ(set.Write(0, &row), 0);
        svHEADLINE_TEXT back;
        ASSERT_EQ(set.Read(40 + code, &back), 0);
        // Written through text(31) and read through the named field, which shows that the index
        // reaches the last of the 32 slots without being off by one.
        EXPECT_EQ(back.Text_31, u"text 31");
        EXPECT_EQ(back.text(0), u"text 0");
        EXPECT_EQ(back.UseCount, 2);
    }
}

TEST_F(Schema, PrinterSequencesAndBinaryDataSurviveAWrite)
{
    CDaoUserRecordset set(VESC_Def, db.get());
    svESC printer;
    printer.CommonID = 12;
    printer.Name = QStringLiteral("Printer_1");
    // The length is given because the data starts with a zero byte: taken as a C string it would
    // be empty. The zero at the end and 0xff must come back as well, so neither the end of a
    // string nor a text conversion may touch it.
    printer.PR_DownLode = QByteArray("\x00\x1b@\xff\x00", 5);
    // The escape ends before R, which is no hexadecimal digit, so the text has three characters:
    // 0x1b, R and 9.
    printer.lngu(31) = QStringLiteral("\x1bR9");
    ASSERT_EQ(set.Write(12, &printer), 0);
    svESC back;
    ASSERT_EQ(set.Read(12, &back), 0);
    EXPECT_EQ(back.PR_DownLode, printer.PR_DownLode);
    EXPECT_EQ(back.PR_Lngu_31, printer.PR_Lngu_31);
}

}  // namespace
