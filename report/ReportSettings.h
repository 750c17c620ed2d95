#pragma once
// The report settings behind the settings sheet: Report.sht of the project folder read
// into the six records, written back from them, select-all and the pruning of sections
// the panel cannot have. No widgets: the sheet shows and edits these values.
//
//     ReportSettings settings(folder, projectName, device, &options);  // reads Report.sht
//     ... the sheet edits options ...
//     settings.WriteSettings(0);
#include "ReportDocument.h"
#include "ReportOptions.h"

#include <QString>

class ReportSettings {
public:
    // Reads the file at once (creating it with the defaults when missing).
    ReportSettings(const QString& projectFolder, const QString& projectName, const ReportDevice& device,
                   ReportOptions* options);

    // 0, or -1 after the file error was shown; the records then keep what they held.
    int ReadSettings();
    // Flag 1 the defaults, flag 0 the records as they stand; 0 or -1 (shown).
    int WriteSettings(int flag);
    void SelectAllOptions();
    void RemoveUnsupportedOptions();

    QString filePath() const { return m_folder + QStringLiteral("Report.sht"); }
    const QString& defaultHeader() const { return m_defaultHeader; }
    const QString& defaultFooter() const { return m_defaultFooter; }
    const ReportDevice& device() const { return m_device; }
    // Recipes are no choice on text and graphic panels.
    bool recipesSupported() const { return m_device.deviceType != 1 && m_device.deviceType != 2; }
    ReportOptions& options() { return *m_options; }

    // The report file as the base page shows it, shortened to fit.
    QString outputFileDisplay() const;
    static QString ShortenOutputPath(const QString& path);

    // The records with every switch on and the default texts.
    static ReportOptions Defaults(const ReportDevice& device, const QString& header, const QString& footer);

private:
    QString m_folder;
    QString m_projectName;
    ReportDevice m_device;
    ReportOptions* m_options;
    QString m_defaultHeader;
    QString m_defaultFooter;
};
