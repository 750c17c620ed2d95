/*
 * Keeps one panel font open and moves it between disk, the header fields, the character map and
 * the editor's model. A panel font file is read directly; bitmap fonts, font resource entries and
 * rendered fonts are first written as a temporary panel font file, read back, and the file is
 * deleted. The new font then replaces the old one and handOver passes it on. Edits in the fields
 * go straight into the font and mark the model modified, while m_filling masks text the page sets
 * itself. m_hasFile decides whether Save writes in place or asks for a name.
 */
#include "CSheetInfoPage.h"

#include "CFntFile.h"
#include "CFonScanner.h"
#include "CFontRenderer.h"
#include "CGlyfixDlg.h"
#include "CPanelFont.h"
#include "CSheetCharacterMap.h"
#include "CSheetGlyfix.h"
#include "CWinFontDlg.h"
#include "CodeFieldInputs.h"
#include "ControlIds.h"
#include "GlyphEditorModel.h"
#include "KeywordFileName.h"
#include "LanguagePack.h"
#include "UserMessages.h"
#include "PanelTextView.h"
#include "UserPrompts.h"
#include "WinFntFile.h"
#include "WaitCursor.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr unsigned TextPageTitle = 65600;
constexpr unsigned TextOpen = 65602;
constexpr unsigned TextSave = 65603;
constexpr unsigned TextSaveAs = 65604;
constexpr unsigned TextCreate = 65605;
constexpr unsigned TextFile = 65606;
constexpr unsigned TextComment = 65607;
constexpr unsigned TextSubLength = 65608;
constexpr unsigned TextLineDistance = 65609;
constexpr unsigned TextFontList = 65623;
constexpr unsigned TextVersion = 65624;
constexpr unsigned TextCount = 65625;
constexpr unsigned TextSample = 65626;

constexpr unsigned TextOpenFilter = 61524;
constexpr unsigned TextSaveFilter = 61525;
constexpr unsigned TextCaptionFile = 61527;
constexpr unsigned TextSaveFailed = 61528;
constexpr unsigned TextNotPanelFont = 9090;
constexpr unsigned TextUnknownFntVersion = 61508;
constexpr unsigned TextNotWritable = 9094;
constexpr unsigned TextBadSubLength = 9096;
constexpr unsigned TextBadLineDistance = 9097;
constexpr unsigned TextFonNotOpened = 9095;
constexpr unsigned TextNoFontsFound = 61552;
constexpr unsigned TextInstallProjectFont = 61526;
constexpr unsigned TextCellTooBig = 5663;
constexpr unsigned TextTargetNotDeleted = 5664;

const QByteArray SampleCodes = QByteArrayLiteral("AaBbCcDdEeFf");
// The scratch name is shared by the font resource and the rendering paths; both read the font into
// memory and delete the file before they return, so one name is enough.
const QString ScratchFont = QStringLiteral("temp.zzz");

// Line distances typed below the minimum are ignored without a message, because they occur while
// typing; those above the maximum are refused with one.
constexpr int MinLineDistance = 6;
constexpr int MaxLineDistance = 40;

// A file the editor may later save over: it opens for writing and, as the read-only
// attribute would say, someone may write it (root opens read-only files for writing).
bool isWritableFile(const QString& path)
{
    // The mode bits themselves: the "user" flags answer what this process may do.
    const QFile::Permissions writeBits = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    // Without any write bit the file counts as read-only, even when the open below would succeed.
    if (!(QFile::permissions(path) & writeBits))
        return false;
    // ReadWrite does not truncate and ExistingOnly does not create, so the test leaves the file's
    // content alone and a missing file fails.
    QFile file(path);
    return file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly);
}

// A converted panel font file as it was written: its extension in the writer's case.
QString writtenFontFile(const QString& path)
{
    return KeywordFileName(path, QStringLiteral("ZZZ"));
}

// Takes the same path that was given to the converter and maps it to the name actually written, so
// callers need not care about the extension's case.
void removeWrittenFont(const QString& path)
{
    CFntFile::DeleteFileIfExists(writtenFontFile(path));
}

