/*
 * Checks how pictures are found, converted, split into chained blocks and stored in the "pictures"
 * table by StorePictures, and how CStorePicture encodes them by itself. Most tests draw an image
 * from palette colours, save it to a Grafic folder and store it from inside the run's StoreVGMIB
 * step. They then follow the stored blocks from the table entry and compare them with the source
 * pixels, with golden bytes or with the blocks of another run. The emitter state lives in the
 * fixture beside the generator, so it outlasts a single run; several tests rely on this to see
 * which conversions are kept.
 */
#include "ColorTable.h"
#include "EmitterState.h"
#include "GeneratorFixture.h"
#include "PictureDecoder.h"
#include "PictureStore.h"
#include "TableReader.h"

#include <QBuffer>
#include <QDateTime>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A colour word of the 16-bit form: the top five bits of red, green and blue.
uint16_t highColour(QRgb c) { return uint16_t((qRed(c) >> 3) << 11 | (qGreen(c) >> 3) << 6 | (qBlue(c) >> 3)); }

// Drawing in palette colours lets a test name a pixel by its index, which is what a 16-colour
// block holds, while 16-bit blocks hold the colour word of the same pixel.
QRgb paletteColour(int index) { return colorOfIndex(index).rgb(); }

// Gives the document a program folder of its own beside the project's. Both may hold a Grafic
// folder, so a test can put pictures of the same name in both and see which one is taken.
class PictureDocument : public FixtureDocument {
public:
    using FixtureDocument::FixtureDocument;
    QTemporaryDir program;
    QString programFolder() const override { return program.path(); }
};

// Rows alternate: one colour c all along, then c c and pixels that differ from their
// neighbours, so a run of c meets every row end.
QImage crossingRows(int width, int height, int c)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            int index = c;
            if (y % 2 == 1 && x >= 2) {
                // Taking 15 colours and stepping over c keeps c out of the rest of the row. With c
                // = 7 the values 0 to 6 stay and 7 to 14 become 8 to 15. Since x + y grows by one
                // from pixel to pixel, neighbours still differ after the shift.
                index = (x + y) % 15;
                index += index >= c ? 1 : 0;
            }
            image.setPixel(x, y, paletteColour(index));
        }
    return image;
}

// Pixels that all differ from their left neighbour: no runs at all.
QImage noise(int width, int height)
{
    // The index grows by one with x and by two with y, modulo 16. Row 0 starts 0, 1, 2 and row 1
    // starts 2, 3, 4, so the encoder finds nothing to shorten and the size of a row can be worked
    // out from its width.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, paletteColour((x + 2 * y) % 16));
    return image;
}

