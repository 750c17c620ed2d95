#pragma once
// The demo project with helpers to switch its panel model, count stored rows (soft-deleted
// ones by their negated parent) and find the messages the sheets showed.
#include "CDeviceDll.h"
#include "Database.h"
#include "LanguagePack.h"
#include "SheetFixture.h"
#include "Statement.h"
#include "TestApplication.h"

#include <QApplication>

class ListSheetFixture : public SheetFixture {
protected:
    void SetUp() override
    {
        testApplication();
        SheetFixture::SetUp();
        appContext().activeDocument = doc.get();
    }
    void TearDown() override
    {
        appContext().activeDocument = nullptr;
        SheetFixture::TearDown();
    }
    // "dev___visu.so" "QP-60" (value ranges), "dev___text.so" "QP-21" (text panel).
    void useModel(const char* library, const char* model)
    {
        doc->deviceList().BindAll();
        CDeviceDll* device = doc->deviceList().FindDevice(QString::fromLatin1(library), QString::fromLatin1(model));
        ASSERT_NE(device, nullptr);
        doc->setCurrentDevice(device);
    }
    int rowsOf(const char* table, qint32 parent)
    {
        dao::Error error;
        auto st = doc->GetDatabase()->privateStatement(
            QByteArray("SELECT COUNT(*) FROM \"") + table + "\" WHERE \"ParentID\" = ?", &error);
        if (!st)
            return -1;
        st->bindInt(1, parent);
        return st->step() == SQLITE_ROW ? int(st->columnInt(0)) : -1;
    }
    // Boxes of a numbered message: their caption ends with its number.
    int promptsWith(unsigned textId) const
    {
        const QString number = QStringLiteral(" ") + QString::number(textId);
        int n = 0;
        for (const auto& p : prompts.prompts())
            n += p.caption.endsWith(number);
        return n;
    }
    void refuseInsert(const char* table)
    {
        dao::Error error;
        ASSERT_TRUE(doc->GetDatabase()->execute(QByteArray("CREATE TRIGGER refuse_") + table + " BEFORE INSERT ON \""
                                                    + table + "\" BEGIN SELECT RAISE(ABORT, 'refused'); END",
                                                &error));
    }
    void command(int which, qint32 id)
    {
        doc->setCurrentCommand(which);
        doc->setCurrentObjectId(id);
    }
};
