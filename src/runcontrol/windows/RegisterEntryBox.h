#pragma once

#include <QLineEdit>

#include "runcontrol/RegisterEntry.h"

namespace corvalis {

class EntryKeyFilter;

// The one-line box in which a register value is typed. Every character that
// comes in, typed, pasted or dropped, goes through the key filter of the
// entry's mode; Enter (or Ctrl+Enter) asks to commit and Esc to cancel.
// Backspace, Delete and the arrows edit as usual.
class RegisterEntryBox : public QLineEdit {
    Q_OBJECT
  public:
    explicit RegisterEntryBox(QWidget* parent);

    EntryMode mode() const;
    // A new mode filters what comes in from now on; the text is kept.
    void setMode(EntryMode mode);

  signals:
    void commitRequested();
    void cancelRequested();

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    EntryKeyFilter* filter_;
};

}  // namespace corvalis
