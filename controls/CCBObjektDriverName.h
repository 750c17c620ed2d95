#pragma once
// The PLC driver of a port, on the PLC driver plug-ins' pages: offers only the drivers
// (VDRIVER) that no port uses yet and whose plug-in supports the project's port type,
// asked through the host's g_GetPlcAnswer each time the list is built.
#include "CCBObjektName.h"

class CVisuDoc;

class CCBObjektDriverName : public CCBObjektName {
    Q_OBJECT
public:
    static constexpr long NoneEntryData = -3;

    using CCBObjektName::CCBObjektName;

    virtual void Init(CVisuDoc* document, CNameList* list, const QString& name, int controlId,
                      unsigned short options);
    using CCBObjektName::Init;

    void GetList() override;
    int Validate(long ownId, CDataExchange* dx) override;

private:
    CVisuDoc* m_pDoc = nullptr;
};
