/*
 * Gives each font editor test its own temporary folder, settings location, English texts and
 * scripted prompts, and undoes the process-wide settings afterwards. Derived fixtures call SetUp()
 * here before their own work and TearDown() after it, since paths, texts and prompts exist just
 * between the two. The glyph helpers form a pair: setChar() encodes rows of text into a font, and
 * rowsOf() decodes them back, so tests compare readable pictures instead of bitmap bytes.
 */
#pragma once
// The font editor tests' fixture: a widget application, the English texts, scripted
// prompts, a private settings folder and small fonts made in code.
#include "CPanelFont.h"
#include "GlyphGrid.h"
#include "LanguagePack.h"
#include "PrivateProfile.h"
#include "QStringPrint.h"
#include "ScriptedPrompts.h"
#include "TestApplication.h"

#include <QApplication>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

class FontEditorFixture : public ::testing::Test {
protected:
    // The application must exist before the first fixture object, because derived fixtures hold
    // editor objects as members, and those are constructed before SetUp() runs.
    static void SetUpTestSuite()
    {
        testApplication();
    }
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        // Settings go into the test's own folder, so a run neither reads nor changes those of the
        // user.
        qputenv("XDG_CONFIG_HOME", m_dir.filePath("config").toUtf8());
        // Values cached from an earlier test's folder would otherwise still be answered.
        PrivateProfile::clearCache();
        auto pack = std::make_shared<LanguagePack>();
        ASSERT_TRUE(pack->load(QStringLiteral(VISTREL_BIN_DIR "/LNGGB.lng")));
        setCurrentLanguagePack(pack);
        m_prompts.emplace();
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp(): the prompts go while the language pack is
        // still current.
        m_prompts.reset();
        setCurrentLanguagePack(nullptr);
        qputenv("XDG_CONFIG_HOME", m_oldConfig);
    }

    ScriptedPrompts& prompts() { return *m_prompts; }
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // The numbers of the messages shown so far (their captions end with it).
    QList<unsigned> shownMessages() const
    {
        // A caption without a number at its end, such as that of a file dialog, adds nothing to
        // the list.
        static const QRegularExpression trailingId(QStringLiteral(" (\\d+)$"));
        QList<unsigned> ids;
        for (const auto& prompt : m_prompts->prompts()) {
            const auto match = trailingId.match(prompt.caption);
            if (match.hasMatch())
                ids.append(match.captured(1).toUInt());
        }
        return ids;
    }

    // A character from rows of '#' and '.', HORPIXEL wide bytes.
    static void setChar(CPanelFont& font, int code, const QStringList& rows, int horPixel = 6, int horBytes = 1,
                        const QString& comment = QString())
    {
        GlyphGrid grid;
        // The width is pixels per byte times bytes, so 6 and 3 give 18 columns. A row longer than
        // that does not fit the character.
        grid.reset(horPixel * horBytes, int(rows.size()));
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows[r].size(); ++c)
                grid.setCell(c, r, rows[r][c] == u'#');
        font.SetPanelFontMetrics(code, comment, horPixel, horBytes, int(rows.size()), {});
        // The bitmap is encoded with the same two numbers as the metrics. If they differed,
        // rowsOf() would read the columns from the wrong places.
        font.SetPanelFontBitmap(code, grid.EncodeGlyph(horPixel, horBytes));
        font.SetPanelFontComment(code, comment);
    }

    // Rows of '#' and '.' of a character as the font holds it.
    static QStringList rowsOf(const CPanelFont& font, int code)
    {
        const sPanelFontChar entry = font.GetPanelFontChar(code);
        GlyphGrid grid;
        grid.DecodeGlyph(entry.bitmap, entry.horPixel, entry.horBytes, entry.verPixel);
        QStringList rows;
        for (int r = 0; r < grid.height(); ++r) {
            QString row;
            for (int c = 0; c < grid.width(); ++c)
                row += grid.cell(c, r) ? u'#' : u'.';
            rows.append(row);
        }
        return rows;
    }

    // A font of line distance 16 with "A" (8 x 16, comment "A") and "B".
    static std::unique_ptr<CPanelFont> smallFont()
    {
        auto font = std::make_unique<CPanelFont>();
        // The line distance equals the 16 rows of both characters, so tests can tell that a
        // smaller one is refused.
        font->setLineDistance(16);
        font->setSubLength(3);
        font->setHeaderComment(QStringLiteral("Small"));
        QStringList a(16, QStringLiteral("........"));
        a[2] = QStringLiteral("...##...");
        a[3] = QStringLiteral("..#..#..");
        a[4] = QStringLiteral("..####..");
        setChar(*font, 'A', a, 8, 1, QStringLiteral("A"));
        QStringList b(16, QStringLiteral("........"));
        b[2] = QStringLiteral("..###...");
        setChar(*font, 'B', b, 8, 1, QStringLiteral("B"));
        return font;
    }

    QTemporaryDir m_dir;
    QByteArray m_oldConfig;
    // Optional, so that the prompts are made after the language pack is set and removed before it
    // goes.
    std::optional<ScriptedPrompts> m_prompts;
};
