#pragma once
// A column layout read for one table: which field each layout column shows (or that it
// is hidden), its width and its format code, and the columns the list shows in order.
// The three comma-terminated lists of a VLISTSTRUCT row are walked together and the walk
// stops at the shortest of them or at [Count], whichever comes first.
#include "ProjectSchema.h"

#include <QString>
#include <QtGlobal>

#include <vector>

class TableDefinition;

// The layout arrays hold this many columns; longer stored layouts are cut.
inline constexpr int kLayoutColumnLimit = 80;
// At most this many columns are shown.
inline constexpr int kShownColumnLimit = 20;
// Format code of the help-page column and of the extra column.
inline constexpr quint16 kHelpPageFormat = 0x600;
inline constexpr quint16 kExtraColumnFormat = 0xB00;

struct LayoutColumn {
    int field = -1;       // index in the table definition; -1 hidden
    qint16 width = 0;     // pixels; 0 the caption's width, negative hides the column
    quint16 format = 0;
};

struct ShownColumn {
    int layoutIndex = 0;  // index into the layout columns (== count for the extra column)
    int field = -1;       // -1 for the extra column
    quint16 format = 0;
    int width = 0;        // the layout width (0: as wide as the caption)
    bool extra = false;
    QString caption;
};

struct ListLayout {
    std::vector<LayoutColumn> columns;  // the layout columns read (at most kLayoutColumnLimit)
    std::vector<ShownColumn> shown;     // in display order
    int helpPageField = -1;
    int idField = -1;
    bool propertyMode = false;          // [Display] 'V'
};

// Reads a layout for a table. columnLimit caps [Count] (the language list of a text panel
// shows its first three columns only); extraCaption non-null adds the extra column.
ListLayout ReadListLayout(const svListStruct& record, const TableDefinition& table, const QString& captions,
                          int columnLimit = -1, const QString* extraCaption = nullptr);

// [FieldSize] for the widths now shown: every layout column in order, a shown one with its
// current width, a hidden one with its stored width; each followed by a comma.
QString BuildFieldSizes(const ListLayout& layout, const std::vector<int>& shownWidths);
