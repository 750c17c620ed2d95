#pragma once
// The demo project (a graphic panel with English and German) with helpers to write and
// read language rows directly.
#include "CDaoUserRecordset.h"
#include "Database.h"
#include "SheetFixture.h"

namespace langtest {

class LanguageFixture : public SheetFixture {
protected:
    CDaoUserRecordset& languages() { return *doc->recordset(TabLnguDef); }
    svLNGUDEFTAB language(qint32 number)
    {
        svLNGUDEFTAB row;
        EXPECT_EQ(languages().Read(number, &row), 0) << number;
        return row;
    }
    // Adds languages numbered from..to as copies of language 1.
    void addLanguages(int from, int to, qint16 width1 = -1)
    {
        for (int number = from; number <= to; ++number) {
            svLNGUDEFTAB row = language(1);
            row.CommonID = number;
            row.Name = QStringLiteral("L%1").arg(number);
            row.PromID = 0;
            row.State = 0;
            if (width1 >= 0)
                row.Width1 = width1;
            ASSERT_EQ(languages().Write(number, &row), 0);
        }
        languages().Requery();
    }
    void exec(const char* sql)
    {
        dao::Error error;
        ASSERT_TRUE(doc->GetDatabase()->execute(QByteArray(sql), &error)) << str(error.message);
    }
    int promptsWith(const QString& text) const
    {
        int count = 0;
        for (const auto& p : prompts.prompts())
            count += p.text == text ? 1 : 0;
        return count;
    }
};

}  // namespace langtest
