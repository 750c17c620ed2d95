/*
 * Builds a tabbed dialog whose controls are tied by pointer to the fields of the option records.
 * Building a page registers each check box, combo and radio button together with the address of
 * its value, so two loops can copy everything in either direction without knowing the single
 * options. Handlers that change the records directly first take the controls' values and then show
 * the records again, so edits in progress survive. Output to file or printer decides which
 * controls are visible, and the device's abilities decide which are enabled. The settings object
 * and its records must outlive the dialog.
 */
#include "CReportSheet.h"

#include "ControlIds.h"
#include "LanguagePack.h"
#include "ModalDialogs.h"
#include "ReportSettings.h"
#include "ReportTexts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The number is what applyCapabilities later finds the control by. Numbers repeat between pages,
// so they need to be unique only within one page.
QWidget* withId(QWidget* widget, int id)
{
    SetDlgCtrlID(widget, id);
    return widget;
}

}  // namespace

CReportSheet::CReportSheet(QWidget* parent, ReportSettings& settings) : QDialog(parent), m_settings(settings)
{
    setWindowTitle(loadText(ReportText::SheetCaption));
    ReportOptions& o = settings.options();
    m_tabs = new QTabWidget(this);
    // Sized once, before references to single pages are taken; growing the vector later would
    // invalidate them.
    m_pages.resize(6);

    // General page: sections, output device, paper and orientation of the front pages.
    {
        Page& page = m_pages[0];
        page.widget = new QWidget;
        auto* layout = new QVBoxLayout(page.widget);
        auto* sections = new QGroupBox(loadText(53900));
        auto* grid = new QGridLayout(sections);
        // Control number, then caption text and the record field the box edits.
        const std::pair<int, std::pair<unsigned, int32_t*>> checks[] = {
            {1714, {53901, &o.general.projectInfo}},  {1137, {53902, &o.general.messages}},
            {1133, {53903, &o.general.pages}},        {1779, {53904, &o.general.printRecords}},
            {1780, {53905, &o.general.pictureObjects}}, {1781, {53906, &o.general.variables}},
            {1782, {53907, &o.general.pcTable}},      {1148, {53908, &o.general.drivers}},
            {1783, {53909, &o.general.recipes}},      {1784, {53910, &o.general.stations}},
            {1154, {53911, &o.general.keys}},         {1160, {53912, &o.general.languages}},
        };
        int index = 0;
        for (const auto& [id, entry] : checks) {
            auto* box = new QCheckBox(loadText(entry.first));
            withId(box, id);
            m_checks.push_back({box, entry.second});
            // Fills column by column, six rows each: index 7 lands in row 1 of column 1. Row 6
            // stays free for the select-all button.
            grid->addWidget(box, index % 6, index / 6);
            ++index;
        }
        auto* selectAll = new QPushButton(loadText(53920));
        withId(selectAll, 1092);
        connect(selectAll, &QPushButton::clicked, this, [this] { OnSelectAll(); });
        grid->addWidget(selectAll, 6, 0);
        layout->addWidget(sections);

        auto* output = new QGroupBox(loadText(53913));
        auto* form = new QFormLayout(output);
        m_toFile = new QRadioButton(loadText(53914));
        m_toPrinter = new QRadioButton(loadText(53915));
        withId(m_toFile, 1776);
        withId(m_toPrinter, 1777);
        auto* target = new QHBoxLayout;
        target->addWidget(m_toFile);
        target->addWidget(m_toPrinter);
        m_printerSetup = new QPushButton(loadText(53921));
        withId(m_printerSetup, 1093);
        target->addWidget(m_printerSetup);
        form->addRow(target);
        // Switching the pair makes both buttons emit toggled, one with false. Only the button
        // turned on may act, or the two handlers would undo each other.
        connect(m_toFile, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                OnOutputFile();
        });
        connect(m_toPrinter, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                OnOutputPrinter();
        });
        connect(m_printerSetup, &QPushButton::clicked, this, [this] { OnPrinterSetup(); });
        m_outputFile = new QLineEdit;
        // Display only: the text is set once at the end of the constructor, and TakeValues never
        // reads it.
        m_outputFile->setReadOnly(true);
        withId(m_outputFile, 1771);
        m_outputFileLabel = new QLabel(loadText(53922));
        withId(m_outputFileLabel, 1788);
        form->addRow(m_outputFileLabel, m_outputFile);
        addPaperAndOrientation(page, form, &o.general.paper, &o.general.orientation);
        layout->addWidget(output);
        layout->addStretch();
    }

    // Builds one of the five content pages: check boxes on top, then header and footer, then paper
    // and orientation. The pointers go into the page entry and are what ShowValues and TakeValues
    // work through.
    auto contentPage = [this](int index, std::initializer_list<std::tuple<int, unsigned, int32_t*>> checks,
                              int32_t* paper, int32_t* orientation, QString* header, QString* footer) {
        Page& page = m_pages[std::size_t(index)];
        page.widget = new QWidget;
        auto* layout = new QVBoxLayout(page.widget);
        for (const auto& [id, text, value] : checks)
            addCheck(page, layout, id, text, value);
        auto* form = new QFormLayout;
        addTexts(page, form, header, footer);
        addPaperAndOrientation(page, form, paper, orientation);
        // Adding the form to the page's layout is what gives its controls the page widget as
        // parent, which the lookup by number depends on.
        layout->addLayout(form);
        layout->addStretch();
    };
    contentPage(1,
                {{1714, 53926, &o.messages.error},
                 {1133, 53927, &o.messages.status},
                 {1137, 53928, &o.messages.system},
                 {1160, 53929, &o.messages.variables},
                 {1154, 53930, &o.messages.functions},
                 {1148, 53931, &o.messages.tables}},
                &o.messages.paper, &o.messages.orientation, &o.messages.header, &o.messages.footer);
    contentPage(2,
                {{1714, 53931, &o.pages.tables},
                 {1133, 53932, &o.pages.picture},
                 {1148, 53933, &o.pages.keys},
                 {1137, 53934, &o.pages.functions},
                 {1154, 53935, &o.pages.callers},
                 {1160, 53936, &o.pages.fields}},
                &o.pages.paper, &o.pages.orientation, &o.pages.header, &o.pages.footer);
    contentPage(3,
                {{1786, 53931, &o.printRecords.tables},
                 {1133, 53943, &o.printRecords.picture},
                 {1787, 53944, &o.printRecords.fields}},
                &o.printRecords.paper, &o.printRecords.orientation, &o.printRecords.header,
                &o.printRecords.footer);
    contentPage(4,
                {{1782, 53945, &o.pictureObjects.textLists},
                 {1783, 53946, &o.pictureObjects.graphicLists},
                 {1784, 53947, &o.pictureObjects.graphicLists2},
                 {1785, 53948, &o.pictureObjects.barGraphs},
                 {1133, 53949, &o.pictureObjects.pointers},
                 {1137, 53950, &o.pictureObjects.pageButtons},
                 {1775, 53951, &o.pictureObjects.trends},
                 {1148, 53931, &o.pictureObjects.tables},
                 {1780, 53952, &o.pictureObjects.whereUsed},
                 {1714, 53953, &o.pictureObjects.entryPictures}},
                &o.pictureObjects.paper, &o.pictureObjects.orientation, &o.pictureObjects.header,
                &o.pictureObjects.footer);
    contentPage(5,
                {{1777, 53937, &o.variables.digital},
                 {1778, 53938, &o.variables.analog},
                 {1779, 53939, &o.variables.string},
                 {1775, 53940, &o.variables.curves},
                 {1148, 53931, &o.variables.tables},
                 {1154, 53941, &o.variables.functions},
                 {1780, 53942, &o.variables.whereUsed}},
                &o.variables.paper, &o.variables.orientation, &o.variables.header, &o.variables.footer);

    // Tab order: general, messages, pages, print records, picture objects, variables.
    const unsigned titles[] = {53923, 53902, 53903, 53904, 53905, 53906};
    for (int i = 0; i < 6; ++i) {
        m_tabs->addTab(m_pages[std::size_t(i)].widget, loadText(titles[i]));
        // Kept in tab order, since paperCombo indexes this list by page number.
        m_paper.push_back(m_pages[std::size_t(i)].paper);
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &CReportSheet::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CReportSheet::reject);
    auto* main = new QVBoxLayout(this);
    main->addWidget(m_tabs);
    main->addWidget(buttons);

    m_outputFile->setText(settings.outputFileDisplay());
    // Has to wait until all pages are in the tabs: it sets the visibility of controls, and showing
    // a widget that has no parent yet would open it as a window of its own.
    ShowValues();
    applyCapabilities();
}

