/*
 * Asks a question and ends with the number of the pressed button as the dialog's result. The
 * constructor gives each button its number twice: the click handler passes it to done(), and the
 * answer property lets button() find the button again.
 */
#include "CDlgFourButtons.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CDlgFourButtons::CDlgFourButtons(const QString& question, QWidget* parent) : QDialog(parent)
{
    auto* text = new QLabel(question, this);
    text->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::YesToAll
                                             | QDialogButtonBox::NoToAll | QDialogButtonBox::Cancel,
                                         this);
    const std::pair<QDialogButtonBox::StandardButton, int> answers[] = {
        {QDialogButtonBox::Yes, Yes}, {QDialogButtonBox::No, No}, {QDialogButtonBox::YesToAll, YesToAll},
        {QDialogButtonBox::NoToAll, NoToAll}, {QDialogButtonBox::Cancel, Cancel}};
    for (const auto& [standard, answer] : answers) {
        QPushButton* b = buttons->button(standard);
        b->setProperty("answer", answer);
        // The clicks are connected one by one, because the box's accepted signal would not tell
        // Yes from YesToAll. The number is captured by value, as the loop variable is gone when
        // the click comes.
        connect(b, &QPushButton::clicked, this, [this, answer] { done(answer); });
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(buttons);
}

QAbstractButton* CDlgFourButtons::button(int answer) const
{
    for (QPushButton* b : findChildren<QPushButton*>())
        if (b->property("answer").toInt() == answer)
            return b;
    return nullptr;
}
