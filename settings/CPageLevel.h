#pragma once
// Third page of the user-management sheet: the names of the access levels 1 to 9.
#include "ObjectSheet.h"

#include <QStringList>

#include <functional>

class QLineEdit;

class CPageLevel : public ObjectPage {
    Q_OBJECT
public:
    static constexpr int TemplateId = 14025;
    static constexpr int FirstNameId = 2866;
    static constexpr int FirstLabelId = 2875;

    explicit CPageLevel(QWidget* parent = nullptr);

    // Keeps the sheet's level texts (levels 0 to 9) and shows the names of 1 to 9. 0.
    int Init(const QString& projectFolder, QStringList* levelTexts);
    // When modified: the level texts and Project.ini [LevelName] take the names. 0 or -1.
    int Store();
    // The name the page shows now for level 1..9.
    QString currentName(int level) const;
    QLineEdit* nameEdit(int level) const { return m_names[level - 1]; }
    bool isChanged() const { return m_changed; }

    std::function<bool()> applyHandler;
    bool OnSetActive() override;
    bool OnApply() override { return !applyHandler || applyHandler(); }

signals:
    void namesChanged();

private:
    QString m_folder;
    QStringList* m_levelTexts = nullptr;
    QLineEdit* m_names[9] = {};
    bool m_changed = false;
};
