#pragma once
// The entry functions of the object property sheets, by the kind they edit. The sheets
// register themselves here; CVisuDoc::EditObject calls them around the current-object
// protocol (current command, current object, current object type). Each works on the
// document's current command and object and returns the sheet's result (usually the
// object id, 0 or -1), which the document passes on unchanged. An entry that is not
// registered yet returns 0 and says so in the output window.
#include <QString>

#include <functional>

class CVisuDoc;
struct svSOFTKEY;

struct PropertyEntries {
    // (document, name to preset or null)
    using Named = std::function<int(CVisuDoc*, const QString*)>;
    using Plain = std::function<int(CVisuDoc*)>;
    using WithValue = std::function<int(CVisuDoc*, int)>;

    Named OnPropertyAMIB;   // analog variables
    Named OnPropertyBMIB;   // bar graphs, or pointer instruments by the document's pointerVariant
    Named OnPropertyCurve;  // curves
    Named OnPropertyDMIB;   // digital variables
    Named OnPropertyGMIB;   // graphic lists (always without a name)
    Named OnPropertyHMIB;   // trends
    Named OnPropertyTMIB;   // text lists
    Named OnPropertySemigrafic;  // semigraphic objects (text lists of characters)
    // String variables: (document, name, extra value of the caller)
    std::function<int(CVisuDoc*, const QString*, qint16)> OnPropertySMIB;
    Plain OnPropertyCollection;
    Plain OnPropertyStoermeld;   // error and status messages, by the current object type 2 or 3
    Plain OnPropertySystemMSG;
    Plain OnPropertyRecipe;
    Plain OnPropertyPrint;       // print records
    WithValue OnPropertyFtast;   // pages: (document, current language - 1)
    WithValue OnPropertyLanguage;
    WithValue OnPropertyDriver;  // (document, 0)
    std::function<int(CVisuDoc*, int, int)> OnPropertyPC;               // (document, 0, 1)
    std::function<int(CVisuDoc*, int, int, int)> OnPropertyStation;     // (document, 0, -1, 1)
    // Softkeys: (document, the caller's softkey record) on the current command.
    std::function<int(CVisuDoc*, svSOFTKEY*)> OnPropertySoftkey;
    // The window display dialog of a message or page: the display kind is the current
    // object id, the command 32785.
    Plain OnPropertyWindow;
    // The group dialog: the id chosen on OK, else 0.
    Plain ShowChoiceDialog;
};

PropertyEntries& propertyEntries();
