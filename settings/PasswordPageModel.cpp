/*
 * Keeps the password page's users in m_users in file order and edits one at a time in m_entry,
 * while m_fields holds what the widgets show. New or Edit opens an edit, TakeOver checks the
 * fields and hands m_entry to ShowEntry, and EndEdit returns to the list. Init has to run first,
 * since it finds the file and the code page that loading, saving and uploads use. Changed rows
 * only set m_modified; CommitPending writes the file when that is set.
 */
#include "PasswordPageModel.h"

#include "AppContext.h"
#include "CCharSet.h"
#include "CDeviceDll.h"
#include "CVisuDoc.h"
#include "CaseBlindLookup.h"
#include "LanguagePack.h"
#include "PrivateProfile.h"
#include "SpecialLists.h"
#include "UserLevels.h"
#include "UserMessages.h"
#include "UserPrompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

const QString LevelSection = QStringLiteral("LevelName");
const QString AutoTimeDateKey = QStringLiteral("AutoTimeDate");

// Keeps a password file readable by its owner only, also one written by an older tool.
void ownerOnly(const QString& path)
{
    if (QFileInfo(path).isFile())
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

QString dateText(const QDate& date)
{
    return QStringLiteral("%1.%2.%3")
        .arg(date.day(), 2, 10, QChar(u'0'))
        .arg(date.month(), 2, 10, QChar(u'0'))
        .arg(date.year());
}

// Compares against ASCII ranges, because QChar::isLetter would also let in letters such as
// umlauts. A class outside 0 to 2 allows no character.
bool allowed(QChar c, int charClass)
{
    const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    const bool digit = c >= u'0' && c <= u'9';
    switch (charClass) {
    case 0: return letter;
    case 1: return digit;
    case 2: return letter || digit;
    default: return false;
    }
}

}  // namespace

const QDate PasswordPageModel::EarliestDate(2000, 1, 1);
const QDate PasswordPageModel::LatestDate(2099, 12, 31);

PasswordPageModel::~PasswordPageModel()
{
    // These four members can hold a password; a new member that holds one needs a line here too.
    clearSecrets(m_users);
    m_entry.clearSecret();
    m_previousPassword.fill(u'\0');
    m_fields.password.fill(u'\0');
}

int PasswordCodePage(const CVisuDoc* doc)
{
    // The character set of the first language names the page; the document holds the
    // sets of its current language.
    if (doc && doc->currentLanguage() == 1 && doc->charSet(0))
        return doc->charSet(0)->codePage();
    if (doc && doc->defaultCharSet())
        return doc->defaultCharSet()->codePage();
    return 1252;
}

int PasswordPageModel::Init(CVisuDoc* doc, const QStringList& levelTexts)
{
    m_doc = doc;
    m_levelTexts = levelTexts;
    if (!doc)
        return 0;
    Init(doc->GetProjectFolder(), PasswordCodePage(doc), levelTexts);
    const CDeviceDll* device = doc->currentDevice();
    // Has to follow the folder Init, which switches the upload off. It is offered for device type
    // 3 except for one model, whose name is compared without regard to case.
    m_uploadAllowed = device && device->GetDeviceType() == 3 &&
                      device->GetModelName().compare(QStringLiteral("QP-60"), Qt::CaseInsensitive) != 0;
    return 0;
}

int PasswordPageModel::Init(const QString& projectFolder, int codePage, const QStringList& levelTexts)
{
    m_folder = projectFolder;
    m_codePage = codePage;
    m_levelTexts = levelTexts;
    m_uploadAllowed = false;
    m_autoTimeDate = PrivateProfile(ProjectIniPath(projectFolder)).getInt(LevelSection, AutoTimeDateKey, 1) != 0;
    m_path = resolveCaseBlind(projectFolder, QString::fromLatin1(PasswordFileName));
    ownerOnly(m_path);
    ownerOnly(PasswordBackupPath(m_path));
    // Filling can set m_modified right after loading, because ShowEntry corrects users without a
    // setup date to level 9.
    Fill(LoadPasswordFile(m_path, m_codePage));
    return 0;
}