// Holds one document, one emitter state and one generator per test. The order within a test is:
// choose the panel with use, save files with put, store them within run, then read the tables back
// with chain.
class Pictures : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitPalette256();
        // The generator does not own the picture state, so this hook is what ties the reset of
        // that state to the generator's own. Tests about restarts replace it with one that also
        // passes on whether the pass is a restart.
        generator.hooks().resetEmitters = [this](CCodeGenerator&) { state.reset(); };
    }
    // The new document comes with new temporary folders and default settings. Pictures and
    // switches such as bank must therefore be set after this call, or they are lost with the old
    // document.
    void use(const QString& library) { doc = std::make_unique<PictureDocument>(library); }

    // Saves image into the project's (or the program's) picture folder.
    void put(const QImage& image, const QString& name, const char* format = "PNG", bool inProgram = false)
    {
        const QString base = inProgram ? doc->program.path() : doc->folder.path();
        // QImage::save does not create folders, so Grafic has to exist first. The assertion below
        // leaves put alone: a failed save is recorded as a failure, but the calling test goes on.
        QDir(base).mkpath(QStringLiteral("Grafic"));
        ASSERT_TRUE(image.save(QDir(base).filePath(QStringLiteral("Grafic/") + name), format));
    }
    // A run whose graphic-list step does body.
    int run(std::function<void(CCodeGenerator&)> body)
    {
        // The step answers 0 whatever body does, so a refused picture cannot end the run by its
        // own result. Body hands its findings out through variables it captured.
        generator.emitters().set("StoreVGMIB", [body](CCodeGenerator& g) {
            body(g);
            return 0;
        });
        return generator.RunCodeGenerator(doc.get());
    }
    int store(CCodeGenerator& g, const QString& name, int width = -1, int height = -1, uint32_t pictureState = 0)
    {
        // StorePictures takes the size by reference and fills in the picture's own size where -1
        // is passed. Here it writes to these local copies, so tests that need the size call
        // StorePictures themselves.
        int16_t w = int16_t(width), h = int16_t(height);
        return StorePictures(g, state, name, w, h, pictureState);
    }
    // The blocks of a stored picture, followed from its entry in "pictures".
    std::vector<std::vector<uint8_t>> chain(int number, std::vector<std::pair<uint32_t, int16_t>>* places = nullptr)
    {
        const TableReader reader(*doc);
        const QByteArray table = reader.slot("pictures", 6);
        std::vector<std::vector<uint8_t>> blocks;
        // An entry takes six bytes, so entry 2 needs a table of at least 18. A number past the end
        // gives an empty chain, which callers must rule out before they use the first block.
        if (table.size() < (number + 1) * 6)
            return blocks;
        // The entry is a four-byte address followed by a two-byte bank number: entry 2 has its
        // address at byte 12 and its bank at byte 16. The bank is signed here, so 0xFFFF becomes
        // -1.
        uint32_t address = dword(table, number * 6);
        int16_t bank = int16_t(word(table, number * 6 + 4));
        // A damaged chain could point back into itself, so the walk is bounded. Forty steps leave
        // room above the 32 blocks that a picture may have.
        for (int guard = 0; guard < 40; ++guard) {
            // The length of a block stands in its own header, so the 20 header bytes are read
            // first and the whole block afterwards. If either read fails, the blocks found so far
            // are returned, and a broken chain shows up as too few blocks.
            const auto head = reader.at(address, bank, 20);
            if (!head)
                break;
            const DecodedBlockHeader h = decodeBlockHeader(reinterpret_cast<const uint8_t*>(head->constData()));
            const auto block = reader.at(address, bank, h.length);
            if (!block)
                break;
            if (places)
                places->emplace_back(address, bank);
            blocks.push_back(bytesOf(*block));
            // The last block carries address 0 together with bank 0xFFFF. Both must match, as
            // address 0 with a real bank number is followed like any other link.
            if (h.next == 0 && h.nextBank == 0xFFFF)
                break;
            address = h.next;
            bank = int16_t(h.nextBank);
        }
        return blocks;
    }

    std::unique_ptr<PictureDocument> doc = std::make_unique<PictureDocument>();
    EmitterState state;
    RecordingMessages messages;
    FixedClock clock;
    // Must stay behind messages and clock: the members are built in the order of declaration, and
    // the generator is constructed from those two.
    CCodeGenerator generator{messages, clock};
};

// A pair covers two pixels, so an odd width is filled up with black: three pixels give two pairs.
// At two bytes a pair and 20 bytes of header this makes the length of 24 and the element count of
// 2 that the log has to show.
TEST_F(Pictures, ThreeByOneInSixteenColoursIsTwoPairsEndingInBlack)
{
    QImage image(3, 1, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(255, 0, 0));    // palette 9
    image.setPixel(1, 0, qRgb(255, 255, 255)); // 15
    image.setPixel(2, 0, qRgb(0, 0, 255));     // 12
    put(image, QStringLiteral("tri.png"));
    // Starts at -2 because 0 is a valid picture number and -1 is the answer for a refused one. If
    // the step were not called, the check below would notice.
    int number = -2;
    ASSERT_EQ(run([&](CCodeGenerator& g) { number = store(g, QStringLiteral("tri.png")); }), 0);
    ASSERT_EQ(number, 0);
    const auto blocks = chain(0);
    ASSERT_EQ(blocks.size(), 1u);
    const std::vector<uint8_t> golden = {0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0x10, 0x01, 0x00, 0x00, 0x18, 0x00,
                                         0x00, 0x00, 0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x9F, 0x01, 0xC0, 0x01};
    EXPECT_EQ(blocks[0], golden);
    const QByteArray log = doc->read(QStringLiteral("TestGrafik.txt"));
    EXPECT_TRUE(log.contains("Grafik: tri.png; Bank:  -1; Block: 0; File Offset: ")) << log.constData();
    EXPECT_TRUE(log.contains("Header pAdr: 00000000 Bank:  -1;       Colors:   16; CFormat:   1;"));
    EXPECT_TRUE(log.contains("Length:    24  Height:   1; ElementCount:    2;   Width:   3\n"));
}

