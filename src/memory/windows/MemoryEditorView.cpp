/*
 * Paints the page's lines from cached text layouts and turns input into signals. After a change to
 * the page, pageChanged compares it with what was last painted and invalidates the rows that
 * differ; paintEvent then lays out and draws them. What is on screen is recorded in lines_,
 * paintedCaret_ and paintedCaretLine_ while painting, so several changes before one paint are
 * still compared with the real picture. Rows never move vertically, and the horizontal scroll
 * bar's value is the only offset that painting and mouse hits must share.
 */
#include "memory/windows/MemoryEditorView.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "memory/MemoryPage.h"

namespace corvalis {

MemoryEditorView::MemoryEditorView(const MemoryPage& page, QWidget* parent)
    : QAbstractScrollArea(parent), page_(page) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_KeyCompression, false);
}

// Rounded to whole pixels so that rows tile without gaps, and at least 1 because painting,
// fittingLines and mouse hits divide by it.
int MemoryEditorView::LineHeight() const {
    return std::max(1, static_cast<int>(std::lround(QFontMetricsF(font()).height())));
}

qreal MemoryEditorView::charWidth() const {
    return std::max<qreal>(1.0, QFontMetricsF(font()).horizontalAdvance(QLatin1Char('X')));
}

int MemoryEditorView::margin() const {
    return 2;
}

// A row cut off at the bottom does not count: a height of 100 with lines of 16 gives (100 - 2) /
// 16 = 6.
int MemoryEditorView::fittingLines() const {
    return std::max(0, (viewport()->height() - margin()) / LineHeight());
}

QRect MemoryEditorView::lineRect(int line) const {
    return QRect(0, margin() + line * LineHeight(), viewport()->width(), LineHeight());
}

// Only what differs from the screen is repainted: the lines whose text
// changed since they were painted, and the caret's old and new line.
void MemoryEditorView::pageChanged() {
    // The range comes first, since a scroll bar clamps setValue to the range it has at that
    // moment.
    updateScrollRange();
    ensureCaretVisible();
    const int lines = page_.lineCount();
    // lines_ gets its size in paintEvent, so a differing count means the rows cannot be compared
    // one by one and the whole view is repainted.
    if (static_cast<int>(lines_.size()) != lines) {
        viewport()->update();
        return;
    }
    for (int k = 0; k < lines; ++k) {
        if (lines_[k].text != page_.line(k)) viewport()->update(lineRect(k));
    }
    if (paintedCaret_ != page_.caret()) {
        viewport()->update(lineRect(paintedCaretLine_));
        viewport()->update(lineRect(page_.caretLine()));
    }
}

void MemoryEditorView::updateScrollRange() {
    // Two of the characters that LineLength() counts get no width. With a length of 82 and
    // characters of 8 pixels, the content is 640 + 4 = 644, so a view of 600 scrolls from 0 to 44.
    const int lineChars = page_.LineLength() - 2;
    const int content = static_cast<int>(std::ceil(lineChars * charWidth())) + 2 * margin();
    QScrollBar* bar = horizontalScrollBar();
    bar->setRange(0, std::max(0, content - viewport()->width()));
    bar->setPageStep(viewport()->width());
    bar->setSingleStep(static_cast<int>(std::ceil(charWidth())));
}

// Scrolls just far enough to show the caret's whole cell plus the margin. With characters of 8
// pixels, column 20 spans 162 to 170; a view of 100 at value 0 moves to 170 + 2 - 100 = 72.
void MemoryEditorView::ensureCaretVisible() {
    if (page_.text().empty()) return;
    QScrollBar* bar = horizontalScrollBar();
    const qreal left = margin() + page_.caretColumn() * charWidth();
    const qreal right = left + charWidth();
    if (left < bar->value()) {
        bar->setValue(static_cast<int>(std::floor(left)) - margin());
    } else if (right > bar->value() + viewport()->width()) {
        bar->setValue(static_cast<int>(std::ceil(right)) + margin() - viewport()->width());
    }
}