QString versionText(int version)
{
    // Any version other than the two known ones gives an empty string, which leaves the version
    // field blank.
    return version == winfnt::Version2 ? QStringLiteral("2.0") : version == winfnt::Version3 ? QStringLiteral("3.0") : QString();
}

// "%dx%d": the widest character and the pixel height of a font file's header.
QString sizeText(const QByteArray& header)
{
    // Reads a 16-bit little-endian number; going through uint8_t keeps bytes above 127 from
    // turning negative. The bytes 0x10 0x01 give 16 + 256 = 272.
    const auto word = [&header](int at) { return int(std::uint8_t(header[at])) | int(std::uint8_t(header[at + 1])) << 8; };
    // The highest byte read is 94, the upper half of the word at 93, so a header needs at least 95
    // bytes; a shorter one gives an empty text.
    return header.size() > 94 ? QStringLiteral("%1x%2").arg(word(93)).arg(word(88)) : QString();
}

QString fileNameOf(const QString& path)
{
    // Both separators are accepted. Without either, slash is -1 and mid(0) returns the whole path;
    // "a/b\c.fnt" gives "c.fnt".
    const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(slash + 1);
}

QPushButton* button(QWidget* parent, int id, unsigned textId)
{
    auto* b = new QPushButton(loadText(textId), parent);
    SetDlgCtrlID(b, id);
    return b;
}

QLineEdit* edit(QWidget* parent, int id)
{
    auto* e = new QLineEdit(parent);
    SetDlgCtrlID(e, id);
    return e;
}

}  // namespace

CSheetInfoPage::CSheetInfoPage(CGlyfixDlg* sheet) : QWidget(sheet), m_sheet(sheet)
{
    SetDlgCtrlID(this, TemplateId);
    setWindowTitle(loadText(TextPageTitle));
    QPushButton* open = button(this, Open, TextOpen);
    QPushButton* create = button(this, CreateFromWindowsFont, TextCreate);
    m_save = button(this, Save, TextSave);
    m_saveAs = button(this, SaveAs, TextSaveAs);
    m_sourceName = edit(this, SourceName);
    m_sourceName->setReadOnly(true);
    m_headerComment = edit(this, HeaderComment);
    m_headerComment->setMaxLength(CPanelFont::CommentMax);
    m_subLength = edit(this, SubLength);
    m_lineDistance = edit(this, LineDistance);
    m_sample = new PanelTextView(this);
    SetDlgCtrlID(m_sample, SampleText);
    m_fontList = new QComboBox(this);
    SetDlgCtrlID(m_fontList, FontList);
    m_fontList->setEnabled(false);
    m_fileVersion = edit(this, FileVersion);
    m_fileVersion->setReadOnly(true);
    m_fontCount = edit(this, FontCount);
    m_fontCount->setReadOnly(true);

    connect(open, &QPushButton::clicked, this, &CSheetInfoPage::OnOpen);
    connect(create, &QPushButton::clicked, this, &CSheetInfoPage::OnCreateFromWindowsFont);
    // Filling the list also emits this signal, which is why the code that fills or clears it
    // blocks signals first.
    connect(m_fontList, &QComboBox::currentIndexChanged, this, &CSheetInfoPage::OnFontListChanged);
    connect(m_save, &QPushButton::clicked, this, &CSheetInfoPage::OnSave);
    connect(m_saveAs, &QPushButton::clicked, this, &CSheetInfoPage::OnSaveAs);
    // textChanged also fires when the program calls setText, so the three header fields are filled
    // through setField, whose flag makes these handlers return early.
    connect(m_headerComment, &QLineEdit::textChanged, this, &CSheetInfoPage::onHeaderComment);
    connect(m_subLength, &QLineEdit::textChanged, this, &CSheetInfoPage::onSubLength);
    connect(m_lineDistance, &QLineEdit::textChanged, this, &CSheetInfoPage::onLineDistance);

    auto* buttons = new QGridLayout;
    buttons->addWidget(open, 0, 0);
    buttons->addWidget(create, 0, 1);
    buttons->addWidget(m_save, 1, 0);
    buttons->addWidget(m_saveAs, 1, 1);
    auto* form = new QFormLayout;
    form->addRow(loadText(TextFile), m_sourceName);
    form->addRow(loadText(TextComment), m_headerComment);
    form->addRow(loadText(TextSubLength), m_subLength);
    form->addRow(loadText(TextLineDistance), m_lineDistance);
    form->addRow(loadText(TextFontList), m_fontList);
    form->addRow(loadText(TextVersion), m_fileVersion);
    form->addRow(loadText(TextCount), m_fontCount);
    form->addRow(loadText(TextSample), m_sample);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addSpacing(12);
    layout->addLayout(form);
    layout->addStretch(1);
    // No font is open yet, so the header fields and both save buttons start disabled.
    fillFields(false);
}

