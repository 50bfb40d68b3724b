/*
 * Adapts a plain or a rich Qt text edit to FindTarget. The constructor used decides which of the
 * two pointers is set, and cursor, setCursor and document hide the difference from the other
 * methods. Selections are built on a separate cursor and reach the control when setCursor hands it
 * over.
 */
#include "find/windows/TextEditFindTarget.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace corvalis {

TextEditFindTarget::TextEditFindTarget(QPlainTextEdit* edit) : plain_(edit) {}
TextEditFindTarget::TextEditFindTarget(QTextEdit* edit) : rich_(edit) {}

QTextCursor TextEditFindTarget::cursor() const {
    return plain_ ? plain_->textCursor() : rich_->textCursor();
}

void TextEditFindTarget::setCursor(const QTextCursor& cursor) {
    if (plain_) {
        plain_->setTextCursor(cursor);
    } else {
        rich_->setTextCursor(cursor);
    }
}

QTextDocument* TextEditFindTarget::document() const {
    return plain_ ? plain_->document() : rich_->document();
}

int TextEditFindTarget::selectionStart() const {
    return cursor().selectionStart();
}

int TextEditFindTarget::selectionLength() const {
    const QTextCursor c = cursor();
    return c.selectionEnd() - c.selectionStart();
}

void TextEditFindTarget::select(int start, int length) {
    QTextCursor c(document());
    // The count includes the closing paragraph separator: "abc" counts 4, so end is 3, and
    // select(2, 5) is clamped to the range 2 to 3.
    const int end = document()->characterCount() - 1;  // past the last character
    c.setPosition(qBound(0, start, end));
    c.setPosition(qBound(0, start + length, end), QTextCursor::KeepAnchor);
    setCursor(c);
}

void TextEditFindTarget::replaceSelection(const std::u16string& text) {
    QTextCursor c = cursor();
    c.insertText(QString::fromStdU16String(text));
    // textCursor gives out a copy, so the caret position after the insertion has to be handed back
    // to the control.
    setCursor(c);
}

int TextEditFindTarget::indexOf(const std::u16string& what, int from, bool matchCase) const {
    if (what.empty() || from >= document()->characterCount()) return -1;
    const QTextCursor found = document()->find(
        QString::fromStdU16String(what), qMax(from, 0),
        matchCase ? QTextDocument::FindCaseSensitively : QTextDocument::FindFlags());
    return found.isNull() ? -1 : found.selectionStart();
}

// Edit blocks belong to the document, so any cursor on it opens and closes one.
void TextEditFindTarget::beginEdit() {
    // Calls may nest: only the outermost pair opens and closes the block.
    if (editDepth_++ == 0) QTextCursor(document()).beginEditBlock();
}

void TextEditFindTarget::endEdit() {
    // An end without a matching begin is ignored, so the depth never drops below 0.
    if (editDepth_ > 0 && --editDepth_ == 0) QTextCursor(document()).endEditBlock();
}

}  // namespace corvalis
