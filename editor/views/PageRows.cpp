/*
 * Builds the drawing objects of one page from its database rows and appends them to the caller's
 * list. Shapes, pictures and fields are read by keys held in the page record itself; texts need
 * one more step, through the text-key row to the key of the current language. The four loops share
 * one pattern: the first load gets the key, later ones get -1 to continue, and a non-zero result
 * ends the loop. The returned record carries what did not go into the list.
 */
#include "PageRows.h"

#include "CDaoUserRecordset.h"
#include "CDrawBitmap.h"
#include "CDrawDynField.h"
#include "CDrawRect.h"
#include "CDrawText.h"
#include "EditorDocument.h"

#include <algorithm>

PageRowsRead LoadPageRows(const svFTAST& page, DrawObjectView* view, EditorDocument* document, bool skipSinglePoints,
                          std::vector<std::unique_ptr<CDrawObj>>& list)
{
    PageRowsRead read;
    // Runs after the load, so the type text is refreshed from the loaded values; ownership then
    // passes to the list.
    auto add = [&](std::unique_ptr<CDrawObj> object) {
        object->setView(view);
        object->UpdateTypeText();
        list.push_back(std::move(object));
    };
    if (page.CommonID > 0) {
        for (long key = page.CommonID;; key = -1) {
            auto shape = std::make_unique<CDrawRect>();
            shape->setView(view);
            if (shape->LoadFromDatabase(key) != 0)
                break;
            const QRect& r = shape->m_rcPos;
            if (skipSinglePoints && r.left() == r.right() && r.top() == r.bottom()) {
                ++read.skippedShapes;
                // Continuing still moves key on to -1, so a skipped point does not end the
                // reading.
                continue;
            }
            add(std::move(shape));
        }
    }
    if (page.StagrafID != 0) {
        for (long key = page.StagrafID;; key = -1) {
            auto picture = std::make_unique<CDrawBitmap>(document);
            picture->setView(view);
            if (picture->LoadFromDatabase(key) != 0)
                break;
            add(std::move(picture));
        }
    }
    if (page.DDIBID != 0 && document) {
        for (long key = page.DDIBID;; key = -1) {
            auto field = std::make_unique<CDrawDynField>(document, QRect(), ShapeSetValue);
            field->setView(view);
            if (field->LoadFromDatabase(key) != 0)
                break;
            field->SetRectFromRecord();
            // Pointer fields go to the list only for device family 2; the others already have
            // their rectangle set when they are put aside.
            if (field->m_nShape == ShapePointer && document->deviceFamily() != 2) {
                read.hiddenFields.push_back(std::move(field));
                continue;
            }
            add(std::move(field));
        }
    }
    CDaoUserRecordset* keys = document ? document->recordset(EditorTable::IdTab) : nullptr;
    // A failed read resets the row, so a partly filled record cannot supply a text key.
    if (keys && page.StapagID > 0 && keys->Read(page.StapagID, &read.textKeyRecord) != 0)
        read.textKeyRecord = svIDTAB();
    // Clamping keeps the index within 0 to 31, so an index of 40 reads the key of language 31.
    const int language = document ? std::clamp(document->languageIndex(), 0, 31) : 0;
    read.textKey = read.textKeyRecord.id(language);
    if (read.textKey == 0)
        return read;
    for (long key = read.textKey;; key = -1) {
        auto text = std::make_unique<CDrawText>();
        text->setView(view);
        if (text->LoadFromDatabase(key) != 0)
            break;
        add(std::move(text));
    }
    return read;
}
