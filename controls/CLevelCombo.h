#pragma once
// The access levels 0..9 with the names the project gives them in Project.ini
// ("LevelName"). The table is one for the program; a new level combo refreshes it from
// the active project.
#include <QComboBox>
#include <QStringList>

class CLevelCombo : public QComboBox {
    Q_OBJECT
public:
    explicit CLevelCombo(QWidget* parent = nullptr);
};

// The ten entries as the last refresh made them ("0 - ...", "1 - Level 1", ...).
const QStringList& levelTable();
// Re-reads the names of the active project; without one the table stays as it is.
void RefreshLevelTable();
// The levels whose bit is set in mask (bit n: level n), item data = level; the given
// level selected. Its index, -1 when not offered.
int FillMaskedItemCombo(QComboBox* combo, int level, int mask);