// Feeds the encoder single rows and compares the words behind the header. The colour words of
// highColour leave bit 5 clear, and the count words in these cases have it set, which tells the
// two apart. In the second case 0x0021 adds one more green pixel to the one its colour word
// already stands for.
TEST_F(Pictures, HighColourRunsAreColourWordsWithCountWords)
{
    struct Case {
        const char* what;
        std::vector<QRgb> row;
        std::vector<uint16_t> words;
    };
    const QRgb red = qRgb(255, 0, 0), green = qRgb(0, 255, 0);
    // 32,767 is the largest width an int16_t can hold. The count word 0xFFFD has 1023 above bit 5
    // and 29 below it, so 1023 * 32 + 29 = 32,765 repeats. With the first pixel that is 32,766,
    // and the last pixel needs a colour word of its own. In the third case blue 8 and 15 both
    // shift down to 1, are written as 0 and so join the transparent pixel in one run of three.
    const std::vector<Case> cases = {
        {"32,767 equal pixels", std::vector<QRgb>(32767, red), {0xF800, 0xFFFD, 0xF800}},
        {"a run of one is a lone word", {red, green, green}, {0xF800, 0x07C0, 0x0021}},
        {"a colour word of 1 is written as 0", {qRgb(0, 0, 8), qRgb(0, 0, 15), qRgba(0, 0, 0, 0)}, {0x0000, 0x0022}},
    };
    CStorePicture encoder;
    // Blocks of 0x10000 bytes are large enough to keep each of these rows in one block, so block 0
    // holds the entire result.
    encoder.Attach({}, 0x10000, 256, 0);
    for (const Case& c : cases) {
        // The format needs an alpha channel for the transparent pixel of the third case to reach
        // the encoder as transparent.
        QImage image(int(c.row.size()), 1, QImage::Format_ARGB32);
        for (size_t x = 0; x < c.row.size(); ++x)
            image.setPixel(int(x), 0, c.row[x]);
        int16_t w = -1, h = -1;
        ASSERT_EQ(encoder.Convert(image, w, h), 1) << c.what;
        EXPECT_EQ(w, int16_t(c.row.size())) << c.what;
        const uint8_t* block = encoder.block(0);
        const DecodedBlockHeader header = decodeBlockHeader(block);
        EXPECT_EQ(header.format, 2) << c.what;
        // The header's element count is one below the number of words: 2 for the three words of
        // the first case, 1 for the two words of the last.
        EXPECT_EQ(header.elements, int(c.words.size()) - (c.words.size() > 1 ? 1 : 0)) << c.what;
        std::vector<uint16_t> words;
        for (int at = 20; at < header.length; at += 2)
            words.push_back(pictureWord(block + at));
        EXPECT_EQ(words, c.words) << c.what;
    }
}

// A palette picture is encoded from its palette's words: the blocks are those of its
// 32-bit copy, half-transparent entries, indexes past the palette and no palette at all
// included.
TEST_F(Pictures, PalettePicturesEncodeAsTheirThirtyTwoBitCopies)
{
    struct Case {
        const char* what;
        QList<QRgb> palette;
    };
    const std::vector<Case> cases = {
        {"opaque sixteen", {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(0, 0, 8)}},
        {"half transparent", {qRgba(200, 100, 50, 128), qRgba(0, 0, 0, 0), qRgb(9, 9, 9), qRgba(255, 255, 255, 1)}},
        {"indexes past the palette", {qRgb(255, 255, 0)}},
        {"no palette", {}},
    };
    CStorePicture encoder;
    encoder.Attach({}, 0x10000, 256, 0);
    // Copies the blocks out of the encoder, as the same encoder converts the next image before the
    // two results are compared. A refused conversion answers -1, so the loop is not entered and
    // the list stays empty.
    auto blocks = [&](const QImage& image) {
        int16_t w = -1, h = -1;
        const int count = encoder.Convert(image, w, h);
        std::vector<QByteArray> out;
        for (int k = 0; k < count; ++k)
            out.emplace_back(reinterpret_cast<const char*>(encoder.block(k)), CStorePicture::blockLength(encoder.block(k)));
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QImage image(40, 12, QImage::Format_Indexed8);
        image.setColorTable(c.palette);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, uint((x / 3 + y) % 6));
        const auto palette = blocks(image);
        // Two refused conversions would both give empty lists and compare as equal, so the first
        // result must hold something before the comparison means anything.
        ASSERT_FALSE(palette.empty());
        EXPECT_EQ(palette, blocks(image.convertToFormat(QImage::Format_ARGB32)));
    }
}

