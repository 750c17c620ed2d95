#pragma once
// The scale of one trend axis: a VSCAL row owned by the trend ([ParentID] = trend id),
// [ScalID] 1 X, 2 Y1, 3 Y2. The scale record's store and delete move the limit
// variables' uses.
#include "CScaleRecord.h"

class CTrendAxisScale : public CScaleRecord {
public:
    CTrendAxisScale(EditorDocument* document, qint32 ownerId) : CScaleRecord(document, ownerId) {}
    void setOwner(qint32 ownerId)
    {
        m_nParentId = ownerId;
        m_rec.ParentID = ownerId;
    }
};
