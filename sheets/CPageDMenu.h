#pragma once
// The dynamic menu page (dialog 452): the entry's name, group, comment, its text in the
// current language and its target page, over DMenuModel. The only page of the digital
// variable sheet in dynamic-menu mode.
#include "CCBObjektNameOwner.h"
#include "FilteredNameLists.h"
#include "ObjectSheet.h"

class CCBObjektName;
class CCBObjektText;
class CDataExchange;
class DmibSheetModel;
class QLineEdit;

class CPageDMenu : public ObjectPage, public CCBObjektNameOwner {
    Q_OBJECT
public:
    static constexpr int TemplateId = 452;
    explicit CPageDMenu(DmibSheetModel& sheet, QWidget* parent = nullptr);

    // Fills the combos from the model (first display and every load).
    void FillControls();
    bool OnSetActive() override;
    bool OnKillActive() override;
    bool OnApply() override;

    CCBObjektName* nameCombo() const { return m_name; }
    CCBObjektName* pageCombo() const { return m_page; }
    CCBObjektText* textCombo() const { return m_text; }
    QLineEdit* commentEdit() const { return m_comment; }

    void OnObjSelEndOk(long id, int controlId) override;
    void OnObjEditChange(long id, int controlId) override;
    void OnObjNameFocus(long value, int controlId) override;
    void OnObjNewObj(long value, int controlId) override;
    void OnObjCopyAsObj(long id, int controlId) override;
    void OnObjRenameObj(long id, int controlId) override;
    void OnObjCharMap(long value, int controlId) override;

private:
    void exchange(CDataExchange* dx);
    // The shown entry is stored before the page switches to another one.
    void storeShown();

    DmibSheetModel& m_sheet;
    CDigitalNameList m_entries;
    CFilteredNameList m_pages;
    CCBObjektName* m_name = nullptr;
    CCBObjektName* m_page = nullptr;
    QLineEdit* m_comment = nullptr;
    CCBObjektText* m_text = nullptr;
    CCBObjektName* m_group = nullptr;
};
