#pragma once
// The language sheets: one page over LanguageDefModel, laid out for the generic target,
// the graphic panel (panel fonts of the font catalogue, three system languages) or the
// text panel (fixed language sets); and their entry OnPropertyLanguage.
#include "CCBObjektNameOwner.h"
#include "LanguageDefModel.h"
#include "ObjectSheet.h"

#include <array>
#include <memory>

class CFontCatalog;
class QComboBox;
class QLineEdit;

class CPageLnguDef : public ObjectPage, public CCBObjektNameOwner {
    Q_OBJECT
public:
    static constexpr int TemplateGeneric = 306, TemplateGraphic = 717, TemplateTextPanel = 13006;
    CPageLnguDef(LanguageDefModel& model, QWidget* parent = nullptr);
    ~CPageLnguDef() override;

    // Shows the model's row.
    void ToControls();
    // The save direction of the exchange; false (after its message) when a cell is wrong.
    bool FromControls();
    // Stores when modified; false when the store failed.
    bool Store();

    bool OnKillActive() override { return FromControls(); }
    bool OnApply() override { return Store(); }
    bool OnSetActive() override;

    QComboBox* combo(int id) const;
    QLineEdit* edit(int id) const;

    // Generic page: a font chosen in font combo 1592 + index.
    void OnFontChosen(int index, bool warn);

    void OnObjSelEndOk(long id, int controlId) override;
    void OnObjEditChange(long id, int controlId) override;
    void OnObjNewObj(long value, int controlId) override;
    void OnObjCopyAsObj(long id, int controlId) override;
    void OnObjRenameObj(long id, int controlId) override;

private:
    void buildGeneric();
    void buildGraphic();
    void buildTextPanel();
    void fillSizes(int index, int measuredWidth, int measuredHeight);
    void showCatalogCell(int index);
    void onNameChosen(int index);
    void markModified();

    LanguageDefModel& m_model;
    std::unique_ptr<CFontCatalog> m_catalog;
    bool m_showing = false;
};

class CSheetLnguDef : public ObjectSheet {
    Q_OBJECT
public:
    CSheetLnguDef(CVisuDoc* doc, LanguageDefModel::Kind kind, QWidget* parent = nullptr);
    ~CSheetLnguDef() override;

    LanguageDefModel& model() { return m_model; }
    CPageLnguDef* page() const { return m_page; }
    // Reads the language of the document's current object (text panel: language 1). 0 or -1.
    int Load();

private:
    LanguageDefModel m_model;
    CPageLnguDef* m_page = nullptr;
};

int OnPropertyLanguage(CVisuDoc* doc, int ask);
// The same with the sheet of that kind, whatever the target.
int RunLanguageSheet(CVisuDoc* doc, LanguageDefModel::Kind kind, int ask);
// The entry and the tidy-up's repair in the document's registries.
void installLanguageSheets();
