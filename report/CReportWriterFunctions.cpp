// Functions in the report: one function with its parameters, the function lists of
// objects, the key functions of a page and the key assignments section.
#include "CReportWriter.h"

#include "CDaoUserRecordset.h"
#include "CaseBlindLookup.h"
#include "LanguagePack.h"
#include "MessageFormat.h"
#include "PathJoin.h"
#include "PrivateProfile.h"
#include "PumpPendingMessages.h"
#include "ReportPageTexts.h"
#include "ReportTexts.h"

#include <QFileInfo>

#include <algorithm>

// Gives the key under which the definition files hold texts in the current language. The pack's
// upper-cased file name is compared with four known ones: "lnggb.dll" gives "GB". Any other pack
// gives its whole file name, extension included, and no pack gives an empty string.
QString CReportWriter::GetLanguageKey()
{
    const std::shared_ptr<const LanguagePack> pack = currentLanguagePack();
    if (!pack || pack->path().isEmpty())
        return QString();
    const QString name = QFileInfo(pack->path()).fileName().toUpper();
    for (const char* key : {"D", "GB", "F", "NL"}) {
        const QString lng = QStringLiteral("LNG") + QLatin1String(key);
        if (name == lng + QStringLiteral(".LNG") || name == lng + QStringLiteral(".DLL"))
            return QLatin1String(key);
    }
    return name;
}

// The function's name from its definition file: an updated one in the installation's
// function folder, else the program's. A file name that would leave the folder counts as a
// missing file.
QString CReportWriter::functionName(const svFUNCT& function, QString* path) const
{
    path->clear();
    const QString file = toSlashes(function.FktFile.trimmed());
    // The first folder that holds the file wins, so the order of this list is what lets an updated
    // definition replace the program's.
    for (const QString& folder : {m_doc.installedFunctionFolder(), m_doc.functionFolder()}) {
        if (folder.isEmpty() || file.isEmpty())
            continue;
        const QString found = findCaseBlind(folder, file);
        if (!found.isEmpty() && QFileInfo(found).isFile()) {
            *path = found;
            break;
        }
    }
    if (path->isEmpty())
        return QString();
    // Reads the entry named after the language in the [Function] section. A file without that
    // entry gives an empty name, yet *path stays set, so the caller can still read the parameters.
    return PrivateProfile(*path).getString(QStringLiteral("Function"), GetLanguageKey(), QString(), 255);
}

// Writes the function's name in column count - 1 and its parameters as label and value in columns
// count and count + 1, so widths needs at least count + 2 entries. WriteFunctionList passes 1 for
// its three columns; the key sections pass 2 because a key column comes first.
int CReportWriter::WriteFunctionText(const svFUNCT& function, int count, const int* widths)
{
    if (m_bToFile)
        WriteTabStops(widths);
    const QString key = GetLanguageKey();
    QString path;
    const QString name = functionName(function, &path);
    QString parameters = function.FktParameter;
    std::unique_ptr<PrivateProfile> definition;
    if (!path.isEmpty())
        definition = std::make_unique<PrivateProfile>(path);

    SelectReportFont(11, false, false);
    // A result of 0 means a new page was started. The tabs the caller wrote are then on the old
    // page, so count - 1 of them are repeated here to bring the name back to its column.
    if (!EnsureLineRoom())
        for (int i = 0; i < count - 1; ++i)
            WriteRtfCode(7);
    const QString fitted = FitText(widths[count - 1], name);
    // RTF gives font sizes in half points, so \fs22 is the 11 points selected above. No line end
    // follows, because the first parameter goes on the same line.
    if (m_bToFile)
        Write("\\b0\\fs22 " + EscapeRtf(fitted) + "\\tab");
    else
        PrintText(ColumnOffset(count - 1, widths), m_nPosY, fitted);

    // Finishes the current line with a label and a value and moves the position down, which
    // writing the name does not do.
    auto writeLine = [&](const QString& label, const QString& value) {
        const QString l = FitText(widths[count], label);
        const QString v = FitText(widths[count + 1], value);
        if (m_bToFile) {
            Write("\\b0\\fs22 " + EscapeRtf(l) + "\\tab " + EscapeRtf(v) + "\\par");
        } else {
            PrintText(ColumnOffset(count, widths), m_nPosY, l);
            PrintText(ColumnOffset(count + 1, widths), m_nPosY, v);
        }
        m_nPosY += LineHeight();
    };
    int n = 1;
    // The definition file decides how many parameters there are: Parameter1, Parameter2 and so on
    // until one has no label in this language. Each takes the next part of FktParameter up to a
    // semicolon. With "a;b;" the first takes "a" and leaves "b;". A missing semicolon, even after
    // the last value, returns -1.
    for (;; ++n) {
        const QString label =
            definition ? definition->getString(QStringLiteral("Parameter%1").arg(n), key, QString(), 255) : QString();
        if (label.isEmpty())
            break;
        PumpPendingMessages();
        if (m_nError)
            return m_nError;
        const qsizetype end = parameters.indexOf(u';');
        if (end < 0)
            return -1;
        const QString token = parameters.left(end);
        parameters = parameters.mid(end + 1);
        // The first parameter shares the line with the name. Later ones start a line of their own,
        // and in the file count tabs carry them past the name column; on the printer the column
        // offset does that.
        if (n > 1) {
            EnsureLineRoom();
            for (int i = 0; i < count; ++i)
                WriteRtfCode(7);
        }
        writeLine(label, GetReferenceName(token, false, 0));
    }
    // No parameter was found, or there is no definition file. The line holding the name is still
    // open, so "none" in both columns completes it.
    if (n == 1)
        writeLine(loadText(ReportText::None), loadText(ReportText::None));
    return 0;
}

