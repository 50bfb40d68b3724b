#pragma once

#include <QString>
#include <QWidget>

class QTextBrowser;

namespace corvalis {

// The program's help: an HTML file shown in a window of its own, opened at
// its contents or at the topic of a numbered context. A topic is the anchor
// <a name="context-N">; the contents are the top of the file. One window
// serves every request; it lives until the program ends or the user closes it.
class HelpViewer : public QWidget {
    Q_OBJECT
public:
    // Shows path at the topic of context (0: at the contents). Returns an
    // empty text, or the reason the help could not be shown (no such file, a
    // file that is not readable, no such topic), with nothing opened. A new
    // window opens centred over the window of over (when given); one on show
    // stays where the user put it. Esc closes it.
    static QString Show(const QString& path, int context, const QWidget* over = nullptr);
    // The window on show, if any.
    static HelpViewer* Current();

    QTextBrowser* browser() const { return browser_; }
    QString path() const { return path_; }

private:
    HelpViewer();
    QTextBrowser* browser_;
    QString path_;
};

// The name of a context's anchor in the help file.
QString HelpContextAnchor(int context);

}  // namespace corvalis
