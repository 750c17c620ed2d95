/*
 * Keeps one table of ten level captions for the whole program and fills combos from it through a
 * bit mask. RefreshLevelTable needs an active CVisuDoc; until it has run with one, the captions
 * are empty.
 */
#include "CLevelCombo.h"

#include "AppContext.h"
#include "CVisuDoc.h"
#include "CaseBlindLookup.h"
#include "LanguagePack.h"
#include "PrivateProfile.h"

namespace {

constexpr unsigned TextLevelZero = 5709;
constexpr int LevelNameSize = 200;

QStringList& table()
{
    // Built on first use with ten entries, so indexes 0 to 9 are valid even before a refresh.
    static QStringList levels = [] {
        QStringList l;
        for (int n = 0; n < 10; ++n)
            l.append(QString());
        return l;
    }();
    return levels;
}

}  // namespace

const QStringList& levelTable() { return table(); }

void RefreshLevelTable()
{
    auto* doc = dynamic_cast<CVisuDoc*>(appContext().activeDocument);
    // Without a document the previous captions stay.
    if (!doc)
        return;
    const QString found = findCaseBlind(doc->GetProjectFolder(), QStringLiteral("Project.ini"));
    const PrivateProfile ini(found.isEmpty() ? doc->GetProjectFolder() + QStringLiteral("Project.ini") : found);
    QStringList& levels = table();
    levels[0] = QStringLiteral("0 - %1").arg(loadText(TextLevelZero));
    for (int n = 1; n <= 9; ++n) {
        const QString name = ini.getString(QStringLiteral("LevelName"), QString::number(n),
                                           QStringLiteral("Level %1").arg(n), LevelNameSize + 1);
        // The number goes in first, so a "%2" inside a level name is not taken for a placeholder.
        levels[n] = QStringLiteral("%1 - %2").arg(n).arg(name);
    }
}

CLevelCombo::CLevelCombo(QWidget* parent) : QComboBox(parent) { RefreshLevelTable(); }

// Bit n of mask admits level n, and the item data holds the level because positions shift. Mask 10
// with level 3 lists levels 1 and 3 and returns index 1; a level outside the mask gives -1 and no
// selection.
int FillMaskedItemCombo(QComboBox* combo, int level, int mask)
{
    combo->clear();
    int selected = -1;
    for (int n = 0; n < 10; ++n) {
        if (!(mask & (1 << n)))
            continue;
        combo->addItem(table()[n], n);
        if (n == level)
            selected = combo->count() - 1;
    }
    combo->setCurrentIndex(selected);
    return selected;
}
