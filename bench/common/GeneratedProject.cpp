#include "GeneratedProject.h"

#include "CDAOColorSet.h"
#include "CDAOConditionSet.h"
#include "CDaoUserRecordset.h"
#include "CVisuDoc.h"
#include "Database.h"
#include "NewProjekt.h"
#include "ProjectSchema.h"
#include "RemoveTree.h"
#include "Transaction.h"

#include <QDir>
#include <QFileInfo>

#include <vector>

namespace {

const QString Library = QStringLiteral("dev___visu.so");
const QString Model = QStringLiteral("QP-63");

bool fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

class Writer {
public:
    Writer(CVisuDoc& doc, const GeneratedProjectSize& size)
        : m_doc(doc), m_size(size), m_next(doc.projectInfo().MasterID)
    {
    }

    bool run(GeneratedProjectCounts& counts)
    {
        return languages() && variables(counts) && textLists(counts) && pages(counts) && finish();
    }

private:
    qint32 newId() { return m_next++; }
    static bool ok(int rc) { return rc == 0; }

    bool languages()
    {
        CDaoUserRecordset* set = m_doc.recordset(TabLnguDef);
        svLNGUDEFTAB language;
        if (!ok(set->Read(1, &language)))
            return false;
        for (int l = 2; l <= m_size.languages; ++l) {
            language.CommonID = l;
            language.Name = QStringLiteral("Language %1").arg(l);
            language.PromID = qint16(l <= 4 ? l : 0);
            if (!ok(set->Write(0, &language)))
                return false;
        }
        return true;
    }

    qint32 text(DocTable table, const QString& base, qint16 useCount)
    {
        svHEADLINE_TEXT row;
        row.ParentID = newId();
        row.UseCount = useCount;
        for (int l = 0; l < m_size.languages && l < 32; ++l)
            row.text(l) = QStringLiteral("%1 (%2)").arg(base).arg(l + 1);
        return ok(m_doc.recordset(table)->Write(0, &row)) ? row.ParentID : 0;
    }

    // The fields of the pages take the variables in turn (analog, digital, string): each
    // variable is counted as often as a field shows it, so the project is consistent.
    qint16 usesOf(std::size_t index) const
    {
        const std::size_t total = std::size_t(m_size.analog + m_size.digital + m_size.strings);
        const std::size_t fields = std::size_t(m_size.pages) * std::size_t(m_size.fieldsPerPage);
        if (total == 0)
            return 0;
        return qint16(qMin<std::size_t>(32767, fields / total + (index < fields % total ? 1 : 0)));
    }

    bool variables(GeneratedProjectCounts& counts)
    {
        svAMIB analog;
        analog.Comment = QStringLiteral("Measured value");
        analog.Group1 = QStringLiteral(" ");
        analog.Mode = 4;
        analog.Type = 1;
        analog.Oplaus = QStringLiteral("K1000");
        analog.Uplaus = QStringLiteral("K0");
        analog.OplType = analog.UplType = analog.DefType = 'K';
        analog.DefVal = QStringLiteral("0");
        for (int i = 0; i < m_size.analog; ++i) {
            analog.CommonID = newId();
            analog.Name = QStringLiteral("Analog%1").arg(i + 1, 5, 10, QLatin1Char('0'));
            analog.UseCount = usesOf(std::size_t(i));
            if (!ok(m_doc.recordset(TabAmib)->Write(0, &analog)))
                return false;
            m_analog.push_back(analog.CommonID);
        }
        const qint32 off = text(TabDmibText, QStringLiteral("Off"), qint16(qMin(m_size.digital, 32767)));
        const qint32 on = text(TabDmibText, QStringLiteral("On"), qint16(qMin(m_size.digital, 32767)));
        if (!off || !on)
            return false;
        counts.texts += 2;
        svDMIB digital;
        digital.Group1 = QStringLiteral(" ");
        digital.Text_0ID = off;
        digital.Text_1ID = on;
        for (int i = 0; i < m_size.digital; ++i) {
            digital.CommonID = newId();
            digital.Name = QStringLiteral("Digital%1").arg(i + 1, 5, 10, QLatin1Char('0'));
            digital.UseCount = usesOf(std::size_t(m_size.analog + i));
            if (!ok(m_doc.recordset(TabDmib)->Write(0, &digital)))
                return false;
            m_digital.push_back(digital.CommonID);
        }
        svSMIB string;
        string.Group1 = QStringLiteral(" ");
        string.Length = 20;
        for (int i = 0; i < m_size.strings; ++i) {
            string.CommonID = newId();
            string.Name = QStringLiteral("String%1").arg(i + 1, 5, 10, QLatin1Char('0'));
            string.UseCount = usesOf(std::size_t(m_size.analog + m_size.digital + i));
            if (!ok(m_doc.recordset(TabSmib)->Write(0, &string)))
                return false;
            m_strings.push_back(string.CommonID);
        }
        counts.variables = m_size.analog + m_size.digital + m_size.strings;
        return true;
    }

