// The payload as bytes: golden layouts of one and three objects, the page-editor form's
// fields per shape, and data from elsewhere that must be refused whole.
#include "ClipArchive.h"
#include "ClipFixture.h"
#include "ClipboardObjectStream.h"
#include "ClipboardPayload.h"
#include "ProjectSchema.h"

#include <QMimeData>

namespace {

// Gives the four bytes of v with the lowest first, so 23 becomes 17 00 00 00. The shift works on
// the unsigned value, which keeps a negative v well defined.
QByteArray le32(qint32 v)
{
    QByteArray b(4, 0);
    for (int i = 0; i < 4; ++i)
        b[i] = char((quint32(v) >> (8 * i)) & 0xFF);
    return b;
}

// One length byte, then the text. A single byte holds the size, so this helper fits only the short
// texts used here.
QByteArray str(const QByteArray& utf8) { return char(utf8.size()) + utf8; }

// A list object whose id stands both in its header and in its colour record, so a test can tell
// from either one which object came back. It holds two elements, code 121 with a record and code
// 200 without.
std::unique_ptr<CClipboardData> listObject(qint32 id, int kind = 23)
{
    auto data = std::make_unique<CClipboardData>();
    data->SetHeader(0, kind, QStringLiteral("/p/Demo"), 0, id);
    svColor colour;
    colour.ParentID = 5;
    colour.ID = id;
    colour.BgColor = 'z';
    data->EncodeRecord('L', &colour, 121);
    // With no record to encode, the element still goes into the payload, with empty values and
    // empty lengths.
    data->EncodeRecord('L', nullptr, 200);
    return data;
}

// The fields of listObject(id) after its class reference.
QByteArray listObjectFields(qint32 id)
{
    const QByteArray idText = QByteArray::number(id);
    // Form, kind, project, a zero, the id and the element count 2 come first; then each element
    // gives its letter, a 16-bit code with the low byte first (7900 is 121, c800 is 200), its
    // values and its lengths. For id 42 the values are "542z" and the lengths "1|2|0|1|0|0|": one
    // character for 5, two for 42, none, one for z, none, none. Numbers left at zero take no
    // characters.
    return le32(0) + le32(23) + str("/p/Demo") + le32(0) + le32(id) + le32(2)
        + 'L' + QByteArray::fromHex("7900") + str("5" + idText + "z") + str("1|" + QByteArray::number(idText.size()) + "|0|1|0|0|")
        + 'L' + QByteArray::fromHex("c800") + str("") + str("");
}

class ClipPayload : public ClipFixture {};

TEST_F(ClipPayload, OneObjectGoldenBytes)
{
    ClipboardObjects objects;
    objects.push_back(listObject(42));
    const QByteArray bytes = WriteClipboardObjects(objects);
    // 0100 is the object count 1, and 0e00 is 14, the length of the class name that follows. The
    // fields begin right after the name.
    const QByteArray expected =
        QByteArray::fromHex("0100ffff00000e00") + QByteArray("CClipboardData") + listObjectFields(42);
    // Compared as spaced hex so that a failure shows which byte differs.
    EXPECT_EQ(bytes.toHex(' '), expected.toHex(' '));
}

TEST_F(ClipPayload, ThreeObjectsReferTheClassOnce)
{
    ClipboardObjects objects;
    for (qint32 id : {1, 22, 333})
        objects.push_back(listObject(id));
    const QByteArray bytes = WriteClipboardObjects(objects);
    // Only the first object spells out the class name. The two after it carry the bytes 01 80 in
    // its place, directly before their fields.
    const QByteArray expected = QByteArray::fromHex("0300ffff00000e00") + QByteArray("CClipboardData")
        + listObjectFields(1) + QByteArray::fromHex("0180") + listObjectFields(22) + QByteArray::fromHex("0180")
        + listObjectFields(333);
    EXPECT_EQ(bytes.toHex(' '), expected.toHex(' '));

    ClipboardObjects back;
    QString problem;
    ASSERT_TRUE(ReadClipboardObjects(bytes, back, &problem)) << problem.toStdString();
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[2]->objectId(), 333);
    EXPECT_EQ(back[1]->sourceProject(), QStringLiteral("/p/Demo"));
    ASSERT_EQ(back[0]->elements().size(), 2u);
    svColor colour;
    // DecodeRecord answers 0 when it succeeds. The letter and the code have to match those the
    // element was encoded with.
    ASSERT_EQ(back[0]->DecodeRecord('L', &colour, back[0]->elements()[0]), 0);
    EXPECT_EQ(colour.BgColor, 'z');
    EXPECT_EQ(back[0]->elements()[1].code, 200);
}

