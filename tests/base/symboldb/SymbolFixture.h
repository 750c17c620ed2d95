#pragma once
// A project folder with the built language pack, scripted prompts and captured output, and
// helpers that put rows into a symbol table directly.
#include "CDaoUserRecordset.h"
#include "Database.h"
#include "LanguagePack.h"
#include "NameListFixture.h"
#include "ScriptedPrompts.h"
#include "SymbolDatabase.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

class SymbolFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto pack = std::make_shared<LanguagePack>();
        ASSERT_TRUE(pack->load(QStringLiteral(VISTREL_BIN_DIR "/LNGGB.lng")));
        setCurrentLanguagePack(pack);
        setOutputHost(&output);
        folder = dir.path() + QStringLiteral("/Demo/");
    }
    void TearDown() override
    {
        setOutputHost(nullptr);
        setCurrentLanguagePack(nullptr);
    }

    QString file(const QString& name) const { return folder + name; }

    // Appends rows (name, status, value) to a table of the file; value goes to Adr_Offs, or to
    // the bit field of the two bit tables.
    static void addRows(const QString& path, const TableDefinition& def,
                        std::initializer_list<std::tuple<const char*, int, int>> rows)
    {
        dao::Error error;
        auto db = dao::Database::open(path, &error);
        ASSERT_TRUE(db) << error.message.toStdString();
        CDaoUserRecordset set(def, db.get());
        ASSERT_EQ(set.Open(QString(), 0), 0);
        for (const auto& [name, status, value] : rows) {
            if (def.recordType() == typeid(svSymbolMsgBit)) {
                svSymbolMsgBit r{QString::fromUtf8(name), status, value};
                ASSERT_EQ(set.Add(&r), 0);
            } else if (def.recordType() == typeid(svSymbolTrigBit)) {
                svSymbolTrigBit r{QString::fromUtf8(name), status, value};
                ASSERT_EQ(set.Add(&r), 0);
            } else {
                svSymbol r;
                r.Symbolname = QString::fromUtf8(name);
                r.Status = status;
                r.Adr_Type = 2;
                r.Adr_Offs = value;
                ASSERT_EQ(set.Add(&r), 0);
            }
        }
    }

    // Every row of a Symbol_Base-shaped table: name and Adr_Offs, in table order.
    static QList<QPair<QString, int>> rowsOf(const QString& path, const QString& table)
    {
        QList<QPair<QString, int>> out;
        dao::Error error;
        auto db = dao::Database::open(path, &error, dao::Database::Access::ReadOnly);
        if (!db)
            return out;
        const TableDefinition def = SymbolTableDefinition(table, QStringLiteral("Adr_Offs"));
        CDaoUserRecordset set(def, db.get());
        if (set.Open(QString(), 0) != 0)
            return out;
        svSymbol r;
        for (int rc = set.Read(-2, &r); rc == 0; rc = set.Read(-3, &r))
            out.append({r.Symbolname, r.Adr_Offs});
        return out;
    }

    QTemporaryDir dir;
    QString folder;
    ScriptedPrompts prompts;
    OutputLines output;
};