bool MemoryEditorView::event(QEvent* event) {
    // Tab and Backtab are typed characters of the page, not focus moves.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void MemoryEditorView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QPalette& pal = palette();
    painter.fillRect(event->rect(), pal.base());
    painter.setFont(font());
    const int h = LineHeight();
    const qreal cw = charWidth();
    const qreal x0 = margin() - horizontalScrollBar()->value();
    const int ascent = static_cast<int>(std::lround(QFontMetricsF(font()).ascent()));
    const int lines = page_.lineCount();
    lines_.resize(lines);
    // Rows touched by the rectangle: with lines of 16, y from 20 to 49 gives rows 1 to 2. A top
    // inside the margin divides to 0, as integer division drops the fraction.
    const int first = std::max(0, (event->rect().top() - margin()) / h);
    const int last = std::min(lines - 1, (event->rect().bottom() - margin()) / h);
    painter.setPen(pal.color(QPalette::Text));
    for (int k = first; k <= last; ++k) {
        if (!event->region().intersects(lineRect(k))) continue;
        const std::string_view line = page_.line(k);
        CachedLine& cached = lines_[k];
        // An unchanged line keeps its layout, which makes horizontal scrolling cheap: only x0
        // differs.
        if (cached.text != line) {
            cached.text = line;
            cached.layout.setText(
                QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size())));
            cached.layout.setTextFormat(Qt::PlainText);
            cached.layout.prepare(QTransform(), font());
        }
        painter.drawStaticText(QPointF(x0, margin() + k * h), cached.layout);
    }
    if (lines == 0) return;
    const int row = page_.caretLine();
    // The caret is recorded only when its row is really drawn; otherwise pageChanged would lose
    // track of the row where the old caret still shows.
    if (row < first || row > last || !event->region().intersects(lineRect(row))) return;
    paintedCaret_ = page_.caret();
    paintedCaretLine_ = row;
    const QRectF caret(x0 + page_.caretColumn() * cw, margin() + row * h, cw, h);
    painter.fillRect(caret, pal.brush(QPalette::Active, QPalette::Highlight));
    painter.setPen(pal.color(QPalette::Active, QPalette::HighlightedText));
    painter.drawText(QPointF(caret.left(), margin() + row * h + ascent),
                     QString(QLatin1Char(page_.text()[page_.caret()])));
}

void MemoryEditorView::keyPressEvent(QKeyEvent* event) {
    emit keyPressed(event);
    event->accept();
}

void MemoryEditorView::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    if (event->button() == Qt::LeftButton) {
        const QPointF at = event->position();
        const int line = static_cast<int>((at.y() - margin()) / LineHeight());
        // Adding the scroll value turns a view position into a page position: at value 40, a click
        // at x 50 is 88 pixels into the text, column 11 at 8 pixels each. Only the lower bound is
        // held to 0, so the receiver must expect lines and columns past the text.
        const qreal x = at.x() - margin() + horizontalScrollBar()->value();
        emit clicked(std::max(0, line), std::max(0, static_cast<int>(std::floor(x / charWidth()))));
    }
    event->accept();
}

// Qt delivers the second press of a quick pair as a double click, so without this it would emit no
// clicked signal.
void MemoryEditorView::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
}

void MemoryEditorView::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
}

void MemoryEditorView::wheelEvent(QWheelEvent* event) {
    if (event->angleDelta().y() != 0) {
        emit wheelTurned(event);
    } else {
        QAbstractScrollArea::wheelEvent(event);
    }
}

void MemoryEditorView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
    emit resized();
}

void MemoryEditorView::scrollContentsBy(int, int) {
    viewport()->update();
}

void MemoryEditorView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // The cache is keyed on text alone, so layouts made with the old font would pass as
        // current. Emptying it also makes the line counts differ, which brings pageChanged to a
        // full repaint.
        lines_.clear();
        pageChanged();
    }
}

}  // namespace corvalis
