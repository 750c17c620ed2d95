#pragma once
// The scale of a bar graph, a pointer instrument or a trend axis: one VSCAL row whose
// limit texts begin with their type letter ("K" constant, "A" analog object and its id).
// In memory the texts carry no letter; the letters stay in [ScalOplType] and
// [ScalUplType]. Storing moves the analog objects' use counts by what changed since the
// limits were last read or stored.
//
//     CScaleRecord scale(&document, barId);
//     scale.Read(0);                       // the first scale of the bar
//     scale.m_rec.ScalOplType = 'A';       // upper limit: analog object 7
//     scale.m_rec.ScalOpl = "7";
//     scale.Store();                       // object 7 gains one use
#include "ProjectSchema.h"

class EditorDocument;

class CScaleRecord {
public:
    CScaleRecord(EditorDocument* document, qint32 parentId);

    // next 0: the first row of the parent; otherwise the next row. The read's result.
    int Read(int next);
    // 0 written, -1 when the row could not be written (the use counts stay moved then).
    int Store();
    // Releases both limits, detaches the row and reads the default row: 0, else -1.
    // A row without owner or id is left alone (0).
    int Delete();
    // A new scale: no owner, no id, both limits constants.
    void Reset();

    // The analog object a limit refers to now (0 for a constant).
    qint32 upperObject() const { return objectOf(m_rec.ScalOplType, m_rec.ScalOpl); }
    qint32 lowerObject() const { return objectOf(m_rec.ScalUplType, m_rec.ScalUpl); }
    // What the counts were last moved to (by Read or Store).
    qint32 countedUpper() const { return m_nUpperObject; }
    qint32 countedLower() const { return m_nLowerObject; }

    EditorDocument* m_pDocument;
    qint32 m_nParentId;
    svSCAL m_rec;

private:
    static qint32 objectOf(quint8 type, const QString& text);
    void splitLetters();
    void moveUse(qint32 from, qint32 to);

    qint32 m_nUpperObject = 0;
    qint32 m_nLowerObject = 0;
};
