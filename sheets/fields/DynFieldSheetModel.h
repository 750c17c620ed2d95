#pragma once
// The dynamic-field sheet without windows: the display-code table that decides the
// sheet's pages and the function page's events, and the general page's data (variable,
// data type, display code or list, length, level, comment, colour groups) read from the
// field and stored back into its records.
//
//     DdibGeneralModel general(doc, field, FieldDeviceCaps::of(device), hostKind);
//     general.Open();  ... edits ...  general.StoreToField();
#include <QString>
#include <QtGlobal>

#include <functional>

class CDeviceDll;
class CDrawDynField;
class CVisuDoc;

// What the field sheets ask of the target device.
struct FieldDeviceCaps {
    int colorCount = 0;
    int colorAttributes = 0;
    int specialAttribute = 0;
    int fieldConditions = 0;
    int fieldMultiplex = 0;
    int fieldColors = 0;
    int inputOnHelpPages = 0;
    int deviceType = 0;  // 1 TEXT, 2 GRAPHIC, 3 VISU
    int textListTypeSwitch = 0;
    int variableLimits = 0;
    int inputLevel = 0;
    std::function<bool(int)> hasFeature;

    static FieldDeviceCaps of(const CDeviceDll* device);
    bool feature(int code) const { return hasFeature ? hasFeature(code) : false; }
};

// One row of the display-code table.
struct DisplayCodeRow {
    char listLetter = 0;    // 0 value fields
    bool colourPage = true;
    int event = -1;         // the event the function page adds; -1 none
    int feature = 0;        // the feature that gates the function page; 0 any feature
    bool functionPage = true;
};
const DisplayCodeRow& DisplayCodeInfo(int display);

// Function events of the shared table.
enum FieldEvent : int {
    EventKeyPressed = 6, EventKeyReleased = 7, EventKeyRepeat = 8, EventFieldSelect = 13, EventFieldLeave = 14,
    EventInputOutput = 40, EventTextList = 41, EventBarGraph = 42, EventGraphicList = 43
};

// The pages the sheet builds for a field.
struct FieldPageSet {
    bool colourCreated = false;
    bool colourShown = false;
    bool conditionShown = false;
    bool secondAction = false;
    bool functionCreated = false;
    bool functionShown = false;
    quint32 eventLow = 0;
    quint32 eventHigh = 0;
};
// objectType: the document's current object type (10 and 11 are print records).
FieldPageSet FieldPagesFor(int display, const FieldDeviceCaps& caps, int objectType);

class DdibGeneralModel {
public:
    static constexpr unsigned TextValueLabel = 51579, TextListLabel = 51494, TextDigitalOn = 51717,
                              TextDigitalOff = 51718, TextAnalogNormal = 51720, TextAnalogLimit = 51721,
                              TextTrendBackground = 51728, TextPasswordNotWritten = 83000;

    DdibGeneralModel(CVisuDoc* doc, CDrawDynField& field, FieldDeviceCaps caps, int hostKind);

    // The page's opening: everything from the field's records.
    void Open();
    // Setpoint 1, actual value 2, both 4 ('S', 'I', 'W').
    int DataTypeMask() const;
    // The representations the variable type offers (the display-type combo's mask; the
    // default is always offered).
    static int DisplayMaskOf(char type);
    static int DefaultDisplayOf(char type);
    // The variable-type combo's entries for a list kind, in the order D, A, S less the
    // removed ones.
    QString VariableTypesOffered() const;
    // The collection's element letters for the field's list kind; empty: unchanged.
    QString CollectionLetters() const;

    // Which colour controls show: group 1 mask (label, fg, bg, check), groups 2 and 3.
    struct ColorGroups {
        int group1 = 0;
        bool group2 = false, group3 = false;
        bool checks = false;  // the special-attribute check boxes of groups 2 and 3 too
        unsigned label1 = TextAnalogNormal, label2 = TextAnalogLimit;
    };
    ColorGroups ShowColorGroups() const;
    // The VISU representation controls: 0 none, 1 the analog check box, 2 the string combo.
    int ShowRepresentation() const;

    // A new variable type chosen: default representation, no variable.
    void ChangeVariableType(char letter);
    // Takes the variable over: the collection's first element while multiplexed.
    // multiplexChecked: the check box's state; answers whether the collection page is
    // to be shown (or -1 to leave it).
    void ApplyMultiplexChoice(char letter, qint32 id, bool force, bool multiplexChecked);

    // Writes the page's data into the field's records.
    void StoreToField();
    // The default password list of a GRAPHIC panel; false when Project.ini could not be
    // written (reported in the output window).
    bool PasswordRule();

    bool isList() const { return listLetter != 0; }
    // Bar and pointer fields: group 1's colours become the last bar field's; trend fields:
    // group 1's background the last trend field's (the previews of the sheets opened here).
    void RememberPreviewColours() const;

    // The page's data.
    char listLetter = 0;
    char varType = 'A';
    qint32 varId = 0;
    bool multiplex = false;
    bool colourGroupsOn = true;
    QString comment;
    int length = 5;
    int level = 0;
    char dataType = 'S';
    int display = 0;
    qint32 listId = 0;
    int fg[3] = {0, 0, 0};
    int bg[3] = {0, 0, 0};
    bool special[3] = {false, false, false};
    int representation = 0;
    qint32 openingGraphicList = 0;
    bool done = false;

    // The collection page's first element and its showing, set by the sheet.
    std::function<bool(char* type, qint32* id)> firstElement;
    std::function<void(bool shown)> ensureCollectionPage;
    // The list option of a list (IsTextFlagSet / IsGraphicFlagSet); tests may replace them.
    std::function<bool(char letter, qint32 id)> listOption;

    CDrawDynField& field() { return m_field; }
    const FieldDeviceCaps& caps() const { return m_caps; }
    int hostKind() const { return m_hostKind; }

private:
    CVisuDoc* m_doc;
    CDrawDynField& m_field;
    FieldDeviceCaps m_caps;
    int m_hostKind;
};
