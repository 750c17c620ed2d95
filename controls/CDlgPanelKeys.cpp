/*
 * Lays the keys of a panel out as buttons over a picture of its front and leads from a key to its
 * assignment sheet. The constructor calls build() once: the picture is fitted to the screen first,
 * the keys are loaded with the resulting scale, and each key then gets a button. One index links
 * the key list, m_buttons and a property on each button, so their order must stay the same. The
 * sheet is reached from showEvent() for a row given at construction, or from a double click
 * through eventFilter() and OpenKey(). Both go through runSheet() and then show the row's
 * description.
 */
#include "CDlgPanelKeys.h"

#include "CDeviceDll.h"
#include "CHelp.h"
#include "TreeNodes.h"
#include "CVisuDoc.h"
#include "LanguagePack.h"
#include "MissingService.h"
#include "ModalDialogs.h"
#include "ProgramSettings.h"
#include "UserMessages.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

namespace {
constexpr unsigned TextNoDevice = 51639;
constexpr unsigned TextNoKeyChosen = 57;
constexpr unsigned TextAssignCaption = 51607;
constexpr int PanelKeysNode = 55;
constexpr const char* KeyIndexProperty = "keyIndex";

// Walks through the folder instead of opening the name directly, so "Front.bmp" is found for
// "FRONT.BMP" even where file names are case-sensitive. Without a device, a name or a matching
// file the pixmap is null, and callers test for that.
QPixmap devicePicture(CDeviceDll* device, const QString& name)
{
    if (!device || name.isEmpty())
        return {};
    const QString folder = device->GetDeviceFolder();
    QDir dir(folder);
    for (const QString& entry : dir.entryList(QDir::Files))
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return QPixmap(dir.filePath(entry));
    return {};
}

// Without a picture from the device, a plain front as large as the keys need.
QPixmap plainFront(CDeviceDll* device)
{
    // The area starts at 320 x 240 and grows with each key rectangle the device reports. With no
    // keys the picture is 336 x 256, which leaves a border of 8 pixels around the dark rectangle
    // painted below.
    QRect bounds(0, 0, 320, 240);
    const int count = device ? device->GetKeyCount() : 0;
    for (int i = 0; i < count; ++i) {
        QRect key;
        if (device->GetKeyDefinition(i, &key, nullptr, nullptr, nullptr))
            bounds = bounds.united(key);
    }
    QPixmap front(bounds.width() + 16, bounds.height() + 16);
    front.fill(QColor(0x50, 0x58, 0x60));
    QPainter painter(&front);
    painter.fillRect(QRect(8, 8, 320, 240), QColor(0x20, 0x30, 0x40));
    return front;
}
}  // namespace

PanelKeyServices& panelKeyServices()
{
    // One instance for the whole program, created on first use; a function set in it serves every
    // dialog opened afterwards.
    static PanelKeyServices services;
    return services;
}

CDlgPanelKeys::CDlgPanelKeys(CVisuDoc* doc, qint32 keyRowId, QWidget* parent, QSize screen)
    : QDialog(parent), m_doc(doc), m_openRow(keyRowId), m_keys(doc)
{
    setObjectName(QStringLiteral("CDlgPanelKeys"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, true);
    // Named as the tree node that opens it, with the panel model whose front it shows.
    QString title = TreeNodeLabelText(PanelKeysNode);
    if (CDeviceDll* device = m_keys.device())
        title += QStringLiteral(" - ") + device->GetModelName();
    setWindowTitle(title);
    // The sheet knows only the dialog, so it emits the dialog's own signal; this connection brings
    // it back to m_keys.
    connect(this, &CDlgPanelKeys::BitArrayPcCreated, this, &CDlgPanelKeys::OnBitArrayPcCreated);
    build(screen);
}

void CDlgPanelKeys::build(QSize screen)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("1485"));
    m_picture->setScaledContents(true);
    m_description = new QLineEdit(this);
    m_description->setObjectName(QStringLiteral("1482"));
    m_description->setReadOnly(true);
    CDeviceDll* device = m_keys.device();
    if (!device) {
        DisplayUserMessage(TextNoDevice, CaptionError, 0, m_doc ? m_doc->projectInfo().TargetDLL : QString());
        // The keys are loaded even without a device, but no buttons are made for them. m_buttons
        // can therefore be shorter than the key list.
        m_keys.LoadKeys(1.0f);
    } else {
        if (!screen.isValid()) {
            QScreen* s = QGuiApplication::primaryScreen();
            screen = s ? s->availableGeometry().size() : QSize(1024, 768);
        }
        QPixmap front = devicePicture(device, device->GetPanelBitmap());
        if (front.isNull())
            front = plainFront(device);
        m_size = ScalePanelPicture(front.size(), screen);
        const int width = m_size.rect.right() - m_size.rect.left();
        const int height = m_size.rect.bottom() - m_size.rect.top();
        m_picture->setPixmap(front);
        m_picture->setGeometry(5, 5, width - 5, height);
        // Must follow ScalePanelPicture(), as the key rectangles have to be loaded in the same
        // scale as the picture shown.
        m_keys.LoadKeys(m_size.scale);
        for (std::size_t i = 0; i < m_keys.items().size(); ++i) {
            const sPanelKeyItem& item = m_keys.items()[i];
            auto* button = new QToolButton(this);
            button->setObjectName(QString::number(FirstKeyId + int(i)));
            // Lets eventFilter() get from a button back to its key.
            button->setProperty(KeyIndexProperty, int(i));
            button->setText(item.row.Name);
            button->setToolTip(item.description);
            button->setGeometry(QRect(item.rect.topLeft(), item.rect.bottomRight()));
            QString focusName, normalName;
            device->GetKeyBitmaps(int(i), &focusName, &normalName);
            const QPixmap normal = devicePicture(device, normalName);
            if (!normal.isNull()) {
                button->setIcon(normal.scaled(button->size()));
                button->setIconSize(button->size());
            }
            const int code = item.row.Key;
            // Codes 0x90 to 0xBF are hidden unless their marker is -1: 0x95 with marker 0 gets a
            // hidden button, while 0x41 is visible whatever its marker. Hidden buttons still go
            // into m_buttons, or the later indexes would shift.
            const bool shifted = code >= 0x90 && code <= 0xBF;
            button->setVisible(!shifted || item.marker == -1);
            button->installEventFilter(this);
            connect(button, &QToolButton::clicked, this, [this, i] { showDescription(int(i)); });
            m_buttons.append(button);
        }
        m_description->setGeometry(5, height + 10, width - 5, 25);
        // The description line ends at height + 35, so 30 pixels stay free below it.
        setFixedSize(width + 10, height + 65);
    }
    // With a row to open, showEvent() fills in the description after the sheet instead.
    if (m_openRow <= 0)
        m_description->setText(loadText(TextNoKeyChosen));
    QGuiApplication::restoreOverrideCursor();
}