// Fills the text, field length, character set and function index whatever the shape, so that a
// test can see which of them a shape leaves out when written. The type text is also what the copy
// message names.
ClipDrawObject drawObject(int shape)
{
    ClipDrawObject d;
    d.shape = shape;
    d.sourcePageId = 17;
    d.recordId = 99;
    d.left = 1;
    d.top = 2;
    d.right = 30;
    d.bottom = 40;
    d.typeText = QStringLiteral("Type");
    d.colorId = 7;
    d.penOn = true;
    d.fillColorIndex = 3;
    d.lineColorIndex = 4;
    d.penWidthX = 1;
    d.penWidthY = 1;
    d.penColor = 0x00FF00;
    d.charSet = 2;
    d.fieldLength = 8;
    d.defFunctionIndex = 1;
    d.text = QStringLiteral("12345678");
    return d;
}

TEST_F(ClipPayload, PageEditorFormCarriesTheFieldTextByShape)
{
    // Count and class reference 22 bytes; fields 6-23 80 bytes with a type text of 4.
    const int header = 4 + 4 + 1 + int(SourceProjectString(doc).toUtf8().size()) + 4 + 4;
    // These add up to 80, and the 5 is the length byte plus the four letters of "Type". Changing
    // typeText in drawObject moves the element count, and this sum has to follow.
    const int fields = 12 + 16 + 5 + 12 + 2 + 12 + 8 + 8 + 1 + 4;
    struct Case {
        int shape;
        QString text;  // the field text carried; null for none
        // The character set and function index expected after reading, which are 0 where the shape
        // does not carry what drawObject set.
        int charSet;
        int function;
    };
    // A null text means no field text in the bytes at all, while the empty one still costs its
    // length byte. Shape 5 keeps the text and the character set but loses the function index,
    // which only the dynamic field brings back.
    const Case cases[] = {
        {DrawShape::Rectangle, QString(), 0, 0},
        {DrawShape::Bitmap, QString(), 0, 0},
        {DrawShape::Text, QStringLiteral(""), 0, 0},
        {DrawShape::DynamicField, QStringLiteral("12345678"), 2, 1},
        {5, QStringLiteral("12345678"), 2, 0},
    };
    for (const Case& c : cases) {
        // Each pass expects exactly one message, the one that constructing the object from the
        // document writes, so lines of the pass before must go.
        output.lines.clear();
        ClipboardObjects objects;
        objects.push_back(std::make_unique<CClipboardData>(doc, drawObject(c.shape)));
        ASSERT_EQ(output.lines.size(), 1u);
        EXPECT_EQ(output.lines[0].text, QStringLiteral("Copied to the clipboard: Type"));
        EXPECT_EQ(output.lines[0].tab, 1);
        // Has to be taken before the write, because writing a page-editor object empties its
        // elements.
        const quint32 elements = quint32(objects[0]->elements().size());
        const QByteArray bytes = WriteClipboardObjects(objects);
        // Nothing for a null text, 1 for the empty one and 9 for "12345678". This offset is what
        // tells null from empty; the comparison of the texts further down treats both as equal.
        const int textBytes = c.text.isNull() ? 0 : 1 + int(c.text.toUtf8().size());
        // The element count follows the field text directly.
        const int countAt = 22 + header + fields + textBytes;
        // Stops here when the payload is too short to hold a count at that place.
        ASSERT_GE(bytes.size(), countAt + 4) << c.shape;
        EXPECT_EQ(bytes.mid(countAt, 4), le32(qint32(elements))) << c.shape;

        ClipboardObjects back;
        ASSERT_TRUE(ReadClipboardObjects(bytes, back)) << c.shape;
        const ClipDrawObject& d = back[0]->drawObject();
        EXPECT_EQ(back[0]->form(), 1);
        EXPECT_EQ(back[0]->objectType(), c.shape);
        EXPECT_EQ(d.sourcePageId, 17);
        EXPECT_EQ(d.bottom, 40);
        EXPECT_EQ(d.penColor, 0x00FF00);
        EXPECT_EQ(d.fieldLength, c.text.isEmpty() ? 0 : 8) << c.shape;
        EXPECT_EQ(d.charSet, c.charSet) << c.shape;
        EXPECT_EQ(d.defFunctionIndex, c.function) << c.shape;
        EXPECT_EQ(d.text, c.text.isNull() ? QString() : c.text) << c.shape;
    }
}

