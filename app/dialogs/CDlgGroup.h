#pragma once
// The group dialog: name (object-name combo over the group names) and comment of one
// group; new, copied and renamed groups are stored through GroupRecord.
#include "CCBObjektNameOwner.h"
#include "GroupRecord.h"

#include <QDialog>

class CCBObjektName;
class CVisuDoc;
class QLineEdit;

class CDlgGroup : public QDialog, public CCBObjektNameOwner {
    Q_OBJECT
public:
    static constexpr int TemplateId = 13001;
    static constexpr int NameId = 1725;
    static constexpr int CommentId = 1715;

    explicit CDlgGroup(CVisuDoc* doc, QWidget* parent = nullptr);
    ~CDlgGroup() override;

    CCBObjektName* nameCombo() const { return m_name; }
    QLineEdit* commentEdit() const { return m_comment; }
    const GroupRecord& record() const { return m_record; }
    bool modified() const { return m_modified; }

    void accept() override;

    void OnObjSelEndOk(long id, int controlId) override;
    bool OnObjCheckChange(long id, int controlId) override;
    void OnObjEditChange(long id, int controlId) override;
    void OnObjNewObj(long value, int controlId) override;
    void OnObjCopyAsObj(long id, int controlId) override;

private:
    // Shows the row read last.
    void show(const QString& name);
    void initCombo(const QString& name, long id, unsigned short options);

    CVisuDoc* m_doc;
    GroupRecord m_record;
    bool m_modified = false;
    bool m_filling = false;
    unsigned short m_options = 0;
    CCBObjektName* m_name = nullptr;
    QLineEdit* m_comment = nullptr;
};

// Runs the group dialog for the document's current object id: the group's id on OK, else 0.
int OnPropertyGroup(CVisuDoc* doc);
