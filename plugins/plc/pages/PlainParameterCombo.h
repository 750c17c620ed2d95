/*
 * Splits a stored parameter into a kind letter and a text, shows the text for editing and joins
 * both again; the order is preInitParameter, postInitParameter, saveParameter, then
 * storedParameter.
 */
#pragma once
// The driver pages' stand-in where the program offers no parameter combo: an editable list
// that keeps the stored text.
#include "DriverParameterControl.h"

#include <QComboBox>

class PlainParameterCombo final : public QComboBox, public DriverParameterControl {
public:
    explicit PlainParameterCombo(QWidget* parent) : QComboBox(parent) { setEditable(true); }
    QWidget* parameterWidget() override { return this; }
    void preInitParameter(QString& parameter) override
    {
        m_kind = parameter.isEmpty() ? ' ' : char(parameter.at(0).toLatin1());
        // Another first letter counts as unset and its text is dropped: "K12" gives K and "12",
        // "X12" a blank and no text.
        if (m_kind != 'K' && m_kind != 'A')
            m_kind = ' ';
        m_value = m_kind == ' ' ? QString() : parameter.mid(1, 31);
    }
    void initParameter(CVisuDoc*, const QString&, int, unsigned short) override {}
    void postInitParameter() override { setEditText(m_value); }
    int validateParameter(int, int, long, CDataExchange*) override { return 1; }
    void saveParameter() override
    {
        // Kind A keeps its loaded text whatever is typed; otherwise typing 15 yields "K15", and an
        // emptied field yields a single blank.
        if (m_kind != 'A') {
            m_value = currentText().left(31);
            m_kind = m_value.isEmpty() ? ' ' : 'K';
        }
    }
    void updateParameterUseCount() override {}
    QString storedParameter() const override { return QLatin1Char(m_kind) + m_value; }
    char storedKind() const override { return m_kind; }
    void editParameterVariable(int) override {}

private:
    char m_kind = ' ';
    QString m_value;
};
