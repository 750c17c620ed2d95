#pragma once
// The program information: every loadable module with its version, one row per step so
// that the window opens at once: the language packs, then the device libraries, then
// the PLC driver plug-ins.
#include "LanguagePackList.h"

#include <QDialog>
#include <QTimer>

#include <memory>

class CDeviceDllList;
class CLanguageDllList;
class PlcDriverInfoSource;
class QTreeWidget;

class CDlgProgramInfo : public QDialog {
    Q_OBJECT
public:
    // languages null: the program's list; programFolder empty: the program's folder.
    explicit CDlgProgramInfo(QWidget* parent = nullptr, CLanguageDllList* languages = nullptr,
                             const QString& programFolder = QString(), PlcDriverInfoSource* plcDrivers = nullptr);
    ~CDlgProgramInfo() override;

    QTreeWidget* list() const { return m_list; }
    // One row (or the end of a phase); false once every phase is done.
    bool Step();
    bool finished() const { return m_bDevicesDone && m_bPlcDone && m_bLanguagesDone; }
    bool userScrolled() const { return m_bUserScrolled; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addRow(const QStringList& texts);
    void OnTimer();

    QTreeWidget* m_list = nullptr;
    std::unique_ptr<CDeviceDllList> m_devices;
    PlcDriverInfoSource* m_plcDrivers;
    CLanguageDllList* m_languages;
    sLanguageDllInfo m_languageRow;
    int m_nRow = 0;
    bool m_bDevicesDone = false;
    bool m_bPlcDone = false;
    bool m_bLanguagesDone = false;
    bool m_bUserScrolled = false;
    QTimer m_timer;
};
