// The program information's rows of the PLC driver plug-ins, one row per call, so that the
// window stays responsive while plug-ins switch language to report their other modules.
#include "CPlcDriverList.h"

#include "LanguagePack.h"
#include "Module.h"
#include "PlcDriverHost.h"
#include "PlcDriverTable.h"

#include <QFileInfo>

namespace {

constexpr unsigned TextPlugin = 51796;
constexpr unsigned TextLanguageModule = 51797;
constexpr unsigned TextOtherLanguages = 51798;
constexpr unsigned TextUsable = 51799;
constexpr unsigned TextNotUsable = 51800;
constexpr unsigned TextNoLanguageModule = 51803;
constexpr unsigned TextUnknown = 51804;
const QString NoCode = QStringLiteral("___");

// One listing at a time, for the whole process.
struct ListingState {
    // 0 idle, 1 first row of a plug-in, 2 a further protocol of the same file, 3 its language
    // module, 4 the first other language with its heading, 5 the following ones, 6 the blank
    // separator.
    int step = 0;
    int position = 0;
    // Index of the last table entry, fixed when the listing starts.
    int last = -1;
    int indent = 0;
    int column1Width = 0;
    QStringList languageFiles;  // the running search over the plug-in's language modules
    int nextFile = 0;
    QString otherCode;
};

ListingState& state()
{
    static ListingState s;
    return s;
}

// A quotation mark pushed right by the given blanks, so that it stands under the text it repeats.
QString ditto(int blanks) { return QString(blanks, u' ') + u'"'; }

QString stateText(const sPlcDriverEntry& entry, unsigned otherwise)
{
    return loadText(entry.enabled ? TextUsable : otherwise);
}

// Starts the search for the language modules of a plug-in file: "PLC???Name.so".
void startLanguageSearch(const QString& fileName)
{
    ListingState& s = state();
    QString pattern = fileName;
    const int blanks = pattern.indexOf(NoCode);
    if (blanks >= 0)
        pattern.replace(blanks, 3, QStringLiteral("???"));
    s.languageFiles.clear();
    s.nextFile = 0;
    for (const std::string& path : findModules(plcDriverHost().programFolder().toStdString(), pattern.toStdString()))
        s.languageFiles.append(QFileInfo(QString::fromStdString(path)).fileName());
}

// The next language code of the search that is set and is not compare; "" at the end.
QString nextLanguageCode(const QString& compare)
{
    ListingState& s = state();
    while (s.nextFile < s.languageFiles.size()) {
        // Characters 3 to 5 of the file name are the code, padded with underscores:
        // "PLCD__Name.so" gives "D__", then "D" once the padding is cut. The plug-in file itself,
        // with "___", comes out empty and is skipped. For the same reason no code can equal
        // NoCode, so passing that as compare excludes nothing.
        QString code = s.languageFiles[s.nextFile++].mid(3, 3).replace(u'_', u' ');
        while (code.endsWith(u' '))
            code.chop(1);
        if (!code.isEmpty() && code.compare(compare, Qt::CaseInsensitive) != 0)
            return code;
    }
    return QString();
}

// After the last row of a plug-in: the separator follows, or the listing ends.
int finishPlugin()
{
    // Expects position on the plug-in's last entry, where advanceProtocol leaves it. The -1 tells
    // the caller that the row just built is the last one; otherwise position moves to the next
    // file's first entry.
    ListingState& s = state();
    if (s.position >= s.last) {
        s.step = 0;
        s.position = 0;
        return -1;
    }
    s.step = 6;
    ++s.position;
    return 0;
}

// Needs the entries of one file to be adjacent in the table. With files A, A, B the first row
// moves to position 1 and step 2; the second sees B ahead and goes to step 3 without moving, so
// that the language rows still read an entry of A.
void advanceProtocol(const sPlcDriverEntry& entry)
{
    ListingState& s = state();
    const sPlcDriverEntry* next = CPlcDriverList::entry(s.position + 1);
    if (s.position >= s.last || !next || next->fileName != entry.fileName) {
        s.step = 3;
    } else {
        s.step = 2;
        ++s.position;
    }
}

}  // namespace

namespace plcdrivers {

void forgetListing() { state() = ListingState(); }

}  // namespace plcdrivers

