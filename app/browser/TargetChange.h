#pragma once
// A project adapted to a new panel model: what the target-system node does after the
// user picked another model in the target-system sheet. The same model (any letter case)
// changes nothing.
#include <QString>

struct svCommon;
namespace dao {
class Database;
}

struct TargetModelChange {
    QString previousModel;
    QString newModel;
    int previousFamily = 0;
    int newFamily = 0;
    int newColorCount = 0;
};

// The parts of the document a model change touches.
class TargetChangeDocument {
public:
    virtual ~TargetChangeDocument() = default;
    virtual dao::Database* database() = 0;
    virtual QString projectFolder() const = 0;
    virtual svCommon& projectInfo() = 0;
    // The object list now, the tree a little later.
    virtual void RefreshViews() = 0;
    // The names of the generated areas and the generated flag.
    virtual void forgetGeneratedAreas() = 0;
    // The 16 colour slots map to themselves again.
    virtual void resetColorMap() = 0;
    // The language sheet, so that the languages of a text panel are set up.
    virtual void openLanguageSheet() = 0;
};

// False when the models are the same and nothing was done.
bool AdaptProjectToTarget(const TargetModelChange& change, TargetChangeDocument& document);
