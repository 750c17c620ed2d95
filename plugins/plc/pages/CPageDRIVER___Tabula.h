#pragma once
// The driver page of the PLC plug-ins: it stands in the driver sheet in place of the
// program's own driver page, shows the twelve communication parameters where the protocol's
// profile places them and moves them between the driver record and its combos. The shared
// rows (name, group, protocol, cycle time, comment) are the program's own controls, which the
// program moves onto this page's placeholders; everything goes back to the program through
// the g_Driver* callbacks, always with the host page.
#include "PlcDriverPageBase.h"

#include <QRect>
#include <QSize>

#include <array>

class CPageDRIVER___Tabula : public PlcDriverPageBase {
public:
    static constexpr int ParameterCount = 12;
    // The grid in which profiles give positions, and its size on this page in pixels.
    static constexpr QSize GridSize{320, 150};
    static constexpr QSize AreaSize{640, 300};

    CPageDRIVER___Tabula(QWidget* hostPage, int pageIndex, const QString& languageCode, QWidget* parent = nullptr);

    int pageIndex() const { return m_pageIndex; }
    const svDRIVER& shownRecord() const { return m_record; }
    QWidget* parameterWidget(int index) const;

    // The exports' work on this page.
    void Load(const svDRIVER& driver, const sPlcDriverInit* init);
    int Save(svDRIVER& driver);

    int OnInitDialog() override;
    bool DoDataExchange(bool saveAndValidate) override;

    // Messages 3033 to 3036: may the typed text be stored as a constant.
    int OnDrvPageConst(int message, QString* text) override;

private:
    void buildControls();
    void setCaptions();
    void ReadDriverFieldLayout();
    void ApplyDriverFieldLayout();
    void applyShowFlags();
    int stationLimit(const char* key, int defaultValue) const;

    int m_pageIndex;
    QString m_languageCode;
    QString m_profilePath;
    QWidget* m_area = nullptr;

    // Rows of the profile in its order (14 with the IP address and subnet mask).
    struct Row {
        QWidget* input = nullptr;
        QLabel* label = nullptr;
        bool shown = false;
        QRect inputRect;
        QRect labelRect;
    };
    std::array<Row, 14> m_rows;
    QSize m_pageSize;
};
