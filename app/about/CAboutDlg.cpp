/*
 * Shows product, maker, program version and SQLite version beside an icon that paintEvent draws
 * straight onto the dialog. The constructor fills the labels and loads the pixmap once, and the
 * layout keeps a strip free on the left for it. The labels carry numeric ids as object names,
 * which is how control finds them again. The info button runs the program information as a modal
 * dialog on top of this one.
 */
#include "CAboutDlg.h"

#include "CDlgProgramInfo.h"
#include "Company.h"
#include "LanguagePack.h"
#include "MessageFormat.h"
#include "ProgramGlobals.h"
#include "ProgramVersionText.h"
#include "ContextHelpRouter.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <sqlite3.h>

namespace {

constexpr unsigned TextCaption = 52990;
constexpr unsigned TextVersion = 52991;
constexpr unsigned TextEngine = 52992;
constexpr unsigned TextInfoButton = 52993;
constexpr unsigned TextOk = 738;

// The id becomes the object name, and control looks labels up by that same number, so ids must
// stay unique within the dialog.
QLabel* makeControl(QWidget* parent, int id)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::number(id));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

}  // namespace

QString DatabaseEngineVersion() { return QStringLiteral("SQLite %1").arg(QString::fromLatin1(sqlite3_libversion())); }

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutDlg"));
    InstallContextHelp(this);
    // Override cursors form a stack, so this call needs the matching restore at the end of the
    // constructor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setWindowTitle(formatMessage(loadText(TextCaption), {FormatArg(g_strProductName)}));

    m_company = makeControl(this, 1561);
    m_product = makeControl(this, 1562);
    m_engine = makeControl(this, 1024);
    m_version = makeControl(this, 1033);
    m_company->setText(g_strCompanyName);
    m_product->setText(g_strProductName);
    QFont bold = m_product->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.4);
    m_product->setFont(bold);
    m_engine->setText(DatabaseEngineVersion());
    QString version;
    GetProgramVersion(&version);
    m_version->setText(version);
    m_icon = QPixmap(g_BrandingResource(QStringLiteral("icon"), 128));

    auto* texts = new QVBoxLayout;
    texts->addWidget(m_product);
    texts->addWidget(m_company);
    auto* form = new QFormLayout;
    form->addRow(loadText(TextVersion), m_version);
    form->addRow(loadText(TextEngine), m_engine);
    texts->addLayout(form);
    texts->addStretch(1);

    auto* top = new QHBoxLayout;
    // The icon is painted into the room on the left.
    top->addSpacing(110);
    top->addLayout(texts, 1);

    m_infoButton = new QPushButton(loadText(TextInfoButton), this);
    m_infoButton->setObjectName(QStringLiteral("1554"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setText(loadText(TextOk));
    buttons->addButton(m_infoButton, QDialogButtonBox::ActionRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_infoButton, &QPushButton::clicked, this, &CAboutDlg::OnProgramInfo);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(buttons);
    resize(460, 220);
    QApplication::restoreOverrideCursor();
}

QLabel* CAboutDlg::control(int id) const { return findChild<QLabel*>(QString::number(id)); }

QRect CAboutDlg::IconRect(const QRect& area)
{
    // QRect::right is left plus width minus 1, so adding 1 gives the full width for an area that
    // starts at 0. At the initial 460 x 220 the result is x 33, y 66, width 72 and height 70,
    // which lies inside the strip reserved by the layout.
    const int right = area.right() + 1;
    const int bottom = area.bottom() + 1;
    return QRect(right * 15 / 204, int(bottom * 0.30), right * 32 / 204, int(bottom * 0.32));
}

void CAboutDlg::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    // A pixmap that could not be loaded is null; the dialog then just keeps its empty strip.
    if (m_icon.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect target = IconRect(rect());
    // The smaller side is used for both directions so that the icon stays square: 72 x 70 gives 70
    // x 70.
    const int side = std::min(target.width(), target.height());
    painter.drawPixmap(QRect(target.topLeft(), QSize(side, side)), m_icon);
}

void CAboutDlg::OnProgramInfo()
{
    // Directly connected slots run to their end before the dialog below is created.
    emit programInfoRequested();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CDlgProgramInfo info(this);
    // Restored before exec, or the wait cursor would stay for as long as the modal dialog is open.
    QApplication::restoreOverrideCursor();
    info.exec();
}
