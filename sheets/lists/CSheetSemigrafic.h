#pragma once
// The semigraphic sheet: the general page (name, group, comment, font, the characters at
// a glance), the character page (the font's characters with their comments, the object's
// characters, a glyph preview) and the character table of the chosen font. Stored like a
// text list (TmibSheetModel, semigraphic kind).
#include "CGlyphPreview.h"
#include "FieldListRows.h"
#include "FilteredNameLists.h"
#include "ListPageHelpers.h"
#include "ObjectSheet.h"
#include "SemigraficFont.h"
#include "TmibSheetModel.h"

#include <functional>

class CFieldListCtrl;
class CPageCharTable;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

class CPageSemigrafic_General : public ListGeneralPage {
    Q_OBJECT
public:
    static constexpr int TemplateId = 1002;
    static constexpr int IdComment = 1715, IdRows = 1817, IdFont = 1349,
                         IdNumber = 1816, IdNumberLabel = 1917;
    CPageSemigrafic_General(TmibSheetModel& model, CFieldListCtrl* rows, QWidget* parent = nullptr);
    void FillControls();
    // False when the name or group is refused.
    bool TakeControls();
    bool OnKillActive() override;
    CFieldListCtrl* rowList() const { return m_rows; }
    QComboBox* fontCombo() const { return m_font; }

private:
    void fillFonts();
    TmibSheetModel& m_model;
    CFieldListCtrl* m_rows;
    CTextKindNameList m_names;
    QLineEdit* m_comment;
    QComboBox* m_font;
    QSpinBox* m_number;
};

class CPageSemigrafic_Attribut : public ObjectPage {
    Q_OBJECT
public:
    static constexpr int TemplateId = 1001;
    static constexpr int IdCharacters = 1000, IdRows = 1079, IdAdd = 1092, IdRemove = 1093, IdPreview = 1820;
    CPageSemigrafic_Attribut(TmibSheetModel& model, CFieldListCtrl* general, QWidget* parent = nullptr);

    // Reads the font of the document's semigraphic font choice when it changed since the
    // last time (its error shows once per change).
    bool OnSetActive() override;
    void LoadFontComments(const QString& fontName);
    void OnAdd();
    void OnRemove();
    void FillControls();

    QTableWidget* characterList() const { return m_characters; }
    CFieldListCtrl* rowList() const { return m_rows; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* removeButton() const { return m_remove; }
    const CGlyphPreview& glyphPreview() const { return m_glyphs; }
    int previewedIndex() const { return m_previewed; }
    QRect previewRect() const;
    const QString& loadedFont() const { return m_loadedFont; }
    // The character table page's current character, which the list shows on activation.
    std::function<int()> tableCharacter;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void previewCode(int code);
    void refreshRows(int select);
    TmibSheetModel& m_model;
    CFieldListCtrl* m_general;
    CFieldListCtrl* m_rows;
    QTableWidget* m_characters;
    QPushButton* m_add;
    QPushButton* m_remove;
    QWidget* m_frame;
    SemigraficFontData m_font;
    mutable CGlyphPreview m_glyphs;
    QString m_loadedFont;
    bool m_fontTried = false;
    int m_previewed = -1;
};

class CSheetSemigrafic : public ObjectSheet {
    Q_OBJECT
public:
    CSheetSemigrafic(CVisuDoc* doc, const QString* name, QWidget* parent = nullptr);
    ~CSheetSemigrafic() override;
    int Read(qint32 id);
    int OnSheetApply();
    TmibSheetModel& model() { return m_model; }
    CPageSemigrafic_General* general() const { return m_general; }
    CPageSemigrafic_Attribut* attributes() const { return m_attributes; }
    // After the name combo picked another object, New or Copy: the pages show the model.
    void Refill();

private:
    FieldListRows m_rowData;
    TmibSheetModel m_model;
    CPageSemigrafic_General* m_general;
    CPageSemigrafic_Attribut* m_attributes;
    ObjectPage* m_tablePage = nullptr;
    CPageCharTable* m_table = nullptr;
};

// The entry of semigraphic objects: the object id, 0, or the delete's answer.
int OnPropertySemigrafic(CVisuDoc* doc, const QString* name);
