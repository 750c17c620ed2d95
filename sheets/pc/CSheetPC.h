#pragma once
// The PLC connection sheet: one PC page over PcSheetModel on the document's current
// object, and the entry of PLC connections (object kind U).
#include "ObjectSheet.h"
#include "PcSheetModel.h"

#include <memory>

class CPagePc;

class CSheetPC : public ObjectSheet {
    Q_OBJECT
public:
    // captionTextId 0 takes the kind's caption; noApplyForNew hides Apply for a new PC.
    CSheetPC(unsigned captionTextId, CVisuDoc* doc, bool noApplyForNew, QWidget* parent = nullptr);
    ~CSheetPC() override;

    PcSheetModel& model() { return *m_model; }
    CPagePc* page() const { return m_page; }

protected:
    bool event(QEvent* event) override;

private:
    std::unique_ptr<PcSheetModel> m_model;
    CPagePc* m_page = nullptr;
};

// The entry of PLC connections on the document's current object and command.
extern "C" qint32 OnPropertyPC(CVisuDoc* doc, int captionTextId, int interactive);