CSheetInfoPage::~CSheetInfoPage()
{
    // The model holds a plain pointer to the font and must drop it before the font is destroyed.
    // The model may already be gone, in which case the QPointer is null.
    if (m_model)
        m_model->setFont(nullptr);
    m_scanner.reset();
    // The painters hold the temporary font's faces; the font removes that font.
    m_display = PanelFontPainter();
    m_displayLarge = PanelFontPainter();
    m_font.reset();
}

void CSheetInfoPage::setEditorModel(GlyphEditorModel* model)
{
    m_model = model;
    // A line distance changed in the editor is shown through setField; a plain setText would run
    // onLineDistance and write the value back into the font.
    connect(model, &GlyphEditorModel::lineDistanceChanged, this,
            [this](int rows) { setField(m_lineDistance, QString::number(rows)); });
}

void CSheetInfoPage::OnOpen()
{
    // The button's label doubles as the dialog title, so its mnemonic marker is removed.
    const QString path = userPrompts().openFileName(loadText(TextOpen).remove(u'&'), m_sheet->lastDir(),
                                                    loadText(TextOpenFilter));
    if (!path.isEmpty())
        OpenFile(path);
}

void CSheetInfoPage::OpenFile(const QString& path)
{
    // A refused file changes nothing, has-file included.
    if (!isWritableFile(path)) {
        DisplayUserMessage(TextNotWritable, CaptionError, MessageBox::Ok | MessageBox::IconError, path);
        return;
    }
    // From here on Save has no file of its own to write to; openPanelFontFile sets the flag again,
    // while converted fonts leave it false so that Save asks for a name.
    m_hasFile = false;
    const QFileInfo info(path);
    m_sheet->setLastDir(info.absolutePath() + u'/');
    clearFontList();
    const QString extension = info.suffix();
    if (extension.compare(QStringLiteral("ZZZ"), Qt::CaseInsensitive) == 0) {
        if (!openPanelFontFile(path))
            return;
    } else if (extension.compare(QStringLiteral("FNT"), Qt::CaseInsensitive) == 0) {
        if (!openFntFile(path)) {
            // openFntFile fills the list before it converts, so a failed conversion would
            // otherwise leave an entry for a font that was not opened.
            clearFontList();
            return;
        }
    } else if (extension.compare(QStringLiteral("FON"), Qt::CaseInsensitive) == 0) {
        // On its failure paths openFonFile returns before it adds anything to the list, so there
        // is nothing to clear here.
        if (!openFonFile(path))
            return;
    }
    fillFields(m_font != nullptr);
    // Set after the open functions, because the fonts themselves may have come from a temporary
    // file whose path should not be shown.
    m_sourceName->setText(path);
    const QString caption = formatMessage(loadText(TextCaptionFile), {fileNameOf(path)});
    m_sheet->setStoredCaption(caption);
    m_sheet->setWindowTitle(caption);
    m_sheet->setActivePage(m_sheet->editorPage());
}

void CSheetInfoPage::clearFontList()
{
    // Without a scanner OnFontListChanged returns at once, so a late selection can't convert from
    // a file that is no longer open.
    m_scanner.reset();
    const QSignalBlocker block(m_fontList);
    m_fontList->clear();
    m_fontList->setEnabled(false);
    m_fileVersion->clear();
    m_fontCount->clear();
}

