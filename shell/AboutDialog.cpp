/*
 * Builds a standard dialog from a Facts value as a form of selectable plain-text rows, with a
 * button row beneath. Every label and button text is looked up in the language pack by key, with
 * the English given beside it. aboutFacts() gathers the facts from the running view and keyboard
 * status. Its diagnostics closure keeps a reference to status and runs only when Copy is clicked.
 */
#include "AboutDialog.h"

#include "DeviceBytes.h"
#include "Diagnostics.h"
#include "FocusSource.h"
#include "Placeholders.h"
#include "myQQuickView.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {
QString textOf(const QHash<QString, QString> &translated, const char *key, const char *english)
{
    return packSentence(translated, QLatin1String(key), QString::fromUtf8(english));
}

QLabel *valueLabel(const QString &text, const QString &name)
{
    auto *label = new QLabel(text);
    label->setObjectName(name);
    label->setWordWrap(true);
    // Selectable so a user can copy a version or path into a report; plain text so a path holding
    // < or & shows as written.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setTextFormat(Qt::PlainText);
    return label;
}
} // namespace

AboutDialog::AboutDialog(const Facts &facts, const QHash<QString, QString> &translated, QWidget *parent)
    : QDialog(parent), userFiles(facts.userFiles)
{
    setObjectName(QStringLiteral("aboutDialog"));
    setWindowTitle(textOf(translated, "aboutTitle", "About Korvan Gaming Keyboard"));
    const QString unknown = textOf(translated, "aboutUnknown", "not read yet");

    auto *form = new QFormLayout;
    form->addRow(textOf(translated, "aboutProgram", "Program version"),
                 valueLabel(facts.programVersion, QStringLiteral("programVersion")));
    form->addRow(textOf(translated, "aboutFirmware", "Firmware version"),
                 valueLabel(facts.firmwareVersion ? firmwareVersionText(facts.firmwareVersion) : unknown,
                            QStringLiteral("firmwareVersion")));
    form->addRow(textOf(translated, "aboutLayout", "Layout mode"),
                 valueLabel(facts.firmwareVersion ? QString::number(facts.layoutMode) : unknown,
                            QStringLiteral("layoutMode")));
    form->addRow(textOf(translated, "aboutKeyboard", "Keyboard"),
                 valueLabel(facts.keyboardStatus, QStringLiteral("keyboardStatus")));
    // Optional rows appear only when they have something to say: no focus-source text, no row; no
    // README found, no Manual row.
    if (!facts.focusSource.isEmpty())
        form->addRow(textOf(translated, "aboutFocusSource", "Profiles by application"),
                     valueLabel(facts.focusSource, QStringLiteral("focusSource")));
    form->addRow(textOf(translated, "aboutUserFiles", "Your settings, profiles and macros"),
                 valueLabel(facts.userFiles, QStringLiteral("userFiles")));
    if (!facts.readme.isEmpty())
        form->addRow(textOf(translated, "aboutReadme", "Manual"), valueLabel(facts.readme, QStringLiteral("readme")));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    buttons->button(QDialogButtonBox::Close)->setText(textOf(translated, "aboutClose", "Close"));
    QPushButton *open = buttons->addButton(textOf(translated, "aboutOpenFolder", "Open the folder"),
                                           QDialogButtonBox::ActionRole);
    open->setObjectName(QStringLiteral("openUserFiles"));
    // The member copy of the folder is used, so the lambda needs nothing from facts; fromLocalFile
    // turns the absolute path into a file URL for the desktop to open.
    connect(open, &QPushButton::clicked, this,
            [this] { QDesktopServices::openUrl(QUrl::fromLocalFile(userFiles)); });
    QPushButton *guide = buttons->addButton(textOf(translated, "aboutGuide", "Show the first-start guide"),
                                            QDialogButtonBox::ActionRole);
    guide->setObjectName(QStringLiteral("showGuide"));
    // The signal goes out before accept() closes the dialog, so its handlers run while the dialog
    // still exists.
    connect(guide, &QPushButton::clicked, this, [this] {
        emit guideRequested();
        accept();
    });
    if (facts.diagnostics) {
        QPushButton *copy = buttons->addButton(textOf(translated, "aboutCopyDiagnostics", "Copy diagnostics"),
                                               QDialogButtonBox::ActionRole);
        copy->setObjectName(QStringLiteral("copyDiagnostics"));
        const QString copied = textOf(translated, "commandCopied", "Copied.");
        // The lambda holds its own copy of the std::function, and the text is made at each click,
        // not when the dialog opens; the button's new text is the only confirmation and stays
        // after.
        connect(copy, &QPushButton::clicked, this, [copy, copied, make = facts.diagnostics] {
            QGuiApplication::clipboard()->setText(make());
            copy->setText(copied);
        });
    }
    // Only the Close button has the reject role; the action-role buttons emit clicked alone and
    // leave the dialog open, except the guide button's own accept().
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    setMinimumWidth(520);
}

AboutDialog::Facts aboutFacts(const myQQuickView &view, const KeyboardStatus &status)
{
    AboutDialog::Facts facts;
    facts.programVersion = QCoreApplication::applicationVersion();
    facts.firmwareVersion = view.firmwareVersion();
    facts.layoutMode = view.firmwareLayoutMode();
    facts.keyboardStatus = status.text(view.statusTexts());
    facts.focusSource = currentFocusSourceStatus().text(view.statusTexts());
    // Made absolute so the row and Open the folder both carry a full path even if the root is
    // relative.
    facts.userFiles = QFileInfo(view.userFilesRoot()).absoluteFilePath();
    // Looked for beside the executable only; when absent, readme stays empty and the Manual row is
    // left out.
    const QString readme = QCoreApplication::applicationDirPath() + QStringLiteral("/README.md");
    if (QFileInfo::exists(readme))
        facts.readme = readme;
    // Captures status by reference: it is read at click time, not now.
    facts.diagnostics = [&status] { return diagnosticsText(status); };
    return facts;
}
