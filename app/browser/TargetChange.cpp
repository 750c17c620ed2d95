/*
 * Clears or resets what a project keeps for its old panel model once another one is chosen.
 * AdaptProjectToTarget compares the two model names first, then works through the document
 * interface and the files in the project folder. Some steps run for every change of model, others
 * depend on the colour count, the family or one particular pair of models.
 */
#include "TargetChange.h"

#include "CDaoUserRecordset.h"
#include "CaseBlindLookup.h"
#include "PrivateProfile.h"
#include "ProjectSchema.h"

#include <QFile>

namespace {

bool sameText(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The memory areas of the old model mean nothing to the new one.
void removeMemoryAreas(const QString& folder)
{
    const QString file = findCaseBlind(folder, QStringLiteral("MemoryAreas.sys"));
    if (file.isEmpty())
        return;
    // A write-protected file cannot be deleted on Windows, so the write permission is added first.
    QFile::setPermissions(file, QFile::permissions(file) | QFileDevice::WriteOwner | QFileDevice::WriteUser);
    QFile::remove(file);
}

// A QP-21 shows its texts in its own font and cell sizes.
void useQp21Fonts(dao::Database* db)
{
    CDaoUserRecordset set(VLNGUDEFTAB_Def, db);
    // The rows are gathered first and written after the walk, so that no write comes between two
    // reads of the same set.
    std::vector<svLNGUDEFTAB> rows;
    svLNGUDEFTAB row;
    for (int rc = set.Read(-2, &row); rc == 0; rc = set.Read(-3, &row)) {
        if (row.CommonID != 0)
            rows.push_back(row);
    }
    for (svLNGUDEFTAB& language : rows) {
        const QString font = QStringLiteral("FONTQP21");
        language.Font1 = language.Font2 = language.Font3 = font;
        language.Width1 = 6;
        language.Height1 = 16;
        language.Width2 = 6;
        set.Write(language.CommonID, &language);
    }
}

}  // namespace

bool AdaptProjectToTarget(const TargetModelChange& change, TargetChangeDocument& document)
{
    if (sameText(change.previousModel, change.newModel))
        return false;
    document.RefreshViews();
    const QString folder = document.projectFolder();
    removeMemoryAreas(folder);
    // Clears the lowest bit and keeps the others: 5 becomes 4, 4 stays 4.
    document.projectInfo().SortFlag = qint16(document.projectInfo().SortFlag & ~1);
    document.forgetGeneratedAreas();
    if (change.newColorCount <= 16)
        document.resetColorMap();
    const QString ini = resolveCaseBlind(folder, QStringLiteral("Project.ini"));
    if (!ini.isEmpty())
        PrivateProfile(ini).writeString(QStringLiteral("TextInfo"), QStringLiteral("MaxTextNo"), QString());
    // Asked for only when the project enters family 1, not on a change within it.
    if (change.newFamily == 1 && change.previousFamily != 1)
        document.openLanguageSheet();
    if (sameText(change.newModel, QStringLiteral("QP-21")) && sameText(change.previousModel, QStringLiteral("QP-23")) &&
        document.database())
        useQp21Fonts(document.database());
    return true;
}
