#include "widgets/PlainTextLoad.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

namespace corvalis {

void LoadPlainText(QPlainTextEdit* edit, const QString& text) {
    // The editor's own setPlainText would then give every character of the
    // new text the caret's format again in a second pass over the whole
    // document; a plain text has one format, so the document's load is all.
    // The document clears its undo history and loads with undo off.
    QTextDocument* document = edit->document();
    document->setPlainText(text);
    // The caret at the start also scrolls the view back to the first line
    // and column.
    edit->setTextCursor(QTextCursor(document));
}

}  // namespace corvalis