// Goes through a run on two panels, one stored with palette indexes (format 1) and one with colour
// words (format 2). The second needs more bytes for the same row, so 25 rows fill three blocks
// there against 50 rows on the first. The tall picture also has runs that reach a row end close to
// a block border.
TEST_F(Pictures, APictureOfThreeBlocksChainsWholeRowsAndDecodesPixelForPixel)
{
    struct Case {
        const char* library;
        int height;
        int format;
    };
    for (const Case& c : {Case{"dev___cgmode2.so", 50, 1}, Case{"dev___cgcolours.so", 25, 2}}) {
        SCOPED_TRACE(c.library);
        use(QString::fromLatin1(c.library));
        // Set after use, because use has just replaced the document. With bank mode on, the blocks
        // go to a bank area, which the check for a bank number of 0 or more confirms.
        doc->bank = true;
        const QImage image = crossingRows(40, c.height, 7);
        put(image, QStringLiteral("Rows.bmp"), "BMP");
        int number = -2;
        // The file was saved as Rows.bmp and is asked for as rows.BMP, so the search must ignore
        // case on file systems that do not.
        ASSERT_EQ(run([&](CCodeGenerator& g) { number = store(g, QStringLiteral("rows.BMP"), 40, c.height); }), 0);
        ASSERT_EQ(number, 0);
        std::vector<std::pair<uint32_t, int16_t>> places;
        const auto blocks = chain(0, &places);
        // An assertion rather than an expectation: the loop below indexes three blocks and three
        // places, and would read past the end if the chain were shorter.
        ASSERT_EQ(blocks.size(), 3u);
        for (size_t k = 0; k < 3; ++k) {
            const DecodedBlockHeader h = decodeBlockHeader(blocks[k].data());
            // The limit of 512 bytes includes the 20 bytes of header.
            EXPECT_LE(blocks[k].size(), 512u);
            if (k < 2) {
                EXPECT_EQ(h.next, places[k + 1].first);
                EXPECT_EQ(int16_t(h.nextBank), places[k + 1].second);
                EXPECT_GE(places[k].second, 0) << "bank mode stores pictures in a bank";
            } else {
                EXPECT_EQ(h.next, 0u);
                EXPECT_EQ(h.nextBank, 0xFFFF);
            }
        }
        std::string error;
        const auto decoded = decodePicture(blocks, &error);
        ASSERT_TRUE(decoded) << error;
        EXPECT_EQ(decoded->format, c.format);
        EXPECT_EQ(decoded->width, 40);
        EXPECT_EQ(decoded->height, c.height);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < 40; ++x) {
                const QRgb pixel = image.pixel(x, y);
                // What a decoded pixel means depends on the format. For 16 colours the word is
                // replaced by the palette index whose colour equals the pixel: pure red is
                // expected as 9 there and as 0xF800 on the other panel.
                int expected = highColour(pixel);
                if (c.format == 1)
                    for (int i = 0; i < 16; ++i)
                        if (paletteColour(i) == pixel)
                            expected = i;
                ASSERT_EQ(decoded->pixels[size_t(y * 40 + x)], expected) << "x " << x << " y " << y;
            }
    }
}

TEST_F(Pictures, PicturesBeyondThirtyTwoBlocksOrRowsBeyondABlockAreRefused)
{
    // A block of 512 has 492 bytes behind its header. Six rows of 80 take 480 and a seventh does
    // not fit, so 192 rows make 32 blocks and row 193 would open a 33rd. For a single row the
    // border lies below the full block: 245 pixels give 490 + 20 = 510 bytes and pass, while 246
    // give exactly 512 and are refused.
    struct Case {
        const char* what;
        int width, height, blocks;
    };
    // Rows of 40 different colours take 80 bytes: six rows to a block of 512.
    const Case cases[] = {
        {"32 blocks", 40, 192, 32},
        {"33 blocks", 40, 193, -1},
        {"a row larger than a block", 300, 1, -1},
        {"a row that fills a block", 246, 1, -1},
        {"the widest row that fits", 245, 1, 1},
    };
    CStorePicture encoder;
    encoder.Attach({}, 512, 256, 0);
    for (const Case& c : cases) {
        int16_t w = -1, h = -1;
        EXPECT_EQ(encoder.Convert(noise(c.width, c.height), w, h), c.blocks) << c.what;
    }

    // Through the store: 51726 names the file, the reference gets -1, nothing is stored.
    put(noise(600, 2), QStringLiteral("wide.png"));  // 300 pairs of 16 colours
    QDir(doc->folder.path()).mkpath(QStringLiteral("Grafic"));
    // This picture exists and is readable, just beside the Grafic folder. Its refusal therefore
    // comes from the path that leads out of the folder, not from a file that cannot be found.
    QImage(2, 2, QImage::Format_RGB32).save(doc->path(QStringLiteral("outside.png")));
    std::vector<int> numbers;
    // The run still answers 0: a refused picture costs its reference the number and a message, but
    // does not stop code generation.
    ASSERT_EQ(run([&](CCodeGenerator& g) {
                  for (const char* name : {"wide.png", "missing.png", "../outside.png"})
                      numbers.push_back(store(g, QString::fromLatin1(name)));
              }),
              0);
    EXPECT_EQ(numbers, (std::vector<int>{-1, -1, -1}));
    const auto refused = messages.withId(51726);
    ASSERT_EQ(refused.size(), 3u);
    EXPECT_EQ(refused[0].inserts, QStringList{QStringLiteral("wide.png")});
    EXPECT_EQ(refused[2].inserts, QStringList{QStringLiteral("../outside.png")});
    EXPECT_EQ(generator.pictureEntryCount(), 0);
}

