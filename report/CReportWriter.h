#pragma once
// The project report: one RTF file in the project folder or a print job on the default
// printer, with the sections the six option records choose, gated by what the panel
// can have. The report command creates it, calls Run once and destroys it.
//
//     CReportWriter writer(document, &options, options.general.outputTarget == 0);
//     const int result = writer.Run();   // 0 done, 2 cancelled, 3 file not written, else failure
//
// Lengths are twips; widths of columns and tab stops are per mille of the printable width.
#include "CRecordArray.h"
#include "ReportDocument.h"
#include "ReportMeasurer.h"
#include "ReportOptions.h"
#include "ReportOutput.h"
#include "ReportProjectIndex.h"
#include "ReportRecords.h"
#include "ReportUsageIndex.h"
#include "TableSets.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

class TableDefinition;

class CReportWriter {
public:
    CReportWriter(ReportDocument& document, ReportOptions* options, bool toFile);
    ~CReportWriter();
    CReportWriter(const CReportWriter&) = delete;
    CReportWriter& operator=(const CReportWriter&) = delete;

    int Run();
    // The report file: project folder + project name + ".rtf".
    const QString& ReportPath() const { return m_strReportPath; }
    // The number of the last page the report fills (title 1, contents 2, body from 3).
    int PageCount() const { return m_nPageCount; }
    // Layout and wrapping tests measure with a fixed width.
    void SetMeasurer(std::unique_ptr<ReportMeasurer> measurer) { m_measurer = std::move(measurer); }

    // ---- Run, output devices and results
    int OpenOutputDevice();
    int OpenProgressWindow();
    int FinishReport(int result);
    void SetPaperSize(int paper, int landscape);
    void ReadPrinterMetrics();
    void ApplySectionOrientation();

    // ---- Layout and RTF primitives
    void WriteRtfCode(int code);
    static QByteArray EscapeRtf(const QString& text);
    int WriteRtfProlog();
    void WriteRtfSection(int kind, int closePrevious);
    void SelectFont(const QString& face, int points, bool bold, bool underline);
    void SelectReportFont(int points, bool bold, bool underline);
    int LineHeight() const;
    static int LineHeightOf(int points);
    float WidthUnit() const;
    int ColumnOffset(int n, const int* widths) const;
    int CenterOffset(const QString& text) const;
    QString FitText(int perMille, const QString& text) const;
    void WriteColumnTabs(int kind);
    void WriteTabStops(const int* perMille);
    void PrintText(int x, int y, const QString& text);
    int EnsureLineRoom();
    int EnsureRoomForLines(int n);
    void NewPage();
    void SkipLines(int n);
    void AddContentsEntry(int kind);
    void ShowProgressPage();
    void DrawRule(int y);
    void DrawRuleBelow();
    void WriteParagraphBorder(int top);
    void PrintPageHeader();
    void PrintPageFooter();
    void WriteWrappedText(int indent, int x, int width, const QString& text);
    QString& AppendSeparator(QString& text, int blanks) const;

    // ---- Rows and lookups
    void WriteTextLine(int size, bool bold, bool underline, const QString& text);
    int WriteHeading(int size, bool bold, bool underline, const QString& text);
    void WriteTableRow(bool bold, int count, const int* widths, const QStringList& texts);
    void WritePairsRow(int skip, int pairs, const int* widths, const QStringList& labels, const QStringList& values);
    void WriteNoneRow(int count, const int* widths);
    void WriteLabelValue(int indent, int size, QString label, const QString& value);
    void BeginBlock(int n);
    void EndBlock(int n);
    void WriteListRows(QString list, const QString& label, const int* widths);
    QString NoneIfEmpty(const QString& text) const;
    QString GetStationText(int stationId);
    QString FormatBitAddress(int stationId, int bit);
    static QString GetVariableKindText(QChar kind);
    QString GetReferenceName(const QString& ref, bool withStation, int id);
    int GetCurrentLanguage();
    QString JoinUniqueList(QString& list) const;

