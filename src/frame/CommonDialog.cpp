/*
 * Runs file dialogs and help requests and translates filter strings into Qt's form. ShowOpen and
 * ShowSave both go through show, which packs the request, hands it to the presenter when one is
 * set or else to Qt's dialog, and stores the answer in FileName. The presenter and the last folder
 * are shared by all instances, while FileName and the help settings belong to one. ShowHelp turns
 * its settings into a HelpViewer call and reports a failure.
 */
#include "frame/CommonDialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include "frame/HelpViewer.h"

namespace corvalis {

namespace {

CommonDialog::Presenter& presenter() {
    static CommonDialog::Presenter p;
    return p;
}

// The folder of the file last chosen in any dialog, for the next dialog to
// start in.
QString& lastFolder() {
    static QString folder;
    return folder;
}

std::optional<QString> qtDialog(const CommonDialog::Request& request) {
    QFileDialog dialog(request.parent);
    dialog.setNameFilters(request.nameFilters);
    if (!request.folder.isEmpty()) dialog.setDirectory(request.folder);
    if (request.mode == CommonDialog::Mode::Open) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // The extension follows the filter on show when the name is typed.
        dialog.setDefaultSuffix(CommonDialog::FilterSuffix(dialog.selectedNameFilter()));
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                         [&dialog](const QString& nameFilter) {
                             dialog.setDefaultSuffix(CommonDialog::FilterSuffix(nameFilter));
                         });
    }
    if (!request.fileName.isEmpty()) dialog.selectFile(request.fileName);
    // Leaving with nullopt is what show treats as a cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().first();
}

}  // namespace

bool CommonDialog::ShowOpen(QWidget* parent, const QString& filter) {
    return show(Mode::Open, parent, filter);
}

bool CommonDialog::ShowSave(QWidget* parent, const QString& filter) {
    return show(Mode::Save, parent, filter);
}

bool CommonDialog::show(Mode mode, QWidget* parent, const QString& filter) {
    const QFileInfo named(FileName);
    // A bare name such as prog.asm has no slash and says nothing about a folder, so the last
    // folder is used; /src/prog.asm starts in /src.
    const QString folder =
        !FileName.isEmpty() && FileName.contains('/') ? named.absolutePath() : lastFolder();
    const Request request{mode, parent, NameFilters(filter), FileName, folder};
    const std::optional<QString> chosen = presenter() ? presenter()(request) : qtDialog(request);
    // A cancel leaves both FileName and the shared last folder as they were.
    if (!chosen || chosen->isEmpty()) return false;
    FileName = *chosen;
    lastFolder() = QFileInfo(FileName).absolutePath();
    return true;
}

QString CommonDialog::HelpPath(const QString& helpFile) {
    if (QFileInfo(helpFile).isAbsolute()) return helpFile;
    return QDir(QCoreApplication::applicationDirPath()).filePath(helpFile);
}

bool CommonDialog::ShowHelp(QWidget* parent) {
    // Stays empty on success; each failing branch fills it, so the message box below serves them
    // all.
    QString error;
    if (HelpCommand == kHelpForceFile) {
        error = HelpViewer::Show(HelpPath(HelpFile), 0, parent);
    } else if (HelpCommand == kHelpContext) {
        bool ok = false;
        const int context = HelpContext.trimmed().toInt(&ok);
        // Zero is refused here because HelpViewer::Show takes it to mean the contents. "1001"
        // opens topic 1001, while "0" or "abc" gives the message.
        error = ok && context > 0
                    ? HelpViewer::Show(HelpPath(HelpFile), context, parent)
                    : QStringLiteral("There is no help topic \"%1\".").arg(HelpContext);
    } else {
        error = QStringLiteral("Unknown help command %1.").arg(HelpCommand);
    }
    if (error.isEmpty()) return true;
    QMessageBox::warning(parent, "Corvalis Help", error);
    return false;
}

void CommonDialog::SetPresenter(Presenter p) {
    presenter() = std::move(p);
}

QStringList CommonDialog::NameFilters(const QString& filter) {
    const QStringList parts = filter.split('|');
    QStringList filters;
    // Takes the parts two at a time; a last description without a pattern is dropped, so "A|*.a|B"
    // gives one filter.
    for (int k = 0; k + 1 < parts.size(); k += 2) {
        QString description = parts[k].trimmed();
        QString pattern = parts[k + 1].trimmed();
        // On Windows "*.*" is every file; here it would miss names without a dot.
        if (pattern == "*.*") {
            pattern = "*";
            description.replace("(*.*)", "(*)");
        }
        // "Text|*.txt" becomes "Text (*.txt)". "All files (*.*)|*.*" had both halves changed
        // above, so it matches and stays "All files (*)".
        filters << (description.contains("(" + pattern + ")")
                        ? description
                        : QStringLiteral("%1 (%2)").arg(description, pattern));
    }
    return filters;
}

QString CommonDialog::FilterSuffix(const QString& nameFilter) {
    // The first pattern, inside the parentheses when there are any.
    QString patterns = nameFilter;
    // Searching from the end finds the pattern's parentheses even when the description has some of
    // its own.
    const qsizetype open = nameFilter.lastIndexOf('(');
    const qsizetype close = nameFilter.lastIndexOf(')');
    if (open >= 0 && close > open) patterns = nameFilter.mid(open + 1, close - open - 1);
    // Of several patterns separated by spaces the first one decides: "Source (*.asm *.inc)" gives
    // asm.
    const QString first = patterns.trimmed().section(' ', 0, 0);
    if (!first.startsWith("*.")) return {};
    const QString suffix = first.mid(2);
    for (QChar c : suffix) {
        // A wildcard or a second dot means there is no single plain extension to add, so "*.a?"
        // and "*.tar.gz" both give nothing.
        if (c == '*' || c == '?' || c == '[' || c == '.') return {};
    }
    return suffix;
}

std::filesystem::path LocalPath(const QString& fileName) {
    // encodeName gives the name in the 8-bit encoding that native file calls take.
    return std::filesystem::path(QFile::encodeName(fileName).toStdString());
}

}  // namespace corvalis
