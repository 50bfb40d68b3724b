/*
 * Finds the stretch that a change put into the text, passes it through FilterEntryChar and always
 * accepts the result, remembering it for the next comparison.
 */
#include "runcontrol/windows/EntryKeyFilter.h"

namespace corvalis {

EntryKeyFilter::EntryKeyFilter(QObject* parent) : QValidator(parent) {}

QValidator::State EntryKeyFilter::validate(QString& input, int& pos) const {
    const QString& old = accepted_;
    qsizetype head = 0;
    while (head < input.size() && head < old.size() && input[head] == old[head]) ++head;
    // The tail may not reach into the head: "11" after "1" gives head 1, tail 0 and "1" as
    // inserted.
    qsizetype tail = 0;
    while (tail < input.size() - head && tail < old.size() - head &&
           input[input.size() - 1 - tail] == old[old.size() - 1 - tail]) {
        ++tail;
    }
    const QString inserted = input.mid(head, input.size() - head - tail);
    QString kept;
    for (QChar ch : inserted) {
        const char latin = ch.unicode() < 128 ? static_cast<char>(ch.unicode()) : '\0';
        if (const char entered = latin ? FilterEntryChar(mode_, latin) : '\0')
            kept.append(QChar(entered));
    }
    if (kept != inserted) {
        input = input.left(head) + kept + input.right(tail);
        // The cursor goes behind what was kept.
        pos = static_cast<int>(head + kept.size());
    }
    accepted_ = input;
    return Acceptable;
}

}  // namespace corvalis
