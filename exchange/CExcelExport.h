#pragma once
// The Excel export of variables and messages: the objects of each kind read from the
// project (export items, each with a selected flag), their workbook rows, which of them
// go out, and the writing of the exchange workbook, new or appended to.
//
//     ExcelExportSource source(db, language);
//     ExcelExportItems items = source.collect(kindMask);
//     ... the wizard changes choices and selected flags ...
//     WorkbookError error = writeExcelExport(path, append, source, items, choices);
#include "CDaoUserRecordset.h"
#include "ExchangeRows.h"
#include "SchemaMessages.h"
#include "SchemaVariables.h"
#include "WorkbookError.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

// Kinds by their bit in the exchange-kind mask.
enum class ExportKind { Dmib = 0, Amib = 1, Smib = 2, ErrorMsg = 3, StatusMsg = 4 };
inline constexpr std::array<ExportKind, 5> c_ExportKinds = {ExportKind::Dmib, ExportKind::Amib, ExportKind::Smib,
                                                           ExportKind::ErrorMsg, ExportKind::StatusMsg};
inline constexpr int c_ExportAllKinds = 31;
inline int exportKindBit(ExportKind kind) { return 1 << int(kind); }

struct svDmibExport {
    svDMIB rec;
    char selected = 1;
};
struct svAmibExport {
    svAMIB rec;
    char selected = 1;
};
struct svSmibExport {
    svSMIB rec;
    char selected = 1;
};
// An error or a status message.
struct svMsgExport {
    svERRORMSG rec;
    char selected = 1;
};

struct ExcelExportItems {
    std::vector<svDmibExport> dmib;
    std::vector<svAmibExport> amib;
    std::vector<svSmibExport> smib;
    std::vector<svMsgExport> error;
    std::vector<svMsgExport> status;

    int count(ExportKind kind) const;
    int total() const;
    bool selected(ExportKind kind, int index) const;
    void setSelected(ExportKind kind, int index, bool selected);
};

// The project's records the rows are built from. Reads that fail leave cells empty,
// without a message.
class ExcelExportSource {
public:
    // language: the project's current language, 1 to 32.
    ExcelExportSource(dao::Database* db, int language);
    ExcelExportSource(const ExcelExportSource&) = delete;
    ExcelExportSource& operator=(const ExcelExportSource&) = delete;

    // The objects of the mask's kinds (id above 0): variables by name, messages by bit
    // offset; every item selected.
    ExcelExportItems collect(int kindMask);

    DmibExchangeValues values(const svDMIB& rec);
    AmibExchangeValues values(const svAMIB& rec);
    SmibExchangeValues values(const svSMIB& rec);
    MessageExchangeValues values(const svERRORMSG& rec, ExportKind kind);
    // The workbook row of an item, in its sheet's column order.
    QStringList row(const ExcelExportItems& items, ExportKind kind, int index);

private:
    QString text(CDaoUserRecordset& set, qint32 id);
    std::optional<ExchangeAddress> address(qint32 pvid);
    QString analogName(qint32 id);

    dao::Database* m_db;
    int m_slot;
    CDaoUserRecordset m_dmibTexts;
    CDaoUserRecordset m_errorTexts;
    CDaoUserRecordset m_statusTexts;
    CDaoUserRecordset m_pcs;
    CDaoUserRecordset m_amibs;
};

// What the wizard decided. choice per kind (by ExportKind): 0 all, 1 none, 2 the selected.
struct ExcelExportChoices {
    bool hasOptions = false;
    std::array<int, 5> choice{};
};

// Without options the selected flag decides; with them the kind's choice (2: the flag).
bool exportItemGoesOut(const ExcelExportChoices& choices, ExportKind kind, bool selected);

// Writes the items that go out, in the order digital, analog, string, error, status.
// append: after the rows of the workbook at the path (an .xls is read and the book
// written as the .xlsx beside it; a missing file makes a new book); otherwise a new book
// from the template replaces the file. The book is complete before it replaces anything,
// so a failure leaves the file as it was. writtenPath: the file written.
WorkbookError writeExcelExport(const QString& path, bool append, ExcelExportSource& source,
                               const ExcelExportItems& items, const ExcelExportChoices& choices,
                               QString* writtenPath = nullptr);

// "<folder>/Export_<n>.xlsx" with n the smallest number from 0 for which neither
// Export_<n>.xlsx nor Export_<n>.xls exists.
QString defaultExportPath(const QString& folder);

// The wizard's pages by position: options 1, then the kinds error 2, status 3,
// digital 4, analog 5, string 6.
namespace ExportWizard {
inline constexpr int OptionsPage = 1;
int position(ExportKind kind);
ExportKind kindAt(int position);

struct Layout {
    bool hasOptions = false;
    std::array<bool, 5> hasPage{};  // by ExportKind
    std::array<int, 5> choice{};    // by ExportKind
};
// The pages a wizard for this mask and these counts has: options when the mask holds
// more than one kind, then a page per kind of the mask with objects.
Layout layoutFor(int kindMask, const ExcelExportItems& items);
// The first page shown; -1 when the wizard has none.
int firstPage(const Layout& layout);
// The page after position (shown pages only); -1 when position is the last: Finish.
int nextPage(const Layout& layout, int position);
}  // namespace ExportWizard
