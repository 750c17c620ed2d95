#pragma once
// The index page (dialog 281) of the variable sheets: the controls over IndexPageModel.
// A name typed for a variable that does not exist yet creates it on the spot.
#include "CCBObjektNameOwner.h"
#include "ObjectSheet.h"

class CCBObjektNameEdit;
class CDataExchange;
class CVisuDoc;
class IndexPageModel;
class QCheckBox;
class QLineEdit;
class QPushButton;

class CPageIndex : public ObjectPage, public CCBObjektNameOwner {
    Q_OBJECT
public:
    static constexpr int TemplateId = 281;
    CPageIndex(IndexPageModel& model, CVisuDoc* doc, QWidget* parent = nullptr);

    void FillControls();
    bool OnSetActive() override;
    bool OnKillActive() override;

    void OnObjSelEndOk(long id, int controlId) override;
    bool OnObjCheckChange(long id, int controlId) override;
    void OnObjEditChange(long id, int controlId) override;

private:
    void exchange(CDataExchange* dx);
    void enableControls();
    void changed();
    // Opens the analog sheet for a name that is not listed; the new id, or 0 (message
    // 51213) when it was not created.
    qint32 createOnTheSpot(CCBObjektNameEdit* combo, const QString& name);

    IndexPageModel& m_model;
    CVisuDoc* m_doc;
    QCheckBox* m_enabled = nullptr;
    CCBObjektNameEdit* m_variable = nullptr;
    CCBObjektNameEdit* m_offset = nullptr;
    QPushButton* m_variableButton = nullptr;
    QPushButton* m_offsetButton = nullptr;
    QLineEdit* m_count = nullptr;
    QLineEdit* m_step = nullptr;
    bool m_filling = false;
};