// Writes the functions stored under one key as a table. The heading follows from m_nContentsKind,
// so that must be set for the current section beforehand; kinds not listed get an empty heading. A
// key of 0 or less writes nothing.
int CReportWriter::WriteFunctionList(qint32 key)
{
    static const int widths[] = {335, 333, 332, -1};
    if (key <= 0)
        return 0;
    const ReportProjectIndex* index = ProjectIndex();
    QString heading;
    switch (m_nContentsKind) {
    case 2:
    case 3:
    case 4: heading = loadText(ReportPageText::MessageFunctions); break;
    case 5: heading = loadText(ReportPageText::PageFunctions); break;
    case 21: heading = loadText(ReportPageText::VariableFunctions); break;
    default: break;
    }
    BeginBlock(1);
    WriteHeading(12, true, false, heading);
    SkipLines(2);
    WriteTableRow(true, 3, widths,
                  {loadText(ReportPageText::FunctionColumn), loadText(ReportPageText::ParameterColumn),
                   loadText(ReportPageText::ValueColumn)});
    SkipLines(1);
    if (index)
        for (const svFUNCT* f : index->functionsOf(key))
            WriteFunctionText(*f, 1, widths);
    EndBlock(2);
    return 0;
}

// Lists the soft keys of a page that have a function, each with a line for the key and its
// functions below. A page without a soft key set writes nothing.
int CReportWriter::WritePageKeyFunctions(const svFTAST& page)
{
    static const int widths[] = {150, 283, 283, 283, -1};
    if (page.SoftKeyID <= 0)
        return 0;
    const ReportProjectIndex* index = ProjectIndex();
    BeginBlock(1);
    WriteHeading(12, true, false, loadText(ReportPageText::KeyFunctions));
    SkipLines(2);
    WriteTableRow(true, 4, widths,
                  {loadText(ReportPageText::SoftKeyColumn), loadText(ReportPageText::FunctionColumn),
                   loadText(ReportPageText::ParameterColumn), loadText(ReportPageText::ValueColumn)});
    SkipLines(1);
    if (index) {
        for (const svSOFTKEY* key : index->softKeysOf(page.SoftKeyID)) {
            if (key->FktID <= 0)
                continue;
            PumpPendingMessages();
            // Index counts from 0 while the report counts from 1, so index 0 is printed as key 1.
            WriteTextLine(11, false, false, formatMessage(loadText(ReportPageText::SoftKey), {key->Index + 1}));
            for (const svFUNCT* f : index->functionsOf(key->FktID)) {
                // In the file this tab steps over the key column; it matches the count of 2 passed
                // on the next line. On the printer it does nothing.
                WriteRtfCode(7);
                WriteFunctionText(*f, 2, widths);
            }
        }
    }
    EndBlock(2);
    return 0;
}

int CReportWriter::WriteKeyAssignments()
{
    static const int widths[] = {200, 283, 283, 233, -1};
    if (!m_db)
        return -1;
    std::vector<svFASTKEY> keys;
    {
        // The inner scope destroys the recordset once the rows are copied, before any output
        // begins.
        CDaoUserRecordset set(VFASTKEY_Def, m_db);
        set.SetDisplayMode(0);
        svFASTKEY row;
        // -2 starts the walk and -3 continues it. A positive result is the normal end; a negative
        // one is an error and fails the section before anything is written.
        int rc = set.Read(-2, &row);
        for (; rc == 0; rc = set.Read(-3, &row))
            keys.push_back(row);
        if (rc < 0)
            return -1;
    }
    // Sorted as text without regard to case, so "F10" comes before "F2". The sort is stable: names
    // that differ in case alone keep the order in which they were read.
    std::stable_sort(keys.begin(), keys.end(), [](const svFASTKEY& a, const svFASTKEY& b) {
        return a.Name.compare(b.Name, Qt::CaseInsensitive) < 0;
    });
    const ReportProjectIndex* index = ProjectIndex();
    bool started = false;
    for (const svFASTKEY& key : keys) {
        PumpPendingMessages();
        if (m_nError)
            return m_nError;
        // Keys without a common id or a function are skipped before the heading is considered, so
        // a project with no such assignment gets no section at all.
        if (key.CommonID <= 0 || key.FktID <= 0)
            continue;
        if (!started) {
            BeginBlock(1);
            WriteHeading(12, true, false, loadText(ReportPageText::KeyAssignments));
            SkipLines(2);
            WriteTableRow(true, 4, widths,
                          {loadText(ReportPageText::KeyColumn), loadText(ReportPageText::FunctionColumn),
                           loadText(ReportPageText::ParameterColumn), loadText(ReportPageText::ValueColumn)});
            SkipLines(1);
            started = true;
        }
        // 200 is the width of the key column in widths; both must change together.
        WriteTextLine(11, false, false, FitText(200, key.Name));
        if (index)
            for (const svFUNCT* f : index->functionsOf(key.FktID)) {
                WriteRtfCode(7);
                WriteFunctionText(*f, 2, widths);
            }
    }
    if (started)
        EndBlock(2);
    return 0;
}

// Loads the index on first use and keeps it for the writer's lifetime. A failed load is not
// stored, so the next call tries again. The writer owns the index; callers must test the pointer
// for null and not delete it.
const ReportProjectIndex* CReportWriter::ProjectIndex()
{
    if (!m_index) {
        auto index = std::make_unique<ReportProjectIndex>();
        if (!index->load(m_db))
            return nullptr;
        m_index = std::move(index);
    }
    return m_index.get();
}
