/*
 * Drives the real Qt dialogs behind QtUserPrompts without a person. A prompt call blocks in its
 * own event loop, so a test first arms whenModal, directly or through press or closeBox, and then
 * makes the call. The timer fires inside that loop, inspects or answers the dialog and so lets the
 * call return; what it saw reaches the test through captured references. The last test needs none
 * of this, as it shows its file dialog without blocking.
 */
#include "QtUserPrompts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>
#include <QTemporaryDir>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include "TestApplication.h"

namespace {

// Widgets need a QApplication, so the fixture calls this once before its first test.
QApplication& app()
{
    return testApplication();
}

// Acts on the modal dialog once it is up, so no test waits on a person.
void whenModal(std::function<void(QWidget*)> act)
{
    // On the heap because whenModal returns before the dialog opens; the timer has to live on into
    // the prompt's event loop.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            // Stopped before act runs, because act may open a further dialog with its own event
            // loop, and another tick would then act on that one. deleteLater is needed since this
            // code is still running from the timer's own signal.
            timer->stop();
            timer->deleteLater();
            act(modal);
        }
    });
    timer->start(5);
}

void press(QMessageBox::StandardButton which)
{
    whenModal([which](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        // A wrong dialog is closed as well as reported. Otherwise the prompt call would go on
        // blocking and the test would hang instead of failing.
        if (!box || !box->button(which)) {
            ADD_FAILURE() << "no such box or button";
            w->close();
            return;
        }
        box->button(which)->click();
    });
}

void closeBox()
{
    whenModal([](QWidget* w) { w->close(); });
}

class QtPrompts : public ::testing::Test {
protected:
    static void SetUpTestSuite() { app(); }
    QtUserPrompts m_prompts;
};

}  // namespace

TEST_F(QtPrompts, AQuestionDuringAWaitShowsTheArrowAndTheWaitComesBack)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Stands for "no override cursor", so it must differ from both the arrow and the wait cursor.
    Qt::CursorShape whileAsked = Qt::BlankCursor;
    whenModal([&whileAsked](QWidget* w) {
        whileAsked = QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::BlankCursor;
        w->close();
    });
    m_prompts.messageBox(QStringLiteral("Caption"), QStringLiteral("Overwrite?"), MessageBox::OkCancel);
    EXPECT_EQ(whileAsked, Qt::ArrowCursor);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Takes off the one cursor this test pushed. If nothing is left after that, the prompt removed
    // exactly what it had added.
    QApplication::restoreOverrideCursor();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(QtPrompts, ButtonsAnswerWithWindowsIds)
{
    // want is the id the caller of messageBox gets, not Qt's value for the pressed button.
    struct Case {
        unsigned type;
        QMessageBox::StandardButton press;
        int want;
    };
    const Case cases[] = {
        {MessageBox::Ok, QMessageBox::Ok, Answer::Ok},
        {MessageBox::OkCancel, QMessageBox::Cancel, Answer::Cancel},
        {MessageBox::YesNo, QMessageBox::Yes, Answer::Yes},
        {MessageBox::YesNoCancel, QMessageBox::No, Answer::No},
        {MessageBox::RetryCancel, QMessageBox::Retry, Answer::Retry},
        {MessageBox::AbortRetryIgnore, QMessageBox::Ignore, Answer::Ignore},
    };
    for (const Case& c : cases) {
        press(c.press);
        EXPECT_EQ(m_prompts.messageBox(QStringLiteral("Caption"), QStringLiteral("Text"), c.type), c.want) << c.type;
    }
}

TEST_F(QtPrompts, ClosingTheBoxCancelsOrSaysNo)
{
    struct Case {
        unsigned type;
        int want;
    };
    // What closing means depends on the buttons: Cancel where there is one, No where there are
    // only Yes and No, and Ok where there is no other answer.
    for (const Case c : {Case{MessageBox::Ok, Answer::Ok}, Case{MessageBox::OkCancel, Answer::Cancel},
                         Case{MessageBox::YesNo, Answer::No}, Case{MessageBox::YesNoCancel, Answer::Cancel}}) {
        closeBox();
        EXPECT_EQ(m_prompts.messageBox(QStringLiteral("Caption"), QStringLiteral("Text"), c.type), c.want) << c.type;
    }
}

TEST_F(QtPrompts, BoxShowsCaptionIconAndDefaultButton)
{
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QAbstractButton* defaultButton = nullptr;
    QAbstractButton* noButton = nullptr;
    // Capturing locals by reference works because messageBox does not return until this has run.
    whenModal([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (!box) {
            ADD_FAILURE() << "not a message box";
            w->close();
            return;
        }
        title = box->windowTitle();
        icon = box->icon();
        defaultButton = box->defaultButton();
        noButton = box->button(QMessageBox::No);
        // Only ends the call; the answer is not checked here.
        box->button(QMessageBox::Yes)->click();
    });
    m_prompts.messageBox(QStringLiteral("Error 5646"), QStringLiteral("Text"),
                         MessageBox::YesNo | MessageBox::IconError | MessageBox::DefaultButton2);
    EXPECT_EQ(title, QStringLiteral("Error 5646"));
    EXPECT_EQ(icon, QMessageBox::Critical);
    // DefaultButton2 picks the second button, which is No in a YesNo box. The pointers are
    // compared but not followed, as the box need not exist any more.
    EXPECT_EQ(defaultButton, noButton);
}