TEST_F(ClipPayload, PageEditorObjectGivesUpItsElementsWhenWritten)
{
    ClipboardObjects objects;
    objects.push_back(std::make_unique<CClipboardData>(doc, drawObject(DrawShape::Rectangle)));
    svColor colour;
    // Gives the object an element of its own, so that the first write surely has something to take
    // away.
    objects[0]->EncodeRecord('D', &colour, 121);
    const QByteArray first = WriteClipboardObjects(objects);
    EXPECT_TRUE(objects[0]->elements().empty());
    const QByteArray second = WriteClipboardObjects(objects);
    EXPECT_LT(second.size(), first.size());
    // The second write ends in an element count of zero with no element after it. An object meant
    // to be written twice therefore needs its elements encoded again.
    EXPECT_EQ(second.right(4), le32(0));
}

// Holds a good payload and the check for a refusal. The damage tests go through paste(), so they
// see the message to the user as well as the result.
class ClipPayloadDamage : public ClipFixture {
protected:
    // One object of each form, so that cutting the bytes passes through both layouts.
    QByteArray golden()
    {
        ClipboardObjects objects;
        objects.push_back(listObject(42));
        objects.push_back(std::make_unique<CClipboardData>(doc, drawObject(DrawShape::DynamicField)));
        svFUNCT f;
        // 300 characters are more than one length byte can count, which brings a longer text into
        // the payload.
        f.FktParameter = QString(300, u'p');
        objects[1]->EncodeRecord('D', &f, 120);
        // Building the page-editor object has reported a copy. Without this the caller could not
        // check that reading adds no line.
        output.lines.clear();
        return WriteClipboardObjects(objects);
    }
    // The payload through clipboard data, as the paste reads it.
    bool paste(const QByteArray& bytes, ClipboardObjects& objects)
    {
        QMimeData mime;
        mime.setData(QStringLiteral("application/x-test"), bytes);
        return ReadClipboardPayload(&mime, QStringLiteral("application/x-test"), objects);
    }
    // A refusal means a false result, no objects kept, not even those before the damage, and
    // exactly one bold line on tab 1.
    void expectRefused(const QByteArray& bytes, const std::string& what)
    {
        output.lines.clear();
        ClipboardObjects objects;
        EXPECT_FALSE(paste(bytes, objects)) << what;
        EXPECT_TRUE(objects.empty()) << what;
        // Guards the access to lines[0]. A failed ASSERT leaves only this helper, so the calling
        // test goes on with its next case.
        ASSERT_EQ(output.lines.size(), 1u) << what;
        EXPECT_EQ(output.lines[0].tab, 1);
        EXPECT_TRUE(output.lines[0].bold) << what;
        EXPECT_TRUE(output.lines[0].text.startsWith(QStringLiteral("The clipboard data cannot be read"))) << what;
    }
};

TEST_F(ClipPayloadDamage, GoldenPayloadCutAtEveryLengthIsRefused)
{
    const QByteArray bytes = golden();
    ClipboardObjects objects;
    // The whole payload must be readable first; otherwise the refusals below would prove nothing
    // about the cuts.
    ASSERT_TRUE(paste(bytes, objects));
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_TRUE(output.lines.empty());
    // Starts at 0: a format that is present but has no bytes is refused with a message, unlike a
    // format that is absent, which is passed over silently.
    for (qsizetype n = 0; n < bytes.size(); ++n)
        expectRefused(bytes.left(n), "cut at " + std::to_string(n));
    expectRefused(bytes + '\0', "a byte too many");
}

TEST_F(ClipPayloadDamage, HugeCountsAndForeignClassesAreRefused)
{
    const QByteArray head = QByteArray::fromHex("0100ffff00000e00") + "CClipboardData";
    // Ends just before the element count, so each case adds its own.
    const QByteArray fields = le32(0) + le32(23) + str("x") + le32(0) + le32(1);
    expectRefused(QByteArray::fromHex("ffffffffff7f"), "object count");
    expectRefused(QByteArray::fromHex("ffff") + head.mid(2) + fields + le32(0), "object count 65535");
    // Over two billion elements are announced and a single byte follows. The count must not be
    // believed before the data bears it out.
    expectRefused(head + fields + le32(0x7FFFFFFF) + "L", "element count");
    expectRefused(head + le32(0) + le32(23) + QByteArray::fromHex("ffffffff00000010") + "x", "string length");
    // The name keeps its length of 14 and differs only in the last letter, so the name itself has
    // to be compared.
    expectRefused(QByteArray::fromHex("0100ffff00000e00") + "CClipboardDatX" + fields + le32(0), "class name");
    // Refers back to a class although none has been spelled out yet.
    expectRefused(QByteArray::fromHex("01000180") + fields + le32(0), "class reference first");
    expectRefused(head + le32(7) + le32(23) + str("x") + le32(0) + le32(1) + le32(0), "form 7");
}

