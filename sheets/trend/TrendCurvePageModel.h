#pragma once
// The trend's curve page without windows: the list (line 0 the next new curve, then one
// line per curve), the row being edited (a curve's or the scratch row of the next new
// curve), the controls' state, adding and removing curves, and the multiplex page that
// belongs on the sheet as its extra tab while a multiplex row is current.
#include "ProjectSchema.h"

#include <QString>
#include <QStringList>

#include <memory>

class CDrawTrend;
class TrendMultiplex;

// What the curve page's controls show.
struct TrendCurveControls {
    int kind = 1;          // radios 1320, 1321, 1323: 1 line, 2 bars, 3 points
    int lineStyle = 0;     // combo 1326, -1 none
    int fill = -1;         // combo 1330, -1 none
    int barWidth = 0;      // edit 1265
    bool bit3 = false;     // radio 1325 (1324 when clear)
    bool upperFlag = false;  // 1327
    bool lowerFlag = false;  // 1328
    int colour = 4;        // 1269
    int upperColour = 1;   // 1332
    int lowerColour = 11;  // 1333
    bool multiplex = false;  // 1268
    qint32 curveId = 0;    // picker 1140
};

class TrendCurvePageModel {
public:
    static constexpr int TemplateId = 351;
    explicit TrendCurvePageModel(CDrawTrend& trend);
    ~TrendCurvePageModel();

    // The page as opened: the scratch row from the default row, line 0, defaults.
    void Load();
    QStringList lines() const;
    int selection() const { return m_selection; }
    // Picks a line. A curve line left behind takes the picked curve (plain) first; false
    // when no curve is picked then (the list stays on that line).
    bool Select(int line, qint32 pickedId, const QString& pickedName);
    // Add (line 0 only). false when a plain curve has no picked curve.
    bool Add(qint32 pickedId, const QString& pickedName);
    // Delete on a curve line: the curve goes to the trend's removed curves.
    void Remove(int line);
    // The kind radios; nothing when the current row has that kind.
    void SetKind(int kind);
    void SetLineStyle(int index);
    void SetFill(int index);
    // 1 to 255 for a bar curve; false (51492) otherwise.
    bool SetBarWidth(const QString& text);
    void SetBit3(bool on);
    void SetLimitFlag(int bit, bool on);
    // which 0 [Color], 1 [AlarmColorOpl], 2 [AlarmColorUpl].
    void SetColour(int which, int index);
    void SetMultiplex(bool on);
    void SetPickedCurve(qint32 id, const QString& name);
    // The page's exchange on leaving: false with 51616 when the trend has no curve.
    bool Exchange(qint32 pickedId, const QString& pickedName);

    // Controls to the current row, and the current row to the controls.
    void StoreControls();
    void ShowCurve();

    // The multiplex to show as the sheet's extra tab, null for none.
    TrendMultiplex* extraPage() const;
    bool AnyModified() const;
    svHCURVE& current() { return *m_current; }
    bool scratchCurrent() const { return m_current == &m_scratch; }

    TrendCurveControls controls;
    bool modified = false;

private:
    void setDefaults();
    void commitName(int line, qint32 pickedId, const QString& pickedName);

    CDrawTrend& m_trend;
    svHCURVE m_scratch;
    svHCURVE* m_current;
    std::unique_ptr<TrendMultiplex> m_ownMultiplex;
    int m_selection = 0;
};