bool CSheetInfoPage::openPanelFontFile(const QString& path)
{
    WaitCursor wait;
    if (!takeConvertedFont(path))
        return false;
    handOver();
    m_hasFile = true;
    // The font now equals its file, unlike the converted fonts, which are marked modified at this
    // point.
    if (m_model)
        m_model->setModified(false);
    return true;
}

bool CSheetInfoPage::takeConvertedFont(const QString& path)
{
    // The new font is read completely into its own object first, so a failed read leaves the open
    // font, its painters and the model untouched.
    auto font = std::make_unique<CPanelFont>(m_sheet);
    if (!font->ReadPanelFont(path)) {
        // The font that is open stays open.
        DisplayUserMessage(TextNotPanelFont, CaptionError, 0, path);
        return false;
    }
    // The order matters: the model lets go of the old font, then the painters drop its display
    // faces, and only then does the assignment destroy it. handOver must follow to give the model
    // and the views the new font.
    if (m_model)
        m_model->setFont(nullptr);
    m_display = PanelFontPainter();
    m_displayLarge = PanelFontPainter();
    m_font = std::move(font);
    installDisplayFonts();
    return true;
}

bool CSheetInfoPage::installDisplayFonts()
{
    // Fills both painters, normal and enlarged, from the open font; false when there is no font or
    // the installation returns 0.
    return m_font && m_font->InstallTempFont(&m_display, &m_displayLarge) != 0;
}

bool CSheetInfoPage::openFntFile(const QString& path)
{
    WaitCursor wait;
    CFntFile file(m_sheet, path);
    const int version = file.ReadVersion();
    // A version that can't be read ends the opening without a message from this page; an unknown
    // one is reported below.
    if (version == -1)
        return false;
    if (version != winfnt::Version2 && version != winfnt::Version3) {
        userPrompts().messageBox(m_sheet->storedCaption(), loadText(TextUnknownFntVersion), MessageBox::Ok);
        return false;
    }
    QByteArray header;
    if (!file.ReadHeader(&header))
        return false;
    {
        // The first item added to an empty combo box becomes current and emits the change signal,
        // so signals are blocked. The list holds one entry here and there is no scanner behind it.
        const QSignalBlocker block(m_fontList);
        m_fontList->addItem(sizeText(header));
        m_fontList->setCurrentIndex(0);
    }
    m_fontList->setEnabled(true);
    m_fontCount->setText(QStringLiteral("1"));
    m_fileVersion->setText(versionText(version));
    const QString title = QFileInfo(path).fileName();
    const qsizetype dot = title.lastIndexOf(u'.');
    // Only the extension is exchanged, so "small.fnt" is converted to "small.ZZZ" in the temporary
    // folder.
    const QString target = CPanelFont::GetTempFontFolder() + title.left(dot) + QStringLiteral(".ZZZ");
    if (!file.ConvertToPanelFont(target))
        return false;
    const bool taken = takeConvertedFont(writtenFontFile(target));
    // Deleted whether or not the read succeeded; by now the font lives in memory. That is also why
    // it is marked modified below: its content exists in no panel font file yet.
    removeWrittenFont(target);
    if (!taken)
        return false;
    handOver();
    if (m_model)
        m_model->markModified();
    return true;
}