TEST_F(ClipPayloadDamage, BadRecordTextsAreRefused)
{
    const QByteArray head = QByteArray::fromHex("0100ffff00000e00") + "CClipboardData";
    const QByteArray fields = le32(0) + le32(23) + str("x") + le32(0) + le32(1);
    // Wraps one element in an otherwise complete list object. The code goes in low byte first, so
    // 999 becomes e7 03.
    auto withElement = [&](qint16 code, const QByteArray& values, const QByteArray& lengths) {
        return head + fields + le32(1) + 'L' + char(code & 0xFF) + char((code >> 8) & 0xFF) + str(values) + str(lengths);
    };
    // The first field takes "5", and the second then asks for nine characters where four are left.
    expectRefused(withElement(121, "51234", "1|9|0|0|0|0|"), "length past the values");
    // Five lengths, where a record of code 121 has six.
    expectRefused(withElement(121, "51234", "1|4|0|0|0"), "lengths cut short");
    expectRefused(withElement(121, "5abcd", "1|4|0|0|0|0|"), "number");
    expectRefused(withElement(121, "5123zz", "1|4|2|0|0|0|"), "byte of two characters");
    expectRefused(withElement(999, "", ""), "unknown record code");
    // A page whose name fits its 32 characters is read; one of 40 cannot come from a copy.
    CClipboardData encoder;
    svFTAST row;
    row.CommonID = 1;
    row.Name = QString(32, u'n');
    encoder.EncodeRecord('L', &row, 5);
    const QByteArray fitting = encoder.elements()[0].values.toUtf8();
    const QByteArray fittingLengths = encoder.elements()[0].lengths.toUtf8();
    // The replacements below work at fixed places: the name at characters 1 to 32 of the values
    // and "1|32|" as the first five of the lengths. If the encoding differed, they would damage
    // something else.
    ASSERT_TRUE(fittingLengths.startsWith("1|32|"));
    QByteArray page = fitting;
    page.replace(1, 32, QByteArray(40, 'n'));
    QByteArray pageLengths = fittingLengths;
    // The length grows along with the name, so values and lengths still agree and only the size of
    // the name is left to refuse.
    pageLengths.replace(0, 5, "1|40|");
    expectRefused(withElement(5, page, pageLengths), "over-long Text");

    ClipboardObjects objects;
    output.lines.clear();
    EXPECT_TRUE(paste(withElement(5, fitting, fittingLengths), objects));
    EXPECT_TRUE(output.lines.empty());
}

// The reason given is that of the first object in order that cannot be read, whatever
// fails after it; a stream of the payload hands out every object before that one, in order.
TEST_F(ClipPayloadDamage, LongPayloadGivesTheFirstDamageInOrder)
{
    constexpr int Count = 1500;
    // Builds the objects anew on each call and changes the chosen ones before writing, so the
    // bytes around a bad record stay well formed.
    auto payload = [](const std::vector<std::pair<int, int>>& damage, bool cut = false) {
        ClipboardObjects objects;
        for (int i = 0; i < Count; ++i)
            objects.push_back(listObject(1000 + i));
        for (const auto& [index, kind] : damage) {
            sClipElement& e = objects[std::size_t(index)]->elements()[0];
            if (kind == 0)
                e.code = 999;
            else
                e.lengths = QStringLiteral("1|9|0|1|0|0|");
        }
        const QByteArray bytes = WriteClipboardObjects(objects);
        // Three bytes less reach only into the last element of the last object; every object
        // before it stays whole.
        return cut ? bytes.left(bytes.size() - 3) : bytes;
    };
    const QString unknown = QStringLiteral("unknown record code 999");
    const QString pastValues = QStringLiteral("VCOLOR: field 2 runs past the values");
    struct Case {
        std::vector<std::pair<int, int>> damage;  // object index, 0 unknown code or 1 bad length
        bool cut;
        QString problem;
    };
    // Damage is listed out of order on purpose. With 1200 and 700 the reason must come from 700,
    // and with a bad code at 900 plus a cut end it must come from 900.
    const Case cases[] = {
        {{{0, 0}}, false, unknown},
        {{{Count - 1, 1}}, false, pastValues},
        {{{1200, 0}, {700, 1}}, false, pastValues},
        {{{1300, 1}, {1250, 0}, {1400, 1}}, false, unknown},
        {{{900, 0}}, true, unknown},
        {{}, true, QStringLiteral("the data ends")},
    };
    for (const Case& c : cases) {
        ClipboardObjects objects;
        QString problem;
        EXPECT_FALSE(ReadClipboardObjects(payload(c.damage, c.cut), objects, &problem)) << c.problem.toStdString();
        EXPECT_TRUE(objects.empty());
        EXPECT_TRUE(problem.startsWith(c.problem)) << problem.toStdString();

        // The number of objects before the first damage: a cut alone leaves 1499, and damage at
        // 1200 and 700 leaves 700.
        int intact = c.cut ? Count - 1 : Count;
        for (const auto& [index, kind] : c.damage)
            intact = std::min(intact, index);
        ClipboardObjectStream stream(payload(c.damage, c.cut));
        int handed = 0;
        // next() gives null at the first object that cannot be read, and the ids show that none
        // was skipped or swapped before it.
        while (auto object = stream.next())
            ASSERT_EQ(object->objectId(), 1000 + handed++);
        EXPECT_EQ(handed, intact) << c.problem.toStdString();
        // A refused stream counts as finished too, so finished() alone does not tell success from
        // damage; refused() does.
        EXPECT_TRUE(stream.finished());
        EXPECT_TRUE(stream.refused());
    }
    {
        ClipboardObjectStream whole(payload({}));
        EXPECT_EQ(whole.count(), quint32(Count));
        int handed = 0;
        while (auto object = whole.next())
            ASSERT_EQ(object->objectId(), 1000 + handed++);
        EXPECT_EQ(handed, Count);
        EXPECT_FALSE(whole.refused());
        // One left after its first object stops its reader.
        ClipboardObjectStream left(payload({}));
        ASSERT_NE(left.next(), nullptr);
    }

    ClipboardObjects objects;
    ASSERT_TRUE(ReadClipboardObjects(payload({}), objects));
    ASSERT_EQ(objects.size(), std::size_t(Count));
    for (int i = 0; i < Count; ++i) {
        ASSERT_EQ(objects[std::size_t(i)]->objectId(), 1000 + i);
        svColor colour;
        ASSERT_EQ(objects[std::size_t(i)]->DecodeRecord('L', &colour, objects[std::size_t(i)]->elements()[0]), 0);
        EXPECT_EQ(colour.ID, 1000 + i);
    }
}

