// The pages and print-records sections: pictures, function texts, fields, callers and
// the sections' order and gates, on projects made in code.
#include "ReportFixture.h"
#include "MessageFormat.h"
#include "ReportPageTexts.h"
#include "ReportTexts.h"
#include "ReportPicture.h"

#include <QRegularExpression>
#include <QtEndian>

using namespace report_test;

namespace {

// Gives each test a project database emptied of its pages, fields, functions and print records.
// The helpers then write the records a test needs, and the test runs a writer on them and compares
// the RTF text it produced. The helpers hand back record ids, so their calls can be nested: a
// function list is made inside the call that makes the key, soft key or variable owning it.
class PagesReport : public ReportFixture {
protected:
    // A failed ASSERT in here ends the setup and makes gtest skip the test body, so no test runs
    // on a half-emptied project.
    void SetUp() override
    {
        ReportFixture::SetUp();
        // Start from no pages, functions or keys with functions, whatever the new project holds.
        for (const TableDefinition* def : {&VFTAST_Def, &VPRINTRECORD_Def, &VDDIB_Def, &VFUNCT_Def, &VSOFTKEY_Def}) {
            // The count itself is not used. The recordset goes to the table first, before the raw
            // SQL below names it.
            CDaoUserRecordset touch(*def, db.get());
            touch.GetRecordCount();
            Error e;
            // Rows whose first column is 0 are kept, as is any row without a positive rowid, so
            // the delete clears the project's entries and not the whole table.
            ASSERT_TRUE(db->execute("DELETE FROM " + def->tableName().toUtf8() + " WHERE rowid > 0 AND " +
                                        def->columnName(0).toUtf8() + " <> 0",
                                    &e))
                << str(e.message);
        }
        CDaoUserRecordset keys(VFASTKEY_Def, db.get());
        keys.GetRecordCount();
        Error e;
        // The keys themselves stay in the project but lose their functions. Otherwise a key of the
        // new project could turn up in the key assignments or as a caller of a page made by a
        // test.
        ASSERT_TRUE(db->execute("UPDATE VFASTKEY SET FktID = 0", &e)) << str(e.message);
        setProjectPages(0, 0);
    }
    using Error = dao::Error;

