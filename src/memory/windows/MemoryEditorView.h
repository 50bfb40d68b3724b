#pragma once

#include <QAbstractScrollArea>
#include <QStaticText>
#include <string>
#include <vector>

namespace corvalis {

class MemoryPage;

// The Memory window's page on screen: paints the lines of a MemoryPage in a
// fixed-pitch font, only those the paint event asks for, with the caret's
// one character shown selected whether or not the view has the focus. The
// page is as tall as the view, so only the columns scroll (horizontally).
// It edits nothing itself: every key, click and size change goes to the
// window through the signals, and no key is left to Qt's own handling.
class MemoryEditorView : public QAbstractScrollArea {
    Q_OBJECT
public:
    MemoryEditorView(const MemoryPage& page, QWidget* parent = nullptr);

    // The height of a line and the advance of a character, in pixels.
    int LineHeight() const;
    qreal charWidth() const;
    // How many whole lines fit the view.
    int fittingLines() const;
    // The page's text or caret changed: repaint, and scroll the caret into view.
    void pageChanged();

signals:
    void keyPressed(QKeyEvent* event);
    void clicked(int line, int column);
    void resized();
    void wheelTurned(QWheelEvent* event);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void changeEvent(QEvent* event) override;

private:
    void updateScrollRange();
    void ensureCaretVisible();
    int margin() const;
    QRect lineRect(int line) const;

    const MemoryPage& page_;
    // Each line as last laid out: a run changes a line or two of the page at
    // a time, and only those are laid out again.
    struct CachedLine {
        std::string text;
        QStaticText layout;
    };
    std::vector<CachedLine> lines_;
    int paintedCaret_ = -1;
    int paintedCaretLine_ = 0;
};

}  // namespace corvalis