// Returns 0 for a row with more to follow, -1 for the last row and -2 when there is none (after a
// reset, with an empty table or when the entry is gone); row is written only for 0 and -1. Each
// call builds the row for the current step and sets the step for the next call.
int CPlcDriverList::GetNextInfoLine(QStringList* row, int reset)
{
    plcdrivers::assertGuiThread();
    ListingState& s = state();
    if (reset) {
        // A plug-in left in another language goes back to ours.
        if (s.step == 5) {
            if (const sPlcDriverEntry* e = entry(s.position))
                e->binding->SetLanguage(m_languageCode);
        }
        s = ListingState();
        return -2;
    }
    QStringList texts(5);
    int result = 0;
    bool fromHeading = false;
    if (s.step == 0) {
        ScanDrivers();
        s.last = entryCount() - 1;
        if (s.last < 0)
            return -2;
        s.position = 0;
        s.step = 1;
    }
    const sPlcDriverEntry* e = entry(s.position);
    if (!e) {
        s = ListingState();
        return -2;
    }
    switch (s.step) {
    case 1:
        texts[0] = loadText(TextPlugin);
        texts[1] = e->fileName;
        texts[2] = e->fileVersion;
        texts[3] = e->protocolName;
        texts[4] = stateText(*e, TextNotUsable);
        // The widths are kept for the ditto marks of the rows below.
        s.indent = int(texts[0].size());
        s.column1Width = int(e->fileName.size()) + 4;
        advanceProtocol(*e);
        break;
    case 2:
        texts[0] = ditto(s.indent);
        texts[1] = ditto(s.column1Width);
        texts[2] = ditto(4);
        texts[3] = e->protocolName;
        texts[4] = stateText(*e, TextNotUsable);
        advanceProtocol(*e);
        break;
    case 3: {
        texts[0] = loadText(TextLanguageModule);
        QString compare;
        if (!e->languageLoaded) {
            texts[1] = ditto(s.column1Width);
            texts[2] = ditto(4);
            texts[4] = loadText(TextNoLanguageModule);
            compare = NoCode;
        } else {
            const bool named = !e->languageModuleName.isEmpty();
            texts[1] = named ? e->languageModuleName : ditto(s.column1Width);
            texts[2] = named ? e->versionText1 : ditto(4);
            texts[4] = stateText(*e, TextUnknown);
            compare = m_languageCode;
        }
        texts[3] = e->versionText2;
        // The first other language is fetched ahead, because it decides whether step 4 follows or
        // this row already closes the plug-in.
        startLanguageSearch(e->fileName);
        s.otherCode = nextLanguageCode(compare);
        if (!s.otherCode.isEmpty())
            s.step = 4;
        else
            result = finishPlugin();
        break;
    }
    case 4:
    case 5: {
        // The first other language shares its row with the heading, so step 4 adds the heading and
        // runs on as step 5. From here a reset knows that the plug-in's language has to be put
        // back.
        if (s.step == 4) {
            texts[0] = loadText(TextOtherLanguages);
            s.indent = int(texts[0].size());
            s.step = 5;
            fromHeading = true;
        }
        if (!fromHeading)
            texts[0] = ditto(s.indent);
        // The switch comes before the version query, which is to describe the module of that
        // language. The plug-in stays in it between calls, until the next switch.
        const int language = e->binding->SetLanguage(s.otherCode);
        e->binding->ReadVersionInfo(nullptr, &texts[1], &texts[2], &texts[3]);
        if (!e->enabled)
            texts[4] = loadText(TextUnknown);
        else
            texts[4] = loadText(language == 0 ? TextUsable : TextNotUsable);
        // With no further code, our language is set again before finishPlugin moves position to
        // another file; after that, e's binding would no longer be the one a reset reaches.
        s.otherCode = nextLanguageCode(e->languageLoaded == 1 ? m_languageCode : NoCode);
        if (s.otherCode.isEmpty()) {
            e->binding->SetLanguage(m_languageCode);
            result = finishPlugin();
        }
        break;
    }
    case 6:
        for (QString& text : texts)
            text = QStringLiteral(" ");
        s.step = 1;
        break;
    default:
        s = ListingState();
        return -2;
    }
    if (row)
        *row = texts;
    return result;
}
