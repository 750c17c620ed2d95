#pragma once
// The trend's axis pages without windows: the X axis (shown, mode bits 5/6/7, limits in
// the scaled mode) and the Y1 and Y2 axes (shown, reference line, limits always), each
// over the trend row's [Axis] and the scale of its axis in the trend object.
#include "ProjectSchema.h"

class CDrawTrend;
class CTrendAxisScale;

struct TrendLimit {
    char source = 'K';     // 'K' constant, 'A' analog variable
    qint32 constant = 0;
    qint32 variable = -1;  // -1 none
};

class TrendAxisPageModel {
public:
    enum Axis { X = 0, Y1 = 1, Y2 = 2 };
    static constexpr int TemplateX = 303, TemplateY = 305;
    TrendAxisPageModel(CDrawTrend& trend, Axis axis);

    // From the trend row and the scale object (after a switch: the new ones).
    void Load();
    void SetShown(bool on);
    // X only: 5, 6 or 7.
    void SetMode(int bit);
    // Y only.
    void SetReference(bool on);
    void SetColour(int index);
    // Save: false with the failing control (51619 for a constant lower limit not below a
    // constant upper one).
    bool Exchange(int* failedControl);

    // What the device offers.
    bool scalesSupported() const { return m_scales; }
    bool colourAllowed() const { return m_colours; }
    // X: the limits count only in the scaled mode.
    bool limitsUsed() const;
    int mode() const;
    Axis axis() const { return m_axis; }
    CTrendAxisScale* scale() const;
    int shownBit() const { return m_axis == X ? 2 : m_axis == Y1 ? 0 : 1; }
    int referenceBit() const { return m_axis == Y1 ? 3 : 4; }

    TrendLimit upper, lower;
    int decimals = 0;
    bool shown = false;
    bool reference = false;
    bool modified = false;

private:
    void writeLimit(const TrendLimit& limit, QString* text, quint8* type);

    CDrawTrend& m_trend;
    Axis m_axis;
    bool m_scales = true;
    bool m_colours = true;
};
