#include "widgets/PlainTextLoad.h"

#include <QPlainTextEdit>
#include <QScrollBar>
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
    edit->setTextCursor(QTextCursor(document));
    edit->verticalScrollBar()->setValue(0);
    edit->horizontalScrollBar()->setValue(0);
}

}  // namespace corvalis
