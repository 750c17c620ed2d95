#pragma once
// The character editor page: the pixel grid of one character of the open font, a
// scroll bar through the codes 32 to 255, undo, the character properties and the list
// of character operations.
#include "CharacterOperations.h"

#include <QWidget>

class CGlyfixDlg;
class GlyphEditorModel;
class GlyphGridView;
class QComboBox;
class QPushButton;
class QScrollBar;

class CSheetGlyfix : public QWidget, private CharacterOperationInputs {
    Q_OBJECT
public:
    static constexpr int TemplateId = 105;
    enum Control { Codes = 1806, Operations = 1019, Execute = 1020, Undo = 1011, Properties = 1012 };

    explicit CSheetGlyfix(CGlyfixDlg* sheet);

    GlyphEditorModel* model() const { return m_model; }
    GlyphGridView* gridView() const { return m_view; }
    QScrollBar* scrollBar() const { return m_scrollBar; }
    QComboBox* operationList() const { return m_operations; }
    int selectedOperation() const { return m_operation; }

    // The sheet's request: show a code, or below 32 the first character of a new font.
    void showCharacter(int code);
    // Shown or hidden in the sheet: the caption names the current character meanwhile.
    void setActive(bool active);

    void OnUndo();
    void OnProperties();
    void OnExecute();
    // The operation list's selection: its text's place in the operation table.
    void OnOperationChanged(int index);

protected:
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool askCopyCodes(int currentCode, int* targetStart, int* targetEnd, int* sourceStart, int* sourceEnd) override;
    bool askCodeRange(int* start, int* end) override;
    bool askCode(int* code) override;
    QString askImportFile() override;

    void onCodeChanged(int code);
    void enableControls(bool open);
    void updateCaption();
    void stepCode(int steps);

    CGlyfixDlg* m_sheet;
    GlyphEditorModel* m_model;
    GlyphGridView* m_view;
    QScrollBar* m_scrollBar;
    QComboBox* m_operations;
    QPushButton* m_execute;
    QPushButton* m_undo;
    QPushButton* m_properties;
    int m_operation = 0;
    bool m_active = false;
    bool m_settingScroll = false;
    bool m_gestureArmed = false;
};
