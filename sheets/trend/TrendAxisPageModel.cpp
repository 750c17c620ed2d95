/*
 * Edits one axis of a trend in two places: flag bits in the trend row's Axis field and the limits,
 * decimals and colour in that axis's scale record. Load reads both into the public fields. The
 * setters write flag bits and colour through at once, while limits and decimals wait in the fields
 * until Exchange checks and stores them. Load must therefore run before the fields are shown or
 * exchanged.
 */
#include "TrendAxisPageModel.h"

#include "CDeviceDll.h"
#include "CDrawTrend.h"
#include "CVisuDoc.h"
#include "TrendBits.h"
#include "TrendTexts.h"
#include "UserMessages.h"

namespace {

constexpr int IdLowerConstant = 1664;

// An 'A' text holds a variable id and falls back to -1, none, if it is not a number; a 'K' text
// holds a constant and falls back to 0. Any other type gives the default, constant 0.
TrendLimit readLimit(quint8 type, const QString& text)
{
    TrendLimit limit;
    bool ok = false;
    const qint32 n = text.trimmed().toInt(&ok);
    if (type == 'A') {
        limit.source = 'A';
        limit.variable = ok ? n : -1;
    } else if (type == 'K') {
        limit.constant = ok ? n : 0;
    }
    return limit;
}

}  // namespace

TrendAxisPageModel::TrendAxisPageModel(CDrawTrend& trend, Axis axis) : m_trend(trend), m_axis(axis)
{
    if (CTrendAxisScale* s = scale())
        s->m_rec.ScalID = quint8(axis + 1);
}

CTrendAxisScale* TrendAxisPageModel::scale() const
{
    return m_axis == X ? m_trend.GetAxis1() : m_axis == Y1 ? m_trend.GetAxis2() : m_trend.GetAxis3();
}

// Bit 7 is tested first and so wins if several mode bits are set; 0 means that none is.
int TrendAxisPageModel::mode() const
{
    for (int bit : {7, 5, 6})
        if (TestBit(bit, m_trend.m_rec.Axis))
            return bit;
    return 0;
}

bool TrendAxisPageModel::limitsUsed() const
{
    return m_axis != X || (shown && mode() == 7);
}

void TrendAxisPageModel::Load()
{
    CVisuDoc* doc = m_trend.document();
    CDeviceDll* device = doc ? doc->currentDevice() : nullptr;
    // Without a document or device nothing is restricted. Colours are refused only if the device
    // has fewer than two and allows no colour attributes either.
    m_scales = device ? device->SupportsScales() != 0 : true;
    m_colours = device ? !(device->GetColorCount() < 2 && device->AllowsColorAttributes() == 0) : true;
    CTrendAxisScale* s = scale();
    if (!s)
        return;
    decimals = s->m_rec.DecimalSet;
    upper = readLimit(s->m_rec.ScalOplType, s->m_rec.ScalOpl);
    lower = readLimit(s->m_rec.ScalUplType, s->m_rec.ScalUpl);
    qint16& bits = m_trend.m_rec.Axis;
    // Missing scale support hides the Y axes but not X.
    shown = TestBit(shownBit(), bits) && (m_axis == X || m_scales);
    if (m_axis != X) {
        // Loading also changes the row here: a hidden Y axis may not keep a reference line.
        if (!shown) {
            bits = SetOrClearBit(referenceBit(), bits, 0);
            decimals = 0;
        }
        reference = shown && TestBit(referenceBit(), bits);
    }
    modified = false;
}

void TrendAxisPageModel::SetShown(bool on)
{
    modified = true;
    shown = on;
    qint16& bits = m_trend.m_rec.Axis;
    bits = SetOrClearBit(shownBit(), bits, on);
    if (m_axis == X) {
        // Showing X selects mode 7 whatever was set before; hiding it leaves the mode bits alone.
        if (on) {
            bits = SetOrClearBit(7, bits, 1);
            bits = SetOrClearBit(5, bits, 0);
            bits = SetOrClearBit(6, bits, 0);
        }
        return;
    }
    if (!on) {
        reference = false;
        bits = SetOrClearBit(referenceBit(), bits, 0);
        // Only the field is zeroed. The record keeps its decimals until Exchange, so showing the
        // axis again brings them back.
        decimals = 0;
    } else if (CTrendAxisScale* s = scale()) {
        decimals = s->m_rec.DecimalSet;
    }
}

void TrendAxisPageModel::SetMode(int bit)
{
    if (m_axis != X || (bit != 5 && bit != 6 && bit != 7))
        return;
    modified = true;
    qint16& bits = m_trend.m_rec.Axis;
    // Clears the two other bits, so one mode remains.
    for (int b : {5, 6, 7})
        bits = SetOrClearBit(b, bits, b == bit);
}

void TrendAxisPageModel::SetReference(bool on)
{
    if (m_axis == X)
        return;
    modified = true;
    reference = on;
    m_trend.m_rec.Axis = SetOrClearBit(referenceBit(), m_trend.m_rec.Axis, on);
}

void TrendAxisPageModel::SetColour(int index)
{
    // For X only visibility counts; Y also needs a device that permits colours.
    if (!shown || (m_axis != X && !m_colours))
        return;
    modified = true;
    if (CTrendAxisScale* s = scale())
        s->m_rec.ScalColor = quint8(index);
}

// A 32-bit number takes at most 11 characters, so the cut to 31 never shortens it.
void TrendAxisPageModel::writeLimit(const TrendLimit& limit, QString* text, quint8* type)
{
    *type = quint8(limit.source == 'A' ? 'A' : 'K');
    *text = QString::number(limit.source == 'A' ? limit.variable : limit.constant).left(31);
}

bool TrendAxisPageModel::Exchange(int* failedControl)
{
    CTrendAxisScale* s = scale();
    if (!s)
        return false;
    qint16& bits = m_trend.m_rec.Axis;
    // A hidden X axis drops its scale ids and returns before the limit check, so unfit limits
    // cannot block saving.
    if (m_axis == X && !shown) {
        bits = SetOrClearBit(2, bits, 0);
        m_trend.m_rec.X_ScalID = 0;
        s->m_rec.ScalID = 0;
        return true;
    }
    if (limitsUsed()) {
        // Only two constants can be compared here. Equal values fail too: 5 and 5 are refused, 5
        // below 6 passes. The check stands before the writes, so a refusal leaves the stored
        // limits as they were.
        if (upper.source == 'K' && lower.source == 'K' && lower.constant >= upper.constant) {
            DisplayUserMessage(TrendText::LowerNotBelowUpper, TrendText::CaptionError);
            if (failedControl)
                *failedControl = IdLowerConstant;
            return false;
        }
        writeLimit(upper, &s->m_rec.ScalOpl, &s->m_rec.ScalOplType);
        writeLimit(lower, &s->m_rec.ScalUpl, &s->m_rec.ScalUplType);
    }
    s->m_rec.ScalID = quint8(m_axis + 1);
    s->m_rec.DecimalSet = quint8(decimals);
    if (m_axis == X) {
        bits = SetOrClearBit(2, bits, 1);
    } else {
        const bool on = shown && m_scales;
        bits = SetOrClearBit(shownBit(), bits, on);
        bits = SetOrClearBit(referenceBit(), bits, on && reference);
    }
    return true;
}