    // ---- Object tables
    int SelectTableKind(int kind);
    int WriteObjectTable(int kind);
    void WriteObjectTableHead(int kind);
    int FormatColumnValue(int column);
    // The per-mille widths a kind's table prints with (null for none): its own row of the
    // column width table, or the row that fits its layout (kinds 55 and 56 take 52 and 53).
    static const int* ColumnWidths(int kind);
    const QString& HeadingText() const { return m_strHeading; }

    // ---- Title page, contents, project information, file assembly
    int WriteTitlePage();
    int WriteTableOfContents();
    int WriteProjectInformation();
    int CopyTempRtf(const QString& path);

    // ---- Pictures: pages, print records and panel texts as the panel shows them
    int RenderLayoutPicture(qint32 id, bool printRecord);
    int WritePanelText(int font, const QString& text, int size, bool frame);
    // mode 0 page picture, > 0 text bitmap of that point size with `lines` lines.
    int EmbedBitmap(const QImage& image, int mode, int lines, bool frame);
    // The height a picture's line takes beyond the picture: its frame, descent and spacing.
    int PictureLineReserve() const;
    void WriteDibAsRtfPicture(const QImage& image, int scale, bool frame);
    int WritePagePictureBlock(const svFTAST& page);
    int WritePrintRecordPicture(const svPRINTRECORD& record);

    // ---- Functions and key assignments
    // "GB", "D", "F", "NL" or the upper-cased name of the language pack in use.
    static QString GetLanguageKey();
    int WriteFunctionText(const svFUNCT& function, int count, const int* widths);
    int WriteFunctionList(qint32 key);
    int WritePageKeyFunctions(const svFTAST& page);
    int WriteKeyAssignments();

    // ---- Pages, print records, their fields and callers
    int WritePagesSection();
    int WritePageProperties(const svFTAST& page);
    int WritePrintRecordsSection();
    int WritePrintRecordProperties(const svPRINTRECORD& record);
    // isPage: id names a page, else a print record.
    int WritePageFields(qint32 id, bool isPage);
    static QString GetFieldKindText(int kind);
    int BuildPageChain(CRecordArray& chain);
    int WritePageCallers(const svFTAST& page, const CRecordArray& chain);
    // The project's rows for these sections, read on first use; null when unreadable.
    const ReportProjectIndex* ProjectIndex();

    // ---- Messages, picture objects and variables with their details
    int WriteMessagesSection(int kind);
    int WritePictureObjectsSection();
    int WriteVariablesSection();
    // kind 2 error, 3 status, 4 system message (system messages have no trigger bit).
    int WriteMessageAttributes(const svERRORMSG& message, int kind);
    int WriteMessageVariables(const svERRORMSG& message);
    int WriteDigitalDetails(const svDMIB& row);
    int WriteAnalogDetails(const svAMIB& row);
    int WriteStringDetails(const svSMIB& row);
    int WriteCurveBufferDetails(const svCURVE& row);
    int WriteTextListDetails(const svTMIB& row);
    int WriteGraphicListDetails(const svGMIB& row);
    int WriteBarDetails(const svBMIB& row);
    int WriteVpmibDetails(const svPMIB& row);
    int WriteTrendDetails(const svHMIB& row);
    int WritePageButtonDetails(const svDMIB& variable, const svFUNCT& function);
    void WriteScalingRows(const svSCAL& scaling);
    // displayFlag 1: a picture object, referenced by fields through [SymLstID].
    int WriteWhereUsed(qint32 id, int kind, int displayFlag);
    int WriteRecipeTables();
    int WriteCharacterSetTables();
    // A graphic-list picture inside the project's, then the program's "Grafic" folder;
    // empty when the name is not there or leaves the folder.
    QString FindGraficFile(const QString& name) const;
    // The project's object lists and references, read on first use; null when unreadable.
    const ReportUsageIndex* UsageIndex();

