#pragma once

#include <QDialog>
#include <QString>
#include <functional>

class QLabel;
class QPushButton;

namespace corvalis {

// The save-changes prompt: "Save changes to assembler source?" with Yes
// (Enter), No and Cancel (Esc). Modal; the asking window stores the answer
// in its own DialogResponse. Closing the prompt by its close box answers
// "Cancel", so that an answer left over from an earlier question can never
// stand in for one not given.
class frmAskSave : public QDialog {
    Q_OBJECT
public:
    // frame: the frame window, on whose size the prompt centres itself.
    explicit frmAskSave(const QWidget* frame, QWidget* parent = nullptr);

    // The answer: "Yes", "No" or "Cancel".
    const QString& answer() const { return answer_; }

    // Shows the prompt modally and returns its answer. While a hook is set
    // (tests), the hook answers instead and nothing is shown.
    static QString Ask(QWidget* asker, const QWidget* frame);
    static void SetAnswerHook(std::function<QString()> hook);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void answer(const char* text);

    const QWidget* frame_;
    QString answer_ = "Cancel";

    QLabel* Image1;
    QLabel* Label1;
    QPushButton* Yes;
    QPushButton* No;
    QPushButton* Cancel;
};

}  // namespace corvalis
