#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace testsupport {

// The printer dialog now running; a failure, and whatever else runs closed, when it is not.
inline QPrintDialog* shownPrinterDialog()
{
    auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) {
        ADD_FAILURE() << "no printer dialog";
        if (QWidget* other = QApplication::activeModalWidget())
            other->close();
    }
    return dialog;
}

// Presses the printer dialog's real Print button (or Enter in its file
// field), as the user does, once the dialog runs, after typing `typed` over
// the file field unless it is empty; answers every message box that comes
// up, also after the dialog closed, with `answer` where it offers it (No
// unless set), and records its text; then ends the dialog if it is still
// open.
struct PrintPressed {
    QStringList told;
    bool stayedOpen = false;
    QTimer answerer;
    QMessageBox::StandardButton answer = QMessageBox::No;
};

inline void pressPrintOnceShown(PrintPressed& pressed, bool byEnter, const QString& typed = {})
{
    QObject::connect(&pressed.answerer, &QTimer::timeout, [&pressed] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        pressed.told.append(box->text());
        if (QAbstractButton* chosen = box->button(pressed.answer))
            chosen->click();
        else
            box->accept();
    });
    pressed.answerer.start(10);
    QTimer::singleShot(0, [&pressed, byEnter, typed] {
        QPrintDialog* dialog = shownPrinterDialog();
        if (dialog == nullptr)
            return;
        QAbstractButton* print = nullptr;
        for (auto* box : dialog->findChildren<QDialogButtonBox*>())
            for (QAbstractButton* button : box->buttons())
                if (box->isVisible() && box->buttonRole(button) == QDialogButtonBox::AcceptRole)
                    print = button;
        auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
        if (print == nullptr || field == nullptr || !field->isEnabled()) {
            ADD_FAILURE() << "no Print button or no file field to print to";
            dialog->reject();
            return;
        }
        if (!typed.isEmpty()) {
            field->clear();
            if (typed.size() > 1000) {
                // A path this long is pasted; typed, each key costs as much as the text so far.
                QGuiApplication::clipboard()->setText(typed);
                QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
            } else {
                // Key by key; a letter beyond ASCII as the key a keyboard layout gives it.
                for (const QChar letter : typed) {
                    if (letter.unicode() < 0x80)
                        QTest::keyClick(field, static_cast<char>(letter.unicode()));
                    else
                        QTest::sendKeyEvent(QTest::Click, field, static_cast<Qt::Key>(letter.toUpper().unicode()),
                                            QString(letter), Qt::NoModifier);
                }
            }
            EXPECT_EQ(field->text(), typed) << "the file field does not hold what was typed";
        }
        if (byEnter)
            QTest::keyClick(field, Qt::Key_Return);
        else
            QTest::mouseClick(print, Qt::LeftButton);
        pressed.stayedOpen = dialog->isVisible();
        if (pressed.stayedOpen)
            dialog->reject();
    });
}

} // namespace testsupport
