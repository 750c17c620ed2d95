#pragma once
// The trend sheet without windows: the general page's exchange (the name of a new trend
// looked up after the name combo validated it), the sheet's apply, the switch to another
// trend (asking 51487 when something changed) and the name combo's copy-as.
#include <QString>

class CDrawTrend;

class TrendSheetModel {
public:
    explicit TrendSheetModel(CDrawTrend& trend);

    // The general page's save: name (already validated by its combo), group, comment,
    // attribute check boxes. false with 51210 when a new trend's name is taken.
    struct General {
        QString name, group, comment;
        bool recordAlways = true;   // 1230, checked = bit 0 clear
        bool swapLabels = false;    // 1231, bit 3
        bool grid = false;          // 1234, bit 7
        bool markers = false;       // 1235, bit 6
        bool print = false;         // 1239, bit 2
    };
    static General Show(const CDrawTrend& trend);
    bool Exchange(const General& general);
    // 1 stored, 0 not: no curve (the view activates the curve page: 51616), or the store failed.
    int Apply();
    // anyModified: a page reports a change; asks whether to store first.
    void Switch(qint32 id, bool anyModified);
    // The name combo's copy-as: an unsaved copy under a unique name.
    void CopyAs();
    // The name combo's new: the current trend's settings as a template for a new one.
    void MakeNew();

    CDrawTrend& trend() { return m_trend; }
    int command = 0;
    // The page was opened for a new trend.
    bool openedNew = false;

private:
    CDrawTrend& m_trend;
};
