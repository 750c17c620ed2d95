#pragma once
// The print-record layout: the page editor's pane around a print record on the printer's
// character grid. Presses outside the current section and moves that leave it never reach
// the tools; a double click makes a section current; the record's sheet opens from here.
#include "CDrawView.h"

class DrawPrintRecord;

class CDruPro : public CDrawView {
public:
    // Opens the document's current object (a print record) of its current object type.
    CDruPro(CVisuDoc* document, QWidget* parent = nullptr);
    ~CDruPro() override;

    DrawPrintRecord& record() const { return *m_record; }

    // --- EditorView
    bool QueryClose() override;
    void setFrame(CChildFrame* frame, const QString& kind) override;
    bool isPageEditor() const override { return false; }
    QStringList charSetDescriptions() const override { return {}; }

    // 0 done or nothing to do, 1 cancelled; without asking when ask is false.
    int SavePrintRecord(bool ask);
    // 33123-33125.
    void SelectSection(int section);
    // The print-record sheet (32913; copy as new 32944 shows the copy afterwards).
    void EditProperties() override { EditProperties(false); }
    void EditProperties(bool copyAsNew);
    // Caption: project : kind : record : language (+ write-protected).
    QString UpdateTitle();
    bool isReadOnly() const { return m_bReadOnly; }

protected:
    bool viewportEvent(QEvent* event) override;

private:
    struct Parts;
    CDruPro(CVisuDoc* document, Parts parts, QWidget* parent);
    void registerLayoutCommands();
    bool acceptsPress(QPoint page) const;
    bool acceptsMove(QPoint page) const;

    DrawPrintRecord* m_record;
    QString m_kind;
    bool m_bOtherLanguage = false;
    bool m_bReadOnly = false;
    bool m_bSaidReadOnly = false;
};
