#pragma once

#include <QString>
#include <QStringList>
#include <filesystem>
#include <functional>
#include <optional>

class QWidget;

namespace corvalis {

// A file dialog that keeps its file name from one use to the next: the frame
// holds one that the Memory, Save Segment, Memory Disassemble and listing
// windows share, and each source window has its own. Filters are given as
// pairs of a description and a pattern joined by "|", as in
// "Z80 Object Files (*.z80)|*.z80|All files (*.*)|*.*".
class CommonDialog {
public:
    enum class Mode { Open, Save };
    struct Request {
        Mode mode;
        QWidget* parent;
        QStringList nameFilters;  // in Qt's form, "Z80 Object Files (*.z80)"
        QString fileName;         // the name the dialog starts from
        // The folder it starts in: fileName's when that names one, else the
        // folder of the file last chosen in any dialog of this run, else
        // empty (the working folder).
        QString folder;
    };
    // Shows a dialog and returns the chosen path, or nothing when cancelled.
    using Presenter = std::function<std::optional<QString>(const Request&)>;

    // The last name chosen; a caller that wants the dialog to start empty clears it.
    QString FileName;

    // The open dialog, for an existing file only. Returns false when the user
    // cancelled; otherwise FileName holds the chosen path.
    bool ShowOpen(QWidget* parent, const QString& filter);
    // The save dialog, which asks before a chosen file is replaced and takes
    // only an existing folder. A name typed without an extension takes the
    // chosen filter's ("prog" under "*.asm" is prog.asm; under "All files"
    // it stays as typed). Returns false when the user cancelled.
    bool ShowSave(QWidget* parent, const QString& filter);

    // The help function. A HelpFile named without a folder is looked for
    // beside the program. HelpCommand kHelpForceFile opens it at its contents,
    // kHelpContext at the topic of HelpContext (a number as text).
    static constexpr int kHelpContext = 1;
    static constexpr int kHelpForceFile = 9;
    QString HelpFile;
    int HelpCommand = kHelpForceFile;
    QString HelpContext;
    // Runs the help command. A missing file or topic, or an unknown command,
    // is reported in a message box over parent; the answer is then false.
    bool ShowHelp(QWidget* parent);
    // Where ShowHelp looks for HelpFile: the folder a relative name resolves to.
    static QString HelpPath(const QString& helpFile);

    // Replaces Qt's dialog for every CommonDialog, so that tests choose the
    // file; an empty function restores Qt's dialog.
    static void SetPresenter(Presenter presenter);

    // "desc|pattern|desc|pattern" as Qt's name filters; a description that
    // does not name its pattern gets it added in parentheses, and "*.*", which
    // means every file on Windows, becomes "*".
    static QStringList NameFilters(const QString& filter);
    // The extension a name filter adds to a name typed without one: "asm" for
    // "Assembler Source (*.asm)", nothing for "All files (*)".
    static QString FilterSuffix(const QString& nameFilter);

private:
    bool show(Mode mode, QWidget* parent, const QString& filter);
};

// A chosen file name as a path for the machine's file routines.
std::filesystem::path LocalPath(const QString& fileName);

}  // namespace corvalis
