#pragma once
// The overwrite question (13002): overwrite this file, this and all following, or skip it.
// Closing it any other way skips.
#include <QDialog>

class CDlgOverwrite : public QDialog {
    Q_OBJECT
public:
    static constexpr int TemplateId = 13002;
    enum Answer { Overwrite = 1, OverwriteAll = 2, Skip = 3 };
    enum Control { FileText = 1773, OverwriteButton = 1771, AllButton = 1092, SkipButton = 1772 };

    explicit CDlgOverwrite(const QString& path, QWidget* parent = nullptr);
    int answer() const { return m_nAnswer; }
    QString shownText() const { return m_strFile; }

    // Asks through the modal runner; the answer.
    static int Ask(const QString& path, QWidget* parent = nullptr);

private:
    QString m_strFile;
    int m_nAnswer = Skip;
};

// The path as the question shows it: longer than 55 characters, its middle is cut.
QString ShortenOverwritePath(const QString& path);
