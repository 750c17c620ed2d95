#pragma once
// The user-management sheet (project tree node 54 and the object list of the users):
// the function's parameters, the users and passwords, and the level names. Apply stores
// the three pages in that order and stops at the first that fails.
#include "ObjectSheet.h"

#include <QStringList>

class CPageLevel;
class CPagePassword;
class CPageUserManagement;
struct PasswordRules;

class CSheetUserManagement : public ObjectSheet {
    Q_OBJECT
public:
    static constexpr unsigned TextCaption = 2357;

    CSheetUserManagement(CVisuDoc* doc, QWidget* parent = nullptr);

    // Level texts, then the pages' initialisation and the read of the first page; 0 or -1.
    int LoadLevels(CVisuDoc* doc);
    // UM_SHEET_APPLY: true when every page stored.
    bool StorePages();
    const QStringList& levelTexts() const { return m_levelTexts; }
    PasswordRules passwordRules() const;

    CPageUserManagement* userPage() const { return m_user; }
    CPagePassword* passwordPage() const { return m_password; }
    CPageLevel* levelPage() const { return m_level; }

private:
    CPageUserManagement* m_user;
    CPagePassword* m_password;
    CPageLevel* m_level;
    QStringList m_levelTexts;
};

// Opens the sheet on the document (the password page and the user when the document's
// current list row is set) and refreshes the object list afterwards.
void ShowUserManagement(CVisuDoc* doc);
// Registers the sheet for node 54 and the password file's reader for the object list.
void installUserManagement();