// A stored picture is looked up by name without regard to case, by picture state and by size. A
// difference in state or size makes a new entry even though the file is the same.
TEST_F(Pictures, AStoredPictureIsFoundAgainByNameStateAndSize)
{
    put(noise(4, 4), QStringLiteral("Logo.png"));
    put(noise(6, 3), QStringLiteral("Shared.png"), "PNG", true);
    put(noise(5, 5), QStringLiteral("Logo.png"), "PNG", true);  // the project's comes first
    std::vector<int> numbers;
    // Passed as -1 to ask for the picture's own size, which comes back through the same variables,
    // both for a new picture and for one found again.
    int16_t sharedWidth = -1, sharedHeight = -1, ownWidth = -1, ownHeight = -1;
    ASSERT_EQ(run([&](CCodeGenerator& g) {
                  numbers.push_back(store(g, QStringLiteral("Logo.png"), 4, 4));
                  numbers.push_back(store(g, QStringLiteral("LOGO.PNG"), 4, 4));
                  // Its own size is 4 x 4: found again, and the size comes back.
                  numbers.push_back(StorePictures(g, state, QStringLiteral("logo.png"), ownWidth, ownHeight, 0));
                  numbers.push_back(store(g, QStringLiteral("Logo.png"), 8, 8));
                  numbers.push_back(store(g, QStringLiteral("Logo.png"), 4, 4, 1));
                  numbers.push_back(StorePictures(g, state, QStringLiteral("shared.png"), sharedWidth, sharedHeight, 0));
              }),
              0);
    // The first three calls find entry 0. Size 8 x 8 makes entry 1, picture state 1 makes entry 2,
    // and the picture that exists in the program folder alone becomes entry 3.
    EXPECT_EQ(numbers, (std::vector<int>{0, 0, 0, 1, 2, 3}));
    // The picture of the same name in the program folder is 5 x 5, so a 4 shows that the project's
    // file was read.
    EXPECT_EQ(ownWidth, 4);
    EXPECT_EQ(ownHeight, 4);
    EXPECT_EQ(sharedWidth, 6);
    EXPECT_EQ(sharedHeight, 3);
    EXPECT_EQ(generator.pictureEntryCount(), 4);
    EXPECT_EQ(decodeBlockHeader(chain(3)[0].data()).width, 6);
}

// The pass thrown away for the restart in bank mode leaves its conversions to the restart,
// which stores the same blocks without converting the file again, as does a later run.
TEST_F(Pictures, TheRestartInBankModeStoresThePassesConversions)
{
    // Unlike the fixture's own hook, this one tells the state whether the pass is a restart, so
    // that it can hold on to the conversions of the pass before.
    generator.hooks().resetEmitters = [this](CCodeGenerator& g) { state.reset(g.restartPass()); };
    // A single area of 20,000 bytes: the picture fits, but the table of 30,000 bytes below does
    // not, which forces the restart. The empty record ends the list.
    doc->applications = {makeArea(0x2000, 20000, 0, 0, "APPL"), sMemoryArea{}};
    const QString name = QStringLiteral("Pump.png");
    // The blocks behind their chain address, stored by a run whose step ends with body.
    auto stored = [&](std::function<void(CCodeGenerator&)> body, int result) {
        run([&](CCodeGenerator& g) {
            EXPECT_EQ(store(g, name), 0);
            if (body)
                body(g);
        }) == result ? void() : ADD_FAILURE() << "run answered otherwise than " << result;
        std::vector<std::vector<uint8_t>> blocks = chain(0);
        // The first six bytes of a block are the address and bank of the next one. They change
        // with the place where the picture is stored, so they are cut off before blocks from
        // different modes are compared.
        for (auto& block : blocks)
            block.erase(block.begin(), block.begin() + 6);
        return blocks;
    };
    put(crossingRows(40, 20, 3), name);
    const auto first = stored(nullptr, 0);
    ASSERT_FALSE(first.empty());

    const std::vector<uint8_t> tooBig(30000, 0x11);
    // The overflow answers -2 and switches the document to bank mode. The next call is then the
    // restart and the one after it a later run. The blocks of this broken-off pass are not
    // compared.
    stored([&](CCodeGenerator& g) { g.StoreTable("big", tooBig.data(), 1, int(tooBig.size()), group::Other); }, -2);
    EXPECT_EQ(stored(nullptr, 0), first);
    EXPECT_EQ(stored(nullptr, 0), first);
    // The state has been through four runs by now, and the file was converted in the first of them
    // alone.
    EXPECT_EQ(state.pictures->converted, 1);
}

