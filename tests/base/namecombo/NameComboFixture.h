#pragma once
// A project with a few analog variables, its name list, and a page that records what
// its object-name combo boxes tell it.
#include "CCBObjektName.h"
#include "CNameList.h"
#include "NameListFixture.h"
#include "TestApplication.h"

#include <QApplication>
#include <QList>
#include <QPair>
#include <QWidget>

// Widgets need the binary's application.
inline void ensureNameComboApplication() { testApplication(); }

class RecordingNamePage : public QWidget, public CCBObjektNameOwner {
public:
    using Call = QPair<int, long>;  // (notification, value)

    void OnObjSelEndOk(long id, int) override { calls.append({UM_OBJ_SELENDOK, id}); }
    bool OnObjCheckChange(long id, int) override
    {
        calls.append({UM_OBJ_CHECKCHANGE, id});
        return unappliedChanges;
    }
    void OnObjEditChange(long id, int) override { calls.append({UM_OBJ_EDITCHANGE, id}); }
    void OnObjNameFocus(long v, int) override { calls.append({UM_OBJNAME_FOCUS, v}); }
    void OnObjNewObj(long v, int) override { calls.append({UM_OBJ_NEWOBJ, v}); }
    void OnObjCopyAsObj(long id, int) override { calls.append({UM_OBJ_COPYASOBJ, id}); }
    void OnObjPropertiesObj(long id, int) override { calls.append({UM_OBJ_PROPERTIESOBJ, id}); }
    void OnObjRenameObj(long id, int) override { calls.append({UM_OBJ_RENAMEOBJ, id}); }
    void OnObjCharMap(long v, int) override { calls.append({UM_OBJ_CHARMAP, v}); }

    // The notifications of one kind.
    QList<long> values(int message) const
    {
        QList<long> found;
        for (const Call& c : calls)
            if (c.first == message)
                found.append(c.second);
        return found;
    }

    QList<Call> calls;
    bool unappliedChanges = false;
};

struct NameComboApplicationFirst {
    NameComboApplicationFirst() { ensureNameComboApplication(); }
};

class NameComboFixture : private NameComboApplicationFirst, public ProjectFixture {
protected:
    void SetUp() override
    {
        ensureNameComboApplication();
        ProjectFixture::SetUp();
        CDaoUserRecordset set(VAMIB_Def, db.get());
        addVariables(set, {{5, "Motor"}, {9, "Valve"}, {12, "Lamp"}});
        list.Init(VAMIB_Def, db.get());
        combo = new CCBObjektName(&page);
    }
    void TearDown() override
    {
        delete combo;
        ProjectFixture::TearDown();
    }

    // The text id of the last message box ("Warning 51222" gives 51222); 0 when none.
    unsigned lastMessage() const
    {
        if (prompts.prompts().isEmpty())
            return 0;
        return prompts.prompts().last().caption.section(u' ', -1).toUInt();
    }

    // Picks entry text as the user would.
    void pick(const QString& text)
    {
        const int index = combo->findText(text, Qt::MatchFixedString);
        ASSERT_GE(index, 0) << text.toStdString();
        combo->setCurrentIndex(index);
        combo->OnSelchange();
    }

    CNameList list;
    RecordingNamePage page;
    CCBObjektName* combo = nullptr;
};
