// The touch-field sheet's model on the demo project: the predefined functions in the
// field's function buffer, the two-picture list stored, emptied or switched, its picture
// size, and a failing list record that leaves no picture rows behind.
#include "SheetFixture.h"

#include "CDaoUserRecordset.h"
#include "CDrawDynField.h"
#include "CFunctionBuffer.h"
#include "DocumentEditor.h"
#include "FunctionCatalogue.h"
#include "FunctionDefinitions.h"
#include "SharedVocabulary.h"
#include "QStringPrint.h"
#include "SheetProtocol.h"
#include "TouchFieldModel.h"

#include <QDir>
#include <QImage>

namespace {

// Exercises the touch-field model against the project database. Each fixture test opens a model
// through open(), edits its public members or its picture list, stores, and then checks the
// function record in the buffer, the SymLstID of the field, or the rows in VGMIB and VGMIBTAB. The
// model works on the fixture's one field and one buffer, so what a store leaves there is the
// starting point of the next step. Plain SQL beside the model shows what really reached the
// tables. A last test without the fixture compares the model's table of predefined functions with
// the definition files on disk.
class TouchField : public SheetFixture {
protected:
    void SetUp() override
    {
        // The base has to run first, because the editor and the buffer are built from its doc.
        SheetFixture::SetUp();
        editor = std::make_unique<DocumentEditor>(doc.get());
        field = std::make_unique<CDrawDynField>(editor.get(), QRect(10, 10, 60, 40), ShapeTouchField);
        field->InitForKind();
        // setCoords takes corner points, whereas the QRect above takes width and height. The right
        // edge is now 60 and the bottom 40, and the size test counts on these numbers.
        field->m_rcPos.setCoords(10, 10, 60, 40);
        buffer = std::make_unique<CFunctionBuffer>(doc.get());
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp: the field was given the editor, and the editor
        // and the buffer were given doc, so each goes before what it was built on.
        buffer.reset();
        field.reset();
        editor.reset();
        SheetFixture::TearDown();
    }
    // The field and Read() must be given the same list number; 0 means the field has no list yet.
    // A failing Read marks the test as failed, but the model is still opened and returned.
    std::unique_ptr<TouchFieldModel> open(qint32 list)
    {
        field->m_recField.SymLstID = list;
        auto touch = std::make_unique<TouchFieldModel>(doc.get(), *field, *buffer);
        EXPECT_EQ(touch->Read(list), 0);
        touch->Open();
        return touch;
    }
    // Gives the first column of the first row, or -1 when the statement cannot be prepared or
    // yields no row, so a failure is never mistaken for a count of 0.
    long count(const char* sql)
    {
        dao::Error error;
        auto st = doc->GetDatabase()->privateStatement(QByteArray(sql), &error);
        return st && st->step() == SQLITE_ROW ? long(st->columnInt(0)) : -1;
    }
    // True only if the first step already ends with SQLITE_DONE, so it suits statements without
    // result rows; a SELECT that finds a row would give false.
    bool exec(const char* sql)
    {
        dao::Error error;
        auto st = doc->GetDatabase()->privateStatement(QByteArray(sql), &error);
        return st && (st->step() == SQLITE_DONE);
    }
    std::unique_ptr<DocumentEditor> editor;
    std::unique_ptr<CDrawDynField> field;
    std::unique_ptr<CFunctionBuffer> buffer;
};

}  // namespace

TEST_F(TouchField, PredefinedFunctionsFillTheFunctionRecord)
{
    auto touch = open(0);
    EXPECT_EQ(doc->currentObjectType(), 16);
    EXPECT_EQ(doc->currentCommand(), SheetCommand::New);
    touch->kind = TouchFieldModel::SetBit;
    touch->objectId = 123;
    ASSERT_EQ(touch->Store(), 0);
    // This pointer is kept for the loop below, which relies on Store() changing the record in
    // place.
    const svFUNCT* f = buffer->Function();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->FktFile, QStringLiteral("BITSET.FCT"));
    EXPECT_EQ(f->FktID, 1668);
    // The parameter is a letter, the object number and a semicolon, so object 123 becomes D123;
    EXPECT_EQ(f->FktParameter, QStringLiteral("D123;"));
    EXPECT_EQ(f->State, 0x40u);

    // The bit functions write the letter D and the page change writes P, so the same objectId
    // member serves for both: 45 becomes P45; and 7 becomes D7;
    const struct {
        int kind;
        qint32 object;
        const char* file;
        qint32 number;
        const char* parameter;
        quint32 state;
    } steps[] = {{TouchFieldModel::ChangePage, 45, "CHNGPAGE.FCT", 1573, "P45;", 0x80},
                 {TouchFieldModel::ToggleBit, 123, "BITTOG.FCT", 1670, "D123;", 0x80},
                 {TouchFieldModel::ResetBit, 7, "BITRESET.FCT", 1669, "D7;", 0x80}};
    for (const auto& s : steps) {
        touch->kind = s.kind;
        touch->objectId = s.object;
        touch->Store();
        EXPECT_EQ(f->FktFile, QString::fromLatin1(s.file));
        EXPECT_EQ(f->FktID, s.number);
        EXPECT_EQ(f->FktParameter, QString::fromLatin1(s.parameter));
        EXPECT_EQ(f->State, s.state) << "a record keeps the events it had";
        EXPECT_EQ(buffer->DeleteMark(), 0);
    }
    // Opened again the kind is found case-blind.
    buffer->Function()->FktFile = QStringLiteral("bitreset.fct");
    touch->Open();
    EXPECT_EQ(touch->kind, TouchFieldModel::ResetBit);
    EXPECT_EQ(touch->objectId, 7);

    // Choosing no function blanks the file name and raises the delete mark from 0 to 1. The blank
    // name is what Open() finds afterwards, and it must lead back to NoFunction.
    touch->kind = TouchFieldModel::NoFunction;
    touch->Store();
    EXPECT_TRUE(buffer->Function()->FktFile.isEmpty());
    EXPECT_EQ(buffer->DeleteMark(), 1);
    touch->Open();
    EXPECT_EQ(touch->kind, TouchFieldModel::NoFunction);
}