// Rows of one colour each, the colours in turn from c.
QImage bands(int width, int height, int c)
{
    // A colour holds for three rows before the next one starts: with c = 1, rows 0 to 2 have
    // colour 1 and rows 3 to 5 have colour 2, going back to 0 after 15. Another c changes the
    // pixels but not the size of the file.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, paletteColour((c + y / 3) % 16));
    return image;
}

// A later run takes the conversions of the one before while the file and the panel stay as
// they were; a rewritten or replaced file, another colour depth or Grafic_MODE is converted
// again, to the blocks a fresh run stores.
TEST_F(Pictures, KeptConversionsServeLaterRunsUntilTheFileOrThePanelChanges)
{
    const QString name = QStringLiteral("Tank.bmp");
    const QString path = doc->path(QStringLiteral("Grafic/") + name);
    // Takes state and generator as parameters so that the kept pair and a new pair go through the
    // same step. Both write to the one document, so the chain is copied out here before another
    // run replaces it.
    auto storedBy = [&](EmitterState& s, CCodeGenerator& g) {
        g.hooks().resetEmitters = [&s](CCodeGenerator& gen) { s.reset(gen.restartPass()); };
        g.emitters().set("StoreVGMIB", [&s, name](CCodeGenerator& gen) {
            int16_t w = -1, h = -1;
            EXPECT_EQ(StorePictures(gen, s, name, w, h, 0), 0);
            return 0;
        });
        EXPECT_EQ(g.RunCodeGenerator(doc.get()), 0);
        return chain(0);
    };
    auto stored = [&] { return storedBy(state, generator); };
    // A new state has nothing kept, so its blocks are what a plain conversion of the present file
    // for the present panel gives. It has its own counter, and the count of the kept state is not
    // disturbed.
    auto fresh = [&] {
        EmitterState freshState;
        RecordingMessages freshMessages;
        CCodeGenerator freshGenerator{freshMessages, clock};
        return storedBy(freshState, freshGenerator);
    };
    doc->bank = true;  // as every run after the first goes, with room for the JPEG
    put(bands(120, 90, 1), name, "BMP");
    auto before = stored();
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(state.pictures->converted, 1) << "an unchanged file is not converted again";

    struct Change {
        const char* what;
        std::function<void()> make;
    };
    const Change changes[] = {
        {"rewritten with other colours, its size and modification time as they were",
         [&] {
             // Time and size are taken before the file is rewritten and the time is put back
             // afterwards. Neither of the two can then give the change away, and the run has to
             // notice the new contents by other means.
             const QDateTime modified = QFileInfo(path).lastModified();
             const qint64 size = QFileInfo(path).size();
             put(bands(120, 90, 5), name, "BMP");
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
             ASSERT_EQ(file.size(), size);
         }},
        {"replaced by a larger picture", [&] { put(bands(100, 100, 2), name, "BMP"); }},
        {"a panel of 65,536 colours",
         [&] {
             // Another panel brings its own memory layout, so the area lists must be copied again
             // from the new device. Otherwise the run would store into the areas of the old one.
             doc->device = std::make_unique<CDeviceDll>(QStringLiteral(CODEGEN_FIXTURE_DEVICES),
                                                        QStringLiteral("dev___cgcolours.so"), 0);
             doc->applications = doc->device->CopyApplicationAreas();
             doc->banks = doc->device->CopyBankAreas();
         }},
        {"Grafic_MODE 1", [&] { doc->grafic = 1; }},
    };
    // The changes build on one another. By the last case the file is the 100 x 100 picture and the
    // panel has 65,536 colours, and Grafic_MODE is the single thing that differs from the case
    // before.
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.make();
        const qint64 converted = state.pictures->converted;
        const auto after = stored();
        EXPECT_EQ(state.pictures->converted, converted + 1);
        // The blocks must differ from those before the change as well as equal the fresh ones.
        // Without this check, a change that had no effect on the output could pass unnoticed.
        EXPECT_NE(after, before);
        EXPECT_EQ(after, fresh());
        EXPECT_EQ(stored(), after);
        EXPECT_EQ(state.pictures->converted, converted + 1) << "kept again for the run after";
        before = after;
    }
    // At 100 x 100 the picture has 10,000 pixels, enough for a JPEG in this mode. The JPEG test
    // below has one of 99 x 101, or 9,999 pixels, that keeps the run-length form.
    EXPECT_EQ(decodeBlockHeader(before[0].data()).format, 8) << "the last change stores a JPEG";
}

