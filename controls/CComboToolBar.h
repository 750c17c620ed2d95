#pragma once
// The toolbar with the project-language list (control 32971) and the character-set list
// (control 32949) of the page editors. The page editor fills the lists; the main window
// enables and shows them by view type.
#include "CViewToolBar.h"

#include <memory>

class QComboBox;
class FrameDocument;
class StyleListSource;

class CComboToolBar : public CViewToolBar {
    Q_OBJECT
public:
    static constexpr int LanguageComboId = 32971;
    static constexpr int CharSetComboId = 32949;

    CComboToolBar(int id, unsigned short mask, const QString& title, QWidget* parent = nullptr);
    ~CComboToolBar() override;

    // The main window's bar; null while there is none.
    static CComboToolBar* instance();
    QComboBox* languageCombo() const { return m_language; }
    QComboBox* charSetCombo() const { return m_charSet; }

    void EnableCombo(bool enable);
    void ShowCharSetCombo(bool show);
    void EnableLanguageCombo(bool enable);
    bool isCharSetComboShown() const;
    // Fills the language list from the document (null empties it), its language selected.
    void AttachDocument(FrameDocument* document);
    // Binds the document and fills the character-set list from its four sets; null does nothing.
    void SetDocument(FrameDocument* document);
    FrameDocument* document() const { return m_document; }
    // The page editor's character set index (0-3) and its four sets' descriptions.
    void SetSelection(int index, const QStringList& charSets);
    // One entry per defined set (item data = its index); the current one selected, else
    // the first. An empty list selects nothing.
    void FillCharSets(const QStringList& charSets);
    void ClearSelection();
    // The position selected in the character-set list; 0 when none but there are entries,
    // -1 when the list is empty.
    int GetCurSel() const;
    int currentCharSet() const { return m_nCurrentCharSet; }

signals:
    // The user chose another language in the list.
    void languageChanged();

private:
    void charSetChosen(int position);
    void languageChosen(int position);
    // The lists of a document, made once per document bound.
    void bind(FrameDocument* document);

    QComboBox* m_language = nullptr;
    QComboBox* m_charSet = nullptr;
    QAction* m_charSetAction = nullptr;
    FrameDocument* m_document = nullptr;
    std::unique_ptr<StyleListSource> m_lists;
    int m_nCurrentCharSet = 0;
};
