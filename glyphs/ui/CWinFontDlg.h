#pragma once
// The choice of an installed scalable font for a new panel font: face, height, styles and
// the fixed-width flag; the width is the widest character rounded up to a panel cell.
#include <QDialog>
#include <QFont>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;

class CWinFontDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int TemplateId = 132;
    enum Control {
        FaceNames = 1021,
        Height = 1025,
        Width = 1024,
        Italic = 1034,
        StrikeOut = 1033,
        Underline = 1032,
        Bold = 1035,
        FixedWidth = 1714,
        Preview = 1001,
    };
    static constexpr int SizeMin = 6;
    static constexpr int SizeMax = 40;

    explicit CWinFontDlg(QWidget* parent = nullptr);

    // 1 on OK, 2 on Cancel.
    int run();
    void accept() override;

    // The widest advance rounded up until it divides by 8, 6 or 7.
    static int CellWidthOf(int widestAdvance);
    // The scalable families of the font database, in its order.
    static QStringList ScalableFaces();

    QString faceName() const { return m_faceName; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    bool italic() const { return m_italic; }
    bool underline() const { return m_underline; }
    bool strikeOut() const { return m_strikeOut; }
    bool bold() const { return m_bold; }
    bool fixedWidth() const { return m_fixedWidth; }

private:
    void rebuildPreview();

    QListWidget* m_faces;
    QLineEdit* m_heightEdit;
    QLineEdit* m_widthEdit;
    QCheckBox* m_italicBox;
    QCheckBox* m_strikeOutBox;
    QCheckBox* m_underlineBox;
    QCheckBox* m_boldBox;
    QCheckBox* m_fixedBox;
    QLabel* m_preview;

    QString m_faceName;
    int m_width = 0;
    int m_height = 16;
    bool m_italic = false;
    bool m_underline = false;
    bool m_strikeOut = false;
    bool m_bold = false;
    bool m_fixedWidth = false;
    bool m_initialised = false;
};