// Files read ahead on the thread pool give the blocks and messages of files read in turn,
// whether the plan names a file twice, one that is missing, one stored before (dropped
// from the plan) or misses one.
TEST_F(Pictures, PicturesReadAheadStoreAsPicturesReadInTurn)
{
    put(noise(30, 7), QStringLiteral("A.png"));
    put(crossingRows(12, 9, 5), QStringLiteral("B.png"));
    put(noise(5, 40), QStringLiteral("C.png"));
    put(crossingRows(20, 3, 2), QStringLiteral("D.png"), "PNG", true);
    struct Outcome {
        std::vector<int> numbers;
        std::vector<std::vector<std::vector<uint8_t>>> chains;
        std::vector<QStringList> refused;
    };
    // Stores the same list of names with or without a plan and gathers what can be seen from
    // outside: the numbers, the blocks and the refusals. The messages are cleared first so that
    // each outcome holds the refusals of its own run.
    auto storeAll = [&](bool planned) {
        Outcome outcome;
        messages.messages.clear();
        EXPECT_EQ(run([&](CCodeGenerator& g) {
                      // A.png is stored before the plan is made, so the plan names a picture that
                      // is already there. C.png is left out of the plan and has to be read when it
                      // is asked for.
                      outcome.numbers.push_back(store(g, QStringLiteral("A.png")));
                      if (planned)
                          PlanPictures(g, state,
                                       {QStringLiteral("B.png"), QStringLiteral("Missing.png"), QStringLiteral("A.png"),
                                        QStringLiteral("B.png"), QStringLiteral("D.png")});
                      for (const char* name : {"B.png", "Missing.png", "A.png", "C.png", "D.png", "B.png"})
                          outcome.numbers.push_back(store(g, QString::fromLatin1(name)));
                      // The same file at another size is a picture of its own, so it gets a new
                      // entry although B.png has been stored already.
                      outcome.numbers.push_back(store(g, QStringLiteral("B.png"), 6, 4));
                  }),
                  0);
        for (int number = 0; number < generator.pictureEntryCount(); ++number)
            outcome.chains.push_back(chain(number));
        for (const RecordedMessage& m : messages.withId(51726))
            outcome.refused.push_back(m.inserts);
        return outcome;
    };
    const Outcome inTurn = storeAll(false);
    const Outcome ahead = storeAll(true);
    // In order: A is 0, B is 1, the missing file gets -1, A is found again as 0, C is 2, D is 3, B
    // is found again as 1, and B at 6 x 4 becomes 4.
    EXPECT_EQ(inTurn.numbers, (std::vector<int>{0, 1, -1, 0, 2, 3, 1, 4}));
    EXPECT_EQ(ahead.numbers, inTurn.numbers);
    EXPECT_EQ(ahead.chains, inTurn.chains);
    EXPECT_EQ(ahead.refused, inTurn.refused);
    EXPECT_EQ(inTurn.refused, std::vector<QStringList>{QStringList{QStringLiteral("Missing.png")}});
}