TEST_F(TouchField, NamedListIsStoredEmptiedOneIsNot)
{
    const long before = count("SELECT COUNT(*) FROM VGMIB WHERE CommonID > 0");
    auto touch = open(0);
    // The empty name is what keeps the list from being stored. StoreAll() still reports success,
    // and the field stays at 0.
    touch->list().name.clear();
    ASSERT_EQ(touch->StoreAll(), 0);
    EXPECT_EQ(field->m_recField.SymLstID, 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM VGMIB WHERE CommonID > 0"), before) << "no list record written";

    // A new list without pictures takes its size from the field.
    touch->NewList(QStringLiteral("Door"));
    ASSERT_EQ(touch->StoreAll(), 0);
    // StoreAll() puts the number of the new record into the field, which is how the test learns
    // it.
    const qint32 id = field->m_recField.SymLstID;
    ASSERT_GT(id, 0);
    svGMIB stored;
    ASSERT_EQ(doc->recordset(TabGmib)->Read(id, &stored), 0);
    EXPECT_EQ(stored.Name, QStringLiteral("Door"));
    EXPECT_EQ(stored.State, 0x80);
    // The size is the difference of the field's corners: 60 - 10 = 50 wide and 40 - 10 = 30 high.
    // QRect::width() would give 51, since it counts both edges.
    EXPECT_EQ(stored.XSize, 50);
    EXPECT_EQ(stored.YSize, 30);
    EXPECT_EQ(stored.Number, 0);
    // IndexID stays 0 while the list has no picture; further down, with one picture, it holds the
    // list's own number.
    EXPECT_EQ(stored.IndexID, 0);
    EXPECT_EQ(doc->currentCommand(), SheetCommand::Properties);

    // With a picture the list takes the picture's size.
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(Qt::red);
    // QImage::save() does not create folders, so Grafic must exist first; mkpath also succeeds
    // when it is already there.
    QDir().mkpath(doc->GetProjectFolder() + QStringLiteral("Grafic"));
    ASSERT_TRUE(image.save(doc->GetProjectFolder() + QStringLiteral("Grafic/DoorOpen.png")));
    ASSERT_EQ(touch->list().AddPicture(QStringLiteral("DoorOpen.png")), 0);
    ASSERT_EQ(touch->StoreAll(), 0);
    ASSERT_EQ(doc->recordset(TabGmib)->Read(id, &stored), 0);
    EXPECT_EQ(stored.XSize, 24);
    EXPECT_EQ(stored.YSize, 16);
    EXPECT_EQ(stored.Number, 1);
    EXPECT_EQ(stored.IndexID, id);
    EXPECT_EQ(field->m_recField.SymLstID, id) << "the same list again";
}

TEST_F(TouchField, AnotherListByNameSwitchesWithoutStoringThePrevious)
{
    auto touch = open(0);
    touch->NewList(QStringLiteral("First"));
    ASSERT_EQ(touch->StoreAll(), 0);
    const qint32 first = field->m_recField.SymLstID;
    touch->NewList(QStringLiteral("Second"));
    ASSERT_EQ(touch->StoreAll(), 0);
    const qint32 second = field->m_recField.SymLstID;
    ASSERT_NE(first, second);

    // A second model over the same field; open() first sets the field back from the second list to
    // the first.
    auto again = open(first);
    EXPECT_EQ(doc->currentCommand(), SheetCommand::Properties);
    EXPECT_EQ(doc->currentObjectId(), first);
    again->list().group = QStringLiteral("Edited");
    // Load() replaces the list in the model and drops the unsaved group. The first record is read
    // back below to show that the edit never reached it.
    ASSERT_EQ(again->Load(second), 0);
    EXPECT_EQ(again->listId(), second);
    EXPECT_EQ(again->list().name, QStringLiteral("Second"));
    svGMIB stored;
    ASSERT_EQ(doc->recordset(TabGmib)->Read(first, &stored), 0);
    EXPECT_NE(stored.Group1, QStringLiteral("Edited"));
    ASSERT_EQ(again->StoreAll(), 0);
    EXPECT_EQ(field->m_recField.SymLstID, second);
}

TEST_F(TouchField, AFailingListRecordTakesItsPictureRowsBack)
{
    auto touch = open(0);
    touch->NewList(QStringLiteral("Broken"));
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::green);
    QDir().mkpath(doc->GetProjectFolder() + QStringLiteral("Grafic"));
    ASSERT_TRUE(image.save(doc->GetProjectFolder() + QStringLiteral("Grafic/Lamp.png")));
    ASSERT_EQ(touch->list().AddPicture(QStringLiteral("Lamp.png")), 0);
    // Counted after AddPicture(), so the one row more at the end of the test is written by
    // StoreAll().
    const long rows = count("SELECT COUNT(*) FROM VGMIBTAB");
    // Without this check a failing count would give -1 both here and later, and the comparison
    // would pass without showing anything.
    ASSERT_GE(rows, 0);
    // A TEMP trigger belongs to the connection that creates it, so it must be created on the one
    // the model writes through. ABORT undoes only the refused statement and leaves a transaction
    // open, so picture rows written earlier vanish only if the store itself rolls back.
    ASSERT_TRUE(exec("CREATE TEMP TRIGGER refuse_list BEFORE INSERT ON VGMIB BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // Inserts and updates are both refused, so the list record fails whichever way it is written.
    ASSERT_TRUE(exec("CREATE TEMP TRIGGER refuse_change BEFORE UPDATE ON VGMIB BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_EQ(touch->StoreAll(), -1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM VGMIBTAB"), rows) << "the picture rows are rolled back";
    // The field must not refer to a list whose record was never written.
    EXPECT_EQ(field->m_recField.SymLstID, 0);
    ASSERT_TRUE(exec("DROP TRIGGER refuse_list"));
    ASSERT_TRUE(exec("DROP TRIGGER refuse_change"));
    // The same model is stored again without being reopened, so the list and its picture must have
    // outlived the failure.
    EXPECT_EQ(touch->StoreAll(), 0) << "the sheet can be applied again";
    EXPECT_GT(field->m_recField.SymLstID, 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM VGMIBTAB"), rows + 1);
}

// The program's function folder holds a definition for each predefined touch function,
// found case-blind, offered for the touch events, and giving the function number the
// touch page writes (the function page takes the number from the file).
TEST(TouchFunctionFiles, EachPredefinedFunctionHasItsDefinitionFile)
{
    QStringList events;
    for (const auto& name : c_FunctionEvents)
        events.append(QString::fromLatin1(name));
    FunctionCatalogue catalogue;
    const QString program = QStringLiteral(VISTREL_BIN_DIR "/Funct");
    catalogue.Build(FunctionTarget{}, QString(), program, events);
    // Bits 6, 7 and 8 give 0x40 + 0x80 + 0x100 = 0x1C0. One of them in the file's event mask is
    // enough, and all three lie in the low word, so the high word is not checked.
    const quint32 touchEvents = (1u << 6) | (1u << 7) | (1u << 8);
    // The loop needs the kinds to be consecutive values, with SetBit the first and ChangePage the
    // last.
    for (int kind = TouchFieldModel::SetBit; kind <= TouchFieldModel::ChangePage; ++kind) {
        const TouchFunctionRow& row = TouchFieldModel::FunctionRow(kind);
        const QString file = QString::fromLatin1(row.file);
        SCOPED_TRACE(file.toStdString());
        EXPECT_EQ(catalogue.HasFunctionDefinition(file.toLower()), 1);
        QString path;
        ASSERT_NE(LocateFunctionFile(FunctionFolders{QString(), program, QString()}, file.toLower(), &path), 0);
        quint32 low = 0, high = 0;
        ReadFunctionEvents(path, events, &low, &high);
        EXPECT_NE(low & touchEvents, 0u) << "offered on the touch sheet's function page";
        FunctionDef def;
        svFUNCT function;
        EXPECT_EQ(ReadDefinitionFile(path, QStringLiteral("GB"), def, &function), unsigned(NoIssue));
        EXPECT_EQ(function.FktID, row.number);
        // Must stop the test on failure, because the next line reads the first parameter.
        ASSERT_EQ(def.parameters.size(), 1);
        EXPECT_EQ(def.parameters[0].letter, row.letter);
    }
}
