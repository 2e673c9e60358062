/*
 * Shows the platform's file dialogs and message boxes on behalf of the DialogSeam interface. Every
 * dialog is built without a Qt parent, made application-modal, and tied to the caller's top-level
 * window through keepAbove before exec. confirm and choose share askIn for their text layout and
 * differ only in how their buttons are set up and how the clicked button is turned into a result.
 * runFileDialog serves both file methods, with the accept mode deciding whether the file must
 * already exist.
 */
#include "DialogSeam.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>
#include <QWindow>

namespace {

// The window is translucent with "background:transparent", which a child
// dialog would inherit and show black; the dialog is therefore a window of
// its own in the desktop's standard look, kept above the program's window.
// Above the program's window, in the desktop's look (see runFileDialog).
void keepAbove(QWidget *dialog, QWidget *parent)
{
    if (!parent)
        return;
    // winId forces the native window to exist, so windowHandle() is not null when the transient
    // parent is set.
    dialog->winId();
    if (QWindow *owner = parent->window()->windowHandle())
        dialog->windowHandle()->setTransientParent(owner);
}

QString runFileDialog(QWidget *parent, QFileDialog::AcceptMode mode, const QString &caption,
                      const QString &dir, const QString &filter)
{
    QFileDialog dialog(nullptr, caption, dir, filter);
    dialog.setAcceptMode(mode);
    // Opening requires an existing file; saving accepts any name, including a new one.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    dialog.setWindowModality(Qt::ApplicationModal);
    keepAbove(&dialog, parent);
    // A cancel, or an accept with no selection, both give the empty string the callers check for.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

// The question itself leads the box as well as its title bar, which some
// desktops do not show on dialogs.
void askIn(QMessageBox &box, const QString &title, const QString &text)
{
    box.setWindowTitle(title);
    box.setTextFormat(Qt::PlainText);
    box.setText(title);
    box.setInformativeText(text);
}

} // namespace

QString DialogSeam::openFile(QWidget *parent, const QString &caption, const QString &dir,
                             const QString &filter)
{
    return runFileDialog(parent, QFileDialog::AcceptOpen, caption, dir, filter);
}

QString DialogSeam::saveFile(QWidget *parent, const QString &caption, const QString &dir,
                             const QString &filter)
{
    return runFileDialog(parent, QFileDialog::AcceptSave, caption, dir, filter);
}

void DialogSeam::warning(const QString &title, const QString &text)
{
    // No parent and no default button, so Enter does not dismiss the warning by chance.
    QMessageBox::warning(nullptr, title, text, QMessageBox::Ok, QMessageBox::NoButton);
}

bool DialogSeam::confirm(QWidget *parent, const QString &title, const QString &text,
                         const QString &action, const QString &cancel)
{
    QMessageBox box(QMessageBox::Question, title, QString(), QMessageBox::NoButton);
    askIn(box, title, text);
    QPushButton *yes = box.addButton(action, QMessageBox::AcceptRole);
    QPushButton *no = box.addButton(cancel, QMessageBox::RejectRole);
    // Cancel is both the default and the Esc button, so a stray Enter or Esc never replaces the
    // settings.
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.setWindowModality(Qt::ApplicationModal);
    keepAbove(&box, parent);
    box.exec();
    // Closing the window without a click gives no clickedButton equal to yes, so the answer is
    // false.
    return box.clickedButton() == yes;
}

int DialogSeam::choose(QWidget *parent, const QString &title, const QString &text,
                       const QStringList &answers)
{
    // With no answers nothing is shown at all.
    if (answers.isEmpty())
        return -1;
    QMessageBox box(QMessageBox::Question, title, QString(), QMessageBox::NoButton);
    askIn(box, title, text);
    QList<QPushButton *> buttons;
    for (int i = 0; i < answers.size(); ++i) {
        const bool last = i == answers.size() - 1;
        // The first answer gets the accept role, the last the reject role, and any answer in
        // between the destructive role; three answers give Accept, Destructive and Reject.
        const auto role = i == 0 ? QMessageBox::AcceptRole
                                 : (last ? QMessageBox::RejectRole : QMessageBox::DestructiveRole);
        buttons.append(box.addButton(answers.at(i), role));
    }
    box.setDefaultButton(buttons.constFirst());
    box.setEscapeButton(buttons.constLast());
    box.setWindowModality(Qt::ApplicationModal);
    keepAbove(&box, parent);
    box.exec();
    const int chosen = buttons.indexOf(static_cast<QPushButton *>(box.clickedButton()));
    // A click that matches none of the buttons falls back to the last answer, the same as Esc.
    return chosen >= 0 ? chosen : int(answers.size()) - 1;
}