    bool textLists(GeneratedProjectCounts& counts)
    {
        const int perList = qMax(1, m_size.entriesPerTextList);
        svTMIB list;
        list.Group1 = QStringLiteral(" ");
        for (int written = 0, n = 0; written < m_size.textListEntries; ++n) {
            list.CommonID = newId();
            list.Name = QStringLiteral("TextList%1").arg(n + 1, 4, 10, QLatin1Char('0'));
            const int entries = qMin(perList, m_size.textListEntries - written);
            list.Number = qint16(entries);
            if (!ok(m_doc.recordset(TabTmib)->Write(0, &list)))
                return false;
            for (int e = 0; e < entries; ++e, ++written) {
                svTMIBTAB entry;
                entry.ParentID = list.CommonID;
                entry.First = entry.Last = qint16(e);
                entry.IndexID = text(TabTmibText, QStringLiteral("State %1 of list %2").arg(e).arg(n + 1), 1);
                if (!entry.IndexID || !ok(m_doc.recordset(TabTmibTab)->Write(0, &entry)))
                    return false;
                ++counts.texts;
            }
        }
        return true;
    }

    // Colours of a field: one set for each of a few combinations, as real pages reuse them.
    qint32 fieldColours(qint32 owner, int variant)
    {
        svColor colours[3];
        svColor* group[4] = {&colours[0], &colours[1], &colours[2], nullptr};
        for (quint8 state = 0; state < 3; ++state) {
            colours[state].ParentID = owner;
            colours[state].FgColor = quint8(variant % 16);
            colours[state].BgColor = quint8((variant / 16 + state) % 16);
            colours[state].State = state;
        }
        if (m_size.rawGroups) {
            for (svColor& colour : colours) {
                if (!ok(m_doc.GetColorSet()->CDaoUserRecordset::Write(0, &colour)))
                    return 0;
            }
            return owner;
        }
        return ok(m_doc.GetColorSet()->Write(group)) ? colours[0].ParentID : 0;
    }

    // A condition group written as it comes; its id.
    qint32 rawConditions(int count, int variant)
    {
        const qint32 group = newId();
        for (int i = 0; i < count; ++i) {
            svCondition condition;
            condition.ParentID = group;
            condition.MibType = 'D';
            condition.MibID = variant % 50 + i;
            condition.Condition = quint8(i);
            if (!ok(m_doc.GetConditionSet()->CDaoUserRecordset::Write(0, &condition)))
                return 0;
        }
        return group;
    }

