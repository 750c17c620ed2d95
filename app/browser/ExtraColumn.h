#pragma once
// The extra last column of three lists, which no field of the listed row holds: the page
// that a digital screen object opens (node 20), and on text panels the first number of a
// text list (node 13) and the start number of a digital variable (node 22).
#include <QString>

class ReferenceTexts;

struct ExtraColumnContext {
    int nodeType = 0;
    QString projectFolder;  // Project.ini lives there
};

// True for the nodes that show the extra column with a device of this family.
bool HasExtraColumn(int nodeType, int deviceFamily);
// Text id of its caption.
unsigned ExtraColumnCaption(int nodeType);

QString ExtraColumnText(const ExtraColumnContext& context, ReferenceTexts& lookups, qint32 key);
