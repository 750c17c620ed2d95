#pragma once
// The string variable sheet: the window over SmibSheetModel with the basic, index and
// function pages, and its entry.
#include "ObjectSheet.h"
#include "SmibSheetModel.h"

#include <memory>

class CPageIndex;
class CPageSMIB_Basis;

class CSheetSMIB : public ObjectSheet {
    Q_OBJECT
public:
    CSheetSMIB(CVisuDoc* doc, const QString* name, int presetLength, QWidget* parent = nullptr);
    ~CSheetSMIB() override;

    SmibSheetModel& model() { return *m_model; }
    CPageSMIB_Basis* basicPage() const { return m_basic; }

private:
    std::unique_ptr<SmibSheetModel> m_model;
    CPageSMIB_Basis* m_basic = nullptr;
    CPageIndex* m_index = nullptr;
    PropertyPage* m_functionPage = nullptr;
};

// The entry of string variables; presetLength (not -1) is the length of a new one.
qint32 OnPropertySMIB(CVisuDoc* doc, const QString* name, int presetLength);
