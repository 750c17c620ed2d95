/*
 * Moves the project switches between the public fields and the ini file, opening the file anew in
 * each call, and takes the graphic mode from the document. The target model's name and the device
 * type decide which controls are off and whether the old setup switch counts. Init supplies the
 * document and the path that the other methods use.
 */
#include "ProjectOptionsModel.h"

#include "CVisuDoc.h"
#include "PrivateProfile.h"

namespace {

const QString Flags = QStringLiteral("Flags");
const QString MsgPopUp = QStringLiteral("MsgPopUp");
const QString CompressFunCon = QStringLiteral("CompressFunCon");
const QString LoadLatestDrv = QStringLiteral("LoadLatestDrv");
const QString OldSetupCompatible = QStringLiteral("OldSetupCompatible");
const QString DownloadSetup = QStringLiteral("DownloadSetup");

bool isModel(const QString& model, const char* name)
{
    return model.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

}  // namespace

QSet<int> DisabledProjectOptionControls(const QString& model, int deviceType)
{
    // The rules add up. With device type 3, an RV-3A loses only 2853, while a QP-62 loses 2821,
    // 2823, 2824 and 2827.
    QSet<int> off;
    if (!isModel(model, "RV-3A"))
        off += {2821, 2823, 2824, 2827};
    // The panel setup download is offered by these two models only.
    if (!isModel(model, "QP-62") && !isModel(model, "QP-63"))
        off += 2853;
    if (deviceType != 3)
        off += {2822, 1133, 2825, 2829, 2831, 2832, 2830, 5708};
    if (!OffersOldSetup(model))
        off += 5708;
    return off;
}

bool OffersOldSetup(const QString& model) { return isModel(model, "QP-62") || isModel(model, "RV-3A"); }

int ProjectOptionsModel::Init(CVisuDoc* doc, const QString& iniPath)
{
    m_doc = doc;
    m_iniPath = iniPath;
    // Both values are kept even when the result is -1.
    return doc && iniPath.size() >= 4 ? 0 : -1;
}

// Without a document the name is empty and matches no model.
QString ProjectOptionsModel::model() const { return m_doc ? m_doc->projectInfo().TargetDevice.trimmed() : QString(); }

int ProjectOptionsModel::deviceType() const { return m_doc ? m_doc->deviceFamily() : 0; }

int ProjectOptionsModel::Read()
{
    const PrivateProfile ini(m_iniPath);
    msgPopUp = ini.getInt(Flags, MsgPopUp, 1) != 0;
    compressFunCon = ini.getInt(Flags, CompressFunCon, 0) == 1;
    loadLatestDrv = ini.getInt(Flags, LoadLatestDrv, 0) == 1;
    // 255 stands for a missing key. Any value but 0 and 1 falls back to the model's default, which
    // is on for QP-62 and off for RV-3A.
    const int old = ini.getInt(Flags, OldSetupCompatible, 255);
    const QString name = model();
    oldSetupCompatible = (old == 0 || old == 1) ? old == 1 : isModel(name, "QP-62");
    // For the other models a stored 1 is ignored, and unless the field is changed the next Store
    // writes 0.
    if (!OffersOldSetup(name))
        oldSetupCompatible = false;
    graficModeOne = m_doc && m_doc->graficMode() != 0;
    return 0;
}

int ProjectOptionsModel::Store()
{
    PrivateProfile ini(m_iniPath);
    ini.writeString(Flags, MsgPopUp, QString::number(msgPopUp ? 1 : 0));
    ini.writeString(Flags, CompressFunCon, QString::number(compressFunCon ? 1 : 0));
    ini.writeString(Flags, LoadLatestDrv, QString::number(loadLatestDrv ? 1 : 0));
    ini.writeString(Flags, OldSetupCompatible, QString::number(oldSetupCompatible ? 1 : 0));
    // The document keeps the graphic mode and writes it with the project; a mode other
    // than 0 or 1 stays as it is while the radios agree with it.
    if (m_doc && graficModeOne != (m_doc->graficMode() != 0))
        m_doc->setGraficMode(graficModeOne ? 1 : 0);
    return 0;
}

// Kept apart from Store, which leaves this key alone.
bool ProjectOptionsModel::WriteDownloadSetup() const
{
    PrivateProfile ini(m_iniPath);
    return ini.writeString(Flags, DownloadSetup, QStringLiteral("1"));
}
