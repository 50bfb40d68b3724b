#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <QTextDocument>

namespace corvalis {

// The text of an editor exactly as it shows it, its lines ended by LF. The
// raw text keeps every character (the plain text would turn a no-break
// space into a blank); only the block separators are made line ends.
inline QString TextAsShown(const QPlainTextEdit& editor) {
    QString text = editor.document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

}  // namespace corvalis
