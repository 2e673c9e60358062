#include "DialogSeam.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QWidget>
#include <QWindow>

namespace {

// The window is translucent with "background:transparent", which a child
// dialog would inherit and show black; the dialog is therefore a window of
// its own in the desktop's standard look, kept above the program's window.
QString runFileDialog(QWidget *parent, QFileDialog::AcceptMode mode, const QString &caption,
                      const QString &dir, const QString &filter)
{
    QFileDialog dialog(nullptr, caption, dir, filter);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    dialog.setWindowModality(Qt::ApplicationModal);
    if (parent) {
        dialog.winId();   // makes the native window, so it can be given a parent
        if (QWindow *owner = parent->window()->windowHandle())
            dialog.windowHandle()->setTransientParent(owner);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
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
    QMessageBox::warning(nullptr, title, text, QMessageBox::Ok, QMessageBox::NoButton);
}
