/*
 * Builds drawing objects for the demo's pages and print layouts and hands them over to the page or
 * record given, which owns them from then on. Geometry passes through corners(), whose
 * single-point rectangles serve texts and readings that get their size from their content. Nothing
 * here calls StorePage, so the caller must do so once the objects are added.
 */
#include "DemoPageObjects.h"

#include "CDrawBitmap.h"
#include "CDrawDynField.h"
#include "CDrawRect.h"
#include "CDrawText.h"
#include "DocumentEditor.h"
#include "DrawPage.h"
#include "DrawPrintRecord.h"

QRect corners(int left, int top, int right, int bottom)
{
    // setCoords keeps right and bottom as given, where the QRect constructor would read them as
    // width and height: corners(4, 4, 316, 28) is 313 wide and 25 high.
    QRect rect;
    rect.setCoords(left, top, right, bottom);
    return rect;
}

std::unique_ptr<CDrawRect> pageShape(int code, QRect at, int line, int fill, int fillChoice, int width)
{
    auto s = std::make_unique<CDrawRect>(at);
    s->m_nShape = code;
    s->SetLineColorIndex(line, false);
    s->SetFillColorIndex(fill, false);
    s->ApplyLineFill(fillChoice, 0, width);
    return s;
}

void addPageText(DrawPage& page, const QString& text, QPoint at, int charSet, int color, int background)
{
    auto t = std::make_unique<CDrawText>(corners(at.x(), at.y(), at.x(), at.y()), text);
    t->m_nCharSet = quint8(charSet);
    t->SetLineColorIndex(color, false);
    t->SetFillColorIndex(background, false);
    t->ClearTextSelection();
    page.AddObject(std::move(t));
    // The move has emptied t, so the text is reached again as the page's last object, which must
    // still be the one just added.
    static_cast<CDrawText*>(page.objects().last())->Remeasure(false);
}

void addPagePicture(DrawPage& page, const QString& file, QRect at)
{
    svSTAGRAF placed;
    placed.Left = at.left();
    placed.Top = at.top();
    // One more than at.right(), since QRect counts its right edge inclusively: a 48 wide picture
    // at 256 gets Right 304, not 303.
    placed.Right = at.left() + at.width();
    placed.Bottom = at.top() + at.height();
    placed.BMPFile = placed.Grafic = file;
    auto picture = std::make_unique<CDrawBitmap>(page.editorDocument());
    picture->setView(&page);
    picture->m_recGraf = placed;
    picture->LoadPicture(placed);
    picture->m_bChanged = true;
    page.AddObject(std::move(picture));
}

void addPageField(DocumentEditor& editor, DrawPage& page, const PageField& field)
{
    auto made = std::make_unique<CDrawDynField>(&editor, field.at, field.kind);
    made->setView(&page);
    made->LoadFromDatabase(0);
    made->SetFillColorIndex(field.fill, false);
    made->SetLineColorIndex(field.line, false);
    made->InitForKind();
    // The field's own values follow LoadFromDatabase and InitForKind, so that neither can replace
    // them with defaults.
    made->m_recField.MibType = quint8(field.type);
    made->m_recField.MibID = field.variable;
    made->m_recField.SymLstID = field.list;
    made->m_recDdib.MultiplexID = field.multiplex;
    if (field.comment)
        made->m_recDdib.Comment = QString::fromLatin1(field.comment);
    // A length given for another kind is ignored.
    if (CDrawDynField::IsValueKind(field.kind)) {
        made->m_recField.Length = qint16(field.length);
        made->LoadDefaultText();
        made->FitWidthToText();
    }
    // Code 0 counts as a choice; only a negative one keeps what the kind gave.
    if (field.display >= 0)
        made->m_recField.Display = quint8(field.display);
    made->CreateSubObject();
    made->UpdateTypeText();
    page.AddObject(std::move(made));
}

void addLayoutReading(DocumentEditor& editor, DrawPrintRecord& record, QPoint at, qint32 variable, qint32 section,
                      int display)
{
    auto field = std::make_unique<CDrawDynField>(&editor, corners(at.x(), at.y(), at.x(), at.y()), ShapeActualValue);
    field->setView(&record);
    field->LoadFromDatabase(0);
    field->SetFillColorIndex(254, false);
    field->SetLineColorIndex(0, false);
    field->InitForKind();
    field->m_recField.MibType = quint8('A');
    field->m_recField.MibID = variable;
    field->m_recField.Length = 6;
    if (display >= 0)
        field->m_recField.Display = quint8(display);
    field->LoadDefaultText();
    field->FitWidthToText();
    field->UpdateTypeText();
    // Ties the reading to its section by the id of that section's page.
    field->m_nParentId = section;
    record.AddObject(std::move(field));
}
