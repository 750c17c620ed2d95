/*
 * Lists a folder's picture files below a fixed first entry and starts a drag as soon as a file row
 * is pressed. Fill remembers the folder, from which mousePressEvent later builds the full path of
 * the dragged file.
 */
#include "CDragSourceListBox.h"

#include "BitmapFiles.h"
#include "LanguagePack.h"
#include "OutText.h"
#include "PathJoin.h"

#include <QDir>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>

namespace {
constexpr unsigned TextNewPicture = 51536;
}

CDragSourceListBox::CDragSourceListBox(QWidget* parent) : QListWidget(parent)
{
    startDrag = [this](QMimeData* data) {
        auto* drag = new QDrag(this);
        // The drag takes ownership of the data; a replacement for startDrag has to take it over
        // itself.
        drag->setMimeData(data);
        drag->exec(Qt::CopyAction);
    };
    connect(this, &QListWidget::currentRowChanged, this, [this] { emit notify(); });
}

int CDragSourceListBox::Fill(const QString& folder, const QString& pattern, const QString& select, int deviceColours)
{
    // Clearing and selecting would otherwise send notify while the list is half filled.
    const QSignalBlocker quiet(this);
    clear();
    m_strFolder = folder;
    // As a Qt wildcard, "*.*" would miss names without a dot.
    const QString filter = pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern;
    const QStringList names =
        QDir(folder).entryList({filter}, QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    const bool fewColours = deviceColours > 0 && deviceColours <= 16;
    int added = 0;
    for (const QString& name : names) {
        const QString path = joinPath(folder, name);
        if (fewColours && CheckBitmapFile(path, false, deviceColours) != 0) {
            outtext(TooManyColoursLine(path), OutWarning, 2);
            continue;
        }
        addItem(name);
        ++added;
    }
    insertItem(0, loadText(TextNewPicture));
    if (!select.isEmpty()) {
        const QList<QListWidgetItem*> found = findItems(select, Qt::MatchExactly);
        if (!found.isEmpty())
            setCurrentItem(found.first());
    }
    return added + 1;
}

void CDragSourceListBox::mousePressEvent(QMouseEvent* event)
{
    // The base class moves the current row to the pressed one, so it runs before currentRow is
    // read.
    QListWidget::mousePressEvent(event);
    emit notify();
    if (event->button() != Qt::LeftButton)
        return;
    const int row = currentRow();
    if (row <= 0 || !startDrag)
        return;
    auto* data = new QMimeData;
    data->setText(joinPath(m_strFolder, currentItem()->text()));
    startDrag(data);
}
