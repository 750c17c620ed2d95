/*
 * Turns project data, group captions and password users into plain text rows for display. For a
 * group, GroupListCaptions first blanks what the device lacks and GroupListRows then skips the
 * blanks, with the comma positions carrying each entry's identity between them. The password rows
 * depend on the reader installed in passwordFileAccess and take their level names from the
 * project's ini file.
 */
#include "SpecialLists.h"

#include "CDeviceDll.h"
#include "CaseBlindLookup.h"
#include "LanguagePack.h"
#include "PrivateProfile.h"
#include "ProjectSchema.h"
#include "TreeNodes.h"

namespace {

constexpr unsigned kNeverExpires = 2358;

}  // namespace

// The order of the values is the row order, so a new value in the middle shifts the rows after it.
QStringList ProjectInfoValues(const QString& databaseName, const svCommon& info)
{
    return {databaseName, info.ToolVersion, info.Author, info.Custumer,     info.Version,
            info.Project, info.TargetDevice, info.CreationDate, info.Date, info.Comment};
}

// Unsupported entries lose their text but not their comma. If only token 2 is unsupported,
// "Title,A,B,C," becomes "Title,A,,C,", so C is still token 3.
QString GroupListCaptions(int nodeType, const QString& captions, const CDeviceDll* device)
{
    // Which entries (by token position) the device supports.
    auto supported = [&](int token) -> bool {
        // Node type 52 keeps all its entries, even without a device; other types without a device
        // keep only the title.
        if (nodeType == 52 || !device)
            return nodeType == 52;
        const CDeviceDll& d = *device;
        // A zero limit here rules out each entry below that tests g, whatever its own limit says.
        const bool g = d.GetObjectLimitA(5) != 0;
        switch (nodeType) {
        case 1:
            return token == 1 ? d.GetDescInt728() != 0 : token == 2 ? d.GetDescInt756() != 0 : d.GetDescInt780() != 0;
        case 12:
            switch (token) {
            case 1: return d.GetObjectLimitE(5) != 0;
            case 2: return d.GetDeviceType() == 2;
            case 3: return g && d.GetObjectLimitF(5) != 0;
            case 4: return g && d.GetDescInt144() != 0 && d.GetObjectLimitG(5) != 0;
            case 5: return g && d.GetObjectLimitH(5) != 0;
            case 6: return g && d.GetObjectLimitI(5) != 0;
            case 7: return g && d.GetObjectLimitJ(5) != 0;
            default: return d.GetDeviceType() == 1 || d.GetDeviceType() == 2;
            }
        case 21:
            switch (token) {
            case 1: return d.GetDescInt984() != 0;
            case 2: return d.GetDescInt980() != 0;
            case 3: return g && d.GetDescInt992() != 0 && d.GetObjectLimitJ(5) != 0;
            case 4: return d.GetDescInt988() != 0;
            default: return d.GetDescInt1336() > 0;
            }
        default: return false;
        }
    };
    QString result = CommaToken(captions, 0) + u',';
    for (int token = 1;; ++token) {
        const qsizetype commas = captions.count(u',');
        // Only text closed by a comma counts as an entry: "Title,A,B" has two commas, so B is
        // dropped. GroupListRows counts the same way.
        if (token >= commas)
            break;
        if (supported(token))
            result += CommaToken(captions, token);
        result += u',';
    }
    return result;
}

std::vector<GroupListRow> GroupListRows(const QString& captions)
{
    std::vector<GroupListRow> rows;
    const qsizetype count = captions.count(u',');
    for (int i = 1; i < count; ++i) {
        const QString token = CommaToken(captions, i);
        // The token position is stored rather than the row number: "Title,A,,C," gives A with
        // offset 1 and C with offset 3.
        if (!token.isEmpty())
            rows.push_back({token, i});
    }
    return rows;
}

PasswordFileAccess& passwordFileAccess()
{
    // One instance lives for the whole program; both functions in it start empty, so callers test
    // them before use.
    static PasswordFileAccess access;
    return access;
}

std::vector<QStringList> PasswordListRows(const QString& projectFolder)
{
    std::vector<QStringList> rows;
    const QString file = findCaseBlind(projectFolder, QStringLiteral("PASSWORD.DAT"));
    const PasswordFileAccess& access = passwordFileAccess();
    if (file.isEmpty() || !access.load)
        return rows;
    // An empty optional means the load gave no users to show, and the list stays empty just as it
    // does without the file.
    const std::optional<std::vector<PasswordUser>> users = access.load(file);
    if (!users)
        return rows;
    QStringList levelNames;
    const QString ini = findCaseBlind(projectFolder, QStringLiteral("Project.ini"));
    // All ten names are fetched before the users are walked, so the ini file is not read again for
    // each user. Without an ini file, level 3 is called "Level 3".
    for (int level = 0; level <= 9; ++level) {
        const QString fallback = QStringLiteral("Level %1").arg(level);
        levelNames << (ini.isEmpty() ? fallback
                                     : PrivateProfile(ini).getString(QStringLiteral("LevelName"),
                                                                     QString::number(level), fallback, 201));
    }
    for (const PasswordUser& user : *users) {
        // The range test guards the access to the ten names; a level outside 0 to 9 is shown as
        // its bare number.
        const QString level = user.level >= 0 && user.level <= 9
                                  ? QStringLiteral("%1 - %2").arg(user.level).arg(levelNames.at(user.level))
                                  : QString::number(user.level);
        const QDate& d = user.expiry;
        // A null date is no setup date.
        const bool never = d.isNull() || (access.isSetupDate && access.isSetupDate(d.year(), d.month(), d.day()));
        // Day and month are padded to two digits, so 5 March 2031 reads "05.03.2031".
        const QString expiry = never ? loadText(kNeverExpires)
                                     : QStringLiteral("%1.%2.%3")
                                           .arg(d.day(), 2, 10, QChar(u'0'))
                                           .arg(d.month(), 2, 10, QChar(u'0'))
                                           .arg(d.year());
        rows.push_back({user.name, kPasswordMask, level, expiry});
    }
    return rows;
}
