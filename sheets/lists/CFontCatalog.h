#pragma once
// The panel fonts a project can use: the ".zzz" files of the program's and the project's
// "Fonts" folder with two metrics each (HORPIXEL x HORBYTES of the space, LINEDISTANCE).
// A project font counts only beside its ".fnt" partner ("i_" + title, or the title
// itself when the project names its fonts so).
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class CVisuDoc;

// (HORPIXEL x HORBYTES, LINEDISTANCE) of one font file; 0 for what it lacks.
QPair<int, int> ReadFontMetrics(const QString& path);

// The document's font-naming flag (0 for a new project): when set, a project font pairs
// with the ".fnt" file of its own title instead of "i_" + title. Kept beside the document.
int FontNamingFlag(const CVisuDoc* doc);
void SetFontNamingFlag(const CVisuDoc* doc, int flag);

class CFontCatalog {
public:
    static constexpr unsigned TextNoPartner = 81602;

    // Refills the catalogue; an empty folder is skipped. A project font without its
    // partner is left out after one box.
    void ScanFontCatalog(const QString& programFolder, const QString& projectFolder, bool fontNaming = false);
    // The program's folder and the document's project folder, the partner rule by the
    // document's font-naming flag.
    void ScanFontCatalog(CVisuDoc* doc);

    const QStringList& GetCatalogFontNames() const { return m_names; }
    // 0 when no font has that exact name.
    int GetCatalogFontWidth(const QString& name) const;
    int GetCatalogFontLineDistance(const QString& name) const;

private:
    QStringList m_names;
    QList<QPair<int, int>> m_metrics;
};
