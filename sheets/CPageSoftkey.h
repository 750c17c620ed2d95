#pragma once
// The softkey page (dialog 704): comment, access level and picture of one softkey record,
// over SoftkeySheetModel. The picture is shown, not edited: 1569 shows it as the project's
// picture folders hold it, 330 names it.
#include "ObjectSheet.h"

class CBitmapStatic;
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
    CBitmapStatic* picture() const { return m_picture; }
    CBitmapStatic* pictureName() const { return m_pictureName; }
    bool OnKillActive() override;
    bool OnApply() override;

private:
    SoftkeySheetModel& m_sheet;
    QLineEdit* m_comment = nullptr;
    QComboBox* m_level = nullptr;
    CBitmapStatic* m_picture = nullptr;
    CBitmapStatic* m_pictureName = nullptr;
};
