/*
 * Checks the search for graphic fields that cover each other on a page. A field has just a
 * position; its size comes from the pictures registered beforehand for its list, so
 * AddPictureEntry has to come before the check. The result is the number of overlaps found, each
 * with a message, or a negative error from the page source.
 */
#include "CCodeGenFieldCheck.h"
#include "GeneratorFixture.h"

#include <gtest/gtest.h>

#include <map>

namespace {

PageGraphicField field(const char* page, int32_t id, int32_t list, int left, int top)
{
    return {QString::fromLatin1(page), id, list, QStringLiteral("List%1").arg(list), left, top};
}

class FieldOverlap : public ::testing::Test {
protected:
    void SetUp() override
    {
        check.AddPictureEntry(1, "one.bmp", 10, 10);
        check.AddPictureEntry(2, "two.bmp", 10, 10);
    }
    RecordingMessages messages;
    CCodeGenFieldCheck check{messages};
};

TEST_F(FieldOverlap, OnePixelOverlapIsReported)
{
    // The first field covers pixels 0 to 9 both ways and the second starts at 9, so they share
    // pixel (9, 9). The message names the later field's list and picture.
    EXPECT_EQ(check.CheckFields({field("Main", 11, 1, 0, 0), field("Main", 12, 2, 9, 9)}), 1);
    ASSERT_EQ(messages.messages.size(), 1u);
    const RecordedMessage& m = messages.messages[0];
    EXPECT_EQ(m.textId, 51740u);
    EXPECT_EQ(m.caption, 51554u);
    EXPECT_EQ(m.inserts, (QStringList{"Main", "List2", "two.bmp"}));
}

TEST_F(FieldOverlap, TouchingEdgesDoNotOverlap)
{
    // Fields end at left + width, exclusive: one starting at 10 lies beside one covering 0 to 9.
    // The second and third meet at a corner alone.
    EXPECT_EQ(check.CheckFields({field("Main", 11, 1, 0, 0), field("Main", 12, 2, 10, 0),
                                 field("Main", 13, 2, 0, 10)}),
              0);
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(FieldOverlap, PicturesOfOneFieldAreJoined)
{
    // List 1 has a second, wide picture: the field covers both, and list 2's field lies
    // only under the wide one.
    check.AddPictureEntry(1, "wide.bmp", 30, 5);
    // Joined, list 1 covers 30 x 10 pixels; one.bmp alone would end at column 9 and miss the field
    // at 20.
    EXPECT_EQ(check.CheckFields({field("Main", 11, 1, 0, 0), field("Main", 12, 2, 20, 0)}), 1);
    EXPECT_EQ(messages.messages[0].inserts.value(2), "two.bmp");
}

TEST_F(FieldOverlap, SwitchedOffOrWithoutPicturesNothingIsChecked)
{
    // Message number 0 switches the check off, even for fields that do overlap.
    check.SetMessageNumber(0);
    EXPECT_EQ(check.CheckFields({field("Main", 11, 1, 0, 0), field("Main", 12, 2, 5, 5)}), 0);
    check.SetMessageNumber(51740);
    // List 3 has no picture entry and takes no part.
    EXPECT_EQ(check.CheckFields({field("Main", 11, 1, 0, 0), field("Main", 13, 3, 5, 5)}), 0);
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(FieldOverlap, BackgroundPageFieldsCount)
{
    struct Source : PageFieldSource {
        std::map<int32_t, std::vector<PageGraphicField>> pages;
        // The sign of the result matters: 0 delivers fields, 1 means there is no such page, and a
        // negative value is an error passed on to the caller.
        int graphicListFields(int32_t id, std::vector<PageGraphicField>& fields) override
        {
            if (id == 99)
                return -3;
            auto it = pages.find(id);
            if (it == pages.end())
                return 1;
            fields = it->second;
            return 0;
        }
    } source;
    source.pages[5] = {field("Main", 11, 1, 0, 0)};
    source.pages[6] = {field("Background", 21, 2, 5, 5)};
    // Fields of both pages are compared with each other, and the message carries the page name of
    // the background field.
    EXPECT_EQ(check.CheckPageFieldOverlap(source, 5, 6), 1);
    EXPECT_EQ(messages.messages[0].inserts.value(0), "Background");
    // A missing background page is skipped; an error ends the check.
    EXPECT_EQ(check.CheckPageFieldOverlap(source, 5, 7), 0);
    EXPECT_EQ(check.CheckPageFieldOverlap(source, 5, 99), -3);
    EXPECT_EQ(check.lastError(), -3);
}

}  // namespace