// Objects that bring the same PLC variable share its decoding; one that differs decodes its
// own.
TEST_F(ClipPayload, ObjectsBringingTheSamePlcVariableShareItsDecoding)
{
    const QString names[] = {QStringLiteral("PC_A"), QStringLiteral("PC_B"), QStringLiteral("PC_A"),
                             QStringLiteral("PC_C"), QStringLiteral("PC_A")};
    ClipboardObjects written;
    qint32 id = 0;
    for (const QString& name : names) {
        auto data = std::make_unique<CClipboardData>();
        data->SetHeader(0, 23, QStringLiteral("/p/Demo"), 0, ++id);
        svPC pc;
        // Every PC_A gets the same id 11, while the others get 11 plus their position, 13 for PC_B
        // and 15 for PC_C. The object headers differ throughout, so sharing can depend only on the
        // record.
        pc.CommonID = name == names[0] ? 11 : 11 + id;
        pc.Name = name;
        data->EncodeRecord('L', &pc, 27);
        written.push_back(std::move(data));
    }
    ClipboardObjects objects;
    ASSERT_TRUE(ReadClipboardObjects(WriteClipboardObjects(written), objects));
    ASSERT_EQ(objects.size(), 5u);
    // Compares addresses, since equal contents would not show that the decoding is shared.
    const auto decoded = [&](std::size_t i) { return objects[i]->elements()[0].decoded.get(); };
    EXPECT_EQ(decoded(0), decoded(2));
    EXPECT_EQ(decoded(0), decoded(4));
    EXPECT_NE(decoded(0), decoded(1));
    EXPECT_NE(decoded(0), decoded(3));
    // Shared or not, each object must still give back its own name.
    for (std::size_t i = 0; i < objects.size(); ++i) {
        svPC pc;
        ASSERT_EQ(objects[i]->DecodeRecord('L', &pc, objects[i]->elements()[0]), 0);
        EXPECT_EQ(pc.Name, names[i]) << i;
    }
}

TEST_F(ClipPayload, EmptyOrMissingFormatReadsNothingSilently)
{
    QMimeData mime;
    ClipboardObjects objects;
    // Without the format, or without any clipboard data, there is nothing to paste. That gives
    // false but is no damage, so no message appears.
    EXPECT_FALSE(ReadClipboardPayload(&mime, QStringLiteral("application/x-test"), objects));
    EXPECT_FALSE(ReadClipboardPayload(nullptr, QStringLiteral("application/x-test"), objects));
    EXPECT_TRUE(output.lines.empty());
}

}  // namespace
