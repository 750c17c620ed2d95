#pragma once
// A line of text drawn with a panel font's display painter, pixel for pixel.
#include "PanelFontPainter.h"

#include <QByteArray>
#include <QWidget>

class PanelTextView : public QWidget {
    Q_OBJECT
public:
    explicit PanelTextView(QWidget* parent = nullptr);

    void setPainter(const PanelFontPainter& painter);
    // Windows codes; empty shows nothing.
    void setCodes(const QByteArray& codes);
    const QByteArray& codes() const { return m_codes; }
    const PanelFontPainter& fontPainter() const { return m_painter; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PanelFontPainter m_painter;
    QByteArray m_codes;
};
