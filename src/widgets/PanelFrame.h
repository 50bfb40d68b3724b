#pragma once

#include <QPoint>
#include <QString>
#include <QWidget>

namespace corvalis {

// A captioned frame of the front panel: an etched border whose top line runs
// through the middle of the caption, the caption standing in a gap of the
// line, and contents placed at fixed positions inside. A caption with a
// mnemonic ("&Clock") moves the focus to the frame's first control that
// takes it.
class PanelFrame : public QWidget {
    Q_OBJECT
  public:
    // twips: the frame's place in its window, which the contents' entry
    // positions are worked out from.
    PanelFrame(const QString& caption, QPoint twips, QWidget* parent);

    const QString& caption() const { return caption_; }
    QPoint twips() const { return twips_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void focusFirstControl();

    QString caption_;
    QPoint twips_;
};

}  // namespace corvalis
