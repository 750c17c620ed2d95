/*
 * Ties one trend object to a property sheet with pages for its general data, curves, axes and
 * data. The sheet and its pages hold references to a CDrawTrend rather than copies, and the curve
 * and axis pages put a window on a page model that edits that object's rows directly. A reference
 * cannot be reseated, so switching to another trend has to change the content of the object, after
 * which each page has its Reload to take the new values. The sheet also keeps one optional extra
 * page beside the fixed ones.
 */
#pragma once
// The trend sheet's windows: general, curves, X axis (with scale support), Y1, Y2 and
// data pages over the live trend object and the page models, and the multiplex page of
// the current curve as an extra last tab.
#include "CCBObjektNameOwner.h"
#include "ObjectSheet.h"
#include "TrendAxisPageModel.h"
#include "TrendCurvePageModel.h"
#include "TrendMultiplex.h"
#include "TrendSheetModel.h"

#include <QWidget>

class CCBObjektName;
class CCBObjektNameEdit;
class CCBObjektNameText;
class CDrawTrend;
// Declared ahead because the pages take a reference to the sheet, whose definition comes last.
class CSheetTrendProp;
class CColorPickButton;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

// Control 1236: the trend preview with margins.
class TrendPreviewFrame : public QWidget {
public:
    // The frame keeps the reference it is given, so the trend must outlive the widget.
    TrendPreviewFrame(CDrawTrend& trend, QWidget* parent);
    QSize sizeHint() const override { return {220, 120}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CDrawTrend& m_trend;
};

// Common base of the pages. Reload is pure, so this class cannot be created itself, and a new page
// has to say how it takes over the trend's current values.
class TrendPage : public ObjectPage, public CCBObjektNameOwner {
    Q_OBJECT
public:
    TrendPage(int templateId, CSheetTrendProp& sheet);
    virtual void Reload() = 0;
    // The page's own change flag, separate from the modified flag inside a page model; a question
    // about unsaved edits has to look at both, as AnyModified of the curve page does.
    bool pageModified = false;
    bool reloadRequested = false;

protected:
    void changed();
    void redraw();
    CSheetTrendProp& m_sheet;
    CDrawTrend& m_trend;
    TrendPreviewFrame* m_preview;
};

class CPageTrendGeneralProperties : public TrendPage {
    Q_OBJECT
public:
    explicit CPageTrendGeneralProperties(CSheetTrendProp& sheet);
    void Reload() override;
    bool OnSetActive() override;
    bool OnKillActive() override;
    bool OnApply() override;
    CCBObjektName* nameCombo() const { return m_nameCombo; }

