/*
 * Lets the user choose where an update comes from and checks a package file before the wizard
 * moves on. The choice, the package path and its folder live in the sheet, and the page only
 * displays and changes them. Activation refreshes the controls from the sheet, while leaving the
 * page writes the verified path back. The server choice is available only while serverOffered()
 * holds.
 */
#include "CHttpFetch.h"
#include "CSheetUpdate.h"
#include "Company.h"
#include "ControlIds.h"
#include "LanguagePack.h"
#include "ProgramGlobals.h"
#include "UpdatePages.h"
#include "UserMessages.h"
#include "UserPrompts.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using namespace UpdateWizard;

namespace {

constexpr unsigned TextNotFound = 51562;
constexpr unsigned TextFilter = 9001;
constexpr unsigned TextTitle = 82817;
constexpr unsigned TextSearch = 82801;
constexpr unsigned TextServer = 82802;
constexpr unsigned TextFile = 82803;
constexpr unsigned TextBrowse = 82804;
constexpr unsigned TextCheckedOnly = 82821;

// "Name (*.a)|*.a|..." as Qt's "Name (*.a);;...".
QString qtFilter(const QString& stored)
{
    // The parts alternate between label and pattern, and only the labels are kept, as they already
    // contain the pattern. "Pack (*.a)|*.a|All (*.*)|*.*|" becomes "Pack (*.a);;All (*.*)". A
    // label without a pattern is dropped.
    const QStringList parts = stored.split(u'|', Qt::SkipEmptyParts);
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters << parts[i];
    return filters.join(QStringLiteral(";;"));
}

QString removeFront(const QString& path, const QString& folder)
{
    // The comparison ignores case: "c:/up/a.x" with the folder "C:/Up/" gives "a.x". A path
    // outside the folder is returned whole.
    if (!folder.isEmpty() && path.startsWith(folder, Qt::CaseInsensitive))
        return path.mid(folder.size());
    return path;
}

}  // namespace

bool CPageUpdate1::serverOffered()
{
    // Evaluated anew at each call, so a changed path or dial-up binding shows the next time the
    // controls are updated.
    return dialUpBinding().complete() && isTrustedUpdatePath(QString::fromUtf8(g_GetInetPath()));
}

CPageUpdate1::CPageUpdate1(CSheetUpdate* sheet) : UpdatePage(sheet)
{
    SetDlgCtrlID(this, TemplateId);
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(loadText(TextTitle), this), 0, 0, 1, 3);
    m_sources = new QButtonGroup(this);
    const unsigned texts[] = {TextSearch, TextServer, TextFile};
    const int ids[] = {1802, 1803, 1804};
    for (int source = 0; source < 3; ++source) {
        auto* button = new QRadioButton(loadText(texts[source]), this);
        SetDlgCtrlID(button, ids[source]);
        // The button's id is its source value, which lets m_nSource select a button directly and
        // idClicked deliver the new source.
        m_sources->addButton(button, source);
        layout->addWidget(button, 1 + source, 0);
    }
    m_serverNote = new QLabel(loadText(TextCheckedOnly), this);
    SetDlgCtrlID(m_serverNote, 1801);
    layout->addWidget(m_serverNote, 2, 1, 1, 2);
    m_combo = new QComboBox(this);
    m_combo->setEditable(true);
    SetDlgCtrlID(m_combo, 1349);
    m_browse = new QPushButton(loadText(TextBrowse), this);
    SetDlgCtrlID(m_browse, 1092);
    m_folder = new QLabel(this);
    SetDlgCtrlID(m_folder, 1805);
    layout->addWidget(m_combo, 4, 0, 1, 2);
    layout->addWidget(m_browse, 4, 2);
    layout->addWidget(m_folder, 5, 0, 1, 3);
    layout->setRowStretch(6, 1);
    m_sources->button(m_sheet->m_nSource)->setChecked(true);
    // idClicked reports user clicks only, so the setChecked() call in setSource does not call it
    // again.
    connect(m_sources, &QButtonGroup::idClicked, this, &CPageUpdate1::setSource);
    connect(m_browse, &QPushButton::clicked, this, &CPageUpdate1::OnBrowse);
}

