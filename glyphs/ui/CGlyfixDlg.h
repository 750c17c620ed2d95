#pragma once
// The font editor sheet: the font information page and the character editor page in
// one modal dialog with OK and Cancel. It remembers the last folder of its file dialogs
// in Glyfix.ini and asks before a modified font is closed.
#include <QDialog>
#include <QString>

class CSheetCharacterMap;
class CSheetConvertTab;
class CSheetGlyfix;
class CSheetInfoPage;
class QTabWidget;

class CGlyfixDlg : public QDialog {
    Q_OBJECT
public:
    explicit CGlyfixDlg(QWidget* parent = nullptr);
    ~CGlyfixDlg() override;

    // $XDG_CONFIG_HOME/vistrel/Glyfix.ini, section "OPEN", key "LastDir".
    static QString SettingsFile();

    CSheetInfoPage* infoPage() const { return m_infoPage; }
    CSheetGlyfix* editorPage() const { return m_editorPage; }
    CSheetCharacterMap* characterMap() const { return m_characterMap; }
    // Exists with the sheet; a tab only after the hidden gesture.
    CSheetConvertTab* convertTablePage() const { return m_convertPage; }
    QTabWidget* tabs() const { return m_tabs; }
    void setActivePage(QWidget* page);

    // The folder the file dialogs of the pages start in (ends with "/" when set).
    const QString& lastDir() const { return m_lastDir; }
    void setLastDir(const QString& folder) { m_lastDir = folder; }
    // The caption without the current character; the pages append to it.
    const QString& storedCaption() const { return m_caption; }
    void setStoredCaption(const QString& caption) { m_caption = caption; }
    // Set by every change of a glyph: the display font of the open font is out of date.
    bool isTempFontStale() const { return m_tempFontStale; }
    void setTempFontStale(bool stale) { m_tempFontStale = stale; }
    // The Windows code that the character map shows selected.
    int mapSelectedCode() const { return m_mapSelectedCode; }
    void setMapSelectedCode(int code) { m_mapSelectedCode = code; }

    // A page asks to show a character in the editor (what = 2; code 0 after an open).
    // Delivered queued, as a posted message.
    void requestCharacter(int what, int code);
    // The hidden gesture of the editor page.
    void addConversionTablePage();

    // OK, Cancel, Escape and closing the window ask about a modified font first (closing
    // goes through reject). Both only close the conversion table's cell editor while it
    // has the focus.
    void accept() override;
    void reject() override;

private:
    // False when the user wants the sheet to stay open.
    bool confirmClose();

    QTabWidget* m_tabs;
    CSheetInfoPage* m_infoPage;
    CSheetGlyfix* m_editorPage;
    CSheetCharacterMap* m_characterMap;
    CSheetConvertTab* m_convertPage;
    QString m_lastDir;
    QString m_caption;
    bool m_tempFontStale = true;
    int m_mapSelectedCode = 65;
};
