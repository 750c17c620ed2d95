#pragma once
// The configuration and driver pages of the target system sheet without windows. The
// configuration page edits the project-wide target settings of the project record (machine
// text, mode, horn, lamp and extra variables, a list choice and one option bit); the driver
// page, in the new-project wizard only, picks port and protocol and writes the project's
// first port and driver.
#include "SchemaStations.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class CVisuDoc;

class TargetConfigModel {
public:
    enum Combo { Mode, Horn, Lamp, Extra, ComboCount };
    static constexpr int ComboIds[ComboCount] = {1497, 1503, 1504, 1685};
    static constexpr int ButtonIds[ComboCount] = {1499, 1501, 1407, 1686};
    static constexpr int MachineTextLength = 20;

    // Reads the project record; the machine text follows chosenModel while none is stored.
    void Init(CVisuDoc* doc, const QString& chosenModel);
    // Each activation: the machine text follows the model, the option's enable.
    void OnActive(const QString& chosenModel);
    // The combos the device's flag words enable.
    bool ComboEnabled(Combo combo) const;
    bool firstTime() const;
    // The saving exchange over the names shown: 0 accepted, else the control that keeps
    // the focus (51213's message shown).
    int Exchange(const QString (&names)[ComboCount], int listIndex);
    // The page into the project record, with the use counts of the variables. 0.
    int StoreTarget();
    // The object named so: 0 for an empty name, -1 for a name naming no object.
    qint32 IdOfName(Combo combo, const QString& name) const;
    QString NameOfId(Combo combo, qint32 id) const;

    QString machineText;
    bool machineTextEdited = false;
    bool option = false;
    bool optionEnabled = true;
    qint32 ids[ComboCount] = {};
    int listIndex = 0;
    bool locked = false;

private:
    CVisuDoc* m_doc = nullptr;
};

class TargetDriverModel {
public:
    using PluginAnswer = std::function<int(int protocolType, int code, void* data)>;
    struct Item {
        QString text;
        int data = 0;
    };

    // Binds the page: the default records of VPORT and VDRIVER.
    void Setup(CVisuDoc* doc);
    // Each activation: the ports of the device and the protocols of the enabled plug-ins.
    // False when no protocol is offered (the caller shows 89 and cancels).
    bool FillLists();
    // The protocol or port selection changed: the proposed driver name.
    void ProposeName();
    void SelectPort(int index);
    void SelectProtocol(int index);
    // The saving exchange: 0 accepted, else the control that keeps the focus (its message shown).
    int Exchange();
    // Writes the port (withPort) and the driver; 0, or -1 when a write failed.
    // storeGroup moves the group use as the group combo stores it.
    int StoreDriver(bool withPort, const std::function<int()>& storeGroup = {});

    int protocolType() const { return protocolSelected >= 0 ? protocols.value(protocolSelected).data : 0; }

    QList<Item> ports;
    QList<Item> protocols;
    int portSelected = -1;
    int protocolSelected = -1;
    QString driverName;
    QString group;
    bool nameEdited = false;
    QString defaultDriverName;
    QString rememberedProtocol = QStringLiteral("S5-L1-RK");
    int rememberedPort = 30;
    svPORT port;
    svDRIVER driver;
    PluginAnswer pluginAnswer;

private:
    int ask(int protocol, int code, void* data) const;
    bool runsOnPort(int protocol, int portIndex) const;
    // Moves the selection to a port and protocol that run together, when such a pair exists.
    void preselectValidPair();

    CVisuDoc* m_doc = nullptr;
    int m_countedType = 0;
};

// The station object type for the port value the plug-in answered; current when none.
int StationKindForPortValue(int value, int current);
