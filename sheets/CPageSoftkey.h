#pragma once
// The softkey page (dialog 704): comment, picture fields and the access level of one
// softkey record, over SoftkeySheetModel.
#include "ObjectSheet.h"

class QComboBox;
class QLineEdit;
class SoftkeySheetModel;

class CPageSoftkey : public ObjectPage {
    Q_OBJECT
public:
    static constexpr int TemplateId = 704;
    static constexpr int IdComment = 2033, IdLevel = 1351, LabelLevel = 625, IdPicture = 1569, IdPicture2 = 330;
    explicit CPageSoftkey(SoftkeySheetModel& sheet, QWidget* parent = nullptr);

    QLineEdit* commentEdit() const { return m_comment; }
    QComboBox* levelCombo() const { return m_level; }
    bool OnKillActive() override;
    bool OnApply() override;

private:
    SoftkeySheetModel& m_sheet;
    QLineEdit* m_comment = nullptr;
    QComboBox* m_level = nullptr;
};
