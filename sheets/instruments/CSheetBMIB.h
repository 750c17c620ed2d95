#pragma once
// The bar graph and pointer instrument sheet: the base and the scale page over
// BmibSheetModel; and its entry.
#include "BmibSheetModel.h"
#include "ObjectSheet.h"

class CPageBMIBBase;
class CPageBMIBScale;

class CSheetBMIB : public ObjectSheet {
    Q_OBJECT
public:
    CSheetBMIB(const QString& caption, CVisuDoc* doc, const QString* name, QWidget* parent = nullptr);
    ~CSheetBMIB() override;

    BmibSheetModel& model() { return m_model; }
    CPageBMIBBase* basePage() const { return m_base; }
    CPageBMIBScale* scalePage() const { return m_scale; }

private:
    BmibSheetModel m_model;
    CPageBMIBBase* m_base = nullptr;
    CPageBMIBScale* m_scale = nullptr;
};

// Commands 32785, 32898 and 32937 show the sheet (the result id after OK or Cancel, else
// 0); 34138 opens the where-used list (0); every other command answers 0.
qint32 OnPropertyBMIB(CVisuDoc* doc, const QString* name);
