#include "CDrawToolBar.h"
#include "CommandCatalog.h"
#include "CommandIds.h"
#include "CommandRegistry.h"
#include "FrameFixtures.h"
#include "ProgramLook.h"

#include <QFile>
#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

namespace {

bool inked(const QImage& image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(argb.pixel(x, y)) != 0)
                return true;
    return false;
}

// Every catalogued command shows a picture from the icon theme or one of our own drawn
// ones, sharp at 1x and 2x; nothing is made up at run time.
TEST(CommandPictures, EveryCommandShowsAThemeOrDrawnPictureSharpAtBothScales)
{
    testApp();
    InstallProgramLook();
    ApplyCommandTexts();
    CommandRegistry& registry = theCommandRegistry();
    for (int id : registry.ids()) {
        if (CommandTextId(id) == 0)
            continue;
        SCOPED_TRACE(id);
        const QIcon icon = registry.action(id)->icon();
        ASSERT_FALSE(icon.isNull());
        const QString file = CommandPictureFile(id);
        if (icon.name().isEmpty()) {
            ASSERT_FALSE(file.isEmpty());
            ASSERT_TRUE(QFile::exists(file));
            EXPECT_EQ(icon.pixmap(16).toImage(), QIcon(file).pixmap(16).toImage());
        } else {
            EXPECT_TRUE(QIcon::hasThemeIcon(icon.name())) << qPrintable(icon.name());
        }
        for (qreal scale : {1.0, 2.0}) {
            const QPixmap pixmap = icon.pixmap(QSize(16, 16), scale);
            EXPECT_EQ(pixmap.size(), QSize(16, 16) * scale) << scale;
            EXPECT_TRUE(inked(pixmap.toImage())) << scale;
        }
    }
}

// Where the theme lacks a name ours stands in, also where it would answer with a shorter
// name; every button of the drawing bar has a picture; a command outside the catalogue
// has none.
TEST(CommandPictures, OursStandInWhereTheThemeLacksAPicture)
{
    testApp();
    InstallProgramLook();
    ASSERT_FALSE(QIcon::hasThemeIcon(QStringLiteral("zoom-in")));
    // Tango has no "system-run" but answers it with "system", a computer.
    for (int id : {Cmd::ZoomIn, Cmd::Generate}) {
        const QIcon icon = CommandIcon(id);
        EXPECT_TRUE(icon.name().isEmpty()) << id;
        EXPECT_EQ(icon.pixmap(16).toImage(), QIcon(CommandPictureFile(id)).pixmap(16).toImage()) << id;
    }
    EXPECT_TRUE(CommandPictureFile(Cmd::FileOpen).isEmpty());
    EXPECT_EQ(CommandIcon(Cmd::FileOpen).name(), "document-open");

    const QList<int> objectKinds = {32771, 32772, 32773, 32774, 32815, 32816, 32817, 32818, 32819,
                                    32820, 32825, 32914, 32915, 33143, 33148, 34167, 51716};
    for (int id : CDrawToolBar::ButtonCommands(objectKinds)) {
        if (id != 0) {
            EXPECT_FALSE(CommandIcon(id).isNull()) << id;
        }
    }
    EXPECT_TRUE(CommandIcon(Cmd::Nothing).isNull());
}

}  // namespace
