#pragma once

#include <QValidator>

#include "runcontrol/RegisterEntry.h"

namespace corvalis {

// Lets into the entry box only what the key filter of its mode lets through.
// Every change of the box's text comes here first (a typed key, a paste, a
// drop, an undo): the stretch that the change put in, found between the
// longest common head and tail of the old and the new text, is filtered
// character by character; text kept from an earlier mode stays as it was.
class EntryKeyFilter : public QValidator {
    Q_OBJECT
  public:
    explicit EntryKeyFilter(QObject* parent);

    EntryMode mode() const { return mode_; }
    void setMode(EntryMode mode) { mode_ = mode; }

    State validate(QString& input, int& pos) const override;

  private:
    EntryMode mode_ = EntryMode::Dec;
    mutable QString accepted_;  // the box's text as last let in
};

}  // namespace corvalis
