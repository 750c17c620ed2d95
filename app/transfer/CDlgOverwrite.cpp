/*
 * Shows a modal question about one file and returns the button pressed as an Answer. The path gets
 * native separators and is shortened once, in the constructor; Ask builds the dialog, runs it and
 * reads the answer that a button stored.
 */
#include "CDlgOverwrite.h"

#include "ControlIds.h"
#include "LanguagePack.h"
#include "ModalDialogs.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr unsigned TextCaption = 81300;
constexpr unsigned TextExists = 81301;
constexpr unsigned TextOverwrite = 81302;
constexpr unsigned TextAll = 81303;
constexpr unsigned TextSkip = 81304;

// The part of text from its first separator on (all of it when there is none).
QString fromFirstSeparator(const QString& text)
{
    const qsizetype at = text.indexOf(u'/');
    return at < 0 ? text : text.mid(at);
}

}  // namespace

// The tail starts at a separator where it has one. A local path keeps 3 characters, the dots and
// at most 49 from the end, 55 in all.
QString ShortenOverwritePath(const QString& path)
{
    if (path.size() <= 55)
        return path;
    if (path.startsWith(QStringLiteral("//"))) {
        // A network path keeps its server name.
        const qsizetype i = path.indexOf(u'/', 2);
        // For //server/ i is 8: the first 9 characters stay and the tail comes from the last 44. A
        // server name that reaches position 52 leaves no room for a tail, so the path is cut like
        // a local one.
        if (i >= 0 && i < 52) {
            const QString tail = fromFirstSeparator(path.mid(i).right(52 - i));
            return path.left(i + 1) + QStringLiteral("...") + tail;
        }
    }
    return path.left(3) + QStringLiteral("...") + fromFirstSeparator(path.right(49));
}

CDlgOverwrite::CDlgOverwrite(const QString& path, QWidget* parent)
    : QDialog(parent), m_strFile(ShortenOverwritePath(QDir::toNativeSeparators(path)))
{
    SetDlgCtrlID(this, TemplateId);
    setWindowTitle(loadText(TextCaption));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(loadText(TextExists), this));
    auto* file = new QLabel(m_strFile, this);
    SetDlgCtrlID(file, FileText);
    layout->addWidget(file);
    auto* buttons = new QHBoxLayout;
    const struct {
        unsigned text;
        int id;
        int answer;
    } choices[] = {{TextOverwrite, OverwriteButton, Overwrite}, {TextAll, AllButton, OverwriteAll},
                   {TextSkip, SkipButton, Skip}};
    for (const auto& choice : choices) {
        auto* button = new QPushButton(loadText(choice.text), this);
        SetDlgCtrlID(button, choice.id);
        // Each button accepts the dialog, so the stored number tells them apart; it is captured by
        // value because choices ends with the constructor.
        connect(button, &QPushButton::clicked, this, [this, answer = choice.answer] {
            m_nAnswer = answer;
            accept();
        });
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
}

int CDlgOverwrite::Ask(const QString& path, QWidget* parent)
{
    CDlgOverwrite dialog(path, parent);
    // The result of the run is not needed: a dialog closed without a button still holds Skip.
    RunModal(dialog);
    return dialog.answer();
}
