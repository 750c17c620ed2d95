#pragma once
// The project switches of the program options: "MsgPopUp", "CompressFunCon",
// "LoadLatestDrv" and "OldSetupCompatible" in section "Flags" of the project's
// Project.ini, and the document's graphic mode, which the document itself keeps in
// Project.ini when the project is saved.
#include <QSet>
#include <QString>

class CVisuDoc;

// The controls of the project page that the target model and device type switch off.
QSet<int> DisabledProjectOptionControls(const QString& model, int deviceType);
// "OldSetupCompatible" means something only for these two models.
bool OffersOldSetup(const QString& model);

class ProjectOptionsModel {
public:
    // Keeps the document and the Project.ini path (a missing file is not an error).
    int Init(CVisuDoc* doc, const QString& iniPath);
    // The switches from Project.ini and the document. 0.
    int Read();
    // Writes the four switches as "%d". 0.
    int Store();
    // "DownloadSetup" = 1, which the next download reads.
    bool WriteDownloadSetup() const;

    QString model() const;
    int deviceType() const;
    const QString& iniPath() const { return m_iniPath; }

    bool msgPopUp = true;        // radio 2823 (else 2824)
    bool compressFunCon = false; // 1133
    bool loadLatestDrv = false;  // 1714
    bool oldSetupCompatible = false;  // 5708
    bool graficModeOne = false;  // radio 2832 (else 2831): the document's mode is not 0

private:
    CVisuDoc* m_doc = nullptr;
    QString m_iniPath;
};