// Registering the box in m_checks is what makes it take part in ShowValues and TakeValues. The
// value pointer is kept, not the value, so the field must stay at its address while the sheet
// exists.
QCheckBox* CReportSheet::addCheck(Page& page, QLayout* layout, int id, unsigned text, int32_t* value)
{
    auto* box = new QCheckBox(loadText(text), page.widget);
    withId(box, id);
    layout->addWidget(box);
    m_checks.push_back({box, value});
    return box;
}

// The page must be an element of m_pages, as its address tells the general page from the others.
void CReportSheet::addPaperAndOrientation(Page& page, QFormLayout* form, int32_t* paper, int32_t* orientation)
{
    page.paper = new QComboBox;
    // The order is the stored value: index 0 is A4, index 1 is A3.
    page.paper->addItems({QStringLiteral("A4"), QStringLiteral("A3")});
    withId(page.paper, 1774);
    page.paperLabel = new QLabel(loadText(53916));
    withId(page.paperLabel, 1789);
    form->addRow(page.paperLabel, page.paper);
    auto* row = new QHBoxLayout;
    page.portrait = new QRadioButton(loadText(53918));
    page.landscape = new QRadioButton(loadText(53919));
    // On the general page 1776 already belongs to the file output button, so its portrait button
    // gets another number.
    withId(page.portrait, &page == &m_pages[0] ? 1785 : 1776);
    // Without a group, radio buttons under one parent exclude each other. On the general page
    // these two share their parent with the file and printer buttons, so choosing an orientation
    // would clear the output choice.
    auto* group = new QButtonGroup(page.widget);
    group->addButton(page.portrait);
    group->addButton(page.landscape);
    row->addWidget(page.portrait);
    row->addWidget(page.landscape);
    form->addRow(loadText(53917), row);
    page.paperValue = paper;
    page.orientationValue = orientation;
}

