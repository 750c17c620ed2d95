/*
 * Builds the tabbed sheet around one shared glyph model and holds the state its pages have in
 * common: last folder, caption, selected map code and the stale flag of the display fonts. Pages
 * reach each other through the sheet, for example when the character map asks for a character in
 * the editor. OK and Cancel both pass first through the conversion table's cell editor and then
 * through confirmClose. The last folder is read in the constructor and written in the destructor.
 */
#include "CGlyfixDlg.h"

#include "CSheetCharacterMap.h"
#include "CSheetConvertTab.h"
#include "CSheetGlyfix.h"
#include "CSheetInfoPage.h"
#include "ControlIds.h"
#include "GlyphEditorModel.h"
#include "LanguagePack.h"
#include "PrivateProfile.h"
#include "ProgramSettings.h"
#include "UserMessages.h"
#include "UserPrompts.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
constexpr unsigned TextCaption = 61505;
constexpr unsigned TextSaveChanges = 61551;
const QString OpenSection = QStringLiteral("OPEN");
const QString LastDirKey = QStringLiteral("LastDir");
// The settings buffer held 255 characters with the terminator.
constexpr int LastDirSize = 255;
}  // namespace

CGlyfixDlg::CGlyfixDlg(QWidget* parent) : QDialog(parent)
{
    m_lastDir = PrivateProfile(SettingsFile()).getString(OpenSection, LastDirKey, QString(), LastDirSize);
    m_caption = loadText(TextCaption);
    setWindowTitle(m_caption);

    m_tabs = new QTabWidget(this);
    m_infoPage = new CSheetInfoPage(this);
    m_editorPage = new CSheetGlyfix(this);
    m_characterMap = new CSheetCharacterMap(this);
    m_convertPage = new CSheetConvertTab(this);
    // The page is a child of the sheet but not yet of the tab widget, so without hide it would
    // appear on top of the other contents.
    m_convertPage->hide();
    // The information page works on the editor page's model, so opening, saving and editing
    // concern the same font. The editor page must therefore exist first.
    m_infoPage->setEditorModel(m_editorPage->model());
    m_tabs->addTab(m_infoPage, m_infoPage->windowTitle());
    m_tabs->addTab(m_editorPage, m_editorPage->windowTitle());
    m_tabs->addTab(m_characterMap, m_characterMap->windowTitle());
    // Connected after the tabs are added, so the currentChanged signal of the first addTab does
    // not reach setActive during construction.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int) {
        // The editor appends its character to the caption only while it is shown.
        m_editorPage->setActive(m_tabs->currentWidget() == m_editorPage);
    });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    SetDlgCtrlID(buttons->button(QDialogButtonBox::Ok), 1);
    SetDlgCtrlID(buttons->button(QDialogButtonBox::Cancel), 2);
    connect(buttons, &QDialogButtonBox::accepted, this, &CGlyfixDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CGlyfixDlg::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(buttons);
    resize(680, 560);
}

CGlyfixDlg::~CGlyfixDlg()
{
    const QString file = SettingsFile();
    // The folder may not exist on a first run, and the file could not be created in it.
    QDir().mkpath(QFileInfo(file).absolutePath());
    PrivateProfile(file).writeString(OpenSection, LastDirKey, m_lastDir);
}

QString CGlyfixDlg::SettingsFile()
{
    return QFileInfo(ProgramSettings::defaultFile()).absolutePath() + QStringLiteral("/Glyfix.ini");
}

void CGlyfixDlg::setActivePage(QWidget* page) { m_tabs->setCurrentWidget(page); }

// Requests with another value of what are ignored. The queued call lets the sender finish its own
// event before the editor changes, and it is dropped if the sheet is destroyed first.
void CGlyfixDlg::requestCharacter(int what, int code)
{
    if (what != 2)
        return;
    QMetaObject::invokeMethod(
        this,
        [this, code] {
            if (m_editorPage)
                m_editorPage->showCharacter(code);
        },
        Qt::QueuedConnection);
}

void CGlyfixDlg::addConversionTablePage()
{
    // A repeated gesture finds the page already in the tabs and adds nothing.
    if (m_tabs->indexOf(m_convertPage) < 0)
        m_tabs->addTab(m_convertPage, m_convertPage->windowTitle());
}

bool CGlyfixDlg::confirmClose()
{
    const GlyphEditorModel* model = m_editorPage->model();
    // Without a font or without changes there is nothing to lose, so no question is asked.
    if (!model->font() || !model->isModified())
        return true;
    const int answer =
        DisplayUserMessage(TextSaveChanges, CaptionWarning, MessageBox::YesNoCancel | MessageBox::IconQuestion);
    if (answer == Answer::Cancel)
        return false;
    if (answer == Answer::Yes) {
        m_infoPage->OnSave();
        // A save that failed or was cancelled keeps the sheet, or the edits would be lost.
        return !model->isModified();
    }
    // The answer No lets the sheet close with the changes unsaved.
    return true;
}

void CGlyfixDlg::reject()
{
    // The cell editor comes first: Escape while typing a number ends only that edit, and a second
    // Escape reaches the question about the font.
    if (m_convertPage->closeFocusedEditor())
        return;
    // Cancel and a stray Escape ask as closing does, or a font's edits would be lost.
    if (confirmClose())
        QDialog::reject();
}

void CGlyfixDlg::accept()
{
    if (m_convertPage->closeFocusedEditor())
        return;
    if (confirmClose())
        QDialog::accept();
}
