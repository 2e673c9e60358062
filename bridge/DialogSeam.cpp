#include "DialogSeam.h"

#include <QFileDialog>
#include <QMessageBox>

QString DialogSeam::openFile(QWidget *parent, const QString &caption, const QString &dir,
                             const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, caption, dir, filter);
}

QString DialogSeam::saveFile(QWidget *parent, const QString &caption, const QString &dir,
                             const QString &filter)
{
    return QFileDialog::getSaveFileName(parent, caption, dir, filter);
}

void DialogSeam::warning(const QString &title, const QString &text)
{
    QMessageBox::warning(nullptr, title, text, QMessageBox::Ok, QMessageBox::NoButton);
}
