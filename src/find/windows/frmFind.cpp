#include "find/windows/frmFind.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>

#include "find/FindMemory.h"
#include "find/windows/frmFindNotFound.h"
#include "frame/MainForm.h"
#include "widgets/Twips.h"

namespace corvalis {

namespace {

constexpr int kButtonWidth = 1170;
constexpr int kButtonHeight = 360;
constexpr int kReplaceTop = 495;

// Positions are given in twips and converted for the parent widget; the object name is the one the
// control can be looked up by.
template <typename W>
W* place(QWidget* parent, W* widget, const char* name, QRect twips) {
    widget->setObjectName(name);
    widget->setGeometry(TwipsToPixels(twips, parent));
    return widget;
}

}  // namespace

frmFind::frmFind(const FindMemory& memory) {
    setObjectName("frmFind");
    setWindowTitle("Find");

    Label1 = place(this, new QLabel("&Find what:", this), "Label1", {60, 135, 1035, 255});
    FindWhat = place(this, new QLineEdit(this), "FindWhat", {1110, 90, 2745, 300});
    Label2 = place(this, new QLabel("Replace &with:", this), "Label2", {60, 555, 1035, 255});
    ReplaceWith = place(this, new QLineEdit(this), "ReplaceWith", {1110, 525, 2745, 300});
    IgnoreCase =
        place(this, new QCheckBox("Ignore &case", this), "IgnoreCase", {60, 975, 1215, 210});
    Find = place(this, new QPushButton("F&ind", this), "Find",
                 {3990, 90, kButtonWidth, kButtonHeight});
    FindNext = place(this, new QPushButton("Find &next", this), "FindNext",
                     {5220, 90, kButtonWidth, kButtonHeight});
    Replace = place(this, new QPushButton("&Replace", this), "Replace",
                    {3990, kReplaceTop, kButtonWidth, kButtonHeight});
    ReplaceAll = place(this, new QPushButton("Replace &All", this), "ReplaceAll",
                       {5220, kReplaceTop, kButtonWidth, kButtonHeight});
    Cancel = place(this, new QPushButton("&Cancel", this), "Cancel",
                   {5220, 900, kButtonWidth, kButtonHeight});

    Label1->setBuddy(FindWhat);
    Label2->setBuddy(ReplaceWith);
    // The box stands to the right of its text.
    IgnoreCase->setLayoutDirection(Qt::RightToLeft);
    // The width from the layout may be too small for the caption in the current font, so the box
    // grows to its size hint if needed.
    IgnoreCase->resize(qMax(IgnoreCase->width(), IgnoreCase->sizeHint().width()),
                       IgnoreCase->height());
    IgnoreCase->setChecked(true);
    FindNext->setDefault(true);
    Label2->setEnabled(false);
    ReplaceWith->setEnabled(false);
    // Find, Find next and Replace come on as soon as there is a search text; Replace All waits for
    // the first click on Replace.
    for (QPushButton* b : {Find, FindNext, Replace, ReplaceAll}) b->setEnabled(false);
    FindWhat->installEventFilter(this);
    ReplaceWith->installEventFilter(this);

    connect(FindWhat, &QLineEdit::textChanged, this, &frmFind::findWhatChanged);
    connect(Find, &QPushButton::clicked, this, &frmFind::FindClick);
    connect(FindNext, &QPushButton::clicked, this, &frmFind::FindNextClick);
    connect(Replace, &QPushButton::clicked, this, &frmFind::ReplaceClick);
    connect(ReplaceAll, &QPushButton::clicked, this, &frmFind::ReplaceAllClick);
    connect(Cancel, &QPushButton::clicked, this, &frmFind::unload);

    // Must come after the textChanged connection and the disabling above: setting the text is what
    // enables the buttons for a remembered term.
    if (!memory.LastFind.empty()) FindWhat->setText(QString::fromStdU16String(memory.LastFind));
    // Where the labels' text runs wider than the room the layout leaves them,
    // the boxes and buttons move right by the difference.
    const int labelsEnd =
        Label1->x() + qMax(Label1->sizeHint().width(), Label2->sizeHint().width()) + 4;
    // With the labels ending at 88 and the box at 74, everything to the right moves by 14 pixels,
    // and the fixed width below grows by the same 14. Labels that fit give 0.
    const int shift = qMax(0, labelsEnd - FindWhat->x());
    for (QWidget* w : std::initializer_list<QWidget*>{FindWhat, ReplaceWith, Find, FindNext,
                                                      Replace, ReplaceAll, Cancel}) {
        w->move(w->x() + shift, w->y());
    }
    for (QLabel* label : {Label1, Label2})
        label->resize(FindWhat->x() - label->x(), label->height());
    setFixedWidth(TwipsToPixelsX(6450, this) + shift);  // the right-hand buttons end at 6390
}

// A dialog that has been closed can still be among the frame's children until it is deleted, so
// the flag decides whether it counts as loaded.
frmFind* frmFind::Loaded(const MainForm& frame) {
    for (frmFind* dialog : frame.findChildren<frmFind*>()) {
        if (!dialog->unloaded_) return dialog;
    }
    return nullptr;
}

frmFind* frmFind::ShowFor(MainForm& frame, QWidget* ownerWindow, FindTarget& target,
                          FindMemory& memory, bool editable) {
    frmFind* dialog = Loaded(frame);
    const bool loading = !dialog;
    // The remembered term fills the search box only here; a dialog that is already loaded keeps
    // the text it shows.
    if (loading) dialog = new frmFind(memory);
    dialog->bind(ownerWindow, target, memory);
    // Has to precede the sizing of the subwindow below, because it sets the dialog's height.
    dialog->arrange(editable);
    dialog->IgnoreCase->setChecked(true);
    // A fixed single border without minimize and maximize buttons.
    QMdiSubWindow* sub =
        frame.showChild(dialog, {},
                        Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // A reused subwindow still has the fixed size of its last showing. The limits are lifted first
    // so that adjustSize can follow a change between the editable and the read-only layout, then
    // the new size is fixed again.
    sub->setMinimumSize(0, 0);
    sub->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    sub->adjustSize();
    sub->setFixedSize(sub->size());
    dialog->FindWhat->setFocus();
    return dialog;
}

void frmFind::bind(QWidget* ownerWindow, FindTarget& target, FindMemory& memory) {
    disconnect(ownerGone_);
    logic_.bind(&target, &memory);
    if (ownerWindow) {
        ownerGone_ = connect(ownerWindow, &QObject::destroyed, this, [this] { logic_.unbind(); });
    } else {
        logic_.unbind();
    }
}

void frmFind::arrange(bool editable) {
    const QRect replace =
        TwipsToPixels(QRect(3990, kReplaceTop, kButtonWidth, kButtonHeight), this);
    for (QWidget* w : std::initializer_list<QWidget*>{Replace, ReplaceAll, ReplaceWith, Label2}) {
        w->setVisible(editable);
    }
    // In twips, Cancel goes to 495 + 360 + 50 = 905 below the replace buttons, or to 495 in the
    // place of the hidden Replace All. The dialog's height follows: about 1315 or 905.
    const int cancelTop =
        editable ? replace.y() + replace.height() + TwipsToPixelsY(50, this) : replace.y();
    Cancel->move(Cancel->x(), cancelTop);
    IgnoreCase->move(IgnoreCase->x(), cancelTop + TwipsToPixelsY(60, this));
    setFixedHeight(cancelTop + Cancel->height() + TwipsToPixelsY(50, this));
}

bool frmFind::ignoreCase() const {
    return IgnoreCase->isChecked();
}

void frmFind::findWhatChanged() {
    const bool any = !FindWhat->text().isEmpty();
    Find->setEnabled(any);
    FindNext->setEnabled(any);
    Replace->setEnabled(any);
}

// Only a search that ran and failed gives a message; Nothing, as for an empty term or a missing
// binding, stays silent.
void frmFind::report(FindOutcome outcome) {
    if (outcome == FindOutcome::NotFound) frmFindNotFound::Show(this);
}

void frmFind::FindNextClick() {
    Cancel->setText("&Close");
    report(logic_.FindNext(FindWhat->text().toStdU16String(), ignoreCase()));
}

void frmFind::FindClick() {
    // Find starts from the top at every click, so the focus moves to the button that goes on from
    // the hit.
    FindNext->setFocus();
    Cancel->setText("&Close");
    report(logic_.Find(FindWhat->text().toStdU16String(), ignoreCase()));
}

// The first click only switches to replace mode, enabling the replacement box and Replace All, and
// returns without touching the text. Later clicks replace.
void frmFind::ReplaceClick() {
    if (!replaceMode_) {
        replaceMode_ = true;
        ReplaceAll->setEnabled(true);
        ReplaceWith->setEnabled(true);
        Label2->setEnabled(true);
        setWindowTitle("Replace");
        ReplaceWith->setFocus();
        return;
    }
    Cancel->setText("&Close");
    report(logic_.Replace(FindWhat->text().toStdU16String(), ReplaceWith->text().toStdU16String(),
                          ignoreCase()));
}

void frmFind::ReplaceAllClick() {
    Cancel->setText("&Close");
    // The count is not used, so a run without replacements ends without a message.
    logic_.ReplaceAll(FindWhat->text().toStdU16String(), ReplaceWith->text().toStdU16String(),
                      ignoreCase());
}

// Needs no open dialog: it works from the owner's own target and memory, and the message belongs
// to the owner window.
void frmFind::OwnerFindNext(QWidget* ownerWindow, FindTarget& target, const FindMemory& memory) {
    if (FindReplace::OwnerFindNext(target, memory) == FindOutcome::NotFound) {
        frmFindNotFound::Show(ownerWindow);
    }
}

// The base class is a plain widget without a dialog's handling of default and cancel keys, so both
// are mapped to buttons here. Return is consumed even while Find next is disabled.
void frmFind::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (FindNext->isEnabled()) FindNext->click();
            return;
        case Qt::Key_Escape: Cancel->click(); return;
        default: QWidget::keyPressEvent(event);
    }
}

void frmFind::unload() {
    // Closing the frame's subwindow closes the dialog with it.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        sub->close();
    } else {
        close();
    }
}

void frmFind::closeEvent(QCloseEvent* event) {
    // Set at once so that Loaded stops returning this dialog and the next ShowFor creates a new
    // one, even if this object is deleted later.
    unloaded_ = true;
    logic_.unbind();
    QWidget::closeEvent(event);
}

bool frmFind::eventFilter(QObject* watched, QEvent* event) {
    // A text box selects its whole text when it gets the focus, after the
    // click that gave it the focus has placed the caret.
    if (event->type() == QEvent::FocusIn) {
        if (auto* edit = qobject_cast<QLineEdit*>(watched)) {
            // The zero timer runs once the current event has been handled; with the box as
            // context, the call is dropped if the box is destroyed first.
            QTimer::singleShot(0, edit, &QLineEdit::selectAll);
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace corvalis
