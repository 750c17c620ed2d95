#pragma once
// Creates a new white bitmap file of a chosen size and colour depth in a picture folder.
#include <QDialog>

class QLineEdit;
class QRadioButton;
class QSpinBox;

class CDlgPictureFile : public QDialog {
    Q_OBJECT
public:
    CDlgPictureFile(const QString& folder, int height, int width, QWidget* parent = nullptr);

    // The name as entered, without the folder.
    QString GetFileName() const { return m_strFileName; }
    // OK: checks the values, asks before replacing a file and writes it; false keeps the
    // dialog open.
    bool OnOK();

    QLineEdit* nameEdit() const { return m_name; }
    QSpinBox* widthEdit() const { return m_width; }
    QSpinBox* heightEdit() const { return m_height; }
    QRadioButton* depthButton(int bits) const;

    void accept() override;

private:
    void exchange();

    int m_nBits = 4;
    QString m_strFolder;
    int m_nHeight;
    QString m_strFileName = QStringLiteral("UNTITLED.BMP");
    int m_nWidth;
    QLineEdit* m_folder;
    QLineEdit* m_name;
    QSpinBox* m_width;
    QSpinBox* m_height;
    QRadioButton* m_depth[4];
};
