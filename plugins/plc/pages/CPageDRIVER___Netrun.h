#pragma once
// The driver page of the TCP download protocol: the PLC's IP address and subnet mask in
// place of serial settings, and nine parameter combos at fixed places. A failed check may be
// stored anyway when the program settings allow it ("SaveInvalidGenDRV").
#include "PlcDriverPageBase.h"

#include <array>

class CDataExchange;
class QGridLayout;

class CPageDRIVER___Netrun : public PlcDriverPageBase {
public:
    static constexpr int ParameterCount = 9;
    // Controls of the nine combos: stop bits, parity, station number, highest station number,
    // retry, timeout, parameters 1 to 3.
    static const std::array<int, ParameterCount>& parameterControls();

    explicit CPageDRIVER___Netrun(QWidget* hostPage, QWidget* parent = nullptr);

    void Load(const svDRIVER& driver, const sPlcDriverInit* init);
    int Save(svDRIVER& driver);

    int OnInitDialog() override;
    bool DoDataExchange(bool saveAndValidate) override;

    int OnDrvPageConst(int message, QString* text) override;

protected:
    // The combos' checks of this protocol; false when one failed.
    virtual bool CheckParameters(CDataExchange& dx);
    // What a derived page adds to loading, showing, taking over and storing.
    virtual void LoadOptions(const svDRIVER&) {}
    virtual void ShowOptions() {}
    virtual bool TakeOptions(CDataExchange&) { return true; }
    virtual void SaveOptions(svDRIVER&) {}
    bool check(CDataExchange& dx, int index, int minimum, int maximum);
    // The grid of the parameter box, for the rows a derived page adds below.
    QGridLayout* parameterGrid() const { return m_grid; }
    CVisuDoc* document() const { return m_document; }

private:
    void buildControls();
    void setCaptions();
    void applyShowFlags();
    bool OfferSaveInvalid();

    // Texts the user chose to store although the check failed ("" none).
    std::array<QString, ParameterCount> m_forced;
    QGridLayout* m_grid = nullptr;
};