TEST_F(QtPrompts, PasswordReturnsTheTextOnlyWhenAccepted)
{
    whenModal([](QWidget* w) {
        auto* dialog = qobject_cast<QInputDialog*>(w);
        if (!dialog) {
            ADD_FAILURE() << "not an input dialog";
            w->close();
            return;
        }
        EXPECT_EQ(dialog->textEchoMode(), QLineEdit::Password);
        dialog->setTextValue(QStringLiteral("secret"));
        dialog->accept();
    });
    bool ok = false;
    EXPECT_EQ(m_prompts.password(QStringLiteral("Login"), QStringLiteral("Password"), &ok), QStringLiteral("secret"));
    EXPECT_TRUE(ok);

    // ok is still true from the accepted dialog, so the check below shows that a rejected one
    // clears it.
    whenModal([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
    EXPECT_TRUE(m_prompts.password(QStringLiteral("Login"), QStringLiteral("Password"), &ok).isEmpty());
    EXPECT_FALSE(ok);
}

// Save onto an existing file: Qt's own replace question only where the caller has none.
// The dialog opens at a size that shows its columns and keeps the size the user gave it.
TEST_F(QtPrompts, SaveDialogAsksBeforeReplacingOnlyWhenTheCallerDoesNot)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString existing = dir.filePath("Plant.mdb");
    // An empty file is enough: the replace question depends on the name being taken, not on the
    // content.
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    // The order matters: the pass without the question comes first and leaves the dialog at 1000
    // by 640, which the second pass expects as its opening size.
    for (const bool askOverwrite : {false, true}) {
        bool questionShown = false;
        QSize shownSize;
        // The replace question, if any, comes up over the file dialog.
        QTimer questionWatch;
        // whenModal acts once and is spent on the file dialog, so the question needs a timer of
        // its own. It keeps ticking while no message box is active and, being local, ends with the
        // pass.
        QObject::connect(&questionWatch, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            questionWatch.stop();
            questionShown = true;
            // Yes lets the save go through, so the same path is expected with and without the
            // question.
            if (box->button(QMessageBox::Yes))
                box->button(QMessageBox::Yes)->click();
            else
                box->close();
        });
        whenModal([&](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            if (!dialog) {
                ADD_FAILURE() << "not a file dialog";
                w->close();
                return;
            }
            shownSize = dialog->size();
            dialog->resize(1000, 640);
            // Must start before accept, which may block in the question's event loop; started
            // afterwards, the timer would come too late to answer it.
            questionWatch.start(5);
            // Called by name because accept is protected in QFileDialog.
            QMetaObject::invokeMethod(dialog, "accept");
        });
        // At first the size that shows the columns; then the size the user left it at.
        const QSize expectedSize = QtUserPrompts::fileDialogSize();
        EXPECT_GE(expectedSize.width(), QtUserPrompts::defaultFileDialogSize().width());
        const QString chosen = m_prompts.saveFileName(QStringLiteral("Save as"), existing,
                                                      QStringLiteral("Projects (*.mdb)"), askOverwrite);
        EXPECT_EQ(chosen, existing) << askOverwrite;
        EXPECT_EQ(questionShown, askOverwrite);
        EXPECT_EQ(shownSize, askOverwrite ? QSize(1000, 640) : expectedSize);
    }
}

TEST_F(QtPrompts, ABoxOpensOverThePromptOwnerEvenWhenAnotherWindowIsActive)
{
    QWidget active;
    QWidget onTop(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
    active.show();
    onTop.show();
    // Makes the other window the active one, so that onTop can become the parent only through
    // PromptOwner.
    QApplication::setActiveWindow(&active);
    QWidget* parentOfBox = nullptr;
    const auto openBox = [&] {
        whenModal([&parentOfBox](QWidget* w) {
            parentOfBox = w->parentWidget();
            w->close();
        });
        m_prompts.messageBox(QStringLiteral("Done"), QStringLiteral("Downloaded."), MessageBox::IconInformation);
    };
    {
        const PromptOwner owner(&onTop);
        openBox();
        EXPECT_EQ(parentOfBox, &onTop);
    }
    // Once the owner's scope ends, the active window is the parent again.
    EXPECT_EQ(promptOwner(), nullptr);
    openBox();
    EXPECT_NE(parentOfBox, &onTop);
}

TEST_F(QtPrompts, TheFileListShowsItsColumnsWhole)
{
    QTemporaryDir folder;
    // The long name makes the name column ask for much room, which could squeeze the other columns
    // or push them out of view.
    QFile file(folder.filePath(QStringLiteral("A project with a rather long file name of its own.mdb")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    auto dialog = QtUserPrompts::makeFileDialog(nullptr, QtUserPrompts::FileDialogKind::Open, QStringLiteral("Open"),
                                                folder.path(), QStringLiteral("Projects (*.mdb)"));
    dialog->setViewMode(QFileDialog::Detail);
    dialog->show();
    // Lets the pending layout and resize events run, since the column widths read below are not
    // settled before that.
    QApplication::processEvents();
    // Qt's own file dialog gives its detail view this object name. Without that view there are no
    // columns to measure, so the test stops.
    auto* list = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_TRUE(list);
    QHeaderView* header = list->header();
    ASSERT_GE(header->count(), 4);
    for (int column = 0; column < header->count(); ++column) {
        const QString title = header->model()->headerData(column, Qt::Horizontal).toString();
        // Each column must be at least as wide as its title in the header's own font.
        EXPECT_GE(header->sectionSize(column), header->fontMetrics().horizontalAdvance(title)) << column;
    }
    // All columns together must fit the visible width, with one pixel of tolerance: in a viewport
    // 600 wide, a header of 601 passes and 602 fails.
    EXPECT_LE(header->length(), list->viewport()->width() + 1) << "no column pushed out of sight";
}