bool CSheetInfoPage::openFonFile(const QString& path)
{
    WaitCursor wait;
    m_scanner = std::make_unique<CFonScanner>(m_sheet, CPanelFont::GetTempFontFolder());
    // The first scan tells whether the file can be opened at all, the second one returns the
    // number of fonts, so the two failures get different messages.
    if (m_scanner->Scan(path, 2) == -1) {
        m_scanner.reset();
        DisplayUserMessage(TextFonNotOpened, CaptionError, MessageBox::IconError, path);
        return false;
    }
    const int count = m_scanner->Scan(path, 3);
    if (count <= 0) {
        m_scanner.reset();
        DisplayUserMessage(TextNoFontsFound, CaptionWarning, MessageBox::IconWarning, path);
        return false;
    }
    {
        // Blocked so that adding the first item does not start a conversion while the list is
        // still being filled; entry 0 is converted once by the explicit call below.
        const QSignalBlocker block(m_fontList);
        for (int index = 0; index < count; ++index) {
            QByteArray header;
            // An entry with an unreadable header still gets a blank row, because the row number is
            // used as the entry index when it is selected.
            m_fontList->addItem(m_scanner->ReadEntryHeader(&header, index) ? sizeText(header) : QString());
        }
        m_fontList->setCurrentIndex(0);
    }
    m_fontList->setEnabled(true);
    m_fontCount->setText(QString::number(count));
    OnFontListChanged(0);
    if (m_model && m_font)
        m_model->markModified();
    return true;
}

void CSheetInfoPage::OnFontListChanged(int index)
{
    // Index -1 means no selection. The scanner is missing when the list belongs to a single bitmap
    // font, which is already converted.
    if (!m_scanner || index < 0)
        return;
    WaitCursor wait;
    m_fileVersion->setText(versionText(m_scanner->ReadEntryVersion(index)));
    const QString target = CPanelFont::GetTempFontFolder() + ScratchFont;
    // The file must exist as well, so a conversion that reports success without leaving a file
    // does not replace the open font.
    const bool converted = m_scanner->ConvertEntry(index, target) && QFileInfo::exists(writtenFontFile(target));
    if (converted && takeConvertedFont(writtenFontFile(target))) {
        handOver();
        fillFields(true);
        if (m_model)
            m_model->markModified();
    }
    // Runs after failed conversions too, so no scratch file is left for the next selection.
    removeWrittenFont(target);
}

void CSheetInfoPage::OnCreateFromWindowsFont()
{
    CWinFontDlg dialog(this);
    // Any result other than 1 leaves the open font and the list as they are.
    if (dialog.run() != 1)
        return;
    WindowsFontChoice choice;
    choice.faceName = dialog.faceName();
    choice.width = dialog.width();
    choice.height = dialog.height();
    choice.italic = dialog.italic();
    choice.underline = dialog.underline();
    choice.strikeOut = dialog.strikeOut();
    choice.bold = dialog.bold();
    choice.fixedWidth = dialog.fixedWidth();
    CreateFromFontChoice(choice);
}

void CSheetInfoPage::CreateFromFontChoice(const WindowsFontChoice& choice)
{
    // The list and its scanner go before rendering starts, so even if that fails, the earlier font
    // resource file can no longer be selected from.
    clearFontList();
    m_hasFile = false;
    WaitCursor wait;
    const QString target = CPanelFont::GetTempFontFolder() + ScratchFont;
    CFontRenderer renderer(m_sheet, choice.faceName, choice.width, choice.height, choice.italic, choice.underline,
                           choice.strikeOut, choice.bold, choice.fixedWidth);
    const int result = renderer.RenderPanelFont(target);
    if (result == CFontRenderer::TargetNotDeleted) {
        DisplayUserMessage(TextTargetNotDeleted, CaptionError, 0, target);
        return;
    }
    if (result == CFontRenderer::CellTooBig) {
        DisplayUserMessage(TextCellTooBig, CaptionError, 0, target);
        return;
    }
    if (result == CFontRenderer::NotWritten) {
        showSaveError();
        return;
    }
    // Other nonzero results end without a message; the font that was open stays in place, since it
    // is replaced only further down.
    if (result != 0)
        return;
    auto font = std::make_unique<CPanelFont>(m_sheet);
    const bool read = font->ReadPanelFont(target);
    removeWrittenFont(target);
    if (!read) {
        DisplayUserMessage(TextNotPanelFont, CaptionError, 0, target);
        return;
    }
    font->setStyle(choice.italic, choice.underline, choice.strikeOut);
    // The same release order as in takeConvertedFont: model, painters, then the old font.
    if (m_model)
        m_model->setFont(nullptr);
    m_display = PanelFontPainter();
    m_displayLarge = PanelFontPainter();
    m_font = std::move(font);
    installDisplayFonts();
    // The map's cells take the height the user chose rather than the font's line distance.
    handOver(choice.height);
    m_sourceName->setText(choice.faceName);
    const QString caption = formatMessage(loadText(TextCaptionFile), {choice.faceName});
    m_sheet->setStoredCaption(caption);
    m_sheet->setWindowTitle(caption);
    fillFields(true);
    if (m_model)
        m_model->markModified();
    m_sheet->setActivePage(m_sheet->editorPage());
}

