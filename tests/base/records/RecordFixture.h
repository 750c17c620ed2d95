/*
 * Gives each record set test its own database in a temporary folder and records what the code
 * under test would show to a user. Message boxes end up in the scripted prompts, output lines in a
 * capturing host, and reports of a changed document in a counter. The settings file, language
 * pack, output host and record set handlers are shared by the whole process, so set-up installs
 * them before a test and tear-down removes the hooks that would otherwise point into a destroyed
 * fixture. The two table definitions cover the two key styles: rows numbered by the set and rows
 * numbered by the caller.
 */
#pragma once
// Test tables, a fresh database per test, and capture of message boxes and output lines.
#include "CDaoUserRecordset.h"
#include "Database.h"
#include "LanguagePack.h"
#include "OutText.h"
#include "ProgramSettings.h"
#include "QStringPrint.h"
#include "ScriptedPrompts.h"
#include "TableDefinition.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

// A typical object row: owner, own auto-numbered id, texts and every copied type.
struct svObject {
    qint32 ParentID = 0;
    qint32 ID = 0;
    QString Name;
    QString Comment;
    quint8 Kind = 0;
    qint16 Level = 0;
    float Scale = 0;
    qint32 Flag = 0;
    quint8 State = 0;
    QByteArray Data;
};

// Positive keys mean different things here: Read takes the owner in [ParentID], Write and Read_ID
// take the row's [ID]. Name is cut at 31 characters, while the size 0 of Comment and Data sets no
// limit.
inline const TableDefinition VOBJECT_Def = TableDefinition::of<svObject>(
    "VOBJECT", {
                   field<&svObject::ParentID>("[ParentID]", dbLong, 4, dbFixedField, "0"),
                   field<&svObject::ID>("[ID]", dbLong, 4, dbFixedField | dbAutoIncrField, "0"),
                   field<&svObject::Name>("[Name]", dbText, 31, dbVariableField, "Object_0"),
                   field<&svObject::Comment>("[Comment]", dbMemo, 0, dbVariableField, nullptr),
                   field<&svObject::Kind>("[Kind]", dbByte, 1, dbFixedField, "K"),
                   field<&svObject::Level>("[Level]", dbInteger, 2, dbFixedField, "3"),
                   field<&svObject::Scale>("[Scale]", dbSingle, 4, dbFixedField, "1.5"),
                   field<&svObject::Flag>("[Flag]", dbBoolean, 1, dbFixedField, "1"),
                   field<&svObject::State>("[State]", dbByte, 1, dbFixedField, "0"),
                   field<&svObject::Data>("[Data]", dbLongBinary, 0, dbVariableField, nullptr),
               });

// An object table keyed by [CommonID], numbered by the caller.
struct svNamed {
    qint32 CommonID = 0;
    QString Name;
    qint16 UseCount = 0;
};

// [CommonID] has no auto-number flag, so the value in the record is stored, and editing a row can
// change its key. Tests address UseCount by its position, 2, so the field order matters.
inline const TableDefinition VNAMED_Def =
    TableDefinition::of<svNamed>("VNAMED", {
                                               field<&svNamed::CommonID>("[CommonID]", dbLong, 4, dbFixedField, "0"),
                                               field<&svNamed::Name>("[Name]", dbText, 31, dbVariableField, ""),
                                               field<&svNamed::UseCount>("[UseCount]", dbInteger, 2, dbFixedField, "0"),
                                           });

struct OutLine {
    QString text;
    int tab;
    bool bold;
};

// Keeps text, tab and bold of each line, since bold is what separates errors from warnings in the
// tests. The other calls do nothing or return neutral answers.
class LineCapture final : public OutputHost {
public:
    int addMessage(int tab, const QString& text, QRgb, bool, bool bold, bool, bool, bool) override
    {
        lines.append({text, tab, bold});
        return 1;
    }
    int clearEdit(int) override { return 1; }
    void showOutputWindow() override {}
    void pumpMessages() override {}
    QString activeProjectFolder() const override { return {}; }
    bool activeDocumentGenerating() const override { return false; }
    QList<OutLine> lines;
};

class RecordFixture : public ::testing::Test {
protected:
    // A failed ASSERT here makes gtest skip the test body but still run TearDown, which therefore
    // must cope with a half-finished set-up.
    void SetUp() override
    {
        // Output lines stay in the capture, not in an output.txt of the user's data folder.
        ProgramSettings::setFile(dir.filePath(QStringLiteral("vistrel.ini")));
        ProgramSettings::writeInt(QStringLiteral("Flags"), QStringLiteral("OutPutFile"), 0);
        auto pack = std::make_shared<LanguagePack>();
        ASSERT_TRUE(pack->load(QStringLiteral(VISTREL_BIN_DIR "/LNGGB.lng")));
        setCurrentLanguagePack(pack);
        setOutputHost(&output);
        db = makeDb(QStringLiteral("project.mdb"));
        ASSERT_TRUE(db);
        // The handler holds a pointer to this fixture and must be cleared before the fixture dies.
        CDaoUserRecordset::SetModifiedHandler([this] { ++modified; });
    }
    void TearDown() override
    {
        CDaoUserRecordset::SetModifiedHandler(nullptr);
        // Tests may install a name handler of their own; clearing it here keeps it out of the next
        // test.
        CDaoUserRecordset::SetNameUniquifier(nullptr);
        setOutputHost(nullptr);
        setCurrentLanguagePack(nullptr);
    }
    std::unique_ptr<dao::Database> makeDb(const QString& name)
    {
        dao::Error error;
        auto made = dao::Database::create(dir.filePath(name), &error);
        EXPECT_TRUE(made) << str(error.message);
        return made;
    }
    // Message boxes shown so far whose text contains the given text.
    int boxesWith(const QString& text) const
    {
        int n = 0;
        for (const auto& p : prompts.prompts())
            n += p.text.contains(text);
        return n;
    }

    // Declared first so that it is destroyed last: the database below is closed before its folder
    // is removed.
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    LineCapture output;
    std::unique_ptr<dao::Database> db;
    int modified = 0;
};
