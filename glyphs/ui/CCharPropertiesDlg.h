#pragma once
// The cell and comment of one character: HORPIXEL, HORBYTES, VERPIXEL and COMMENT,
// checked against the font's limits on OK.
#include <QDialog>

class CPanelFont;
class QLineEdit;

class CCharPropertiesDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int TemplateId = 471;
    enum Control { Comment = 1002, HorPixel = 1012, HorBytes = 1013, VerPixel = 1014 };

    CCharPropertiesDlg(const CPanelFont& font, int code, QWidget* parent = nullptr);

    // The modal result; the values as they stand at the end, also after Cancel.
    int run();
    int horPixel() const { return m_horPixel; }
    int horBytes() const { return m_horBytes; }
    int verPixel() const { return m_verPixel; }
    const QString& comment() const { return m_comment; }

    void accept() override;

private:
    QLineEdit* addNumber(int id, int value);

    const CPanelFont& m_font;
    QString m_comment;
    int m_horPixel = 0;
    int m_horBytes = 0;
    int m_verPixel = 0;
};
