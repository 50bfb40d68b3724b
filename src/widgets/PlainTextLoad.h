#pragma once

class QPlainTextEdit;
class QString;

namespace corvalis {

// Makes text the whole text of edit, as a file or listing is loaded: fed to
// the document in one piece, with the undo history cleared and nothing of the
// load to undo, and no pass over the new text but the document's own. The
// caret then stands at the start and the view shows the first line at the
// top, wherever it stood before.
void LoadPlainText(QPlainTextEdit* edit, const QString& text);

}  // namespace corvalis