// Only content pages come through here. On the general page header and footer stay null, which is
// how ShowValues and TakeValues know to skip them.
void CReportSheet::addTexts(Page& page, QFormLayout* form, QString* header, QString* footer)
{
    page.header = new QComboBox;
    page.footer = new QComboBox;
    for (QComboBox* combo : {page.header, page.footer}) {
        combo->setEditable(true);
        combo->setMinimumContentsLength(40);
    }
    // The default text is the single list entry, so it can be picked again after the field was
    // edited. The current text comes later from ShowValues, which sets the edit field and leaves
    // the list alone.
    page.header->addItem(m_settings.defaultHeader());
    page.footer->addItem(m_settings.defaultFooter());
    withId(page.header, 1781);
    withId(page.footer, 1792);
    form->addRow(loadText(53924), page.header);
    form->addRow(loadText(53925), page.footer);
    page.headerValue = header;
    page.footerValue = footer;
}

// Overwrites every registered control, so edits not yet taken are lost. Callers that want to keep
// them run TakeValues first. Enabled states are not touched, so a later call cannot undo
// applyCapabilities.
void CReportSheet::ShowValues()
{
    for (const Check& check : m_checks)
        check.box->setChecked(*check.value != 0);
    for (Page& page : m_pages) {
        // Any value other than 1 is shown as A4, and likewise as portrait below.
        page.paper->setCurrentIndex(*page.paperValue == 1 ? 1 : 0);
        (*page.orientationValue == 1 ? page.landscape : page.portrait)->setChecked(true);
        if (page.header) {
            page.header->setEditText(*page.headerValue);
            page.footer->setEditText(*page.footerValue);
        }
    }
    // Target 0 is the file; any other value selects the printer and is written back as 1.
    const bool toFile = m_settings.options().general.outputTarget == 0;
    (toFile ? m_toFile : m_toPrinter)->setChecked(true);
    // Needed besides the toggled handlers: setChecked emits nothing when the button was already
    // on.
    showOutputControls(toFile);
}

