#pragma once
// A dynamic field of a page: a process variable shown as value field, text list, graphic
// list, bar graph, pointer instrument, trend curve, touch field or digital state text.
// It carries its VDDIB and VFIELD rows, three colour sets, colour conditions, the ids of
// its visibility conditions, function and multiplex, and the use counts of what it
// names; a sub-object draws list, bar, pointer or trend content. Built on the text
// object's measuring and handles, but never edited in place.
//
//     CDrawDynField field(document, rect, ShapeSetValue);
//     field.setView(view);
//     field.InitForKind();
//     field.m_recField.MibID = amibId;  field.m_recField.MibType = 'A';
//     field.StoreToDatabase(pageId);     // one transaction: rows, colours and use counts
#include "CDrawText.h"
#include "ProjectSchema.h"

#include <QList>

#include <map>
#include <memory>
#include <utility>
#include <vector>

class CDrawBarGraphic;
class CDrawGraficList;
class CDrawTextList;
class EditorDocument;
class FieldSheetState;

class CDrawDynField : public CDrawText {
public:
    CDrawDynField(EditorDocument* document, const QRect& position, int kind);
    ~CDrawDynField() override;

    bool IsKindOf(Kind kind) const override { return kind == Kind::DynField || CDrawRect::IsKindOf(kind); }

    // --- kinds: [Display] and [Type] to the shape code and back
    static int KindOf(int display, quint8 type);
    static quint8 TypeOfKind(int kind);
    static int DisplayOfKind(int kind);
    static QChar ListLetterOfKind(int kind);
    static bool IsValueKind(int kind);
    static bool IsFieldKind(int kind);
    // [Type], [Display] and list letter for the shape code; the text for length 5; the
    // rectangle and colour indices into VFIELD and the normal colour set.
    void InitForKind();

    // --- text
    // The shown text for a length (the field's [Length] follows it).
    void BuildText(int length);
    // Digital and string texts count their mark in the length; numbers and state texts
    // put it in front of it.
    bool marksInLength() const;
    // The bound object's default text (state text, ">0", ">*..." or decimals), then the
    // text for [Length].
    void LoadDefaultText();
    // Width of the shown text in the field's character set; the rectangle follows it.
    void FitWidthToText();
    int cellWidth() const;
    int cellHeight() const;

    // --- rows (0 done, else the first failing record operation's result)
    int LoadFromDatabase(long key) override;
    // One transaction: a failure leaves the previous rows and use counts.
    int StoreToDatabase(long pageKey) override;
    int DeleteFromDatabase() override;
    void ResetIds() override;
    std::function<void()> KeepStoreState() override;
    // After the page loader: the rectangle from [Left], [Top] (and [Right], [Bottom] for
    // displays 8 to 12 and 16, else [Length] cells wide and one cell high).
    void SetRectFromRecord();
    void SetRectFromRecordCoords();

    // --- editing
    void SetCharSet(int index) override;
    void SetFillColorIndex(int index, bool redraw) override;
    void SetLineColorIndex(int index, bool redraw) override;
    int HitTestPoint(int x, int y, bool selected) override;
    bool IntersectsRect(const QRect& rect) const override;
    void SetPosition(const QRect& rect) override;
    void SnapPointToGrid(QPoint& point) const override;
    void SnapRectToGrid() override;
    // Value fields: moved onto the text step, or sized to a whole number of characters.
    void SnapValueField();
    int TextMouseDown(int, int, int) override { return 0; }
    int TextDblClk(int, int, int) override { return 0; }
    int KeyChar(int, int) override { return 0; }
    bool IsEmptyObject() const override { return false; }
    // Properties through the field-sheet registry; 1 on OK, 0 cancelled.
    int EditProperties() override;
    // The help page chosen for the field; 1 when it changed.
    int EditHelpPage();
    // Asks whether the variable's other fields take this length (question, 1 = OK); 1 or
    // 2 when the variable or its list row is missing.
    int ConfirmLength();

    // --- painting (never asks anything)
    void Paint(QPainter& painter) override;
    // Bars, pointers and trends draw their scales outside the field.
    QRect InflateInvalidRect(const QRect& rect) const override;
    // A pointer instrument keeps room for its two marks along its axis.
    void KeepPointerMinimumSize();
    // A pointer's mark: the character its symbol names, or the kind's own mark when the
    // symbol cannot be read; drawn in the symbol's font (the field's when the view lacks it).
    QChar pointerMark() const;
    CCharSet* pointerCharSet() const;
    QSize pointerCell(const CCharSet* set) const;
    void UpdateTypeText() override;

