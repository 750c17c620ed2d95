#pragma once
// The analog variable sheet: the window over AmibSheetModel with the basic and index
// pages, and the entry every caller opens it through.
#include "AmibSheetModel.h"
#include "ObjectSheet.h"

#include <memory>

class CPageAMIB_Basis;
class CPageIndex;

class CSheetAMIB : public ObjectSheet {
    Q_OBJECT
public:
    CSheetAMIB(CVisuDoc* doc, const QString* name, QWidget* parent = nullptr);
    ~CSheetAMIB() override;

    AmibSheetModel& model() { return *m_model; }
    CPageAMIB_Basis* basicPage() const { return m_basic; }
    CPageIndex* indexPage() const { return m_index; }

private:
    std::unique_ptr<AmibSheetModel> m_model;
    CPageAMIB_Basis* m_basic = nullptr;
    CPageIndex* m_index = nullptr;
    PropertyPage* m_functionPage = nullptr;
    PropertyPage* m_scalingPage = nullptr;
};

// The entry of analog variables on the document's current object and command; also
// exported by name for the base library's driver page.
extern "C" qint32 OnPropertyAMIB(CVisuDoc* doc, const QString* name);
