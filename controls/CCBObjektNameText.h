#pragma once
// The group field of the property pages: the engineer types a group name freely. Storing
// the page creates a name-only record (VGROUP) for a name that does not exist yet and
// moves one use from the previously stored name to the new one, in one transaction.
#include "CCBObjektName.h"

class CVisuDoc;

class CCBObjektNameText : public CCBObjektName {
    Q_OBJECT
public:
    // The flags the pages bind it with.
    static constexpr unsigned short GroupFlags = 0x0215;

    using CCBObjektName::CCBObjektName;
    // Shows the name; it is the name stored so far.
    void Init(CNameList* list, const QString& name, int controlId, unsigned short options) override;
    using CCBObjektName::Init;

    // 0 done or nothing to do, -1 a database error (nothing changed), else the name
    // list's answer to adding the new record.
    virtual int StoreName(CVisuDoc* document);

    QString m_strStoredName;
};
