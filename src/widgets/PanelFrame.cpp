#include "widgets/PanelFrame.h"

#include <qdrawutil.h>
#include <QKeySequence>
#include <QPainter>
#include <QShortcut>
#include <QStyle>

namespace corvalis {

namespace {
constexpr int kCaptionIndent = 6;  // pixels from the frame's left edge to the caption's gap
constexpr int kCaptionPadding = 2;
}  // namespace

PanelFrame::PanelFrame(const QString& caption, QPoint twips, QWidget* parent)
    : QWidget(parent), caption_(caption), twips_(twips) {
    setAutoFillBackground(true);  // a value's repaint goes no further back than its frame
    const QKeySequence mnemonic = QKeySequence::mnemonic(caption);
    if (!mnemonic.isEmpty()) {
        auto* shortcut = new QShortcut(mnemonic, this);
        connect(shortcut, &QShortcut::activated, this, &PanelFrame::focusFirstControl);
    }
}

void PanelFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QFontMetrics fm = fontMetrics();
    // An etched line: a dark line with a light one inside and below it.
    qDrawShadeRect(&p, rect().adjusted(0, fm.height() / 2, 0, 0), palette(), true, 1, 0);
    if (caption_.isEmpty()) return;
    QString plain = caption_;
    plain.remove(QLatin1Char('&'));
    const QRect gap(kCaptionIndent, 0, fm.horizontalAdvance(plain) + 2 * kCaptionPadding,
                    fm.height());
    p.fillRect(gap, palette().window());
    style()->drawItemText(&p, gap, Qt::AlignCenter | Qt::TextShowMnemonic, palette(), isEnabled(),
                          caption_, QPalette::WindowText);
}

void PanelFrame::focusFirstControl() {
    for (QWidget* child : findChildren<QWidget*>()) {
        if (child->isEnabled() && child->isVisible() && (child->focusPolicy() & Qt::TabFocus)) {
            child->setFocus(Qt::ShortcutFocusReason);
            return;
        }
    }
}

}  // namespace corvalis