void CSheetInfoPage::handOver(int mapHeight)
{
    // Passes the display font to the sample and the map, and the font itself to the model. A
    // negative mapHeight, the default, stands for the font's line distance. The map may not exist
    // yet and is then skipped.
    m_sample->setPainter(m_display);
    if (m_sheet->characterMap() && m_font)
        m_sheet->characterMap()->layoutFonts(
            m_display, m_displayLarge,
            QSize(m_font->widestChar(), mapHeight >= 0 ? mapHeight : int(m_font->lineDistance())));
    if (m_model)
        m_model->setFont(m_font.get());
    m_sheet->requestCharacter(2, 0);
}

void CSheetInfoPage::refreshDisplayFonts()
{
    if (!m_font)
        return;
    // Rebuilding is tied to the stale mark, so merely switching pages does not reinstall the
    // fonts. The sample and the map are given the new painters, as theirs come from the earlier
    // installation.
    if (m_sheet->isTempFontStale()) {
        WaitCursor wait;
        installDisplayFonts();
        m_sample->setPainter(m_display);
        if (m_sheet->characterMap())
            m_sheet->characterMap()->layoutFonts(m_display, m_displayLarge,
                                                  QSize(m_font->widestChar(), m_font->lineDistance()));
    }
}

void CSheetInfoPage::setField(QLineEdit* edit, const QString& text)
{
    // The previous flag is restored instead of cleared, so a call made while the page is already
    // filling does not unmask the rest. setText emits textChanged before it returns, so the flag
    // covers the handlers.
    const bool filling = m_filling;
    m_filling = true;
    edit->setText(text);
    m_filling = filling;
}

void CSheetInfoPage::fillFields(bool enable)
{
    for (QWidget* control : {static_cast<QWidget*>(m_headerComment), static_cast<QWidget*>(m_subLength),
                             static_cast<QWidget*>(m_lineDistance), static_cast<QWidget*>(m_save),
                             static_cast<QWidget*>(m_saveAs)})
        control->setEnabled(enable);
    // When disabled, the header fields keep their last text; only the sample is emptied.
    if (m_font && enable) {
        setField(m_headerComment, m_font->headerCommentText());
        setField(m_subLength, QString::number(m_font->subLength()));
        setField(m_lineDistance, QString::number(m_font->lineDistance()));
        m_sample->setCodes(SampleCodes);
    } else {
        m_sample->setCodes(QByteArray());
    }
}

void CSheetInfoPage::onHeaderComment(const QString& text)
{
    if (m_filling || !m_font)
        return;
    m_font->setHeaderComment(text);
    if (m_model)
        m_model->markModified();
}

void CSheetInfoPage::onSubLength(const QString& text)
{
    // An emptied field is being typed into; it changes nothing yet.
    if (m_filling || !m_font || text.trimmed().isEmpty())
        return;
    const int value = LeadingNumber(text);
    // SUBLENGTH must lie between 0 and the line distance less one. With a line distance of 16, 15
    // is taken and 16 is refused with a message naming 15; the field then goes back to the stored
    // value.
    if (value < 0 || value >= m_font->lineDistance()) {
        DisplayUserMessage(TextBadSubLength, CaptionError, 0, m_font->lineDistance() - 1);
        setField(m_subLength, QString::number(m_font->subLength()));
        return;
    }
    m_font->setSubLength(value);
    if (m_model) {
        // The base line offset depends on this value, so it is recalculated before changed() tells
        // the views to draw again.
        m_model->recalcBaseLineOffset();
        m_model->markModified();
        emit m_model->changed();
    }
}

