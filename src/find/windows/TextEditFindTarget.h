#pragma once

#include "find/FindTarget.h"

class QPlainTextEdit;
class QTextCursor;
class QTextEdit;
class QTextDocument;

namespace corvalis {

// The find dialog's view of a text control: the source, listing and
// disassembly windows hand one of these to the dialog. Positions are the
// document's, one character per line break.
class TextEditFindTarget : public FindTarget {
public:
    explicit TextEditFindTarget(QPlainTextEdit* edit);
    explicit TextEditFindTarget(QTextEdit* edit);

    int selectionStart() const override;
    int selectionLength() const override;
    void select(int start, int length) override;
    void replaceSelection(const std::u16string& text) override;
    int indexOf(const std::u16string& what, int from, bool matchCase) const override;
    void beginEdit() override;
    void endEdit() override;

private:
    QTextCursor cursor() const;
    void setCursor(const QTextCursor& cursor);
    QTextDocument* document() const;

    QPlainTextEdit* plain_ = nullptr;
    QTextEdit* rich_ = nullptr;
    int editDepth_ = 0;
};

}  // namespace corvalis
