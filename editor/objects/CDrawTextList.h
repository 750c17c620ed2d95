#pragma once
// The text list or state texts inside a dynamic field: the list row, its entries and
// their texts in every language, and the widest text of the language shown, padded to
// the length the panel keeps for it. No page object of its own: the field creates,
// loads and frees it.
#include "ProjectSchema.h"

#include <QColor>
#include <QRect>
#include <QString>

#include <vector>

class CCharSet;
class EditorDocument;
class QPainter;

class CDrawTextList {
public:
    // mark: the field's direction mark ('<', '>' or '#'); fieldKind 11 draws without it.
    CDrawTextList(EditorDocument* document, QChar mark, const QString& initialText, int fieldKind = 10);

    // 0 loaded; 1 fewer entry rows than [Number] (what was found stays); negative: the
    // read's error. An entry whose last value lies below its first is set to 0 - 0 and
    // reported once per load in the output window.
    int LoadFromDatabase(qint32 listId);
    // The widest text of the language, padded with blanks to the minimum length; kept
    // from the first call on.
    QString GetWidestText(int language, CCharSet* charSet);
    // The kept text (with the mark unless kind 11), as many leading characters as fit.
    void Draw(QPainter& painter, const QRect& rect, CCharSet* charSet, const QColor& textColour,
              const QColor& backgroundColour);
    // The next store makes new rows (copies).
    void ResetIds();

    // The characters Draw would show.
    QString shownText() const;

    EditorDocument* m_pDocument;
    bool m_bChanged = false;
    int m_nLanguage = 0;
    QChar m_chMark;
    int m_nFieldKind;
    QString m_strInit;
    QString m_strText;
    svTMIB m_recList;
    std::vector<svTMIBTAB> m_lstEntries;
    std::vector<svTMIB_TEXT> m_lstTexts;
    int m_nMinLength = 0;
};
