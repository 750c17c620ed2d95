/*
 * Shows nine editable access-level names and writes them back once the user has changed one. Init
 * fills the fields from the caller's list of level texts and keeps the pointer, so that list must
 * live as long as Store may be called. Store does nothing until typing has set the changed flag.
 */
#include "CPageLevel.h"

#include "SheetViewHelpers.h"
#include "UserLevels.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

CPageLevel::CPageLevel(QWidget* parent) : ObjectPage(TemplateId, parent)
{
    auto* grid = new QGridLayout(this);
    for (int level = 1; level <= 9; ++level) {
        // The level numbers are labels only: no focus, no input.
        auto* label = withId(new QLabel(QStringLiteral("%1 - ").arg(level), this), FirstLabelId + level - 1);
        label->setFocusPolicy(Qt::NoFocus);
        label->setContextMenuPolicy(Qt::NoContextMenu);
        m_names[level - 1] = withId(new QLineEdit(this), FirstNameId + level - 1);
        m_names[level - 1]->setMaxLength(199);
        grid->addWidget(label, level - 1, 0);
        grid->addWidget(m_names[level - 1], level - 1, 1);
        // textEdited fires for typing but not for setText, so filling the fields in Init doesn't
        // mark the page as modified.
        connect(m_names[level - 1], &QLineEdit::textEdited, this, [this] {
            m_changed = true;
            SetModified();
            emit namesChanged();
        });
    }
    grid->setRowStretch(9, 1);
}

int CPageLevel::Init(const QString& projectFolder, QStringList* levelTexts)
{
    m_folder = projectFolder;
    m_levelTexts = levelTexts;
    // The first four characters of an entry are its number prefix: "3 - Service" shows as
    // "Service".
    for (int level = 1; level <= 9; ++level)
        m_names[level - 1]->setText(levelTexts ? levelTexts->value(level).mid(4) : QString());
    return 0;
}

QString CPageLevel::currentName(int level) const
{
    return level >= 1 && level <= 9 ? m_names[level - 1]->text() : QString();
}

int CPageLevel::Store()
{
    if (!m_changed)
        return 0;
    QStringList names;
    for (int level = 1; level <= 9; ++level) {
        names << currentName(level);
        if (m_levelTexts && m_levelTexts->size() > level)
            (*m_levelTexts)[level] = LevelText(level, names.last());
    }
    // A failed write leaves m_changed set, so the next Store tries again.
    if (!StoreLevelNames(m_folder, names))
        return -1;
    m_changed = false;
    return 0;
}

bool CPageLevel::OnSetActive()
{
    RememberPage();
    return true;
}