    // --- own
    EditorDocument* GetDocument() const { return m_pDocument; }
    // 0 BITSET.FCT, 1 BITRESET.FCT, 2 BITTOG.FCT, 3 CHNGPAGE.FCT; 4 none or another.
    int GetDefFunctionIndex() const;
    qint32 GetFunctionId() const { return m_recDdib.FktID; }
    qint32 GetSymbolListId() const { return m_recField.SymLstID; }
    qint32 GetDdibId() const { return m_recDdib.ID; }
    int kind() const { return m_nShape; }
    // Whether the bound variable has a list row (its fields share one length).
    bool HasListRow() const { return readLength() >= 0; }
    // The other fields of this field's variable among objects take its width and length.
    void SpreadLengthTo(const QList<CDrawObj*>& objects) const;
    // A set-value field's length cut by the variable's list row, reported once.
    void CutLengthToList();
    // Graphic-list and touch fields leaving the page give their list's use back at once;
    // taken again when the page is closed unstored (the rows stay).
    void GiveBackListUse();
    void TakeBackListUse();
    // The sub-object for [Display] (old one freed first).
    void CreateSubObject();
    // The object a multiplexed field shows: the first element of its collection; false
    // when the field has no stored multiplex or the collection no element.
    bool MultiplexObject(char* type, qint32* id) const;

    svDDIB m_recDdib;
    svFIELD m_recField;
    svFUNCT m_recFunct;
    EditorDocument* m_pDocument;
    svColor m_aColorSet[3];
    std::vector<svCondition> m_aCondition;
    std::vector<svColor> m_aConditionColor;
    std::vector<svCondition> m_aDropCondition;
    std::unique_ptr<CDrawTextList> m_pTextList;
    std::unique_ptr<CDrawBarGraphic> m_pBar;
    std::unique_ptr<CDrawGraficList> m_pGraficList;
    // The trend of a trend field (made by fieldSheets().makeTrend).
    std::unique_ptr<CDrawRect> m_pTrend;
    QChar m_chListType = QLatin1Char(' ');
    qint32 m_nListId = 0;
    QChar m_chObjType = QLatin1Char(' ');
    qint32 m_nObjId = 0;
    qint32 m_nOldMultiplexId = 0;
    QString m_strDefault;
    int m_nDecimals = 0;
    int m_nLength = 0;
    int m_nGrabbedHandle = 0;
    CDrawObj* m_pOwner = nullptr;
    bool m_bDeleting = false;
    // Set when the properties changed the multiplex: the collection is stored with the field.
    bool m_bMultiplexEdited = false;
    // The type of the variable the text stands for: a multiplexed field's first element
    // ('\0': the field's own [MibType]).
    char m_chShownType = 0;
    // The list whose use GiveBackListUse released (0: none).
    qint32 m_nGivenBackList = 0;
    // Made by the first sheet on the field, reused by the next ones.
    std::unique_ptr<FieldSheetState> m_pSheetState;

    // Bits 0-7 of an 8-bit value.
    static bool TestByteBit(int bit, quint8 value);
    static quint8 SetOrClearByteBit(int bit, quint8 value, bool set);

private:
    // Use changes of one store, applied at its end: (type letter, id) -> change.
    using UseChanges = std::map<std::pair<char, qint32>, int>;
    static void addUse(UseChanges& uses, QChar type, qint32 id, int change);
    int commitUses(const UseChanges& uses);
    int storeRows(long pageKey, UseChanges& uses);
    int updateListRows(bool deleting);
    int storeConditions(UseChanges& uses);
    // Where the document counts condition uses: the uses of a colour- or hide-condition group.
    void addConditionUses(UseChanges& uses, const std::vector<svCondition>& group, int change) const;
    // The stored rows of the field's own colour-condition group (none when it names another's).
    std::vector<svCondition> storedOwnConditions() const;
    // The stored rows of a condition group; none for 0.
    std::vector<svCondition> storedConditions(qint32 group) const;
    int readLength() const;
    QString objectName() const;
    // The name of the bound variable's PLC connection; empty without one.
    QString plcVariableName() const;
    CCharSet* fieldCharSet() const;
    void paintValueField(QPainter& painter);
};

// The kinds ConfirmLength's variable list row names a variable for: a read-only view.
int DefaultListLength(quint8 mibType, quint8 analogType, int display);