QRadioButton* CPageUpdate1::sourceButton(int source) const
{
    return static_cast<QRadioButton*>(m_sources->button(source));
}

void CPageUpdate1::updateControls()
{
    const bool server = serverOffered();
    sourceButton(UpdateServer)->setEnabled(server);
    m_serverNote->setEnabled(server);
    const bool file = m_sheet->m_nSource == PackageFile;
    m_combo->setEnabled(file);
    m_browse->setEnabled(file);
    m_folder->setVisible(file);
    if (file)
        m_combo->setFocus();
}

void CPageUpdate1::setSource(int source)
{
    // A server that is no longer offered falls back to the package file, even if its button was
    // still enabled when clicked.
    if (source == UpdateServer && !serverOffered())
        source = PackageFile;
    m_sheet->m_nSource = source;
    // Needed for the fallback, where the button the user clicked is not the one that applies.
    sourceButton(source)->setChecked(true);
    updateControls();
}

void CPageUpdate1::showData()
{
    if (m_sheet->m_nSource == PackageFile)
        m_folder->setText(QDir::toNativeSeparators(m_sheet->m_strOpenDir));
    // The field shows the package relative to the folder in the label below it; a package from
    // elsewhere appears with its full path.
    m_combo->setEditText(removeFront(m_sheet->m_strPackage, m_sheet->m_strOpenDir));
}

bool CPageUpdate1::OnSetActive()
{
    updateControls();
    showData();
    m_sheet->SetButtons(NextOnly);
    // Only the first activation may move on by itself; otherwise a user coming back to this page
    // would be sent forward again.
    if (!m_started) {
        m_started = true;
        // A package given on opening moves on by itself.
        if (m_sheet->m_bPackageGiven)
            QTimer::singleShot(100, m_sheet, [sheet = m_sheet] {
                // The page may have changed within the 100 ms. With the sheet as the timer's
                // context, the call is dropped if the sheet is destroyed first.
                if (sheet->activePage() == 1)
                    sheet->OnNext();
            });
    }
    return true;
}

bool CPageUpdate1::OnKillActive()
{
    // Returning false keeps the wizard on this page. Going back or using another source needs no
    // package, so the field is not checked.
    if (m_sheet->m_bGoingBack || m_sheet->m_nSource != PackageFile)
        return true;
    const QString text = completePackageName(m_combo->currentText().trimmed());
    // The name is tried in the open folder first and only then as a path of its own. With the
    // folder "C:/Up/", "a.x" is looked for as "C:/Up/a.x" and then in the current directory.
    const QString inFolder = m_sheet->m_strOpenDir + text;
    if (QFileInfo(inFolder).isFile()) {
        m_sheet->m_strPackage = inFolder;
    } else if (!QFileInfo(text).isFile()) {
        DisplayUserMessage(TextNotFound, CaptionError, 0, text);
        m_combo->setFocus();
        return false;
    } else {
        // Stored as an absolute path, so a later change of the current directory does not affect
        // it.
        m_sheet->m_strPackage = QFileInfo(text).absoluteFilePath();
    }
    showData();
    return true;
}

void CPageUpdate1::OnBrowse()
{
    QString name = completePackageName(m_combo->currentText().trimmed());
    // Only the folder of this name is used, to start the dialog there; the file itself need not
    // exist.
    if (!QFileInfo(name).isFile())
        name = m_sheet->m_strOpenDir + name;
    const QString chosen =
        userPrompts().openFileName(QString(), QFileInfo(name).absolutePath(), qtFilter(loadText(TextFilter)));
    if (chosen.isEmpty())
        return;
    // Reached only with a chosen file, so cancelling leaves package, folder and field as they
    // were.
    m_sheet->m_strPackage = chosen;
    g_SetSaveOpenDir(chosen);
    // The slash is required, because OnKillActive puts the folder directly in front of the file
    // name shown in the field.
    m_sheet->m_strOpenDir = QFileInfo(chosen).absolutePath() + u'/';
    m_combo->setEditText(QFileInfo(chosen).fileName());
    m_folder->setText(QDir::toNativeSeparators(m_sheet->m_strOpenDir));
}
