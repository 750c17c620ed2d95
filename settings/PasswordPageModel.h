#pragma once
// The users of the password page: the list read from PASSWORD.DAT, the edit cycle of one
// user (new, insert, edit, take over with the password rules and the confirmation,
// discard, delete), the order of the rows, the setup dates and the write on apply. The
// page's widgets only show what this holds. Passwords never leave it but into the file.
#include "PasswordFile.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class CVisuDoc;

// The password rules of the user-management function.
struct PasswordRules {
    bool extended = true;  // no minimum, letters and digits
    int minimum = 0;
    int charClass = 2;     // 0 letters, 1 digits, 2 both
};

class PasswordPageModel {
public:
    static constexpr unsigned TextLeaveQuestion = 20016;
    static constexpr unsigned CaptionLeaveQuestion = 20015;
    static constexpr unsigned TextBadCharacters = 20017;
    static constexpr unsigned TextTooShort = 20018;
    static constexpr unsigned TextNoLevel = 20020;
    static constexpr unsigned TextUnknownLevel = 8732;
    static constexpr unsigned TextUploadFailed = 5708;
    static constexpr unsigned TextMismatch = 80203;
    static constexpr unsigned CaptionConfirm = 80204;
    static constexpr unsigned TextConfirm = 80205;
    static constexpr unsigned TextWriteFailed = 80211;
    static const QDate EarliestDate;
    static const QDate LatestDate;

    // Where a refused take-over puts the focus.
    enum class Focus { None, List, Name, Password, Level };

    // What the edit fields hold.
    struct Fields {
        QString name;
        QString password;
        int levelChoice = -1;  // entry n-1 stands for level n; -1 none chosen
        QDate date;
    };

    PasswordPageModel() = default;
    ~PasswordPageModel();
    PasswordPageModel(const PasswordPageModel&) = delete;
    PasswordPageModel& operator=(const PasswordPageModel&) = delete;

    // Keeps the document and the level texts, reads AutoTimeDate, finds PASSWORD.DAT
    // (case-blind) and reads it, and decides whether the upload is offered. 0.
    int Init(CVisuDoc* doc, const QStringList& levelTexts);
    // The same for a project folder without a document (the upload is not offered).
    int Init(const QString& projectFolder, int codePage, const QStringList& levelTexts);
    // The current level names of the level page (n = 1..9); unset: the level texts.
    void setLevelNames(std::function<QString(int)> names) { m_levelNames = std::move(names); }
    // The rules of the user-management page; unset: extended (no minimum).
    void setRules(std::function<PasswordRules()> rules) { m_rules = std::move(rules); }

    // ---- The list
    int rowCount() const { return int(m_users.size()); }
    const sUserEntry& user(int row) const { return m_users[size_t(row)]; }
    const std::vector<sUserEntry>& users() const { return m_users; }
    // Name, mask, level text, date text.
    QStringList rowTexts(int row) const;
    QString levelText(int level) const;
    QString levelName(int level) const;
    // Replaces every row (ShowEntry for each user).
    void Fill(std::vector<sUserEntry> users);

    // ---- Edit cycle
    bool editMode() const { return m_editMode; }
    bool newEntry() const { return m_newEntry; }
    int editIndex() const { return m_index; }
    Fields& fields() { return m_fields; }
    const Fields& fields() const { return m_fields; }
    // Level and AutoTimeDate are fixed while a user without setup date is edited.
    bool levelLocked() const { return m_levelLocked; }
    // A new user at the end (-1) or at index (outside the rows: the end).
    void New(int index = -1);
    void InsertBefore(int row) { New(row); }
    void InsertAfter(int row) { New(row + 1); }
    bool Edit(int row);
    // Accepts the fields (true, also when nothing changed: list mode again) or refuses
    // them with a message (false; *focus where the user corrects).
    bool TakeOver(Focus* focus = nullptr);
    void Discard();
    bool Delete(int row);

    // ---- Order and dates
    // The row's new index (it moves one step at a time, swapping with its neighbour).
    int Move(int row, int to);
    bool ToggleSetupDate(int row);
    bool canToggleSetupDate(int row) const;

    bool autoTimeDate() const { return m_autoTimeDate; }
    void setAutoTimeDate(bool on) { m_autoTimeDate = on; }
    bool isModified() const { return m_modified; }
    void setModified(bool modified = true) { m_modified = modified; }

    // Writes a modified list (then AutoTimeDate): 0, or -1 with a message; stays modified.
    int CommitPending();

    // ---- Upload
    bool uploadAllowed() const { return m_uploadAllowed; }
    const QString& path() const { return m_path; }
    int codePage() const { return m_codePage; }
    // The end of an upload: status -1 nothing arrived, else folder holds the received
    // files. Takes its PASSWORD.DAT (the present one becomes the backup) and rebuilds the
    // list; message 5708 when nothing usable arrived. True when the file was taken.
    bool TakeUpload(int status, const QString& folder);

private:
    void ShowEntry(bool insert);
    void EndEdit();
    void clearFields();
    bool checkPassword(const QString& password, Focus* focus) const;

    CVisuDoc* m_doc = nullptr;
    QString m_folder;
    QString m_path;
    int m_codePage = 1252;
    QStringList m_levelTexts;
    std::function<QString(int)> m_levelNames;
    std::function<PasswordRules()> m_rules;
    std::vector<sUserEntry> m_users;
    bool m_autoTimeDate = true;
    bool m_uploadAllowed = false;
    bool m_modified = false;

    bool m_editMode = false;
    bool m_newEntry = true;
    bool m_levelLocked = false;
    int m_index = 0;
    Fields m_fields;
    sUserEntry m_entry;              // the user being edited
    QString m_previousPassword;      // its password before this edit
    bool m_nameStale = false;        // after a refusal the next take-over checks again
    bool m_passwordStale = false;
};

// The code page of PASSWORD.DAT: that of the project's first language.
int PasswordCodePage(const CVisuDoc* doc);
// Installs the reader of the object list's password node.
void installPasswordFileAccess();