// Writes plain 0 or 1, so a stored 5 comes back as 1 once its box was shown. Disabled and hidden
// controls are taken as well, with the state they last showed.
void CReportSheet::TakeValues()
{
    for (const Check& check : m_checks)
        *check.value = check.box->isChecked() ? 1 : 0;
    for (Page& page : m_pages) {
        *page.paperValue = page.paper->currentIndex() == 1 ? 1 : 0;
        *page.orientationValue = page.landscape->isChecked() ? 1 : 0;
        if (page.header) {
            *page.headerValue = page.header->currentText();
            *page.footerValue = page.footer->currentText();
        }
    }
    m_settings.options().general.outputTarget = m_toPrinter->isChecked() ? 1 : 0;
}

// The records must be filled before the base call, which ends the dialog and returns control to
// the caller.
void CReportSheet::accept()
{
    TakeValues();
    QDialog::accept();
}

// Taking the values first keeps edited texts, paper and orientation wherever SelectAllOptions does
// not set them itself; ShowValues would otherwise put the older record values back.
void CReportSheet::OnSelectAll()
{
    TakeValues();
    m_settings.SelectAllOptions();
    ShowValues();
}

// Paper is a choice only for file output, so its combo and label disappear on all six pages when
// the printer is selected. Orientation stays visible for both targets.
void CReportSheet::showOutputControls(bool toFile)
{
    for (Page& page : m_pages) {
        page.paper->setVisible(toFile);
        page.paperLabel->setVisible(toFile);
    }
    m_outputFile->setVisible(toFile);
    m_outputFileLabel->setVisible(toFile);
    m_printerSetup->setVisible(!toFile);
}

void CReportSheet::OnOutputFile() { showOutputControls(true); }

void CReportSheet::OnOutputPrinter() { showOutputControls(false); }

// Does nothing when the system has no default printer. Of the dialog's outcome only the
// orientation is kept, and only for the general page's record.
void CReportSheet::OnPrinterSetup()
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return;
    // ShowValues at the end rewrites all controls, so current edits have to be in the records by
    // then. It also gives the dialog the orientation chosen on the sheet just now.
    TakeValues();
    QPrinter printer(info);
    // A reference into the record: the assignment after the dialog writes straight to it, and a
    // cancelled dialog leaves it as it was.
    int32_t& orientation = m_settings.options().general.orientation;
    printer.setPageOrientation(orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPrintDialog dialog(&printer, this);
    if (RunModal(dialog) == QDialog::Accepted)
        orientation = printer.pageLayout().orientation() == QPageLayout::Landscape ? 1 : 0;
    ShowValues();
}

// Disables the options the device lacks. Ticks and record values stay as they are; only the user's
// access to the box changes.
void CReportSheet::applyCapabilities()
{
    const ReportDevice& d = m_settings.device();
    // The search starts at one page's widget because the same number stands for different boxes
    // elsewhere: 1783 is recipes on page 0 and a graphic list option on page 4.
    auto disable = [this](int page, int id, bool off) {
        if (QWidget* control = GetDlgItem(m_pages[std::size_t(page)].widget, id))
            control->setEnabled(!off);
    };
    disable(0, 1783, !m_settings.recipesSupported());
    disable(1, 1714, !d.errorMessages);
    disable(1, 1133, !d.statusMessages);
    disable(1, 1137, !d.systemMessages);
    disable(5, 1777, !d.digitalVariables);
    disable(5, 1778, !d.analogVariables);
    disable(5, 1779, !d.stringVariables);
    // Curves need all three flags; one missing is enough to disable the box.
    disable(5, 1775, !(d.curves && d.limitA5 && d.limitJ5));
    disable(4, 1782, !d.limitE5);
    disable(4, 1783, !d.limitF5);
    // Needs both the feature and its limit, unlike the neighbouring list types, which depend on a
    // limit alone.
    disable(4, 1784, !d.graphicLists2 || !d.limitG5);
    disable(4, 1785, !d.limitH5);
    // Pointers are offered for device type 2 only, page buttons for types 1 and 2.
    disable(4, 1133, d.deviceType != 2);
    disable(4, 1137, d.deviceType != 1 && d.deviceType != 2);
    disable(4, 1775, !d.limitJ5);
    // Entry pictures build on either kind of graphic list, so the box goes off only when both are
    // unavailable. With limitF5 unset but graphicLists2 and limitG5 set it stays enabled.
    disable(4, 1714, !d.limitF5 && (!d.graphicLists2 || !d.limitG5));
}
