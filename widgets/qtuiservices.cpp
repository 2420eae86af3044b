/*
 * Implements UiServices with modal Qt dialogs. Every box and dialog is parented to the window
 * parentWindow finds at the moment of the call, and each call blocks until the dialog is closed.
 * The file and folder pickers take their starting folder from DialogFolder and report the chosen
 * path back to it.
 */
#include "qtuiservices.h"

#include "dialogfolder.h"
#include "reportdialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QWidget>

QWidget *QtUiServices::parentWindow()
{
    // A modal dialog in front wins over the active window, so boxes open above it; with no active
    // window the result is null and the box opens without a parent.
    if (QWidget *w = QApplication::activeModalWidget())
        return w;
    return QApplication::activeWindow();
}

void QtUiServices::box(int icon, const QString &caption, const QString &text, const QString &details)
{
    QMessageBox b(QMessageBox::Icon(icon), caption, text, QMessageBox::Ok, parentWindow());
    if (!details.isEmpty())
        b.setDetailedText(details);
    b.exec();
}

void QtUiServices::info(const QString &text, const QString &details)
{
    box(QMessageBox::Information, applicationTitle(), text, details);
}

void QtUiServices::message(const QString &text, const QString &caption, const QString &details)
{
    box(QMessageBox::Information, caption, text, details);
}

void QtUiServices::error(const QString &text, const QString &details)
{
    box(QMessageBox::Critical, applicationTitle(), text, details);
}

bool QtUiServices::yesNo(const QString &text, const QString &caption)
{
    // Yes is the default button; any answer but Yes, closing the box included, gives false.
    return QMessageBox::question(
               parentWindow(), caption, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
        == QMessageBox::Yes;
}

bool QtUiServices::okCancel(const QString &text, const QString &caption)
{
    return QMessageBox::question(
               parentWindow(), caption, text, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok)
        == QMessageBox::Ok;
}

QString QtUiServices::openFileName(const QString &caption, const QString &dir, const QString &filter)
{
    const QString file = QFileDialog::getOpenFileName(parentWindow(), caption, DialogFolder::start(dir), filter);
    // Called with the result whether or not the dialog was cancelled, in which case the name is
    // empty.
    DialogFolder::remember(file);
    return file;
}

QString QtUiServices::folderName(const QString &caption, const QString &dir)
{
    const QString folder = QFileDialog::getExistingDirectory(parentWindow(), caption, DialogFolder::start(dir));
    DialogFolder::remember(folder);
    return folder;
}

void QtUiServices::showReport(Report &report)
{
    showPreviewDialog(report, parentWindow());
}

void QtUiServices::designReport(Report &report)
{
    showDesignerDialog(report, parentWindow());
}