QString PasswordPageModel::levelName(int level) const
{
    if (level >= 1 && level <= 9 && m_levelNames)
        return m_levelNames(level);
    const QString text = m_levelTexts.value(level);
    return text.mid(4);
}

QString PasswordPageModel::levelText(int level) const
{
    if (level >= 1 && level <= 9)
        return LevelText(level, levelName(level));
    if (level == 0)
        return m_levelTexts.value(0);
    if (level == -1)
        return loadText(TextUnknownLevel);
    return QStringLiteral("?????");
}

QStringList PasswordPageModel::rowTexts(int row) const
{
    const sUserEntry& u = user(row);
    return {u.name, kPasswordMask, levelText(u.level),
            u.setupDate.isNull() ? loadText(TextNoSetupDate) : dateText(u.setupDate)};
}

void PasswordPageModel::Fill(std::vector<sUserEntry> users)
{
    clearSecrets(m_users);
    m_users.reserve(users.size());
    for (sUserEntry& u : users) {
        m_entry = u;
        // Pointing at the end makes ShowEntry append, so the rows keep the file's order.
        m_index = rowCount();
        ShowEntry(true);
        u.clearSecret();
    }
    m_entry.clearSecret();
    m_index = 0;
}

// Puts m_entry into the list, as a new row before m_index or over the row at m_index. The index is
// clamped for an insert, while an overwrite outside the rows does nothing.
void PasswordPageModel::ShowEntry(bool insert)
{
    // A user without setup date is always a level-9 user.
    if (m_entry.setupDate.isNull() && m_entry.level != 9) {
        m_entry.level = 9;
        m_modified = true;
    }
    if (insert) {
        const int at = std::clamp(m_index, 0, rowCount());
        m_users.insert(m_users.begin() + at, m_entry);
    } else if (m_index >= 0 && m_index < rowCount()) {
        m_users[size_t(m_index)].clearSecret();
        m_users[size_t(m_index)] = m_entry;
    }
}

void PasswordPageModel::clearFields()
{
    m_fields.name.clear();
    m_fields.password.fill(u'\0');
    m_fields.password.clear();
    m_fields.levelChoice = -1;
    // The date picker keeps its value.
}

void PasswordPageModel::New(int index)
{
    m_editMode = true;
    m_newEntry = true;
    m_levelLocked = false;
    m_nameStale = m_passwordStale = false;
    clearFields();
    if (!m_fields.date.isValid())
        m_fields.date = std::clamp(QDate::currentDate(), EarliestDate, LatestDate);
    m_entry.clearSecret();
    m_entry = sUserEntry();
    m_entry.level = 0;
    // The date must not be null here, since ShowEntry would turn the new user into level 9.
    m_entry.setupDate = QDate::currentDate();
    m_previousPassword.clear();
    // With three rows, index 1 stays 1, while -1 and 3 both become 3, which appends; InsertAfter
    // on the last row relies on this.
    m_index = index >= 0 && index < rowCount() ? index : rowCount();
}

bool PasswordPageModel::Edit(int row)
{
    if (row < 0 || row >= rowCount())
        return false;
    const sUserEntry& u = user(row);
    m_editMode = true;
    m_newEntry = false;
    m_index = row;
    m_nameStale = m_passwordStale = false;
    m_fields.name = u.name;
    m_fields.password = u.password;
    // Level 3 selects entry 2; level -1 or 0 selects nothing.
    m_fields.levelChoice = u.level >= 1 && u.level <= 9 ? u.level - 1 : -1;
    m_levelLocked = u.setupDate.isNull();
    m_entry.clearSecret();
    m_entry = sUserEntry();
    if (m_levelLocked) {
        // A user without setup date keeps none: the date is stamped by nobody.
        m_autoTimeDate = true;
        m_fields.levelChoice = 8;
    } else {
        m_entry.setupDate = u.setupDate;
        m_fields.date = u.setupDate;
    }
    m_entry.name = m_fields.name;
    m_entry.password = m_fields.password;
    // Taken from the fields rather than the row: a user of unknown level gets 0 here, so opening
    // and leaving it untouched is no change and the row keeps its level.
    m_entry.level = qint8(m_fields.levelChoice + 1);
    m_previousPassword = u.password;
    return true;
}

