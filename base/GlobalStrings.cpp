/*
 * Holds the shared texts as global strings and fills them from the language pack. Two tables pair
 * the address of a global with its text number, and g_InitGlobalStrings walks both, so a new text
 * needs a global, a declaration and a table row. Before that call the globals hold blanks. The
 * call also writes the product name into a table definition, and a connection made at program
 * start repeats it when a reload of the shared strings is signalled.
 */
#include "GlobalStrings.h"

#include "LanguageEvents.h"
#include "LanguagePack.h"
#include "ProgramGlobals.h"
#include "ProjectSchema.h"

#include <cstring>

namespace {

QString unloaded() { return QString(255, u' '); }

}  // namespace

QString g_strTrue = unloaded();
QString g_strFalse = unloaded();
QString g_strYes = unloaded();
QString g_strNo = unloaded();
QString g_strDefault = unloaded();
QString g_strHilfe = unloaded();
QString g_strFile = unloaded();
QString g_strMsg = unloaded();
QString g_strMsgSystem = unloaded();
QString g_strErr = unloaded();
QString g_strErrSystem = unloaded();
QString g_strErrRecDataTyp = unloaded();
QString g_strErrRecDataLen = unloaded();
QString g_strProjektUPD_Title = unloaded();
QString g_strErrUpdDataBase = unloaded();
QString g_strMsgUpdOverWrite = unloaded();
QString g_strDefProjekt = unloaded();
QString g_strBackupPrefix = unloaded();
QString g_strBaseLV_Eigenschaft = unloaded();
QString g_strBaseLV_Wert = unloaded();
QString g_strLnguDef_TB = unloaded();
QString g_strNoneElement = unloaded();

QString g_VGROUP_TAB_Name = unloaded();
QString g_VWINDOW_TAB_Name = unloaded();
QString g_VLNGUDEFTAB_TAB_Name = unloaded();
QString g_VFTAST_TAB_Name = unloaded();
QString g_VERRORMSG_TAB_Name = unloaded();
QString g_VSTATUSMSG_TAB_Name = unloaded();
QString g_VSYSTEMMSG_TAB_Name = unloaded();
QString g_VTMIB_TAB_Name = unloaded();
QString g_VGMIB_TAB_Name = unloaded();
QString g_VBMIB_TAB_Name = unloaded();
QString g_VHMIB_TAB_Name = unloaded();
QString g_VCURVE_TAB_Name = unloaded();
QString g_VESC_TAB_Name = unloaded();
QString g_VFASTKEY_TAB_Name = unloaded();
QString g_VPRINTRECORD_TAB_Name = unloaded();
QString g_VPC_TAB_Name = unloaded();
QString g_VSTATION_TAB_Name = unloaded();
QString g_VPORT_TAB_Name = unloaded();
QString g_VDRIVER_TAB_Name = unloaded();

// These constants are visible to other files only because the header declares them extern first; a
// const at namespace scope would otherwise stay local to this file.
const QString g_strLeer;
const QString g_strKomma = QStringLiteral(",");
const QString g_strX = QStringLiteral("X");
const QString g_strBlank(33, u' ');

// Unlike the loaded texts these start empty, and each run of g_InitGlobalStrings empties them
// again.
QString g_lpszCodeGeneratorTabelle;
QString g_lpszCodeGeneratorElement;

