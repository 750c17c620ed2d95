/*
 * Warns when pictures that fields of a page may show can cover those of other fields. The pictures
 * must be registered with AddPictureEntry first; CheckPageFieldOverlap then gathers the fields of
 * a page and its background, and CheckFields pairs them with the pictures by list id and compares
 * the resulting rectangles.
 */
#include "CCodeGenFieldCheck.h"

#include "GeneratorMessages.h"

#include <algorithm>

void CCodeGenFieldCheck::AddPictureEntry(int32_t listId, const QString& pictureName, int width, int height)
{
    // Only the low 16 bits of a size are kept: 65537 becomes 1.
    m_pictures.push_back({listId, pictureName, width & 0xFFFF, height & 0xFFFF});
}

// The smallest rectangle holding both; an empty one adds nothing.
CCodeGenFieldCheck::Rect CCodeGenFieldCheck::joined(const Rect& a, const Rect& b)
{
    if (a.empty())
        return b.empty() ? Rect{0, 0, 0, 0} : b;
    if (b.empty())
        return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// Right and bottom edges are outside, so rectangles that only touch do not intersect.
bool CCodeGenFieldCheck::intersect(const Rect& a, const Rect& b)
{
    return std::max(a.left, b.left) < std::min(a.right, b.right) && std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

int CCodeGenFieldCheck::CheckPageFieldOverlap(PageFieldSource& source, int32_t pageId, int32_t backgroundPageId)
{
    std::vector<PageGraphicField> fields;
    for (const int32_t id : {pageId, backgroundPageId}) {
        // An id of 0 or less means there is no such page, as with a page without background.
        if (id <= 0)
            continue;
        std::vector<PageGraphicField> pageFields;
        const int result = source.graphicListFields(id, pageFields);
        if (result < 0) {
            m_lastError = result;
            return result;
        }
        // A positive result is no error, but that page adds no fields.
        if (result == 0)
            fields.insert(fields.end(), pageFields.begin(), pageFields.end());
    }
    return CheckFields(fields);
}

int CCodeGenFieldCheck::CheckFields(const std::vector<PageGraphicField>& fields)
{
    // One entry per picture a field may show; a list without picture entries takes no part.
    std::vector<Entry> entries;
    for (const PageGraphicField& field : fields)
        for (const Picture& picture : m_pictures)
            if (picture.listId == field.listId)
                entries.push_back({field.pageName, field.listId, field.fieldId, field.listName, picture.name,
                                   {field.left, field.top, field.left + picture.width, field.top + picture.height}});
    // A message number of 0 turns the check off.
    if (entries.empty() || m_message == 0)
        return 0;

    int overlaps = 0;
    size_t first = 0;
    while (first < entries.size()) {
        const Entry& reference = entries[first];
        // Grows to the bounding box of the reference field's pictures as they are met. Pictures of
        // 10x10 and 20x5 at 0,0 give 0,0,20,10, so another field's picture at 15,7 counts as an
        // overlap although neither picture reaches it.
        Rect area = reference.rect;
        for (size_t i = first + 1; i < entries.size(); ++i) {
            const Entry& e = entries[i];
            if (e.listId == reference.listId && e.fieldId == reference.fieldId) {
                area = joined(area, e.rect);
            } else if (intersect(e.rect, area)) {
                // One warning per overlapping picture entry, so a field with several pictures can
                // be counted more than once.
                m_messages.infoMessage(m_message, CaptionWarning, e.pageName, e.listName, e.pictureName);
                ++overlaps;
            }
        }
        const int32_t listId = reference.listId;
        while (first < entries.size() && entries[first].listId == listId)
            ++first;
    }
    return overlaps;
}
