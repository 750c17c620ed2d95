#pragma once
// The toolbar with the project-language list (control 32971) and the character-set list
// (control 32949) of the page editors. The page editor fills the lists; the main window
// enables and shows them by view type.
#include "CViewToolBar.h"

class QComboBox;
class FrameDocument;

class CComboToolBar : public CViewToolBar {
    Q_OBJECT
public:
    static constexpr int LanguageComboId = 32971;
    static constexpr int CharSetComboId = 32949;

    CComboToolBar(int id, unsigned short mask, const QString& title, QWidget* parent = nullptr);

    QComboBox* languageCombo() const { return m_language; }
    QComboBox* charSetCombo() const { return m_charSet; }

    void EnableCombo(bool enable);
    void ShowCharSetCombo(bool show);
    void EnableLanguageCombo(bool enable);
    bool isCharSetComboShown() const;
    // Binds the lists to a document (null lets go); the page editor fills them.
    void AttachDocument(FrameDocument* document);
    FrameDocument* document() const { return m_document; }

private:
    QComboBox* m_language = nullptr;
    QComboBox* m_charSet = nullptr;
    QAction* m_charSetAction = nullptr;
    FrameDocument* m_document = nullptr;
};