    void OnObjSelEndOk(long id, int controlId) override;
    bool OnObjCheckChange(long id, int controlId) override;
    void OnObjEditChange(long id, int controlId) override;
    void OnObjNewObj(long id, int controlId) override;
    void OnObjCopyAsObj(long id, int controlId) override;
    void OnObjRenameObj(long id, int controlId) override;

private:
    CCBObjektName* m_nameCombo;
    CCBObjektNameText* m_group;
    QLineEdit* m_comment;
    QCheckBox *m_record, *m_swap, *m_grid, *m_markers, *m_print;
    QListWidget* m_curves;
    bool m_filling = false;
};

// Holds its model by value, so scratch row, selection and spare multiplex page live exactly as
// long as this page. Pointers got through model() must not be kept beyond it.
class CPageTrendCurveProperties : public TrendPage {
    Q_OBJECT
public:
    explicit CPageTrendCurveProperties(CSheetTrendProp& sheet);
    void Reload() override;
    bool OnSetActive() override;
    bool OnKillActive() override;
    // Joins the page flag with the model's answer, which in turn covers the model's flag and the
    // multiplex page of each curve in the trend.
    bool AnyModified() const { return pageModified || m_model.AnyModified(); }
    TrendCurvePageModel& model() { return m_model; }
    QListWidget* list() const { return m_list; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void show();
    void syncExtraPage();
    TrendCurvePageModel m_model;
    QListWidget* m_list;
    CCBObjektNameEdit* m_picker;
    QCheckBox* m_multiplex;
    QRadioButton *m_line, *m_bars, *m_points, *m_normal, *m_inverted;
    QCheckBox *m_upperFlag, *m_lowerFlag;
    QComboBox *m_style, *m_fill;
    QLineEdit* m_width;
    CColorPickButton *m_colour, *m_upperColour, *m_lowerColour;
    bool m_filling = false;
};

// One class serves all three axes. The axis given to the constructor selects the scale object and
// the bits of the trend row through the model, so code here must ask the model rather than assume
// an axis.
class CPageTrendAxis : public TrendPage {
    Q_OBJECT
public:
    CPageTrendAxis(CSheetTrendProp& sheet, TrendAxisPageModel::Axis axis);
    void Reload() override;
    bool OnSetActive() override;
    bool OnKillActive() override;
    TrendAxisPageModel& model() { return m_model; }
    void OnObjSelEndOk(long id, int controlId) override;
    void OnObjEditChange(long id, int controlId) override;

private:
    void show();
    TrendAxisPageModel m_model;
    QPushButton *m_upperButton, *m_lowerButton;
    // The reference box and the three mode buttons below start as null, unlike their neighbours.
    // The model takes a reference line only for Y and a mode only for X, so shared code must test
    // these pointers before using them.
    QCheckBox *m_shown, *m_reference = nullptr;
    QRadioButton *m_scaled = nullptr, *m_mode5 = nullptr, *m_mode6 = nullptr;
    QComboBox *m_upperSource, *m_lowerSource;
    QLineEdit *m_upper, *m_lower, *m_decimals;
    CCBObjektNameEdit *m_upperVariable, *m_lowerVariable;
    CColorPickButton* m_colour;
    bool m_filling = false;
};

// Only fixes the axis. Without Q_OBJECT it has no meta-object of its own, so Qt's runtime type
// information reports CPageTrendAxis.
class CPageTrendXAxisProperties : public CPageTrendAxis {
public:
    explicit CPageTrendXAxisProperties(CSheetTrendProp& sheet) : CPageTrendAxis(sheet, TrendAxisPageModel::X) {}
};
class CPageTrendYAxisProperties : public CPageTrendAxis {
public:
    // Caption 36 selects Y1 and any other value Y2. With 36 the model works on shown bit 0 and
    // reference bit 3, otherwise on bits 1 and 4.
    CPageTrendYAxisProperties(CSheetTrendProp& sheet, unsigned captionId)
        : CPageTrendAxis(sheet, captionId == 36 ? TrendAxisPageModel::Y1 : TrendAxisPageModel::Y2)
    {
    }
};

// Unlike the curve and axis pages it holds no model of its own.
class CPageTrendData : public TrendPage {
    Q_OBJECT
public:
    explicit CPageTrendData(CSheetTrendProp& sheet);
    void Reload() override;
    bool OnSetActive() override;
    bool OnKillActive() override;
    void OnObjSelEndOk(long id, int controlId) override;
    void OnObjEditChange(long id, int controlId) override;

private:
    void enableTime();
    QPushButton* m_variableButton;
    QLineEdit *m_values, *m_constant;
    QComboBox *m_source, *m_unit;
    CCBObjektNameEdit* m_variable;
    QCheckBox* m_none;
    bool m_filling = false;
};

class CSheetTrendProp : public ObjectSheet {
    Q_OBJECT
public:
    CSheetTrendProp(const QString& caption, CDrawTrend& trend, QWidget* parent = nullptr);
    ~CSheetTrendProp() override;

    // 1 stored, 0 not (no curve: the curve page shows 51616 and stays active).
    int OnSheetApply();
    // Takes an id, not an object: the sheet, pages and models stay bound to the same CDrawTrend.
    void SwitchTrend(qint32 id);
    // There is a single pointer for the extra page, so the sheet can track one such tab at a time.
    void AddExtraPage(PropertyPage* page, bool activate);
    void RemoveExtraPage();
    // Null while there is no extra tab; callers must test it.
    PropertyPage* extraPage() const { return m_extra; }

    CDrawTrend& trend() { return m_trend; }
    TrendSheetModel& model() { return m_model; }
    CPageTrendGeneralProperties* general() const { return m_general; }
    CPageTrendCurveProperties* curves() const { return m_curves; }
    // The index must be 0, 1 or 2, as the array has three entries.
    CPageTrendAxis* axisPage(int axis) const { return m_axes[axis]; }
    CPageTrendData* data() const { return m_data; }

private:
    CDrawTrend& m_trend;
    TrendSheetModel m_model;
    CPageTrendGeneralProperties* m_general;
    CPageTrendCurveProperties* m_curves;
    CPageTrendAxis* m_axes[3];
    CPageTrendData* m_data;
    PropertyPage* m_extra = nullptr;
};

// A multiplex with its collection page window.
std::unique_ptr<TrendMultiplex> MakeTrendPageMultiplex(CVisuDoc* doc);
// Installs the sheet's runner and the multiplex pages with windows, and the trend entry.
void installTrendSheet();
