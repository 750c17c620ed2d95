/*
 * Shows a check box for the events that a definition file names and the masks permit, and keeps
 * the ticked ones as 64 bits in two halves. The constructor narrows the masks, OnInitDialog reads
 * the file and makes the boxes, and OnBoxClicked writes a box's state back into the mask. A box
 * and its event share the index k, so m_boxes and m_events must grow together. DoModal initialises
 * before running; without it, OnInitDialog has to be called before the dialog is shown.
 */
#include "CDlgFunctionEvents.h"

#include "UserMessages.h"
#include "AppContext.h"
#include "CDeviceDll.h"
#include "CVisuDoc.h"
#include "ContextHelpRouter.h"
#include "ControlIds.h"
#include "LanguagePack.h"
#include "MessageFormat.h"
#include "ModalRunner.h"
#include "PrivateProfile.h"
#include "ProgramGlobals.h"
#include "SharedVocabulary.h"
#include "UserPrompts.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr unsigned TextTitle = 36601;
// Values and captions are read as far as 109 characters.
constexpr int ValueBuffer = 110;
constexpr int BoxLeft = 13;
constexpr int BoxGap = 12;
// Room beside the widest caption for the buttons and the frame.
constexpr int ButtonRoom = 190;

bool eventAllowed(int event, quint32 low, quint32 high)
{
    // Events 0 to 31 are in the low half and 32 to 63 in the high half: event 37 is bit 5 of high.
    const quint32 word = event < 32 ? low : high;
    return (word >> (event % 32)) & 1u;
}

const CDeviceDll* activeDevice()
{
    // Gives null when there is no active document or it is of another type; the constructor then
    // leaves the masks uncut by a device.
    auto* doc = dynamic_cast<CVisuDoc*>(appContext().activeDocument);
    return doc ? doc->currentDevice() : nullptr;
}

}  // namespace

CDlgFunctionEvents::CDlgFunctionEvents(quint32 allowedLow, quint32 allowedHigh, quint32 currentLow,
                                       quint32 currentHigh, const QString& definitionFile,
                                       const QString& captionKey, QWidget* parent, const CDeviceDll* device)
    : QDialog(parent), m_strFile(definitionFile), m_strKey(captionKey)
{
    if (!device)
        device = activeDevice();
    // All bits set means no limit, which holds when no device is found.
    quint32 supportedLow = ~0u, supportedHigh = ~0u;
    if (device) {
        uint32_t low = 0, high = 0;
        device->GetEventMask(&low, &high);
        supportedLow = low;
        supportedHigh = high;
    }
    // Only events permitted by both sides remain: allowed 0x0F and supported 0x3C leave 0x0C.
    m_nAllowedLow = allowedLow & supportedLow;
    m_nAllowedHigh = allowedHigh & supportedHigh;
    // A current mask of 0x06 then starts as 0x04. The dropped bit is missing from GetResult even
    // if nothing is clicked, so the caller has to ask IsChanged before taking the mask.
    m_nLow = currentLow & m_nAllowedLow;
    m_nHigh = currentHigh & m_nAllowedHigh;

    SetDlgCtrlID(this, TemplateId);
    setWindowTitle(loadText(TextTitle));
    m_scroll = new QScrollArea(this);
    // The content keeps the size that OnInitDialog gives it, and scroll bars appear when the view
    // is smaller.
    m_scroll->setWidgetResizable(false);
    m_content = new QWidget;
    m_scroll->setWidget(m_content);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, this);
    SetDlgCtrlID(buttons->button(QDialogButtonBox::Ok), 1);
    SetDlgCtrlID(buttons->button(QDialogButtonBox::Cancel), 2);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_scroll, 1);
    layout->addWidget(buttons, 0, Qt::AlignTop);
    InstallContextHelp(this);
}

CDlgFunctionEvents::~CDlgFunctionEvents() = default;

int CDlgFunctionEvents::DoModal()
{
    OnInitDialog();
    return runModal(*this);
}

void CDlgFunctionEvents::OnInitDialog()
{
    // A second pass would append the same boxes again and shift the numbering.
    if (m_bInitialised)
        return;
    m_bInitialised = true;
    QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect area = shown ? shown->availableGeometry() : QRect(0, 0, 1024, 768);
    const int W = area.width(), H = area.height();
    int dialogWidth = 0, dialogHeight = 100;
    int y = BoxLeft, widest = 0, tallest = 0;
    const PrivateProfile ini(m_strFile);
    const QFontMetrics metrics(m_content->font());
    // n numbers the sections and the box count limits the loop, so skipped sections use up a
    // number but no box. The first section without a Value ends the reading, so the file's
    // numbering must have no gaps.
    for (int n = 1; m_boxes.size() < MaxBoxes; ++n) {
        const QString section = QStringLiteral("Condition%1").arg(n);
        const QString name = ini.getString(section, QStringLiteral("Value"), QString(), ValueBuffer);
        if (name.isEmpty())
            break;
        const int event = FindFunctionEvent(name);
        if (event < 0) {
            // An unknown name costs only its own section; after the message the reading goes on.
            userPrompts().messageBox(applicationTitle(), formatMessage(loadText(TextUnknownEvent), {name}),
                                     MessageBox::Ok | MessageBox::IconWarning);
            continue;
        }
        if (!eventAllowed(event, m_nAllowedLow, m_nAllowedHigh))
            continue;
        const QString caption = ini.getString(section, m_strKey, QString(), ValueBuffer);
        m_events.append({event, caption});
        // Taken before the box is appended, so k is the place of the box and also of the event
        // just added.
        const int k = int(m_boxes.size());
        auto* box = new QCheckBox(caption, m_content);
        const int cx = std::max(metrics.horizontalAdvance(caption) + 5 * metrics.averageCharWidth(),
                                box->sizeHint().width());
        const int cy = std::max(metrics.height(), box->sizeHint().height());
        box->setGeometry(BoxLeft, y, cx, cy);
        SetDlgCtrlID(box, FirstBoxId + k);
        box->setChecked(eventAllowed(event, m_nLow, m_nHigh));
        // Connected to clicked rather than toggled, so setting a box from code does not count as a
        // change. k is captured by value to keep each box's own number.
        connect(box, &QCheckBox::clicked, this, [this, k] { OnBoxClicked(k); });
        m_boxes.append(box);
        if (cx > widest) {
            widest = cx;
            // A width that does not fit the screen is passed over and the last fitting one stays:
            // with W 800, a box 650 wide would need 840.
            if (cx + ButtonRoom <= W)
                dialogWidth = cx + ButtonRoom;
        }
        tallest = std::max(tallest, cy);
        // The height grows from 100 by each box that still fits: five boxes 20 high make 100 + 5 *
        // 32 = 260. y advances in any case, so the remaining boxes can be scrolled to.
        if (dialogHeight + cy + BoxGap <= H)
            dialogHeight += cy + BoxGap;
        y += cy + BoxGap;
    }
    // No box was made, or none was narrow enough; a screen 1024 wide then gives 929.
    if (dialogWidth == 0)
        dialogWidth = W - 95;
    // The boxes scroll inside the area when the dialog cannot grow any further.
    m_content->resize(widest + 2 * BoxLeft, y);
    resize(std::min(dialogWidth, W), std::min(dialogHeight, H));
    move(area.topLeft());
}

void CDlgFunctionEvents::OnBoxClicked(int k)
{
    if (k < 0 || k >= m_boxes.size())
        return;
    SetEventBit(m_events[k].event, m_boxes[k]->isChecked(), &m_nLow, &m_nHigh);
    // Stays set even when a second click restores the old mask.
    m_bChanged = true;
}
