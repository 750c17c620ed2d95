#pragma once
// The font information page: opens a panel font file, saves it, and edits the font's
// header (comment, SUBLENGTH, LINEDISTANCE). It owns the open font and hands it to the
// character editor.
#include <QPointer>
#include <QWidget>

#include <memory>

class CGlyfixDlg;
class CPanelFont;
class GlyphEditorModel;
class QLineEdit;
class QPushButton;

class CSheetInfoPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int TemplateId = 104;
    enum Control {
        Open = 1001,
        Save = 1002,
        SaveAs = 1003,
        CreateFromWindowsFont = 1023,
        SourceName = 1026,
        HeaderComment = 1030,
        SubLength = 1015,
        LineDistance = 1031,
    };

    explicit CSheetInfoPage(CGlyfixDlg* sheet);
    ~CSheetInfoPage() override;

    void setEditorModel(GlyphEditorModel* model);
    CPanelFont* font() const { return m_font.get(); }
    bool hasFile() const { return m_hasFile; }

    // The commands: Open asks for a file, OpenFile takes it.
    void OnOpen();
    void OpenFile(const QString& path);
    void OnSave();
    void OnSaveAs();
    // Writes the open font to path (its own path when empty): 1 written, 0 not.
    int SaveFont(const QString& path = QString());

    // The name Save as saves under: the extension replaced by, or completed with, ".ZZZ".
    static QString PanelFontFileName(const QString& chosen);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void handOver();
    void fillFields(bool enable);
    void setField(QLineEdit* edit, const QString& text);
    void onHeaderComment(const QString& text);
    void onSubLength(const QString& text);
    void onLineDistance(const QString& text);
    void showSaveError();

    CGlyfixDlg* m_sheet;
    // The editor page's model; the pages go in no fixed order when the sheet closes.
    QPointer<GlyphEditorModel> m_model;
    std::unique_ptr<CPanelFont> m_font;
    bool m_hasFile = false;
    bool m_filling = false;

    QPushButton* m_save;
    QPushButton* m_saveAs;
    QLineEdit* m_sourceName;
    QLineEdit* m_headerComment;
    QLineEdit* m_subLength;
    QLineEdit* m_lineDistance;
};
