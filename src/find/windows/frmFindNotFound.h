#pragma once

#include <QDialog>
#include <functional>

namespace corvalis {

// The box a search that finds nothing shows: "Search text not found", with
// a beep, modal, centred on the screen.
class frmFindNotFound : public QDialog {
    Q_OBJECT
public:
    explicit frmFindNotFound(QWidget* parent = nullptr);

    // Shows the box modally; each showing beeps again. While a hook is set
    // (tests), the hook runs instead and nothing is shown.
    static void Show(QWidget* parent);
    static void SetShowHook(std::function<void()> hook);

protected:
    void showEvent(QShowEvent* event) override;
};

}  // namespace corvalis
