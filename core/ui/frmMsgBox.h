#pragma once
// The program's own message box: sized to its text, one of three icons, OK
// alone or Yes and No, and the letter keys T, N and Y as shortcuts; its
// captions from the program's texts and its colours the program's.
// Callers use MyMsgBox (MessageBox.h).

#include "core/platform/MessageWindow.h"

namespace brivna {

class frmMsgBox : public MessageWindow {
    Q_OBJECT
public:
    explicit frmMsgBox(QWidget* parent = nullptr);

    // Lays the box out, shows it modally and returns 1 OK, 2 Yes or 3 No.
    int MyMsgboxDzialaj(const QString& text, int buttons, const QString& title, int icon);

    // How many times a pattern occurs in a text, overlapping ones included.
    static int IleRazyWStringu(const QString& text, const QString& pattern);
    // The length of the longest line of a text (lines end at CR LF or LF).
    static int NajdluzszaLinia(const QString& text);

    void Form_Load();
    void Form_Activate();
    void Form_Deactivate();
    void cmdOk_Click();
    void cmdTak_Click();
    void cmdNie_Click();
    // The letter keys T, N and Y press the visible button whose caption marks
    // that letter; true when a button was pressed.
    bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers);
};

}  // namespace brivna
