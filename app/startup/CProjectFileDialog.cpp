/*
 * Lets the user pick a project file and shows details of the selected one beside the list. A
 * change of the current file goes through OnFileNameChange to m_selection, whose preview
 * showPreview then copies into six labels. ChooseProjectFile wraps building, running and size
 * keeping for callers that need only the path.
 */
#include "CProjectFileDialog.h"

#include "AppContext.h"
#include "FileFilter.h"
#include "LanguagePack.h"
#include "QtUserPrompts.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

namespace {

constexpr unsigned TextTitle = 69;
constexpr unsigned TextFileTypes = 6;
// Caption texts of the six preview lines; the numbers of their value controls name them.
constexpr unsigned CaptionTexts[6] = {52984, 52985, 52986, 52987, 52988, 52989};
// The index ties three lists together: caption, control number and the order of previewTexts().
// Index 1, for example, is caption 52985, label "175" and the author.
constexpr int ValueControls[6] = {1315, 175, 1151, 1024, 1032, 1038};

}  // namespace

CProjectFileDialog::CProjectFileDialog(const QString& folder, QWidget* parent, ProjectInfoReader* reader)
    : QFileDialog(parent, loadText(TextTitle), folder),
      m_selection(appContext().projectsFolder, reader)
{
    setObjectName(QStringLiteral("ProjectFileDialog"));
    // Qt's own dialog is needed, as a native one has no widget layout into which the preview could
    // be placed.
    setOption(QFileDialog::DontUseNativeDialog);
    setOption(QFileDialog::ReadOnly, false);
    setFileMode(QFileDialog::ExistingFile);
    setAcceptMode(QFileDialog::AcceptOpen);
    setDefaultSuffix(QStringLiteral("mdb"));
    const QString filter = QtFilterFromList(loadText(TextFileTypes));
    if (!filter.isEmpty())
        setNameFilter(filter);

    auto* box = new QGroupBox(this);
    box->setObjectName(QStringLiteral("Preview"));
    auto* form = new QFormLayout(box);
    for (int i = 0; i < 6; ++i) {
        m_values[i] = new QLabel(box);
        m_values[i]->setObjectName(QString::number(ValueControls[i]));
        m_values[i]->setWordWrap(true);
        m_values[i]->setMinimumWidth(160);
        form->addRow(loadText(CaptionTexts[i]), m_values[i]);
    }
    // Columns count from 0, so columnCount() names the first free one: the box goes to the right
    // of the list and spans all rows.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(box, 0, grid->columnCount(), grid->rowCount(), 1);

    // Connected once the labels exist, because the handler writes to them.
    connect(this, &QFileDialog::currentChanged, this, &CProjectFileDialog::OnFileNameChange);
    // The list's columns and the preview beside them show whole.
    resize(QtUserPrompts::fileDialogSize().expandedTo(QSize(1040, 560)));
    QtUserPrompts::showWholeColumns(*this);
}

void CProjectFileDialog::OnFileNameChange(const QString& path)
{
    // A repeated signal for the same path would only load the same preview again.
    if (path == m_selection.currentPath())
        return;
    m_selection.ShowProjectInfo(path);
    showPreview();
}

void CProjectFileDialog::showPreview()
{
    const QStringList texts = previewTexts();
    for (int i = 0; i < 6; ++i)
        m_values[i]->setText(texts.at(i));
}

QStringList CProjectFileDialog::previewTexts() const
{
    const ProjectPreview& p = m_selection.preview();
    return {p.comment, p.author, p.customer, p.version, p.project, p.date};
}

QString ChooseProjectFile(const QString& folder, QWidget* parent)
{
    CProjectFileDialog dialog(folder, parent);
    const int result = dialog.exec();
    // The size is kept before the result is looked at, so a cancelled dialog is remembered too.
    QtUserPrompts::rememberFileDialogSize(dialog.size());
    if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}
