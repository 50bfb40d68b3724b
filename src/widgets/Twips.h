#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace corvalis {

// Window layouts are given in twips, 1/1440 inch: 15 twips a pixel on a
// 96-dpi screen. These convert them to device-independent pixels for the
// screen that shows widget (the primary screen when widget is null), scaled
// by its logical dpi, so a panel keeps its proportions on any screen.
int TwipsToPixelsX(int twips, const QWidget* widget);
int TwipsToPixelsY(int twips, const QWidget* widget);
QPoint TwipsToPixels(QPoint twips, const QWidget* widget);
QSize TwipsToPixels(QSize twips, const QWidget* widget);
QRect TwipsToPixels(QRect twips, const QWidget* widget);

}  // namespace corvalis
