#pragma once
// The text of one question to the help desk: a new one (CurrentQuestion.Id 0)
// or a new text for one not sent yet. OK stores the text as one line (each
// line break becomes a blank) and closes; an empty text is refused. Cancel
// and the close box store nothing; Enter starts a new line and Esc does
// nothing.

#include "core/ui/FormWindow.h"

class QPlainTextEdit;
class QPushButton;

namespace brivna {

class frmZadajPytanieEdycja : public FormWindow {
    Q_OBJECT
public:
    explicit frmZadajPytanieEdycja(QWidget* parent = nullptr);

    // The most a question may hold.
    static constexpr int MaxLength = 1000;

    void Form_Load();
    void cmdOk_Click();
    void cmdAnuluj_Click();

    QPlainTextEdit* txtPytanie = nullptr;
    QPushButton *cmdAnuluj = nullptr, *cmdOk = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace brivna