void CSheetInfoPage::onLineDistance(const QString& text)
{
    if (m_filling || !m_font)
        return;
    const int value = LeadingNumber(text);
    if (value > MaxLineDistance) {
        DisplayUserMessage(TextBadLineDistance, CaptionError);
        setField(m_lineDistance, QString::number(m_font->lineDistance()));
        return;
    }
    // No message, because larger numbers pass through here: typing 12 first gives 1, which must
    // not disturb the font or the user.
    if (value < MinLineDistance)
        return;
    m_font->setLineDistance(value);
    if (m_model) {
        m_model->recalcBaseLineOffset();
        m_model->markModified();
        emit m_model->changed();
    }
}

void CSheetInfoPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_font)
        return;
    refreshDisplayFonts();
    const QString text = m_lineDistance->text().trimmed();
    const int value = LeadingNumber(text);
    // Restores the stored distance if the page was left with a half-typed number. With 1 in the
    // field and 16 in the font, it shows 16 again.
    if (text.isEmpty() || value < MinLineDistance || value > MaxLineDistance)
        setField(m_lineDistance, QString::number(m_font->lineDistance()));
}

void CSheetInfoPage::showSaveError()
{
    userPrompts().messageBox(m_sheet->storedCaption(), loadText(TextSaveFailed),
                             MessageBox::Ok | MessageBox::IconError);
}

void CSheetInfoPage::OnSave()
{
    // Converted, rendered and refused fonts have no file to save over, so the user is asked for a
    // name.
    if (!m_hasFile) {
        OnSaveAs();
        return;
    }
    if (SaveFont(m_font ? m_font->path() : QString()) && m_model)
        m_model->setModified(false);
    else
        showSaveError();
}

QString CSheetInfoPage::PanelFontFileName(const QString& chosen)
{
    const qsizetype slash = std::max(chosen.lastIndexOf(u'/'), chosen.lastIndexOf(u'\\'));
    const qsizetype dot = chosen.lastIndexOf(u'.');
    // A dot counts as an extension only after the last separator: "big.fnt" becomes "big.ZZZ", but
    // "fonts.d/big" becomes "fonts.d/big.ZZZ". Names of up to three characters are just extended,
    // so "a.b" gives "a.b.ZZZ".
    if (chosen.size() > 3 && dot > slash)
        return chosen.left(dot) + QStringLiteral(".ZZZ");
    return chosen + QStringLiteral(".ZZZ");
}

void CSheetInfoPage::OnSaveAs()
{
    if (!m_font)
        return;
    const QString chosen = userPrompts().saveFileName(loadText(TextSaveAs).remove(u'&'),
                                                      m_font->path().isEmpty() ? m_sheet->lastDir() : m_font->path(),
                                                      loadText(TextSaveFilter));
    if (chosen.isEmpty())
        return;
    if (!SaveFont(PanelFontFileName(chosen))) {
        showSaveError();
        return;
    }
    m_hasFile = true;
    if (m_model)
        m_model->setModified(false);
    // With the list left open, another selection would replace the saved font while m_hasFile
    // stays true, and Save would no longer ask for a name.
    if (m_scanner)
        clearFontList();
    m_sourceName->setText(m_font->path());
}

int CSheetInfoPage::SaveFont(const QString& path)
{
    if (!m_font)
        return 0;
    WaitCursor wait;
    if (!m_font->WritePanelFont(path.isEmpty() ? m_font->path() : path))
        return 0;
    // The name is taken from the font after writing, since the path argument may be empty.
    m_sheet->setWindowTitle(formatMessage(loadText(TextCaptionFile), {fileNameOf(m_font->path())}));
    // The offer to install comes only after a successful write; answering anything but Yes still
    // counts as saved.
    const int answer = DisplayUserMessage(TextInstallProjectFont, CaptionWarning,
                                          MessageBox::YesNo | MessageBox::IconQuestion);
    return answer == Answer::Yes ? m_font->InstallProjectFont() : 1;
}