// Fills 999 entries directly, so that p.png takes the last free one, number 999. Asking for the
// same file at 4 x 4 needs a further entry and gets -1.
TEST_F(Pictures, TheThousandAndFirstPictureIsRefused)
{
    doc->bank = true;  // the bank of other tables takes the full picture list
    put(noise(2, 2), QStringLiteral("p.png"));
    std::vector<int> numbers;
    ASSERT_EQ(run([&](CCodeGenerator& g) {
                  const uint8_t entry[6] = {};
                  for (int i = 0; i < 999; ++i)
                      g.AddPictureEntry(entry);
                  numbers.push_back(store(g, QStringLiteral("p.png")));
                  numbers.push_back(store(g, QStringLiteral("p.png"), 4, 4));
              }),
              0);
    EXPECT_EQ(numbers, (std::vector<int>{999, -1}));
    EXPECT_TRUE(messages.withId(51726).empty()) << "a full table has no message";
}

// With Grafic_MODE 1 the pixel count after scaling decides the form: 120 x 90 is 10,800 pixels and
// becomes a JPEG, 99 x 101 is 9,999 and stays in format 2. The source is 100 x 100 in both cases,
// so the size asked for counts and not the size of the file.
TEST_F(Pictures, LargePicturesWithGraficModeAreOneBaselineJpegBlock)
{
    struct Case {
        int width, height, format;
    };
    CStorePicture encoder;
    encoder.Attach({}, 512, 256, 1);
    QImage source(100, 100, QImage::Format_RGB32);
    source.fill(qRgb(200, 30, 60));
    for (const Case& c : {Case{120, 90, 8}, Case{99, 101, 2}}) {
        int16_t w = int16_t(c.width), h = int16_t(c.height);
        const int blocks = encoder.Convert(source, w, h);
        const uint8_t* block = encoder.block(0);
        const DecodedBlockHeader header = decodeBlockHeader(block);
        ASSERT_EQ(header.format, c.format);
        if (c.format != 8)
            continue;
        EXPECT_EQ(blocks, 1);
        EXPECT_EQ(header.elements, 1);
        EXPECT_EQ(header.next, 0u);
        EXPECT_EQ(header.nextBank, 0xFFFF);
        EXPECT_EQ(header.width, 120);
        EXPECT_EQ(header.height, 90);
        // The JPEG stream starts right behind the 20-byte header and runs to the end of the block.
        // FF D8 is the marker that opens a JPEG, FF C0 announces a baseline frame and FF C2 a
        // progressive one.
        QByteArray data(reinterpret_cast<const char*>(block + 20), header.length - 20);
        EXPECT_TRUE(data.startsWith("\xFF\xD8"));
        EXPECT_TRUE(data.contains("\xFF\xC0")) << "baseline frame";
        EXPECT_FALSE(data.contains("\xFF\xC2")) << "not progressive";
        QBuffer buffer(&data);
        QImageReader reader(&buffer, "jpeg");
        const QImage back = reader.read();
        EXPECT_EQ(back.size(), QSize(120, 90));
        // JPEG is lossy, so the red of 200 is compared with a tolerance of 8, at the centre of the
        // picture.
        EXPECT_NEAR(qRed(back.pixel(60, 45)), 200, 8);
    }
}

TEST_F(Pictures, ATrueColourBitmapOnASixteenColourPanelIsWarnedAndStillConverted)
{
    QImage deep(4, 2, QImage::Format_RGB888);
    deep.fill(qRgb(10, 200, 10));
    put(deep, QStringLiteral("deep.bmp"), "BMP");
    // The counterpart that must not be warned about: two palette colours fit a panel of 16. It
    // proves that the one warning below belongs to the deep bitmap.
    QImage few(4, 2, QImage::Format_Indexed8);
    few.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    few.fill(1);
    put(few, QStringLiteral("few.png"));
    std::vector<int> numbers;
    ASSERT_EQ(run([&](CCodeGenerator& g) {
                  numbers.push_back(store(g, QStringLiteral("deep.bmp")));
                  numbers.push_back(store(g, QStringLiteral("few.png")));
              }),
              0);
    EXPECT_EQ(numbers, (std::vector<int>{0, 1}));
    const auto warned = messages.withId(51604);
    ASSERT_EQ(warned.size(), 1u);
    EXPECT_EQ(warned[0].caption, 51554u);
    EXPECT_TRUE(warned[0].inserts.value(0).endsWith(QStringLiteral("Grafic/deep.bmp")));
    EXPECT_EQ(generator.warningCount(), 1);
    const auto decoded = decodePicture(chain(0));
    ASSERT_TRUE(decoded);
    // The warning does not stop the conversion: the colour (10, 200, 10) is not one of the 16, and
    // the pixel is stored with the index of the closest one.
    EXPECT_EQ(decoded->pixels[0], 10) << "the nearest of the 16 colours (light green)";
}

}  // namespace