    // ---- State, read by tests and the sections
    bool m_bToFile;
    int m_nPosY = 0;
    int m_nPage = 2;
    int m_bFreshPage = 1;
    int m_bNewPagePending = 0;
    int m_bContentsPending = 0;
    int m_nContentsKind = 0;
    int m_nSectionKind = -1;
    int m_nError = 0;
    int m_nSmallLine = 184;
    int m_nLine10 = 229;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nPaperWidth = 11906;
    int m_nPaperHeight = 16838;
    int m_nMarginLeft = 852;
    int m_nMarginRight = 852;
    int m_nMarginTop = 1136;
    int m_nMarginBottom = 1421;
    int m_nHeaderDistance = 710;
    int m_nFooterDistance = 1136;
    // Printer: offsets, unprintable strips, printable area and effective margins.
    int m_nOffsetX = 0;
    int m_nOffsetY = 0;
    int m_nStripRight = 0;
    int m_nStripBottom = 0;
    int m_nPrintableWidth = 0;
    int m_nPrintableHeight = 0;
    int m_nEffLeft = 0;
    int m_nEffRight = 0;
    int m_nEffTop = 0;
    int m_nEffBottom = 0;
    qint64 m_nSectionStart = 0;
    qint64 m_nSectionHeaderEnd = 0;
    bool m_bSectionStarted = false;
    struct ContentsEntry {
        int kind = 0;
        int page = 0;
    };
    std::array<ContentsEntry, 29> m_contents{};
    int m_nContentsCount = 0;
    int m_nFontSize = 10;
    bool m_bBold = false;
    bool m_bUnderline = false;

    // The RTF file being written (tests write fragments into it directly).
    QFile m_file;
    void Write(const QByteArray& bytes);
    void Write(const char* text) { Write(QByteArray(text)); }

private:
    struct Column {
        int field = -1;  // index in the table definition; -1 no field
        int width = 0;
        quint16 flags = 0;
    };
    bool rowPassesFilter(int kind, const QList<QVariant>& row);
    QString textOfReference(int group, qint32 id) const;
    QString readName(const TableDefinition& def, qint32 id, int* stationId);
    QString projectInfoText(int index, const QString& databaseName, const struct svCommon& info) const;
    int drawPrinterPageStart();
    CDaoUserRecordset& openSet(const TableDefinition& def) { return m_openSets.of(m_db, def); }

    ReportDocument& m_doc;
    ReportOptions* m_options;
    ReportDevice m_device;
    dao::Database* m_db = nullptr;
    QString m_strReportPath;
    std::unique_ptr<ReportMeasurer> m_measurer;
    std::unique_ptr<ReportPrinter> m_printer;
    std::unique_ptr<ReportProgress> m_progress;
    QString m_strFooterText;
    bool m_bPrinterDocument = false;
    int m_nPageCount = 0;

    // The object table being listed.
    const TableDefinition* m_pTable = nullptr;
    unsigned m_nTitlesId = 0;
    QString m_strHeading;
    int m_nLayout = -1;
    QString m_strFilter;  // station kinds: the driver whose stations are listed
    qint32 m_nFilterDriver = 0;
    std::vector<Column> m_columns;
    QList<QVariant> m_row;  // the current record's values of the columns
    QString m_strCell;
    report_db::LookupCache m_lookups;  // of the table being listed
    TableSets m_openSets;  // for reads by key or owner, one per table for the run
    int m_nTableLanguage = -1;

    std::unique_ptr<ReportProjectIndex> m_index;
    std::unique_ptr<ReportUsageIndex> m_usage;
    int m_nPanelWidth = -1;  // of the panel page, read once
    QString functionName(const svFUNCT& function, QString* path) const;
    int writeFieldBlock(const svFIELD& field, const svDDIB& item, const QString& heading, bool* started);
    int writeListBlock(qint32 listId, const QString& heading, bool* started);
};
