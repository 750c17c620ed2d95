#pragma once
// The scaling of an analog variable without windows: four scaling values, each a number or
// another analog variable, kept as one VFUNCT row of the variable made from one of four
// fixed definition files (graphic panels "Fix_scal.fct" and "Scaling.fct", visualisation
// panels "Lin_para.fct" and "Lin_var.fct"). The row's parameter string lays the fields
// out per family and variant; references to other variables are counted on VAMIB.
// CPageScaleAmib shows it; the analog variable sheet reaches it as its ScalingPage.
#include "SchemaPages.h"
#include "SheetPages.h"

#include <QString>

#include <array>
#include <vector>
#include <functional>

struct ScalingField {
    bool variable = false;
    QString number;  // as typed, when not a variable
    qint32 id = 0;   // the variable
    QString name;
};
using ScalingFields = std::array<ScalingField, 4>;

class ScaleAmibModel : public ScalingPage {
public:
    enum Text : unsigned {
        TextVariableNotAllowed = 7222,
        TextNumberNotAllowed = 7223,
        TextOutOfRange = 7224,
        TextZeroOrEqual = 7225,
        TextCaption = 51553,
    };
    static constexpr int NoNumber = 0xFFFF;

    ScaleAmibModel() = default;

    // ScalingPage
    void Init(CVisuDoc* doc) override;
    int ReadScaling(qint32 fktId) override;
    int Load(qint32 fktId) override;
    bool ScalingPresent() const override { return m_present; }
    int Check() override;
    int StoreScaling(qint32 id) override;
    int DeleteScaling(qint32 scalingId) override;
    qint32 LoadedRowId() const override { return m_row.ID; }
    void SetDataType(int type) override { m_dataType = type; }
    void RollBack() override;

    // The layouts, per family (2, 3) and variant (1, 2); self is the scaled variable.
    static QString BuildString(int family, int variant, const ScalingFields& fields, int last, qint32 self);
    // A missing token reads as a constant 0.
    static void ParseString(int family, int variant, const QString& text, ScalingFields& fields, int* last);
    // Bits per field: 0x40/0x80 field 0 number/variable, 0x10/0x20 field 1, 0x04/0x08
    // field 2, 0x01/0x02 field 3.
    static unsigned AllowedKinds(int family, int variant);
    // The definition parameter holding a field's value and its limits; 0 for none.
    static int RangeParameter(int family, int variant, int field);
    static QString FileName(int family, int variant);
    // The function numbers of every family's scaling files found for the document: rows of
    // these numbers belong to the scaling page, never to the function page.
    static std::vector<qint32> ScalingNumbers(CVisuDoc* doc);

    // The window exists: Check and StoreScaling work only then.
    void setWindow(bool on) { m_window = on; }
    bool windowCreated() const { return m_window; }

    int family() const { return m_family; }
    void setFamily(int family) { m_family = family; }
    int variant() const { return m_variant; }
    void SetVariant(int variant);
    bool FieldVisible(int field) const;
    bool FieldAllowsNumber(int field) const;
    bool FieldAllowsVariable(int field) const;
    const ScalingFields& fields() const { return m_fields; }
    // A number typed (not a variable) or a variable by id.
    void SetFieldNumber(int field, const QString& text);
    void SetFieldVariable(int field, qint32 id, const QString& name);
    // Bits 0..3: the events of the scaling function.
    int events() const { return m_events; }
    void SetEvents(int events);
    int lastValue() const { return m_last; }
    void SetLastValue(int value);
    qint32 number(int family, int variant) const;
    const svFUNCT& row() const { return m_row; }
    const QString& storedString() const { return m_readString; }
    qint32 variableId() const { return m_varId; }

    // The failed field and message of the last Check (-1 and 0 when none).
    int failedField() const { return m_failedField; }
    unsigned failedMessage() const { return m_failedMessage; }
    bool modified() const { return m_modified; }
    void setModified(bool on = true) { m_modified = on; }

    // After a Load the window fills its controls again.
    std::function<void()> onLoaded;
    // A check failed on a field (-1: no field): the window shows it.
    std::function<void(int field)> onCheckFailed;

private:
    QString functionFile(int family, int variant) const;
    void fail(int field, unsigned message, const QString& min = QString(), const QString& max = QString());
    void moveUses(const QString& text, int delta);

    CVisuDoc* m_doc = nullptr;
    QString m_programFolder;
    QString m_installedFolder;
    int m_family = 0;
    std::array<std::array<qint32, 2>, 5> m_numbers{};
    qint32 m_varId = 0;
    svFUNCT m_row;
    QString m_readString;
    int m_variant = 1;
    ScalingFields m_fields;
    int m_events = 0;
    int m_last = 0;
    int m_dataType = 1;
    bool m_present = false;
    bool m_window = false;
    bool m_modified = false;
    int m_failedField = -1;
    unsigned m_failedMessage = 0;
    // What the last store or delete changed, for a rollback of the sheet's savepoint.
    struct Trail {
        bool set = false;
        svFUNCT row;
        QString readString;
        qint32 varId = 0;
        bool present = false;
    } m_trail;
};