// The stale flags may stay set: TakeOver looks at them in edit mode only, and New and Edit clear
// them.
void PasswordPageModel::EndEdit()
{
    m_newEntry = true;
    clearFields();
    m_editMode = false;
    m_levelLocked = false;
    m_entry.clearSecret();
    m_previousPassword.fill(u'\0');
    m_previousPassword.clear();
}

void PasswordPageModel::Discard() { EndEdit(); }

// Extended rules override the other two: no minimum, and letters and digits whatever charClass
// says. The length is tested first, so a short password with bad characters gets only the length
// message.
bool PasswordPageModel::checkPassword(const QString& password, Focus* focus) const
{
    const PasswordRules rules = m_rules ? m_rules() : PasswordRules();
    const int charClass = rules.extended ? 2 : rules.charClass;
    if (!rules.extended && password.size() < rules.minimum) {
        DisplayUserMessage(TextTooShort, CaptionError, MessageBox::Ok, QString::number(rules.minimum));
        *focus = Focus::Password;
        return false;
    }
    QString refused;
    for (QChar c : password) {
        if (!allowed(c, charClass))
            refused += c;
    }
    if (!refused.isEmpty()) {
        DisplayUserMessage(TextBadCharacters, CaptionError, MessageBox::Ok, refused);
        *focus = Focus::Password;
        return false;
    }
    return true;
}

// Copies the fields into m_entry while noting differences, then checks name, password rules,
// confirmation and level in that order; the first failure keeps edit mode. Only after that does
// the entry reach the list. Outside edit mode there is nothing to take over and the answer is
// true.
bool PasswordPageModel::TakeOver(Focus* focusOut)
{
    Focus ignored = Focus::None;
    Focus* focus = focusOut ? focusOut : &ignored;
    *focus = Focus::None;
    if (!m_editMode)
        return true;
    // After a refusal m_entry already holds the fields, so comparing them would find no change and
    // skip the checks; the flags force another round.
    bool changed = m_nameStale || m_passwordStale;
    if (m_fields.name != m_entry.name) {
        m_entry.name = m_fields.name;
        changed = true;
    }
    if (m_fields.password != m_entry.password) {
        m_entry.password = m_fields.password;
        changed = true;
    }
    const qint8 level = qint8(m_fields.levelChoice + 1);
    if (level != m_entry.level) {
        m_entry.level = level;
        changed = true;
    }
    if (!m_autoTimeDate) {
        // Two-digit years are written, so only dates of this century go into the file.
        const QDate picked = m_fields.date.isValid() ? std::clamp(m_fields.date, EarliestDate, LatestDate) : QDate();
        if (picked.isValid() && picked != m_entry.setupDate) {
            m_entry.setupDate = picked;
            changed = true;
        }
    } else if (changed && !m_entry.setupDate.isNull()) {
        // A change stamps today's date, but a user without setup date stays without one.
        m_entry.setupDate = QDate::currentDate();
    }
    if (!changed) {
        EndEdit();
        *focus = Focus::List;
        return true;
    }
    m_nameStale = m_passwordStale = false;
    const auto refuse = [&](Focus where) {
        m_nameStale = true;
        *focus = where;
        return false;
    };
    QString detail;
    if (const unsigned why = CheckUserName(m_entry.name, m_codePage, &detail)) {
        DisplayUserMessage(why, CaptionError, MessageBox::Ok, detail);
        return refuse(Focus::Name);
    }
    if (!checkPassword(m_entry.password, focus))
        return refuse(*focus);
    // Asked for only when the password differs from the one before the edit; cancelling refuses
    // without the mismatch message.
    if (m_entry.password != m_previousPassword) {
        bool ok = false;
        QString repeated = userPrompts().password(loadText(CaptionConfirm), loadText(TextConfirm), &ok);
        const bool same = ok && repeated == m_entry.password;
        repeated.fill(u'\0');
        if (!same) {
            if (ok)
                userPrompts().messageBox(QString(), loadText(TextMismatch), MessageBox::Ok);
            m_passwordStale = true;
            return refuse(Focus::Password);
        }
    }
    if (m_entry.level <= 0) {
        DisplayUserMessage(TextNoLevel, CaptionError, MessageBox::Ok);
        return refuse(Focus::Level);
    }
    // Must come before EndEdit, which clears the entry's secret and sets m_newEntry back to true.
    ShowEntry(m_newEntry);
    m_modified = true;
    EndEdit();
    *focus = Focus::List;
    return true;
}

