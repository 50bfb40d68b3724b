/*
 * Scales twips to pixels by the logical DPI of the widget's screen, each axis by its own. Points
 * and sizes go through the two axis functions, and rectangles through the point conversion.
 */
#include "widgets/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace corvalis {

namespace {

constexpr double kTwipsPerInch = 1440.0;

// A null widget, or one without a screen, falls back to the primary screen.
QScreen* screenOf(const QWidget* widget) {
    QScreen* screen = widget ? widget->screen() : nullptr;
    return screen ? screen : QGuiApplication::primaryScreen();
}

int convert(int twips, double dpi) {
    // Rounds to the nearest pixel: at 96 DPI, 100 twips are 6.67 and become 7.
    return static_cast<int>(std::lround(twips * dpi / kTwipsPerInch));
}

}  // namespace

int TwipsToPixelsX(int twips, const QWidget* widget) {
    QScreen* screen = screenOf(widget);
    return convert(twips, screen ? screen->logicalDotsPerInchX() : 96.0);
}

int TwipsToPixelsY(int twips, const QWidget* widget) {
    QScreen* screen = screenOf(widget);
    return convert(twips, screen ? screen->logicalDotsPerInchY() : 96.0);
}

QPoint TwipsToPixels(QPoint twips, const QWidget* widget) {
    return {TwipsToPixelsX(twips.x(), widget), TwipsToPixelsY(twips.y(), widget)};
}

QSize TwipsToPixels(QSize twips, const QWidget* widget) {
    return {TwipsToPixelsX(twips.width(), widget), TwipsToPixelsY(twips.height(), widget)};
}

// Edges are converted, not the size, so that neighbouring rectangles that
// touch in twips still touch in pixels.
QRect TwipsToPixels(QRect twips, const QWidget* widget) {
    const QPoint topLeft = TwipsToPixels(twips.topLeft(), widget);
    // At 96 DPI, x 20 and width 20 give edges 1 and 3, two pixels apart; the width alone would
    // round to 1.
    const QPoint end =
        TwipsToPixels(twips.topLeft() + QPoint(twips.width(), twips.height()), widget);
    // This QRect constructor takes an inclusive bottom right corner, one pixel before the end.
    return QRect(topLeft, end - QPoint(1, 1));
}

}  // namespace corvalis
