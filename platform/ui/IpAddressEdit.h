#pragma once
// An IPv4 address entry: four octet fields, exchanged as a quint32 with the first octet
// in the highest byte; 0 (0.0.0.0) means no address.
#include <QWidget>

class QLineEdit;

class IpAddressEdit : public QWidget {
    Q_OBJECT
public:
    explicit IpAddressEdit(QWidget* parent = nullptr);
    quint32 address() const;
    void setAddress(quint32 address);
    // "a.b.c.d"; texts that are no address leave the fields empty.
    QString text() const;
    void setText(const QString& text);
    void clear();
    QLineEdit* octet(int index) const { return m_octets[index]; }

signals:
    void addressChanged();

private:
    QLineEdit* m_octets[4] = {};
};
