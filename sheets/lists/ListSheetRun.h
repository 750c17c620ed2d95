#pragma once
// The modal run of a list sheet for its property entry: the sheet reads its object
// first and answers 1 for OK, 2 for Cancel; a list is deleted by its entry, never here.
#include "ModalDialogs.h"
#include "PropertyEntry.h"

#include <QApplication>
#include <QDialog>

class CVisuDoc;
class QString;

template <class Sheet>
class ListSheetRun final : public SheetRun {
public:
    ListSheetRun(CVisuDoc* doc, const QString* name) : m_sheet(doc, name, QApplication::activeWindow())
    {
        m_sheet.Read(m_sheet.model().objectId());
    }
    int DoModal() override
    {
        const int answer = RunModal(m_sheet);
        return answer == QDialog::Accepted ? 1 : (answer == QDialog::Rejected ? 2 : 0);
    }
    qint32 ResultId() const override { return const_cast<Sheet&>(m_sheet).model().resultId(); }
    int DeleteObject() override { return 0; }

private:
    Sheet m_sheet;
};
