#include "IpAddressEdit.h"

#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>

IpAddressEdit::IpAddressEdit(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    for (int i = 0; i < 4; ++i) {
        if (i)
            layout->addWidget(new QLabel(QStringLiteral("."), this));
        m_octets[i] = new QLineEdit(this);
        m_octets[i]->setValidator(new QIntValidator(0, 255, m_octets[i]));
        m_octets[i]->setMaxLength(3);
        m_octets[i]->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 8);
        m_octets[i]->setAlignment(Qt::AlignCenter);
        // textEdited fires for typing only, so setAddress, setText and clear do not emit
        // addressChanged.
        connect(m_octets[i], &QLineEdit::textEdited, this, &IpAddressEdit::addressChanged);
        layout->addWidget(m_octets[i]);
    }
    layout->addStretch();
}

quint32 IpAddressEdit::address() const
{
    quint32 value = 0;
    // Each step moves the earlier octets up one byte: 192, 168, 0, 1 becomes 0xC0A80001. The bound
    // keeps an octet from spilling into its neighbour.
    for (QLineEdit* octet : m_octets)
        value = (value << 8) | quint32(qBound(0, octet->text().toInt(), 255));
    return value;
}

void IpAddressEdit::setAddress(quint32 address)
{
    for (int i = 0; i < 4; ++i)
        m_octets[i]->setText(QString::number((address >> (8 * (3 - i))) & 0xFF));
}

QString IpAddressEdit::text() const
{
    const quint32 a = address();
    return QStringLiteral("%1.%2.%3.%4").arg(a >> 24).arg((a >> 16) & 0xFF).arg((a >> 8) & 0xFF).arg(a & 0xFF);
}

void IpAddressEdit::setText(const QString& text)
{
    // Read as atoi would: each part's leading number.
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4) {
        clear();
        return;
    }
    quint32 value = 0;
    for (const QString& part : parts) {
        int n = 0;
        for (QChar c : part.trimmed()) {
            if (!c.isDigit())
                break;
            // Capping at every digit keeps long digit runs from overflowing: "300" goes 3, 30,
            // 255. A part without a leading digit counts as 0.
            n = qMin(n * 10 + c.digitValue(), 255);
        }
        value = (value << 8) | quint32(n);
    }
    setAddress(value);
}

void IpAddressEdit::clear()
{
    for (QLineEdit* octet : m_octets)
        octet->clear();
}