bool PasswordPageModel::Delete(int row)
{
    if (row < 0 || row >= rowCount())
        return false;
    m_users[size_t(row)].clearSecret();
    m_users.erase(m_users.begin() + row);
    m_modified = true;
    return true;
}

int PasswordPageModel::Move(int row, int to)
{
    if (row < 0 || row >= rowCount())
        return row;
    to = std::clamp(to, 0, rowCount() - 1);
    // Swapping step by step shifts the rows between by one: moving row 0 to 2 turns A B C into B A
    // C and then B C A. A move onto itself leaves m_modified alone.
    while (row != to) {
        const int next = row < to ? row + 1 : row - 1;
        std::swap(m_users[size_t(row)], m_users[size_t(next)]);
        row = next;
        m_modified = true;
    }
    return row;
}

bool PasswordPageModel::canToggleSetupDate(int row) const
{
    // Tests the level text the row shows, the third column, not the number. Only such a row can
    // lose its date, which fits ShowEntry's rule that a user without one has level 9.
    return row >= 0 && row < rowCount() && rowTexts(row).at(2).startsWith(u'9');
}

bool PasswordPageModel::ToggleSetupDate(int row)
{
    if (!canToggleSetupDate(row))
        return false;
    sUserEntry& u = m_users[size_t(row)];
    u.setupDate = u.setupDate.isNull() ? QDate::currentDate() : QDate();
    m_modified = true;
    return true;
}

int PasswordPageModel::CommitPending()
{
    if (!m_modified)
        return 0;
    if (m_path.isEmpty())
        return -1;
    QString reason;
    if (!SavePasswordFile(m_path, m_users, m_codePage, &reason)) {
        DisplayUserMessage(TextWriteFailed, CaptionError, MessageBox::Ok, QDir::toNativeSeparators(m_path), reason);
        return -1;
    }
    // Written only after the file was saved; m_modified is cleared last, so a failed save is tried
    // again at the next commit.
    PrivateProfile(ProjectIniPath(m_folder))
        .writeString(LevelSection, AutoTimeDateKey, m_autoTimeDate ? QStringLiteral("1") : QStringLiteral("0"));
    m_modified = false;
    return 0;
}

bool PasswordPageModel::TakeUpload(int status, const QString& folder)
{
    const QString received = status < 0 ? QString() : findCaseBlind(folder, QString::fromLatin1(PasswordFileName));
    QString reason;
    // The order of the tests matters: the replacement is tried only with a received file and a
    // known path, and when it fails the list is left as it was.
    if (received.isEmpty() || m_path.isEmpty() || !ReplacePasswordFile(m_path, received, &reason)) {
        DisplayUserMessage(TextUploadFailed, CaptionWarning, MessageBox::Ok);
        return false;
    }
    // The list is the file again; only a user the list corrects to level 9 wants a write.
    m_modified = false;
    Fill(LoadPasswordFile(m_path, m_codePage));
    return true;
}

void installPasswordFileAccess()
{
    PasswordFileAccess& access = passwordFileAccess();
    access.load = [](const QString& path) -> std::optional<std::vector<PasswordUser>> {
        // Without an active CVisuDoc the cast gives null and PasswordCodePage falls back to 1252.
        const auto* doc = dynamic_cast<const CVisuDoc*>(appContext().activeDocument);
        std::vector<sUserEntry> read = LoadPasswordFile(path, PasswordCodePage(doc));
        std::vector<PasswordUser> users;
        users.reserve(read.size());
        // The password is replaced by an empty text, so none leaves through this reader.
        for (const sUserEntry& u : read)
            users.push_back({u.name, QString(), u.level, u.setupDate});
        clearSecrets(read);
        return users;
    };
    access.isSetupDate = CompareWithSetupDate;
}
