#pragma once

#include <QWidget>

namespace corvalis {

class GreenScreenTerminal;

// The terminal's glass: its 80 by 24 cells in green on black in a fixed-pitch
// face, cell (column, row) at x = column × the width of "X", y = row × the
// line height; two rows more than the terminal uses.
class GreenScreenGlass : public QWidget {
    Q_OBJECT
public:
    GreenScreenGlass(const GreenScreenTerminal& terminal, QWidget* parent);

    QSize cellSize() const { return cell_; }
    // The cell's rectangle in the glass.
    QRect cellRect(int column, int row) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const GreenScreenTerminal& terminal_;
    QSize cell_;
};

}  // namespace corvalis
