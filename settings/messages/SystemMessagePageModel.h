#pragma once
// The system message page without windows: one VSYSTEMMSG row with its colour row and
// its text row (one text per language); name, group, comment, priority, text of the
// current language and number. The sheet shows it; the default import uses it as its
// working page without a window.
#include "SchemaMessages.h"
#include "SchemaPages.h"
#include "SchemaProject.h"

#include <QString>

class CVisuDoc;

class SystemMessagePageModel {
public:
    static constexpr int TemplateId = 289;
    static constexpr int IdName = 1123, IdGroup = 1207, IdComment = 1315, IdPrio = 1165, IdText = 1172,
                         IdNumber = 1631;
    static constexpr quint16 NoNumber = 0xFFFF;

    // Binds the page: 0 (state -1).
    int Setup(CVisuDoc* doc);
    // Reads the three rows of id (0: a new message); 0 or -1.
    int Load(qint32 id);
    // Writes colour, text and message rows under id (-1: the loaded id); 0 or -1.
    int Store(qint32 id);
    // Removes the text row and keeps the message row negated with number 0; 0 or -1.
    int Delete(qint32 id);
    // The sheet's load request: the rows of id, a new message cleared to a template.
    int Reload(qint32 id);
    // Save direction of the exchange: 0 accepted, else the message (1 a range, 33004 a
    // used number); *focus gets the control.
    unsigned Exchange(int* focus);
    // Number and priority may change: a new message, or numbers from 300 on.
    bool NumberEditable() const;
    // The device offers number and priority at all (its value at 796).
    bool DeviceAllowsNumber() const;
    // The characters the text may hold (0: no limit).
    int TextLimit() const;
    // After the sheet loaded a template: a new message (or a copy) named typedName.
    void StartNew(const QString& typedName);

    CVisuDoc* document() const { return m_doc; }
    int state() const { return m_state; }
    qint32 messageId() const { return m_id; }
    void setMessageId(qint32 id) { m_id = id; }
    int language() const;

    svSYSTEMMSG record;
    svColor color;
    svSYSTEMMSG_TEXT text;
    QString defaultName;
    // Page values.
    QString name, group, comment, currentText;
    int prio = 0, number = 0;
    quint16 loadedNumber = NoNumber;
    bool newObjectMode = false;

private:
    int readRows(qint32 id);
    void toValues();

    CVisuDoc* m_doc = nullptr;
    int m_state = -2;
    qint32 m_id = 0;
    QString m_storedGroup;
};