void CDlgPanelKeys::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A dialog can be shown more than once; m_started keeps the sheet from opening again each
    // time.
    if (m_started || m_openRow <= 0)
        return;
    m_started = true;
    const int index = m_keys.itemOfRow(m_openRow);
    if (index < 0)
        return;
    runSheet(index);
    // The key may exist without a button when there is no device.
    if (index < m_buttons.size())
        m_buttons[index]->setFocus();
    showDescription(index);
    if (ProgramSettings::getInt(QStringLiteral("Flags"), QStringLiteral("ShowKeyDlg"), 1) != 0) {
        ProgramSettings::writeInt(QStringLiteral("Flags"), QStringLiteral("ShowKeyDlg"), 1);
    } else {
        m_closedAtStart = true;
        // Queued, not called directly, so that the show event is finished before the dialog
        // closes.
        QTimer::singleShot(0, this, &QDialog::reject);
    }
}

void CDlgPanelKeys::showDescription(int index)
{
    if (index < 0 || std::size_t(index) >= m_keys.items().size())
        return;
    m_description->setText(QStringLiteral(" "));
    m_description->setText(m_keys.items()[std::size_t(index)].row.FuncDesc);
}

// Does not check the index; both callers do so before. The sheet receives the address of the row
// inside m_keys, not a copy, so that row must stay in place until the call returns.
void CDlgPanelKeys::runSheet(int index)
{
    // The key-assignment sheet is not part of every build yet.
    const MissingServiceSubject subject(loadText(TextAssignCaption));
    callService(panelKeyServices().RunKeyAssign, "CSheetKeyAssign", 0, m_doc, &m_keys.items()[std::size_t(index)].row, this);
}

void CDlgPanelKeys::OpenKey(int index, Qt::KeyboardModifiers modifiers)
{
    if (index < 0 || std::size_t(index) >= m_keys.items().size())
        return;
    // The row for the held modifiers has to be chosen before the sheet opens, since runSheet()
    // passes on whatever row the key holds at that moment. The description is read last, so that
    // it shows the row as the sheet left it.
    m_keys.ChooseRow(index, KeyModifierOf(modifiers & Qt::ShiftModifier, modifiers & Qt::ControlModifier,
                                          modifiers & Qt::AltModifier));
    runSheet(index);
    showDescription(index);
}

void CDlgPanelKeys::OnBitArrayPcCreated(qint32 pcId, int kind) { m_keys.AssignBitArray(pcId, kind); }

bool CDlgPanelKeys::eventFilter(QObject* watched, QEvent* event)
{
    // The double click is consumed here and does not reach the button. Other events are passed on,
    // so a plain click still arrives as clicked(), and moving the focus by keyboard shows the
    // description too.
    if (auto* button = qobject_cast<QToolButton*>(watched)) {
        const int index = button->property(KeyIndexProperty).toInt();
        if (event->type() == QEvent::MouseButtonDblClick) {
            OpenKey(index, QGuiApplication::keyboardModifiers());
            return true;
        }
        // Hiding the dialog passes the focus on; that is no choice of the user.
        if (event->type() == QEvent::FocusIn && isVisible())
            showDescription(index);
    }
    return QDialog::eventFilter(watched, event);
}

// The program's main window (named by the shell) holds the dialog, as every dialog the
// browser opens; without one, the active window does.
static QWidget* panelKeysParent()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String("MainFrame"))
            return window;
    }
    return QApplication::activeWindow();
}

void ShowPanelKeyRow(CVisuDoc* doc, qint32 keyRowId)
{
    QWidget* parent = panelKeysParent();
    CDlgPanelKeys dialog(doc, keyRowId, parent);
    RunModal(dialog);
}

// The document's current object serves as the row to open. Without a document the id is 0, and the
// front appears without a sheet.
void ShowPanelKeys(CVisuDoc* doc) { ShowPanelKeyRow(doc, doc ? doc->currentObjectId() : 0); }
