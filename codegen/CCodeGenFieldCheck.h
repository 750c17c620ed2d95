#pragma once
// Overlap check of the graphic-list fields of a page and its background page: a field
// shows the pictures of its list at its position, and two fields whose pictures cover
// each other are reported as a warning. The check changes no generated table.
#include <QString>

#include <cstdint>
#include <vector>

class GeneratorMessages;

// A dynamic field that shows a graphic list ([Display] 11), with its page and list.
struct PageGraphicField {
    QString pageName;
    int32_t fieldId = 0;
    int32_t listId = 0;
    QString listName;
    int left = 0;
    int top = 0;
};

// Reads the graphic-list fields of one page, in the order of its field group.
class PageFieldSource {
public:
    virtual ~PageFieldSource() = default;
    // 0 read, 1 no such page, negative a record-layer error.
    virtual int graphicListFields(int32_t pageId, std::vector<PageGraphicField>& fields) = 0;
};

class CCodeGenFieldCheck {
public:
    static constexpr unsigned CaptionWarning = 51554;

    explicit CCodeGenFieldCheck(GeneratorMessages& messages) : m_messages(messages) {}

    // 0 switches the check off.
    void SetMessageNumber(unsigned number) { m_message = number; }
    unsigned messageNumber() const { return m_message; }

    // One per graphic list, while the graphic-list table is built.
    void AddPictureEntry(int32_t listId, const QString& pictureName, int width, int height);
    void ClearPictureEntries() { m_pictures.clear(); }
    size_t pictureEntryCount() const { return m_pictures.size(); }

    // The fields of the page, then of its background page (ids above 0 only). Answers the
    // number of overlaps reported, or the negative error of the source.
    int CheckPageFieldOverlap(PageFieldSource& source, int32_t pageId, int32_t backgroundPageId);
    // The check over fields already read, in order.
    int CheckFields(const std::vector<PageGraphicField>& fields);

    int lastError() const { return m_lastError; }

private:
    struct Picture {
        int32_t listId;
        QString name;
        int width;
        int height;
    };
    struct Rect {
        int left, top, right, bottom;
        bool empty() const { return left >= right || top >= bottom; }
    };
    struct Entry {
        QString pageName;
        int32_t listId;
        int32_t fieldId;
        QString listName;
        QString pictureName;
        Rect rect;
    };
    static Rect joined(const Rect& a, const Rect& b);
    static bool intersect(const Rect& a, const Rect& b);

    GeneratorMessages& m_messages;
    unsigned m_message = 51740;
    int m_lastError = 0;
    std::vector<Picture> m_pictures;
};
