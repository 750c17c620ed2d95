#pragma once
// A combo box as the document's language filler sees it.
#include "CVisuDoc.h"

#include <QComboBox>

class QComboBoxTarget final : public ComboBoxTarget {
public:
    explicit QComboBoxTarget(QComboBox* combo) : m_combo(combo) {}
    void ResetContent() override { m_combo->clear(); }
    int AddString(const QString& text, qint32 data) override
    {
        m_combo->addItem(text, data);
        return m_combo->count() - 1;
    }
    void SetCurSel(int index) override { m_combo->setCurrentIndex(index); }

private:
    QComboBox* m_combo;
};
