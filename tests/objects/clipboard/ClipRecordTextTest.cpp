// The text form of records: every record code round-trips through its decoder, and the
// particular values (Byte 0, long memos, fixed texts, the page row) come out as written.
#include "CClipboardData.h"
#include "ClipArchive.h"
#include "ClipRecordTables.h"
#include "ClipRecordText.h"
#include "DaoTypes.h"
#include "ProjectSchema.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <typeindex>
#include <vector>

namespace {

// Every field gets a value unlike its default, non-ASCII where text can hold it.
void fillDistinct(const TableDefinition& def, void* record)
{
    for (int i = 0; i < def.fieldCount(); ++i) {
        const sVFieldDef& f = def.field(i);
        // The address is untyped, so each case copies exactly the size of its member kind. The
        // record must be of the type that def describes, or these writes land in the wrong place.
        void* at = f.address(record);
        switch (f.member) {
        case MemberKind::Int32: {
            // The sign alternates and the value changes with the index, for example 100000,
            // -100007, 100014, so swapped fields or a lost minus sign change the text.
            const qint32 v = (i % 2 ? -1 : 1) * (100000 + i * 7);
            std::memcpy(at, &v, 4);
            break;
        }
        case MemberKind::Bool: {
            const bool v = true;
            std::memcpy(at, &v, sizeof v);
            break;
        }
        case MemberKind::Int16: {
            const qint16 v = qint16(-(i + 2) * 3);
            std::memcpy(at, &v, 2);
            break;
        }
        case MemberKind::UInt8: {
            // Odd fields get a byte above ASCII and even ones a letter, so field 2 holds 'C'. Zero
            // is avoided because it encodes as an empty field.
            const quint8 v = i % 2 ? quint8(0xE4) : quint8('A' + i % 26);
            std::memcpy(at, &v, 1);
            break;
        }
        case MemberKind::Float: {
            const float v = 2.5f;
            std::memcpy(at, &v, 4);
            break;
        }
        case MemberKind::Double: {
            const double v = -3.25;
            std::memcpy(at, &v, 8);
            break;
        }
        case MemberKind::String: {
            // The bar inside the text checks that fields are split by their lengths and not by
            // searching the values for a separator.
            QString v = QStringLiteral("T\u00e4\u20ac|%1").arg(i);
            // Decoding cuts a sized text to its field width, so a longer value here would break
            // the round trip. Memos keep their full length.
            if (f.type == dbText && f.size > 0)
                v.truncate(f.size);
            *static_cast<QString*>(at) = v;
            break;
        }
        case MemberKind::FixedString: {
            auto* chars = static_cast<char16_t*>(at);
            // The text is cut to the field size before the copy, which writes no terminator of its
            // own.
            const QString v = QStringLiteral("F\u00e4%1").arg(i).left(f.size);
            std::memcpy(chars, v.utf16(), std::size_t(v.size()) * 2);
            break;
        }
        case MemberKind::Bytes:
        case MemberKind::None:
            break;
        }
    }
}

using RoundTrip = std::function<void(int code)>;

template <class T>
RoundTrip roundTripOf()
{
    // The definition is looked up per call because several codes can share one record type, while
    // T is fixed when the function is made.
    return [](int code) {
        CClipboardData data;
        const TableDefinition* def = ClipTableDefinition(code);
        T original;
        fillDistinct(*def, &original);
        ASSERT_EQ(data.EncodeRecord('L', &original, qint16(code)), 0) << code;
        // This is a copy on purpose: the second EncodeRecord appends to the same list, which may
        // move its elements and also changes what back() refers to.
        const sClipElement element = data.elements().back();
        EXPECT_EQ(element.lengths.count(u'|'), def->fieldCount()) << code;

        T decoded;
        ASSERT_EQ(data.DecodeRecord('L', &decoded, element), 0) << code;
        // Encoding the decoded record again compares all encoded fields without knowing the
        // members of T. A field the decoder skipped would keep its default and give a different
        // text.
        ASSERT_EQ(data.EncodeRecord('L', &decoded, qint16(code)), 0);
        EXPECT_EQ(data.elements().back().values, element.values) << code;
        EXPECT_EQ(data.elements().back().lengths, element.lengths) << code;
    };
}

std::map<std::type_index, RoundTrip> roundTrips()
{
    std::map<std::type_index, RoundTrip> m;
    // The pointer argument serves only to deduce T and is not dereferenced, so null is enough. A
    // new record type with a decoder needs an entry here, or the lookup by recordType() fails.
    auto add = [&m]<class T>(T*) { m[std::type_index(typeid(T))] = roundTripOf<T>(); };
    add((svERRORMSG*)nullptr), add((svSYSTEMMSG*)nullptr), add((svFTAST*)nullptr), add((svPRINTRECORD*)nullptr);
    add((svTMIB*)nullptr), add((svGMIB*)nullptr), add((svBMIB*)nullptr), add((svPMIB*)nullptr);
    add((svHMIB*)nullptr), add((svDMIB*)nullptr), add((svAMIB*)nullptr), add((svCURVE*)nullptr);
    add((svSMIB*)nullptr), add((svCOLLECTION*)nullptr), add((svPC*)nullptr), add((svRECIPE*)nullptr);
    add((svFASTKEY*)nullptr), add((svLNGUDEFTAB*)nullptr), add((svGROUP*)nullptr), add((svSTAGRAF*)nullptr);
    add((svFIELD*)nullptr), add((svDDIB*)nullptr), add((svFUNCT*)nullptr), add((svColor*)nullptr);
    add((svSTALINE*)nullptr), add((svHEADLINE_TEXT*)nullptr), add((svGMIBTAB*)nullptr), add((svTMIBTAB*)nullptr);
    add((svSTAPAG*)nullptr), add((svSOFTKEY*)nullptr), add((svIDTAB*)nullptr), add((svMibList*)nullptr);
    add((svSCAL*)nullptr), add((svHCURVE*)nullptr), add((svMULTIPLEX*)nullptr), add((svRECTEMP*)nullptr);
    add((svRMIBLIST*)nullptr), add((svCondition*)nullptr);
    return m;
}

TEST(ClipRecordText, EveryCodeWithADecoderRoundTrips)
{
    const auto trips = roundTrips();
    int decoders = 0;
    for (int code = 0; code < 260; ++code) {
        const TableDefinition* def = ClipTableDefinition(code);
        if (!def || !ClipCodeHasDecoder(code))
            continue;
        ++decoders;
        // The text form is checked for these six column types, so a table with another type must
        // fail here before its round trip is trusted.
        for (int i = 0; i < def->fieldCount(); ++i) {
            const qint16 type = def->field(i).type;
            EXPECT_TRUE(type == dbBoolean || type == dbByte || type == dbInteger || type == dbLong || type == dbText
                        || type == dbMemo)
                << def->tableName().toStdString() << " field " << i << " type " << type;
        }
        const auto it = trips.find(std::type_index(def->recordType()));
        // The assertion has to stop the test, because the next line would otherwise call through
        // the end iterator.
        ASSERT_NE(it, trips.end()) << "no record type for code " << code;
        it->second(code);
    }
    // 2-28 less 12 and 21, 55-57, and 117-155 less 135, 138, 139 and 142-151.
    EXPECT_EQ(decoders, 25 + 3 + 26);
}

TEST(ClipRecordText, CodesWithoutDecoderAndForeignOriginsLeaveTheRecordAlone)
{
    CClipboardData data;
    svDRIVER driver;
    driver.CommonID = 5;
    // Code 29 can be encoded although it has no decoder, so the element below carries real text
    // and the untouched target is not just the result of empty input.
    ASSERT_EQ(data.EncodeRecord('L', &driver, 29), 0);
    sClipElement element = data.elements().back();
    EXPECT_FALSE(element.values.isEmpty());

    struct Case {
        qint16 code;
        char origin;
    };
    for (const Case c : {Case{29, 'L'}, Case{30, 'L'}, Case{51, 'D'}, Case{135, 'T'}}) {
        element.code = c.code;
        element.origin = c.origin;
        svDRIVER target;
        target.CommonID = 77;
        // A result of 0 does not mean that the record was filled: a code without a decoder also
        // returns 0 and leaves the target as it was.
        EXPECT_EQ(data.DecodeRecord(c.origin, &target, element), 0) << c.code;
        EXPECT_EQ(target.CommonID, 77) << c.code;
    }

    svColor colour;
    colour.ParentID = 9;
    data.EncodeRecord('D', &colour, 121);
    sClipElement x = data.elements().back();
    // The argument still says 'L', so this shows that an element with a foreign origin is passed
    // over with 0.
    x.origin = 'X';
    svColor target;
    target.ParentID = 3;
    EXPECT_EQ(data.DecodeRecord('L', &target, x), 0);
    EXPECT_EQ(target.ParentID, 3);
    for (char origin : {'D', 'L', 'T'}) {
        x.origin = origin;
        EXPECT_EQ(data.DecodeRecord(origin, &target, x), 0);
        EXPECT_EQ(target.ParentID, 9);
        // Without this reset the 9 from the previous origin would satisfy the next check even if
        // nothing was decoded.
        target.ParentID = 3;
    }
}

TEST(ClipRecordText, ByteZeroIsEmptyAndLengthsCountEachField)
{
    CClipboardData data;
    svColor colour;
    colour.ParentID = 5;
    colour.ID = 1234;
    colour.FgColor = 0;
    colour.BgColor = 'z';
    colour.Attrib = 0;
    colour.State = 0;
    data.EncodeRecord('L', &colour, 121);
    const sClipElement& e = data.elements().back();
    EXPECT_EQ(e.values, QStringLiteral("51234z"));
    // The values 5, 1234, 0, 'z', 0, 0 give the lengths 1, 4, 0, 1, 0 and 0. A byte is stored as
    // its character, so 'z' takes one place and zero takes none, and each length ends with a bar,
    // the last one too.
    EXPECT_EQ(e.lengths, QStringLiteral("1|4|0|1|0|0|"));

    svColor back;
    // The non-zero start values show that an empty field writes 0 and is not merely skipped.
    back.FgColor = 7;
    back.Attrib = 7;
    ASSERT_EQ(data.DecodeRecord('L', &back, e), 0);
    EXPECT_EQ(back.FgColor, 0);
    EXPECT_EQ(back.Attrib, 0);
    EXPECT_EQ(back.BgColor, 'z');
    EXPECT_EQ(back.ID, 1234);
}

TEST(ClipRecordText, LongMemoTravelsWhole)
{
    CClipboardData data;
    svFUNCT f;
    f.ParentID = 3;
    f.FktParameter = QString(300, u'\u00fc');
    data.EncodeRecord('L', &f, 120);
    svFUNCT back;
    ASSERT_EQ(data.DecodeRecord('L', &back, data.elements().back()), 0);
    EXPECT_EQ(back.FktParameter, f.FktParameter);
    EXPECT_TRUE(data.elements().back().lengths.contains(QStringLiteral("|300|")));
}

// Texts longer than the encoder's local space, with fields before and after them; the
// archive form carries the same two texts.
TEST(ClipRecordText, TextBeyondTheLocalSpaceTravelsWholeInBothForms)
{
    svFUNCT f;
    f.ParentID = 3;
    f.Description = QString(100, u'd');
    // The four characters at the end make the length 5004 and would be the first to go missing if
    // the text were cut.
    f.FktParameter = QString(5000, u'\u00fc') + QStringLiteral("A12;");
    f.Comment = QString(3000, u'c');
    f.FktID = 7;
    QString values;
    QString lengths;
    EncodeRecordText(VFUNCT_Def, &f, values, lengths);
    EXPECT_TRUE(lengths.contains(QStringLiteral("|5004|")));
    svFUNCT back;
    ASSERT_TRUE(DecodeRecordText(VFUNCT_Def, values, lengths, &back, ClipTextCheck::Strict));
    EXPECT_EQ(back.Description, f.Description);
    EXPECT_EQ(back.FktParameter, f.FktParameter);
    EXPECT_EQ(back.Comment, f.Comment);
    // A wrong length for one of the long texts would shift the fields behind it, so this small
    // number checks the position as well.
    EXPECT_EQ(back.FktID, 7);

    ClipArchiveWriter ar;
    WriteRecordText(VFUNCT_Def, &f, ar);
    ClipArchiveReader read(ar.bytes());
    // The archive holds the values first and then the lengths, so the reads must keep this order.
    // The end check shows that nothing else was written.
    EXPECT_EQ(read.readString(), values);
    EXPECT_EQ(read.readString(), lengths);
    EXPECT_TRUE(read.atEnd());
}

TEST(ClipRecordText, PageRowCarriesAllItsFields)
{
    CClipboardData data;
    svFTAST page;
    page.CommonID = 17;
    page.Name = QStringLiteral("Start");
    page.State = 0x40;
    page.Flags = -5;
    page.Lines = 12;
    page.KeyPos = 3;
    data.EncodeRecord('L', &page, 5);
    const sClipElement& e = data.elements().back();
    EXPECT_EQ(VFTAST_Def.fieldCount(), 22);
    EXPECT_EQ(e.lengths.count(u'|'), 22);
    // The last three fields are Flags, Lines and KeyPos: "-5", "12" and the single character with
    // code 3. KeyPos is a byte field and so does not appear as the digit 3.
    EXPECT_TRUE(e.values.endsWith(QStringLiteral("-512\u0003")));
    svFTAST back;
    ASSERT_EQ(data.DecodeRecord('L', &back, e), 0);
    EXPECT_EQ(back.KeyPos, 3);
    EXPECT_EQ(back.State, 0x40);
    EXPECT_EQ(back.Name, QStringLiteral("Start"));
}

TEST(ClipRecordText, MalformedTextIsRefusedAndLeavesTheRecord)
{
    // svColor: ParentID, ID, FgColor, BgColor, Attrib, State.
    struct Case {
        const char* values;
        const char* lengths;
    };
    // An empty byte field is valid and means 0, but an empty number is not. The other cases break
    // the lengths, the digits or the 32-bit range one at a time.
    const Case cases[] = {
        {"51234", "1|4|0|0|0"},     // a field without length
        {"51234", "1|5|0|0|0|0|"},  // runs past the values
        {"5x234", "1|4|0|0|0|0|"},  // not a number
        {"51234", "1|a|0|0|0|0|"},  // not a length
        {"51234", "1|-4|0|0|0|0|"},
        {"5", "1|99999999999|0|0|0|0|"},
        {"99999999999", "11|0|0|0|0|0|"},  // past 32 bits
        {"5", "1|0|0|0|0|0|"},             // an empty number
    };
    CClipboardData data;
    for (const Case& c : cases) {
        sClipElement e{'L', 121, QString::fromUtf8(c.values), QString::fromUtf8(c.lengths)};
        svColor target;
        target.ParentID = 42;
        EXPECT_EQ(data.DecodeRecord('L', &target, e), -1) << c.values << " " << c.lengths;
        // In the case "5x234" the ParentID 5 is readable and the error comes in the next field,
        // yet the target keeps 42. A refused text must not leave a half-filled record.
        EXPECT_EQ(target.ParentID, 42);
        // With a null record the function just checks the text, and it has to refuse the same
        // cases as the real decode.
        EXPECT_FALSE(DecodeRecordText(VCOLOR_Def, e.values, e.lengths, nullptr, ClipTextCheck::Strict))
            << c.values << " " << c.lengths;
    }
}

TEST(ClipRecordText, OverlongTextIsCutOnDecodeAndRefusedByTheStrictCheck)
{
    CClipboardData data;
    svFTAST page;
    page.CommonID = 1;
    data.EncodeRecord('L', &page, 5);
    sClipElement e = data.elements().back();
    // The name is the second field: make it 40 characters.
    const qsizetype firstBar = e.lengths.indexOf(u'|');
    const qsizetype secondBar = e.lengths.indexOf(u'|', firstBar + 1);
    const int nameLength = e.lengths.mid(firstBar + 1, secondBar - firstBar - 1).toInt();
    // CommonID 1 takes one character, so the name starts at index 1. The old name length must be
    // read before the lengths are changed, and both texts must change together or the later fields
    // shift.
    e.values.replace(1, nameLength, QString(40, u'n'));
    e.lengths.replace(firstBar + 1, secondBar - firstBar - 1, QStringLiteral("40"));

    EXPECT_FALSE(DecodeRecordText(VFTAST_Def, e.values, e.lengths, nullptr, ClipTextCheck::Strict));
    svFTAST back;
    ASSERT_EQ(data.DecodeRecord('L', &back, e), 0);
    // The same element that the strict check refuses is accepted here, with the 40 characters cut
    // to the field width of 32.
    EXPECT_EQ(back.Name, QString(32, u'n'));
}

// Records decoded in a row may share the texts of equal values; each record still gets its
// own value, an empty one as empty and not null as it came.
TEST(ClipRecordText, RecordsInARowShareEqualTexts)
{
    const QString names[] = {QStringLiteral("Tank"), QStringLiteral("Tank"), QStringLiteral("Pump"), QString()};
    // The same object has to be passed to each decode in the row, as it carries the texts from one
    // record to the next.
    ClipFieldTexts reuse;
    std::vector<svAMIB> rows;
    for (const QString& name : names) {
        svAMIB row;
        row.Name = name;
        row.Comment = QStringLiteral("Measured value");
        QString values;
        QString lengths;
        EncodeRecordText(VAMIB_Def, &row, values, lengths);
        svAMIB back;
        svAMIB alone;
        ASSERT_TRUE(DecodeRecordText(VAMIB_Def, values, lengths, &back, ClipTextCheck::Strict, nullptr, &reuse));
        ASSERT_TRUE(DecodeRecordText(VAMIB_Def, values, lengths, &alone, ClipTextCheck::Strict));
        EXPECT_EQ(back.Name, name.isNull() ? QString() : name);
        // Null and empty strings compare equal in Qt, so the line above cannot tell them apart.
        // Decoding without reuse gives the expected state.
        EXPECT_EQ(back.Name.isNull(), alone.Name.isNull());
        EXPECT_EQ(back.Comment, row.Comment);
        // Keeping the rows holds their string buffers alive, so equal addresses below mean sharing
        // and not memory that was freed and used again.
        rows.push_back(back);
    }
    // constData() gives the address of the buffer without detaching it, so equal pointers prove
    // that two records share one text.
    EXPECT_EQ(rows[0].Name.constData(), rows[1].Name.constData());
    EXPECT_EQ(rows[0].Comment.constData(), rows[3].Comment.constData());
    EXPECT_EQ(rows[2].Name, QStringLiteral("Pump"));
}

TEST(ClipRecordText, RecordOfAnotherTableIsRefused)
{
    CClipboardData data;
    svColor colour;
    // Code 5 belongs to the page table, so a colour record is refused before anything is added to
    // the list.
    EXPECT_EQ(data.EncodeRecord('L', &colour, 5), -1);
    EXPECT_TRUE(data.elements().empty());
    // A code without a table is no error: an element with empty values is still added, and a null
    // record is accepted.
    EXPECT_EQ(data.EncodeRecord('L', nullptr, 200), 0);
    EXPECT_TRUE(data.elements().back().values.isEmpty());
    EXPECT_EQ(data.SelectTableDefinition('L', 200), 0);
    // The result is the number of fields in the chosen table, 22 for the page row and 0 when the
    // code has no table.
    EXPECT_EQ(data.SelectTableDefinition('L', 5), 22);
}

}  // namespace
