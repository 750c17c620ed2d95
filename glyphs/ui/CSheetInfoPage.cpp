#include "CSheetInfoPage.h"

#include "CGlyfixDlg.h"
#include "CPanelFont.h"
#include "CSheetGlyfix.h"
#include "CodeFieldInputs.h"
#include "ControlIds.h"
#include "GlyphEditorModel.h"
#include "GlyphWaitCursor.h"
#include "LanguagePack.h"
#include "UserMessages.h"
#include "UserPrompts.h"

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

constexpr unsigned TextOpenFilter = 61524;
constexpr unsigned TextSaveFilter = 61525;
constexpr unsigned TextCaptionFile = 61527;
constexpr unsigned TextSaveFailed = 61528;
constexpr unsigned TextNotPanelFont = 9090;
constexpr unsigned TextNotWritable = 9094;
constexpr unsigned TextBadSubLength = 9096;
constexpr unsigned TextBadLineDistance = 9097;

constexpr int MinLineDistance = 6;
constexpr int MaxLineDistance = 40;

// A file the editor may later save over: it opens for writing and, as the read-only
// attribute would say, someone may write it (root opens read-only files for writing).
bool isWritableFile(const QString& path)
{
    // The mode bits themselves: the "user" flags answer what this process may do.
    const QFile::Permissions writeBits = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    if (!(QFile::permissions(path) & writeBits))
        return false;
    QFile file(path);
    return file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly);
}

QString fileNameOf(const QString& path)
{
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
    // Fonts made from system fonts come with the conversions.
    create->setEnabled(false);
    m_save = button(this, Save, TextSave);
    m_saveAs = button(this, SaveAs, TextSaveAs);
    m_sourceName = edit(this, SourceName);
    m_sourceName->setReadOnly(true);
    m_headerComment = edit(this, HeaderComment);
    m_headerComment->setMaxLength(CPanelFont::CommentMax);
    m_subLength = edit(this, SubLength);
    m_lineDistance = edit(this, LineDistance);

    connect(open, &QPushButton::clicked, this, &CSheetInfoPage::OnOpen);
    connect(m_save, &QPushButton::clicked, this, &CSheetInfoPage::OnSave);
    connect(m_saveAs, &QPushButton::clicked, this, &CSheetInfoPage::OnSaveAs);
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
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addSpacing(12);
    layout->addLayout(form);
    layout->addStretch(1);
    fillFields(false);
}

CSheetInfoPage::~CSheetInfoPage()
{
    if (m_model)
        m_model->setFont(nullptr);
}

void CSheetInfoPage::setEditorModel(GlyphEditorModel* model)
{
    m_model = model;
    connect(model, &GlyphEditorModel::lineDistanceChanged, this,
            [this](int rows) { setField(m_lineDistance, QString::number(rows)); });
}

void CSheetInfoPage::OnOpen()
{
    const QString path = userPrompts().openFileName(loadText(TextOpen).remove(u'&'), m_sheet->lastDir(),
                                                    loadText(TextOpenFilter));
    if (!path.isEmpty())
        OpenFile(path);
}

void CSheetInfoPage::OpenFile(const QString& path)
{
    if (!isWritableFile(path)) {
        DisplayUserMessage(TextNotWritable, CaptionError, MessageBox::Ok | MessageBox::IconError, path);
        return;
    }
    const QFileInfo info(path);
    m_sheet->setLastDir(info.absolutePath() + u'/');
    if (info.suffix().compare(QStringLiteral("ZZZ"), Qt::CaseInsensitive) == 0) {
        auto font = std::make_unique<CPanelFont>(m_sheet);
        {
            GlyphWaitCursor wait;
            if (!font->ReadPanelFont(path)) {
                // The font that is open stays open.
                DisplayUserMessage(TextNotPanelFont, CaptionError, 0, path);
                return;
            }
        }
        if (m_model)
            m_model->setFont(nullptr);
        m_font = std::move(font);
        handOver();
        m_hasFile = true;
        if (m_model)
            m_model->setModified(false);
    }
    fillFields(m_font != nullptr);
    m_sourceName->setText(path);
    const QString caption = formatMessage(loadText(TextCaptionFile), {fileNameOf(path)});
    m_sheet->setStoredCaption(caption);
    m_sheet->setWindowTitle(caption);
    m_sheet->setActivePage(m_sheet->editorPage());
}

void CSheetInfoPage::handOver()
{
    if (m_model)
        m_model->setFont(m_font.get());
    m_sheet->requestCharacter(2, 0);
}

void CSheetInfoPage::setField(QLineEdit* edit, const QString& text)
{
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
    if (m_font && enable) {
        setField(m_headerComment, m_font->headerCommentText());
        setField(m_subLength, QString::number(m_font->subLength()));
        setField(m_lineDistance, QString::number(m_font->lineDistance()));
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
    if (value < 0 || value >= m_font->lineDistance()) {
        DisplayUserMessage(TextBadSubLength, CaptionError, 0, m_font->lineDistance() - 1);
        setField(m_subLength, QString::number(m_font->subLength()));
        return;
    }
    m_font->setSubLength(value);
    if (m_model) {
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
    const QString text = m_lineDistance->text().trimmed();
    const int value = LeadingNumber(text);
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
    m_sourceName->setText(m_font->path());
}

int CSheetInfoPage::SaveFont(const QString& path)
{
    if (!m_font)
        return 0;
    GlyphWaitCursor wait;
    if (!m_font->WritePanelFont(path.isEmpty() ? m_font->path() : path))
        return 0;
    m_sheet->setWindowTitle(formatMessage(loadText(TextCaptionFile), {fileNameOf(m_font->path())}));
    return 1;
}