    // Reads common record -2, changes the two page ids and writes it back, so the other project
    // settings keep their values. An id of 0 means that no such page is set. A failed ASSERT here
    // leaves this helper but not the calling test.
    void setProjectPages(qint32 start, qint32 error)
    {
        CDaoUserRecordset common(VCOMMON_Def, db.get());
        svCommon info;
        ASSERT_EQ(common.Read(-2, &info), 0);
        info.StartPageID = start;
        info.ErrorPageID = error;
        ASSERT_EQ(common.Write(-2, &info), 0);
    }
    // Adds a page and returns its id. The number goes into MenuKey, by which the page chain is
    // ordered. As the tests below use it, state 0 is an ordinary page, 0x20 a window and 16 a part
    // of a print record.
    qint32 page(const QString& name, int number = 0, quint8 state = 0)
    {
        svFTAST p;
        p.Name = name;
        p.MenuKey = qint16(number);
        p.State = state;
        // The id is known after the first write, so the record is written a second time to store
        // it in the two list fields. Without that, field() and softKey() entries made under the
        // page id would not be found through the page.
        const qint32 id = add(VFTAST_Def, p);
        p.DDIBID = p.SoftKeyID = id;  // lists under the page's own id, as the program keeps them
        CDaoUserRecordset(VFTAST_Def, db.get()).Write(id, &p);
        return id;
    }
    // Reads a page, lets the caller change it and writes it back under the same id, which keeps
    // the list ids set by page(). The callback runs before this returns, so it may capture locals
    // by reference.
    void update(qint32 id, const std::function<void(svFTAST&)>& change)
    {
        CDaoUserRecordset set(VFTAST_Def, db.get());
        svFTAST p;
        ASSERT_EQ(set.Read(id, &p), 0);
        change(p);
        ASSERT_EQ(set.Write(id, &p), 0);
    }
    // Adds one function row to the list of the given owner and returns the owner, not the id of
    // the row. That lets the call stand directly as the function id of a key, soft key or
    // variable, with nextId++ supplying a fresh owner.
    qint32 function(qint32 owner, int number, const QString& parameter, const QString& file = QString())
    {
        svFUNCT f;
        f.ParentID = owner;
        f.FktID = qint16(number);
        f.FktParameter = parameter;
        f.FktFile = file;
        EXPECT_EQ(CDaoUserRecordset(VFUNCT_Def, db.get()).Write(0, &f), 0);
        return owner;
    }
    // The index counts from 0 while the report counts soft keys from 1: index 0 is expected as
    // soft key 1 and index 2 as soft key 3.
    void softKey(qint32 page, int index, qint32 fktId)
    {
        svSOFTKEY k;
        k.ParentID = page;
        k.Index = qint16(index);
        k.FktID = fktId;
        EXPECT_EQ(CDaoUserRecordset(VSOFTKEY_Def, db.get()).Write(0, &k), 0);
    }
    qint32 key(const QString& name, qint32 fktId)
    {
        svFASTKEY k;
        k.Name = name;
        k.FktID = fktId;
        return add(VFASTKEY_Def, k);
    }
    // Both state texts get a record of their own even when the text is empty, so the variable
    // refers to existing text records in either case.
    qint32 digital(const QString& name, qint32 fktId = 0, const QString& off = {}, const QString& on = {})
    {
        svDMIB d;
        d.Name = name;
        d.FktID = fktId;
        d.Text_0ID = text(VDMIB_TEXT_Def, off);
        d.Text_1ID = text(VDMIB_TEXT_Def, on);
        return add(VDMIB_Def, d);
    }
    // Stores an English text under a new id and returns that id. One record type serves the
    // different text tables passed in, so a table given here must share its layout.
    qint32 text(const TableDefinition& def, const QString& english)
    {
        svHEADLINE_TEXT t;
        t.ParentID = nextId++;
        t.Text_00 = english;
        EXPECT_EQ(CDaoUserRecordset(def, db.get()).Write(t.ParentID, &t), 0);
        return t.ParentID;
    }
    // A field takes two records: the field itself, tied to the variable by id and kind ('A' or 'D'
    // in these tests), and a list item that places it in a page's list. The comment belongs to the
    // list item, not to the field. The list is given as a page id, since page() uses the same
    // number for both.
    void field(qint32 list, qint32 variable, char kind, int display = 0, qint32 symbolList = 0,
               const QString& comment = {})
    {
        svFIELD f;
        f.ParentID = nextId++;
        f.MibID = variable;
        f.MibType = quint8(kind);
        f.Type = 'I';
        f.Display = quint8(display);
        f.SymLstID = symbolList;
        ASSERT_EQ(CDaoUserRecordset(VFIELD_Def, db.get()).Write(f.ParentID, &f), 0);
        svDDIB item;
        item.ParentID = list;
        item.FieldID = f.ParentID;
        item.Comment = comment;
        ASSERT_EQ(CDaoUserRecordset(VDDIB_Def, db.get()).Write(0, &item), 0);
    }
    // The chain as (page id -> next id), in entry order.
    std::vector<std::pair<qint32, qint32>> chainOf()
    {
        ReportOptions options;
        auto writer = fileWriter(&options);
        CRecordArray chain;
        EXPECT_EQ(writer->BuildPageChain(chain), 0);
        std::vector<std::pair<qint32, qint32>> out;
        for (int i = 0; i < chain.GetSize(); ++i)
            out.emplace_back(chain[i].id, chain[i].next);
        return out;
    }
    // The callers table of one page as "where|by" rows.
    QStringList callers(qint32 pageId, int deviceType = 3)
    {
        // The type is stored in the shared document and stays after the call. Each call sets it
        // again, so a call with 1 does not affect a later call that relies on the default.
        doc.dev.deviceType = deviceType;
        ReportOptions options;
        auto writer = fileWriter(&options);
        CRecordArray chain;
        EXPECT_EQ(writer->BuildPageChain(chain), 0);
        svFTAST p;
        EXPECT_EQ(CDaoUserRecordset(VFTAST_Def, db.get()).Read(pageId, &p), 0);
        // Remembers where the table starts, so that nothing written to the file earlier can be
        // taken for a caller row.
        const qint64 start = writer->m_file.pos();
        EXPECT_EQ(writer->WritePageCallers(p, chain), 0);
        const QByteArray rtf = written(*writer).mid(start);
        QStringList rows;
        // Rows are "{...\fs22\b0\ul0 where\tab by\tab ..."; the title row is bold.
        static const QRegularExpression row(QStringLiteral("\\\\b0\\\\ul0 ([^\\\\]*)\\\\tab ([^\\\\]*)\\\\tab"));
        for (auto m = row.globalMatch(QString::fromUtf8(rtf)); m.hasNext();) {
            const auto match = m.next();
            rows << match.captured(1) + u'|' + match.captured(2);
        }
        return rows;
    }
    QString fct(const QString& name, const QString& body)
    {
        // The first call sets the function folder and creates it, later calls add files to the
        // same one. The path ends in a slash because file names are appended to it directly.
        if (doc.functions.isEmpty()) {
            doc.functions = dir.filePath(QStringLiteral("program/Funct")) + u'/';
            QDir().mkpath(doc.functions);
        }
        // Writes the function file and returns its name, so that the call can be used where the
        // name is needed. An existing file of that name is overwritten.
        QFile file(doc.functions + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(body.toUtf8());
        return name;
    }
    static QString none() { return loadText(ReportText::None); }
    static QString t(unsigned id) { return loadText(id); }
};

// The metafile inside the first picture of an RTF text.
QByteArray firstMetafile(const QByteArray& rtf)
{
    // The hex digits run from behind the 12 characters of the picture tag to the next closing
    // brace. Line breaks among them do no harm, because fromHex skips characters that are not hex
    // digits. Without a picture the result is empty, which callers must check before reading
    // offsets.
    const qsizetype start = rtf.indexOf("\\wmetafile8 ");
    if (start < 0)
        return {};
    const qsizetype from = start + 12;
    return QByteArray::fromHex(rtf.mid(from, rtf.indexOf('}', from) - from));
}

// Metafile numbers are little-endian whatever the host is. Neither reader checks the length, so
// test the size of the array before using them.
quint16 u16(const QByteArray& b, int at) { return qFromLittleEndian<quint16>(b.constData() + at); }
quint32 u32(const QByteArray& b, int at) { return qFromLittleEndian<quint32>(b.constData() + at); }

// ---- Pictures

TEST(ReportPicture, PagePicturesTakeTheirWidthClass)
{
    // Widths 239 and 240 lie on either side of a class limit: one pixel more takes the shown
    // length from 3979 to 5684. Within the call the scale is worked out first and then applied to
    // the same width.
    for (auto [w, shown] : {std::pair{239, 3979}, {240, 5684}, {320, 7390}, {640, 9095}})
        EXPECT_EQ(report_picture::shownLength(w, report_picture::scale(0, w, 100, 0)), shown) << w;
    // A text bitmap: n lines of the point size.
    EXPECT_EQ(report_picture::shownLength(24, report_picture::scale(12, 100, 24, 3)), 3 * 12 * 15);
}

TEST_F(PagesReport, MetafileHoldsTheSixteenColourBitsOfTheImage)
{
    QImage image(5, 3, QImage::Format_RGB32);
    // Two colours are near misses on purpose: (250, 5, 5) and grey 190 are not in the
    // sixteen-colour table and must be mapped to their nearest entries, 9 and 7.
    const QRgb colours[] = {qRgb(0, 0, 0), qRgb(250, 5, 5), qRgb(0, 0, 128), qRgb(255, 255, 255), qRgb(190, 190, 190)};
    const int indexes[] = {0, 9, 4, 15, 7};
    // The colours run diagonally, so every row starts with another one: row 0 gives 0, 9, 4, 15, 7
    // and row 2 gives 4, 15, 7, 0, 9. Swapped, flipped or shifted rows therefore cannot pass.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            image.setPixel(x, y, colours[(x + y) % 5]);
    ReportOptions options;
    auto writer = fileWriter(&options);
    ASSERT_EQ(writer->EmbedBitmap(image, 0, 0, true), 0);
    const QByteArray rtf = written(*writer);
    EXPECT_TRUE(rtf.contains("\\box\\brdrs\\brdrw10\\picscalex")) << rtf.left(400).constData();
    const QByteArray m = firstMetafile(rtf);
    const int stride = 4;  // 5 pixels of 4 bits, padded to 4 bytes
    // Metafile sizes count 16-bit words. The fixed 140 bytes are 94 up to the bitmap, 40 for its
    // header and 6 for the end record; with 64 bytes of colours and 12 of pixels that makes 216
    // bytes, or 108 words.
    const quint32 total = (140 + 4 * 16 + stride * 3) / 2;
    ASSERT_EQ(m.size(), int(total) * 2);
    EXPECT_EQ(u16(m, 0), 1);
    EXPECT_EQ(u16(m, 2), 9);
    EXPECT_EQ(u16(m, 4), 0x0300);
    EXPECT_EQ(u32(m, 6), total);
    // The largest record is the one with the bitmap. It lacks the 66 bytes before it and the 6
    // bytes of the end record, together 72 bytes or 36 words, which leaves 108 - 36 = 72 words.
    EXPECT_EQ(u32(m, 12), total - 36);
    // Window origin, extent (height, width), text and background colour, stretch mode.
    EXPECT_EQ(u16(m, 22), 0x020B);
    EXPECT_EQ(u16(m, 32), 0x020C);
    EXPECT_EQ(u16(m, 34), 3);
    EXPECT_EQ(u16(m, 36), 5);
    EXPECT_EQ(u16(m, 42), 0x0209);
    EXPECT_EQ(u16(m, 52), 0x0201);
    EXPECT_EQ(u32(m, 54), 0xFFFFFFu);
    EXPECT_EQ(u16(m, 62), 0x0107);
    EXPECT_EQ(u16(m, 64), 3);
    EXPECT_EQ(u32(m, 66), total - 36);
    EXPECT_EQ(u16(m, 70), 0x0F43);
    EXPECT_EQ(u32(m, 72), 0xCC0020u);
    // The raster operation ends at byte 76 and is followed by nine 16-bit parameters, 18 bytes, so
    // the bitmap header starts at 94.
    const int header = 76 + 18;
    EXPECT_EQ(u32(m, header), 40u);
    EXPECT_EQ(u32(m, header + 4), 5u);
    EXPECT_EQ(u32(m, header + 8), 3u);
    EXPECT_EQ(u16(m, header + 12), 1);
    EXPECT_EQ(u16(m, header + 14), 4);
    EXPECT_EQ(u32(m, header + 20), 16u * 256);
    // The colour table holds VGA red at 9; the bits run bottom-up, two pixels a byte.
    EXPECT_EQ(u32(m, header + 40 + 4 * 9), 0x00FF0000u);
    const int bits = header + 40 + 64;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            // For pixel (3, 0) this reads row 2 of the stored bits, byte 3 / 2 = 1 within it. As 3
            // is odd, the low half counts, and it must hold index 15, white.
            const quint8 byte = quint8(m.at(bits + (2 - y) * stride + x / 2));
            EXPECT_EQ(x % 2 == 0 ? byte >> 4 : byte & 0x0F, indexes[(x + y) % 5]) << x << "," << y;
        }
    // A metafile ends with an empty record: a size of 3 words and function number 0.
    EXPECT_EQ(u32(m, m.size() - 6), 3u);
    EXPECT_EQ(u16(m, m.size() - 2), 0);
}

TEST_F(PagesReport, TallPicturesAreFittedToThePage)
{
    ReportOptions options;
    auto writer = fileWriter(&options);
    // At the scale for its width this picture would be far longer than a page, so it has to be
    // reduced by its height.
    QImage image(320, 4000, QImage::Format_RGB32);
    image.fill(Qt::white);
    // Starts at the top of the page, where a picture has the most room. The page number is kept to
    // show that fitting the picture does not cause a break.
    writer->m_nPosY = 0;
    const int page = writer->m_nPage;
    ASSERT_EQ(writer->EmbedBitmap(image, 0, 0, false), 0);
    // On the page it starts, with room for the picture's own line and frame below it.
    const int room = writer->m_nHeight - writer->PictureLineReserve();
    EXPECT_LE(writer->m_nPosY, room);
    // The lower limit makes sure the picture is not shrunk more than needed: it has to end within
    // 15 units of the room there is.
    EXPECT_GE(writer->m_nPosY, room - 15);
    EXPECT_GT(writer->PictureLineReserve(), writer->m_nSmallLine);
    EXPECT_EQ(writer->m_nPage, page);
    // After one line it still fits with a small line to spare; after four it goes to the
    // next page, counted there.
    for (const auto& [lines, pages] : {std::pair{1, 0}, {4, 1}}) {
        // The picture before has moved the position, so each pass sets its own start. The first
        // pass expects the same page after one small line, the second expects exactly one new page
        // after four.
        writer->m_nPosY = lines * writer->m_nSmallLine;
        writer->m_bFreshPage = 0;
        const int before = writer->m_nPage;
        ASSERT_EQ(writer->EmbedBitmap(image, 0, 0, false), 0);
        EXPECT_EQ(writer->m_nPage, before + pages) << lines;
    }
}

TEST_F(PagesReport, PanelTextsAreCutIntoLinesOfThePanelWidth)
{
    CDaoUserRecordset languages(VLNGUDEFTAB_Def, db.get());
    svLNGUDEFTAB language;
    ASSERT_EQ(languages.Find(QStringLiteral("[CommonID]"), 1L, &language, true), 0);
    // With a font that does not exist, the character cell comes from the sizes set here, 8 by 10.
    // That makes the expected bitmap heights independent of the fonts on the machine.
    language.Font1 = QStringLiteral("No such panel font");
    language.Width1 = 8;
    language.Height1 = 10;
    ASSERT_EQ(languages.Write(language.CommonID, &language), 0);
    doc.panel = QSize(320, 240);  // 40 characters a line
    // An empty text still takes one line, 81 characters are cut into 40 + 40 + 1, and exactly 40
    // fill one line without an empty one after it.
    for (auto [text, lines] : {std::pair{QString(), 1}, {QString(81, u'x'), 3}, {QString(40, u'x'), 1}}) {
        ReportOptions options;
        auto writer = fileWriter(&options);
        ASSERT_EQ(writer->WritePanelText(0, text, 12, false), 0);
        const QByteArray m = firstMetafile(written(*writer));
        ASSERT_FALSE(m.isEmpty());
        // This offset is the height field of the bitmap header, 8 bytes into it. Three lines of 10
        // pixels must give 30.
        EXPECT_EQ(u32(m, 76 + 18 + 8), quint32(lines * 10)) << text.size();
    }
}

// ---- Function texts

TEST_F(PagesReport, FunctionTextsPrintOneLinePerParameter)
{
    // The key picks the "GB=" lines out of the function files below; with another language none of
    // the expected texts would be found.
    EXPECT_EQ(CReportWriter::GetLanguageKey(), QStringLiteral("GB"));
    const qint32 target = page(QStringLiteral("Target"));
    const QString file = fct(QStringLiteral("Three.fct"),
                             QStringLiteral("[Function]\nGB=Open {page}\n[Parameter1]\nGB=Page\n[Parameter2]\n"
                                            "GB=Delay\n[Parameter3]\nGB=Gone\n"));
    fct(QStringLiteral("Bare.fct"), QStringLiteral("[Function]\nGB=Bare\n"));
    // Lies one level above the function folder, where a name beginning with "..\" would lead. The
    // folder "program" exists by now because fct() has created it, and opening a file does not
    // create folders.
    QFile outside(dir.filePath(QStringLiteral("program/Outside.fct")));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write("[Function]\nGB=Secret\n[Parameter1]\nGB=Leak\n");
    outside.close();
    // Column widths, ended by -1. The number passed along with them to WriteFunctionText is the
    // column in which the function name goes.
    static const int widths[] = {200, 283, 283, 233, -1};
    struct Case {
        QString file;
        QString parameters;
        int result;
        QStringList expected;
    };
    // The first case finds the file in spite of other letter case and gives two values for three
    // parameters, so two lines are printed and the result is -1. Then come a function without
    // parameters, a name that leads out of the folder, and a page id that does not exist, which
    // prints as an empty value. P stands before a page id and K before a plain number.
    const Case cases[] = {
        {QStringLiteral("three.FCT"), QStringLiteral("P%1;K25;").arg(target), -1,
         {QStringLiteral("Open \\{page\\}\\tab"), QStringLiteral("Page\\tab Target\\par"),
          QStringLiteral("Delay\\tab 25\\par")}},
        {QStringLiteral("Bare.fct"), QString(), 0, {QStringLiteral("Bare\\tab"), none() + QStringLiteral("\\tab ") + none()}},
        {QStringLiteral("..\\Outside.fct"), QStringLiteral("K1;"), 0, {none() + QStringLiteral("\\tab ") + none()}},
        {file, QStringLiteral("P99999;K1;K2;"), 0, {QStringLiteral("Page\\tab \\par")}},
    };
    for (const Case& c : cases) {
        ReportOptions options;
        auto writer = fileWriter(&options);
        svFUNCT f;
        f.FktFile = c.file;
        f.FktParameter = c.parameters;
        EXPECT_EQ(writer->WriteFunctionText(f, 2, widths), c.result) << str(c.file);
        const QString rtf = QString::fromUtf8(written(*writer));
        for (const QString& part : c.expected)
            EXPECT_TRUE(rtf.contains(part)) << str(c.file) << ": " << str(part) << "\n" << str(rtf);
        EXPECT_FALSE(rtf.contains(QStringLiteral("Secret")));
        // Counts line ends; the look-ahead keeps \pard from being counted as \par.
        static const QRegularExpression par(QStringLiteral("\\\\par(?!d)"));
        // One line per parameter printed: three with all values given, two where the third is
        // missing, one where there are no parameters. The comparison with the file name respects
        // letter case, so the "three.FCT" case does not count as the full one.
        EXPECT_EQ(rtf.count(par), c.file == file ? 3 : c.result == -1 ? 2 : 1) << str(rtf);
    }
}

TEST_F(PagesReport, AnUpdatedFunctionFileComesBeforeTheProgramsOwn)
{
    fct(QStringLiteral("Go.fct"), QStringLiteral("[Function]\nGB=Old go\n"));
    fct(QStringLiteral("Stay.fct"), QStringLiteral("[Function]\nGB=Program only\n"));
    doc.installedFunctions = dir.filePath(QStringLiteral("installed/Funct")) + u'/';
    QDir().mkpath(doc.installedFunctions);
    // The name is written in three ways, Go.fct in the program folder, GO.FCT here and go.fct in
    // the record, so the search must ignore letter case in both folders.
    QFile updated(doc.installedFunctions + QStringLiteral("GO.FCT"));
    ASSERT_TRUE(updated.open(QIODevice::WriteOnly));
    updated.write("[Function]\nGB=New go\n");
    updated.close();
    static const int widths[] = {200, 283, 283, 233, -1};
    // The first file exists in both folders and must come from the installed one. The second
    // exists in the program folder alone and must still be found there.
    for (auto [file, shown] : {std::pair{"go.fct", "New go"}, {"Stay.fct", "Program only"}}) {
        ReportOptions options;
        auto writer = fileWriter(&options);
        svFUNCT f;
        f.FktFile = QLatin1String(file);
        writer->WriteFunctionText(f, 2, widths);
        EXPECT_TRUE(written(*writer).contains(QByteArray(shown) + "\\tab")) << file << "\n" << written(*writer).constData();
    }
}

TEST_F(PagesReport, APageBreakReindentsTheFunctionName)
{
    fct(QStringLiteral("One.fct"), QStringLiteral("[Function]\nGB=Only\n[Parameter1]\nGB=Value\n"));
    static const int widths[] = {150, 283, 283, 283, -1};
    ReportOptions options;
    auto writer = fileWriter(&options);
    // Leaves 10 units on the page, too few for a text line, so the break comes before the function
    // name is written.
    writer->m_nPosY = writer->m_nHeight - 10;
    svFUNCT f;
    f.FktFile = QStringLiteral("One.fct");
    f.FktParameter = QStringLiteral("K7;");
    ASSERT_EQ(writer->WriteFunctionText(f, 3, widths), 0);
    // After the break the line starts at the margin again, so two tabs must bring the name back to
    // column 3. Without them it would stand under the first column.
    EXPECT_TRUE(written(*writer).contains("\\page\\tab\\tab\\b0\\fs22 Only\\tab"));
}

TEST_F(PagesReport, KeyAssignmentsLeaveOutKeysWithoutFunctions)
{
    fct(QStringLiteral("Go.fct"), QStringLiteral("[Function]\nGB=Go to\n[Parameter1]\nGB=Page\n"));
    const qint32 target = page(QStringLiteral("Target"));
    // The function list is made while the arguments are worked out, and its owner id becomes the
    // key's function id. F2 below gets 0, which means no function.
    key(QStringLiteral("F1 used"), function(nextId++, 1573, QStringLiteral("P%1;").arg(target), QStringLiteral("Go.fct")));
    key(QStringLiteral("F2 idle"), 0);
    ReportOptions options;
    auto writer = fileWriter(&options);
    ASSERT_EQ(writer->WriteKeyAssignments(), 0);
    const QByteArray rtf = written(*writer);
    EXPECT_TRUE(rtf.contains("F1 used\\tab")) << rtf.constData();
    EXPECT_TRUE(rtf.contains("Go to\\tab\\b0\\fs22 Page\\tab Target\\par")) << rtf.constData();
    EXPECT_FALSE(rtf.contains("F2 idle"));
    EXPECT_TRUE(rtf.contains(t(ReportPageText::KeyAssignments).toUtf8()));
}

// ---- Fields

TEST_F(PagesReport, FieldsOfThePageThenOfItsBaseInOneBlock)
{
    const qint32 base = page(QStringLiteral("Base"));
    const qint32 own = page(QStringLiteral("Own"));
    const qint32 empty = page(QStringLiteral("Empty"));
    update(own, [&](svFTAST& p) { p.BPageID = base; });
    svAMIB level;
    level.Name = QStringLiteral("Level");
    const qint32 levelId = add(VAMIB_Def, level);
    field(own, levelId, 'A', 0, 0, QStringLiteral("own field"));
    field(base, levelId, 'A', 0, 0, QStringLiteral("base field"));
    ReportOptions options;
    auto writer = fileWriter(&options);
    // A page with neither fields nor a base page succeeds and leaves no trace, not even the
    // heading. The same writer can therefore be used for the next page, and the counts below start
    // from an empty file.
    ASSERT_EQ(writer->WritePageFields(empty, true), 0);
    EXPECT_TRUE(written(*writer).isEmpty());
    ASSERT_EQ(writer->WritePageFields(own, true), 0);
    const QByteArray rtf = written(*writer);
    const QByteArray heading = (t(ReportPageText::Fields) + u':').toUtf8();
    // The base page's fields continue the block under the one heading, after the page's own
    // fields.
    EXPECT_EQ(rtf.count(heading), 1);
    EXPECT_LT(rtf.indexOf("own field"), rtf.indexOf("base field"));
    EXPECT_GT(rtf.indexOf("own field"), rtf.indexOf(heading));
    EXPECT_TRUE(rtf.contains("Level"));
}

TEST_F(PagesReport, PrintRecordFieldsPerPart)
{
    const qint32 table = page(QStringLiteral("Table part"), 0, 16);
    svAMIB level;
    level.Name = QStringLiteral("Level");
    field(table, add(VAMIB_Def, level), 'A');
    svPRINTRECORD record;
    record.Name = QStringLiteral("Log");
    // Only the table part is given. The head and foot part have no page, so their headings must
    // not appear.
    record.TabPageID = table;
    const qint32 id = add(VPRINTRECORD_Def, record);
    ReportOptions options;
    auto writer = fileWriter(&options);
    // With false the id is that of a print record, whose parts are gone through, and not that of a
    // page.
    ASSERT_EQ(writer->WritePageFields(id, false), 0);
    const QString rtf = QString::fromUtf8(written(*writer));
    EXPECT_TRUE(rtf.contains(t(ReportPageText::TablePart) + u' ' + t(ReportPageText::Fields) + u':'));
    EXPECT_FALSE(rtf.contains(t(ReportPageText::HeadPart)));
    EXPECT_FALSE(rtf.contains(t(ReportPageText::FootPart)));
}

TEST_F(PagesReport, TextListsAndDigitalTextsAreDrawnAsPanelTexts)
{
    const qint32 p = page(QStringLiteral("Fields"));
    svTMIB list;
    list.Name = QStringLiteral("Modes");
    const qint32 listId = add(VTMIB_Def, list);
    // The list refers to itself by its own id, which is known after the first write, hence the
    // second one.
    list.IndexID = listId;
    ASSERT_EQ(CDaoUserRecordset(VTMIB_Def, db.get()).Write(listId, &list), 0);
    for (const char* mode : {"Manual", "Auto", "Service"}) {
        svTMIBTAB range;
        range.ParentID = listId;
        range.IndexID = text(VTMIB_TEXT_Def, QString::fromLatin1(mode));
        ASSERT_EQ(CDaoUserRecordset(VTMIBTAB_Def, db.get()).Write(0, &range), 0);
    }
    svAMIB value;
    value.Name = QStringLiteral("Mode");
    // The variable is analog, but display 7 together with a list id makes it show a text from the
    // list. Each of the three texts is then drawn as a picture of its own.
    field(p, add(VAMIB_Def, value), 'A', 7, listId);
    ReportOptions options;
    auto writer = fileWriter(&options);
    ASSERT_EQ(writer->WritePageFields(p, true), 0);
    QByteArray rtf = written(*writer);
    EXPECT_EQ(rtf.count("\\pict"), 3);
    EXPECT_TRUE(rtf.contains(t(ReportPageText::ListTexts).toUtf8()));
    EXPECT_TRUE(rtf.contains("Modes"));

    // A digital variable whose first function is the page call is a page button.
    const qint32 button = page(QStringLiteral("Buttons"));
    field(button, digital(QStringLiteral("ToStart"), function(nextId++, 8449, QStringLiteral("P%1;").arg(p)),
                          QStringLiteral("off"), QStringLiteral("on")),
          'D');
    const qint32 plain = page(QStringLiteral("Plain"));
    field(plain, digital(QStringLiteral("Pump"), 0, QStringLiteral("off"), QStringLiteral("on")), 'D');
    // Both variables have the same off and on texts and thus two pictures each. What decides the
    // heading is whether the variable calls a page, and the other heading must be absent.
    for (auto [id, heading, other] : {std::tuple{button, ReportPageText::PageButtonTexts, ReportPageText::VariableTexts},
                                      std::tuple{plain, ReportPageText::VariableTexts, ReportPageText::PageButtonTexts}}) {
        auto w = fileWriter(&options);
        ASSERT_EQ(w->WritePageFields(id, true), 0);
        rtf = written(*w);
        EXPECT_TRUE(rtf.contains(t(heading).toUtf8()));
        EXPECT_FALSE(rtf.contains(t(other).toUtf8()));
        EXPECT_EQ(rtf.count("\\pict"), 2);
    }
}

// ---- Callers

TEST_F(PagesReport, ThePageChainIsARingInPageNumberOrder)
{
    EXPECT_TRUE(chainOf().empty());
    // A window is not part of the chain, so a project with nothing but windows has an empty one.
    page(QStringLiteral("Window"), 1, 0x20);
    EXPECT_TRUE(chainOf().empty());
    const qint32 a = page(QStringLiteral("A"), 3);
    const qint32 b = page(QStringLiteral("B"), 1);
    const qint32 c = page(QStringLiteral("C"), 2);
    // Starting at A with number 3, nothing higher follows, so the ring goes around to B (1), then
    // C and D (both 2, C entered first) and back to A.
    const qint32 d = page(QStringLiteral("D"), 2);
    // Without error page: from the smallest id, ascending from its number, then around.
    EXPECT_EQ(chainOf(), (std::vector<std::pair<qint32, qint32>>{{a, b}, {b, c}, {c, d}, {d, a}}));
    // From the error page: numbers from 1 up, equal numbers by entry order.
    setProjectPages(0, d);
    // D is now the start and is left out at its usual place: D, B (1), C (2), A (3) and back to D.
    // The list itself stays in entry order; just the links change.
    EXPECT_EQ(chainOf(), (std::vector<std::pair<qint32, qint32>>{{a, d}, {b, c}, {c, a}, {d, b}}));
    const qint32 only = page(QStringLiteral("Only"));
    Error e;
    // This also removes D, which is still set as the error page. The chain must cope with that and
    // link the one remaining page to itself.
    ASSERT_TRUE(db->execute("DELETE FROM VFTAST WHERE CommonID <> 0 AND CommonID <> " + QByteArray::number(only), &e));
    EXPECT_EQ(chainOf(), (std::vector<std::pair<qint32, qint32>>{{only, only}}));
}

TEST_F(PagesReport, CallersListKeysSoftKeysChainAndHelp)
{
    fct(QStringLiteral("Go.fct"), QStringLiteral("[Function]\nGB=Go\n"));
    const qint32 first = page(QStringLiteral("First"), 1);
    const qint32 second = page(QStringLiteral("Second"), 2);
    const qint32 help = page(QStringLiteral("Help"), 0, 0x20);
    const qint32 lonely = page(QStringLiteral("Lonely"), 0, 0x20);
    update(second, [&](svFTAST& p) { p.HelpID = help; });
    // First is both start and error page, so with two pages the ring is First, Second, First. Next
    // page on First leads to Second, and previous page on Second leads to First.
    setProjectPages(first, first);
    key(QStringLiteral("F5"), function(nextId++, 1573, QStringLiteral("P%1;").arg(second)));
    softKey(first, 0, function(nextId++, 16, QString()));          // next page
    softKey(second, 2, function(nextId++, 15, QString()));         // previous page
    key(QStringLiteral("HELP"), function(nextId++, 25, QString()));
    key(QStringLiteral("ESC"), function(nextId++, 2, QString()));
    const QString softKey1 = formatMessage(t(ReportPageText::SoftKey), {1});
    const QString softKey3 = formatMessage(t(ReportPageText::SoftKey), {3});
    const QString keyText = t(ReportPageText::PanelKey);
    // Keys of the panel are listed before soft keys. A key works on every page and is shown with
    // the general key text, while a soft key is shown with the page it belongs to.
    EXPECT_EQ(callers(second),
              (QStringList{keyText + QStringLiteral("|F5"), QStringLiteral("First|") + softKey1}));
    EXPECT_EQ(callers(first), (QStringList{keyText + QStringLiteral("|ESC"), QStringLiteral("Second|") + softKey3}));
    // A text panel has no chain and no error page.
    EXPECT_EQ(callers(first, 1), (QStringList{none() + u'|' + none()}));
    // A help window is reached from the pages that name it as their help page, so the row shows
    // Second and the HELP key. The window nobody names gets a single row of two "none" texts.
    EXPECT_EQ(callers(help), (QStringList{QStringLiteral("Second|HELP")}));
    EXPECT_EQ(callers(lonely), (QStringList{none() + u'|' + none()}));
}

TEST_F(PagesReport, PageButtonsNameThePageTheyAreOn)
{
    const qint32 target = page(QStringLiteral("Target"), 1);
    const qint32 panel = page(QStringLiteral("Panel"), 2, 0x20);
    // The button lies on a window, which is outside the chain, and must be found all the same. The
    // row names the page the button is on and the variable behind it.
    field(panel, digital(QStringLiteral("Button"), function(nextId++, 8449, QStringLiteral("P%1;").arg(target))), 'D');
    EXPECT_EQ(callers(target),
              (QStringList{QStringLiteral("Panel|") + formatMessage(t(ReportPageText::ByPageButton), {QStringLiteral("Button")})}));
}

// ---- Sections

TEST_F(PagesReport, PagesSectionListsPagesThenWindows)
{
    // Entered first on purpose: in entry order the window would lead the report, but it has to
    // come after the ordinary pages.
    const qint32 window = page(QStringLiteral("A window"), 0, 0x20);
    page(QStringLiteral("B page"), 1);
    page(QStringLiteral("C part"), 0, 16);
    const qint32 keyed = page(QStringLiteral("D page"), 2);
    update(keyed, [](svFTAST& p) { p.Comment = QStringLiteral("with comment"); });
    softKey(keyed, 0, function(nextId++, 16, QString()));
    softKey(window, 0, function(nextId++, 16, QString()));
    ReportOptions options;
    options.pages.picture = options.pages.keys = options.pages.fields = options.pages.callers = 1;
    auto writer = fileWriter(&options);
    ASSERT_EQ(writer->WritePagesSection(), 0);
    const QString rtf = QString::fromUtf8(written(*writer));
    const QString heading = t(ReportPageText::PageHeading);
    const qsizetype b = rtf.indexOf(heading + QStringLiteral("B page"));
    const qsizetype d = rtf.indexOf(heading + QStringLiteral("D page"));
    const qsizetype a = rtf.indexOf(heading + QStringLiteral("A window"));
    EXPECT_TRUE(b >= 0 && b < d && d < a) << b << " " << d << " " << a;
    EXPECT_FALSE(rtf.contains(QStringLiteral("C part")));
    // Both ordinary pages have a soft-key list; the window's is not reported.
    EXPECT_EQ(rtf.count(t(ReportPageText::KeyFunctions)), 2);
    // The window has a soft key too, so a key list written for it would show up behind its heading
    // and fail this check.
    EXPECT_LT(rtf.lastIndexOf(t(ReportPageText::KeyFunctions)), a);
    EXPECT_EQ(rtf.count(QStringLiteral("\\pict")), 3);
    // One rendering for each reported page, two pages and a window. The print-record part must not
    // be rendered either.
    EXPECT_EQ(doc.renders, 3);
    // Each picture under the page-picture heading, text 8753 (the contents heading is another text).
    EXPECT_EQ(rtf.count(t(8753)), 3);
    EXPECT_NE(t(8753), t(ReportText::Contents));
    EXPECT_TRUE(rtf.contains(QStringLiteral("with comment")));
    EXPECT_TRUE(rtf.mid(b, d - b).contains(none()));  // B has no comment
}

TEST_F(PagesReport, PrintRecordsShowTheirBaseLayout)
{
    const qint32 head = page(QStringLiteral("Head"), 0, 16);
    update(head, [](svFTAST& p) { p.Lines = 4; });
    svPRINTRECORD base;
    base.Name = QStringLiteral("Base");
    base.Columns = 80;
    base.Lines = 60;
    base.Border = 5;
    base.HeadPageID = head;
    const qint32 baseId = add(VPRINTRECORD_Def, base);
    svPRINTRECORD derived;
    derived.Name = QStringLiteral("Derived");
    // Differs from the base's 80 so the test can tell whose layout is printed; the base's values
    // are expected for the derived record.
    derived.Columns = 40;
    derived.BPageID = baseId;
    add(VPRINTRECORD_Def, derived);
    svPRINTRECORD hidden;
    hidden.Name = QStringLiteral("Hidden");
    hidden.State = 1;
    add(VPRINTRECORD_Def, hidden);
    ReportOptions options;
    options.printRecords.picture = 1;
    auto writer = fileWriter(&options);
    ASSERT_EQ(writer->WritePrintRecordsSection(), 0);
    const QString rtf = QString::fromUtf8(written(*writer));
    EXPECT_FALSE(rtf.contains(QStringLiteral("Hidden")));
    const qsizetype at = rtf.indexOf(formatMessage(t(ReportPageText::PrintRecordHeading), {QStringLiteral("Derived")}));
    ASSERT_GE(at, 0);
    // Looks from the derived record's heading onwards, because the base's own entry shows the same
    // numbers and would satisfy the checks below.
    const QString part = rtf.mid(at);
    EXPECT_TRUE(part.contains(QStringLiteral("80 (10 cpi)"))) << str(part);
    EXPECT_TRUE(part.contains(QStringLiteral("\\b0 60\\tab")));
    EXPECT_TRUE(part.contains(QStringLiteral("\\b0 5\\tab")));
    // The 4 lines are not stored in a print record; they come from the head page that the base
    // refers to.
    EXPECT_TRUE(part.contains(QStringLiteral("\\b0 4\\tab")));
    EXPECT_TRUE(part.contains(QStringLiteral("\\b0 Base\\tab")));
    // One picture each for Base and Derived; the record with state 1 gets neither an entry nor a
    // picture.
    EXPECT_EQ(rtf.count(QStringLiteral("\\pict")), 2);
}

}  // namespace