namespace {

// The row stores the address of the global, not its text, so a reload writes into the same object
// that other code refers to.
struct LoadedText {
    QString* global;
    unsigned id;
};

// In loading order.
const LoadedText kTexts[] = {
    {&g_strNoneElement, 51532},      {&g_strTrue, 51225},           {&g_strFalse, 51226},
    {&g_strYes, 51227},              {&g_strNo, 51228},             {&g_strDefault, 51229},
    {&g_strHilfe, 51230},            {&g_strFile, 51231},           {&g_strMsg, 51232},
    {&g_strMsgSystem, 51233},        {&g_strErr, 51234},            {&g_strErrSystem, 51235},
    {&g_strErrRecDataTyp, 51236},    {&g_strErrRecDataLen, 51237},  {&g_strProjektUPD_Title, 51238},
    {&g_strErrUpdDataBase, 51239},   {&g_strMsgUpdOverWrite, 51240}, {&g_strDefProjekt, 51241},
    {&g_strBackupPrefix, 51242},     {&g_strBaseLV_Eigenschaft, 51243}, {&g_strBaseLV_Wert, 51244},
    {&g_strLnguDef_TB, 51245},
};

// The display names are texts of the user interface only: the [Name] defaults of the
// table definitions stay literal, so what a new table's default row holds does not depend
// on the language the program runs in.
struct DisplayName {
    // Built like LoadedText, but kept as a table of its own for the names of the object tables.
    QString* global;
    unsigned id;
};

// The numbers run without a gap from 51812 to 51830, yet each row names its own number, so the
// order of the rows carries no meaning.
const DisplayName kDisplayNames[] = {
    {&g_VGROUP_TAB_Name, 51812},
    {&g_VWINDOW_TAB_Name, 51813},
    {&g_VLNGUDEFTAB_TAB_Name, 51814},
    {&g_VFTAST_TAB_Name, 51815},
    {&g_VERRORMSG_TAB_Name, 51816},
    {&g_VSTATUSMSG_TAB_Name, 51817},
    {&g_VSYSTEMMSG_TAB_Name, 51818},
    {&g_VTMIB_TAB_Name, 51819},
    {&g_VGMIB_TAB_Name, 51820},
    {&g_VBMIB_TAB_Name, 51821},
    {&g_VHMIB_TAB_Name, 51822},
    {&g_VCURVE_TAB_Name, 51823},
    {&g_VESC_TAB_Name, 51824},
    {&g_VFASTKEY_TAB_Name, 51825},
    {&g_VPRINTRECORD_TAB_Name, 51826},
    {&g_VPC_TAB_Name, 51827},
    {&g_VSTATION_TAB_Name, 51828},
    {&g_VPORT_TAB_Name, 51829},
    {&g_VDRIVER_TAB_Name, 51830},
};

// The schema's definitions are built as changeable objects for exactly this: the bound
// default follows the product in use.
void bindDefault(const TableDefinition* definition, const char* field, const QString& text)
{
    auto* changeable = const_cast<TableDefinition*>(definition);
    for (int i = 0; i < changeable->fieldCount(); ++i) {
        // Names are compared exactly, brackets and case included: "[ToolName]" matches, "ToolName"
        // does not. If no field matches, the loop ends and the definition stays as it was.
        if (std::strcmp(changeable->field(i).name, field) == 0) {
            changeable->setDefaultText(i, text);
            return;
        }
    }
}

// The initializer runs for its side effect, the connection; the bool only gives it a place to run
// before main. Variables of one file are initialized in the order they are defined, so this must
// stay below the strings that the handler writes to.
const bool reloadsWithLanguage = [] {
    QObject::connect(&LanguageEvents::instance(), &LanguageEvents::sharedStringsReload, [] { g_InitGlobalStrings(); });
    return true;
}();

}  // namespace

// Assigns new texts to the existing globals. A QString copied from one of them earlier keeps the
// old language, so code that stores copies has to fetch them again after a reload.
void g_InitGlobalStrings()
{
    g_lpszCodeGeneratorTabelle.clear();
    g_lpszCodeGeneratorElement.clear();
    for (const LoadedText& t : kTexts)
        *t.global = loadText(t.id);
    for (const DisplayName& n : kDisplayNames)
        *n.global = loadText(n.id);
    // Takes at most the first 31 characters: a name of 40 loses its last 9, a shorter one is used
    // whole. g_strProductName must be set before this runs, since the default receives the text as
    // it is at this moment.
    bindDefault(&VCOMMON_Def, "[ToolName]", g_strProductName.left(31));
}