    bool pages(GeneratedProjectCounts& counts)
    {
        std::size_t variable = 0;
        const std::size_t total = m_analog.size() + m_digital.size() + m_strings.size();
        for (int p = 0; p < m_size.pages; ++p) {
            svFTAST page;
            page.CommonID = newId();
            page.Name = QStringLiteral("Page%1").arg(p + 1, 4, 10, QLatin1Char('0'));
            page.Group1 = QStringLiteral(" ");
            page.MenuKey = qint16(p % 100);
            page.DDIBID = page.CommonID;
            page.HeadlineID = text(TabHeadlineText, page.Name, 1);
            svColor colour;
            colour.ParentID = page.CommonID;
            colour.BgColor = 15;
            const bool stored = m_size.rawGroups ? ok(m_doc.GetColorSet()->CDaoUserRecordset::Write(0, &colour))
                                                 : ok(m_doc.GetColorSet()->Write(0, &colour));
            if (!page.HeadlineID || !stored)
                return false;
            page.ColorID = colour.ParentID;
            if (m_size.rawGroups && !(page.DarkID = rawConditions(2, p)))
                return false;
            if (!ok(m_doc.recordset(TabFtast)->Write(0, &page)))
                return false;
            ++counts.texts;
            for (int f = 0; f < m_size.fieldsPerPage; ++f) {
                svDDIB display;
                display.ParentID = page.CommonID;
                display.ID = display.FieldID = newId();
                display.ColorID = fieldColours(display.ID, (p + f) % 64);
                if (m_size.rawGroups && f % 5 == 0 && !(display.ConditionID = rawConditions(1, p + f)))
                    return false;
                if (!display.ColorID || !ok(m_doc.recordset(TabDdib)->Write(0, &display)))
                    return false;
                svFIELD field;
                field.ParentID = display.ID;
                if (total > 0) {
                    const std::size_t v = variable++ % total;
                    if (v < m_analog.size()) {
                        field.MibID = m_analog[v];
                        field.MibType = 'A';
                    } else if (v < m_analog.size() + m_digital.size()) {
                        field.MibID = m_digital[v - m_analog.size()];
                        field.MibType = 'D';
                    } else {
                        field.MibID = m_strings[v - m_analog.size() - m_digital.size()];
                        field.MibType = 'S';
                    }
                }
                field.Type = 'O';
                field.Display = 1;
                field.Length = 8;
                field.Left = qint16((f % 4) * 150);
                field.Top = qint16((f / 4) * 24);
                field.Right = qint16(field.Left + 140);
                field.Bottom = qint16(field.Top + 20);
                if (!ok(m_doc.recordset(TabField)->Write(0, &field)))
                    return false;
                ++counts.fields;
            }
            ++counts.pages;
        }
        return true;
    }

    bool finish()
    {
        svCommon& info = m_doc.projectInfo();
        info.MasterID = m_next;
        return ok(m_doc.GetProjectInfoSet()->Write(-2, &info));
    }

    CVisuDoc& m_doc;
    const GeneratedProjectSize& m_size;
    qint32 m_next;
    std::vector<qint32> m_analog, m_digital, m_strings;
};

}  // namespace

bool BuildGeneratedProject(const QString& databasePath, const QString& deviceFolder, const GeneratedProjectSize& size,
                       QString* error, GeneratedProjectCounts* counts)
{
    const QFileInfo database(databasePath);
    if (!QDir().mkpath(database.absolutePath()))
        return fail(error, QStringLiteral("cannot make the folder %1").arg(database.absolutePath()));
    const QString projectFolder = database.absolutePath() + u'/' + database.completeBaseName();
    if (QFileInfo::exists(projectFolder))
        removeTree(projectFolder);

    std::unique_ptr<dao::Database> db;
    if (NewProjekt(database.absoluteFilePath(), db) != 1 || !db)
        return fail(error, QStringLiteral("cannot create %1").arg(databasePath));
    {
        CDaoUserRecordset info(VCOMMON_Def, db.get());
        svCommon common;
        if (info.Read(-2, &common) != 0)
            return fail(error, QStringLiteral("no project information in %1").arg(databasePath));
        common.TargetDLL = Library;
        common.TargetDevice = Model;
        common.LanguageID = 1;
        common.ToolVersion = QStringLiteral("2.0.0");
        if (info.Write(-2, &common) != 0)
            return fail(error, QStringLiteral("cannot write the project information"));
    }

    CVisuDoc doc(deviceFolder);
    if (!doc.AttachProject(std::move(db)))
        return fail(error, QStringLiteral("cannot load %1 as a project").arg(databasePath));
    if (!doc.currentDevice())
        return fail(error, QStringLiteral("the panel model %1 of %2 is not in %3").arg(Model, Library, deviceFolder));

    GeneratedProjectCounts made;
    dao::Transaction transaction(*doc.GetDatabase());
    if (!transaction.isActive() || !Writer(doc, size).run(made))
        return fail(error, QStringLiteral("cannot write the objects of %1").arg(databasePath));
    if (!transaction.commit())
        return fail(error, QStringLiteral("cannot commit %1: %2").arg(databasePath, transaction.error().message));
    if (counts)
        *counts = made;
    return true;
}
