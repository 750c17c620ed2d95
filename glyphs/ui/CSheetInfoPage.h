#pragma once
// The font information page: opens a panel font file, converts Windows bitmap fonts and
// font resource files, creates a font from an installed one, saves it, and edits the
// font's header (comment, SUBLENGTH, LINEDISTANCE). It owns the open font and its display
// fonts and hands them to the character editor and the character map.
#include "PanelFontPainter.h"

#include <QPointer>
#include <QSize>
#include <QWidget>

#include <memory>

class CFonScanner;
class CGlyfixDlg;
class CPanelFont;
class CWinFontDlg;
class GlyphEditorModel;
class PanelTextView;
class QComboBox;
class QLineEdit;
class QPushButton;

// What the font choice dialog hands to the renderer.
struct WindowsFontChoice {
    QString faceName;
    int width = 0;
    int height = 16;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    bool bold = false;
    bool fixedWidth = false;
};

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
        SampleText = 1022,
        FontList = 1027,
        FileVersion = 1028,
        FontCount = 1029,
    };

    explicit CSheetInfoPage(CGlyfixDlg* sheet);
    ~CSheetInfoPage() override;

    void setEditorModel(GlyphEditorModel* model);
    CPanelFont* font() const { return m_font.get(); }
    const PanelFontPainter& displayFont() const { return m_display; }
    const PanelFontPainter& enlargedDisplayFont() const { return m_displayLarge; }
    CFonScanner* fontScanner() const { return m_scanner.get(); }
    bool hasFile() const { return m_hasFile; }

    // The commands: Open asks for a file, OpenFile takes it.
    void OnOpen();
    void OpenFile(const QString& path);
    // Create from a Windows font: the dialog, then the rendering of its choice.
    void OnCreateFromWindowsFont();
    void CreateFromFontChoice(const WindowsFontChoice& choice);
    // The selection of list 1027: converts that font of the open font resource file.
    void OnFontListChanged(int index);
    // The page or the character map is shown: a stale display font is built again.
    void refreshDisplayFonts();
    void OnSave();
    void OnSaveAs();
    // Writes the open font to path (its own path when empty): 1 written, 0 not.
    int SaveFont(const QString& path = QString());

    // The name Save as saves under: the extension replaced by, or completed with, ".ZZZ".
    static QString PanelFontFileName(const QString& chosen);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Reads a converted panel font in place of the open one; false (after 9090) keeps it.
    bool takeConvertedFont(const QString& path);
    bool installDisplayFonts();
    void handOver(int mapHeight = -1);
    bool openPanelFontFile(const QString& path);
    bool openFntFile(const QString& path);
    bool openFonFile(const QString& path);
    void clearFontList();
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
    std::unique_ptr<CFonScanner> m_scanner;
    PanelFontPainter m_display;
    PanelFontPainter m_displayLarge;
    bool m_hasFile = false;
    bool m_filling = false;

    QPushButton* m_save;
    QPushButton* m_saveAs;
    QLineEdit* m_sourceName;
    QLineEdit* m_headerComment;
    QLineEdit* m_subLength;
    QLineEdit* m_lineDistance;
    PanelTextView* m_sample;
    QComboBox* m_fontList;
    QLineEdit* m_fileVersion;
    QLineEdit* m_fontCount;
};
