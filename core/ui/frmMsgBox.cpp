/*
 * Turns a MessageWindow into the program's message box. The constructor excludes the icon labels
 * from painting, ties activation to the colouring and loads the button captions; MyMsgboxDzialaj
 * leaves the showing to ShowBox, and the click handlers pass on the answer codes.
 */
#include "core/ui/frmMsgBox.h"

#include "core/data/Texts.h"
#include "core/state/SharedState.h"
#include "core/ui/Activation.h"
#include "core/ui/Colouring.h"
#include "core/ui/FormNames.h"

#include <QLabel>
#include <QPushButton>

namespace brivna {

frmMsgBox::frmMsgBox(QWidget* parent) : MessageWindow(QStringLiteral("&Tak"), QStringLiteral("&Nie"), parent)
{
    setObjectName(FormNames::frmMsgBox);
    for (QLabel* icon : imgObrazek)
        SetControlKind(icon, ControlKind::Unpainted);
    WatchActivation(
        this, [this] { Form_Activate(); }, [this] { Form_Deactivate(); });
    Form_Load();
}

void frmMsgBox::Form_Load()
{
    // The present caption is passed as the default text, so the base class must have set both
    // captions before this runs.
    cmdTak->setText(GetText(QStringLiteral("frmMsgBox1"), cmdTak->text()));
    cmdNie->setText(GetText(QStringLiteral("frmMsgBox2"), cmdNie->text()));
}

void frmMsgBox::Form_Activate()
{
    // ColourActiveForm takes no argument, so the box is put into the shared state before the call.
    ColourTargetForm = this;
    ColourActiveForm();
}

void frmMsgBox::Form_Deactivate() { ColourInactiveForm(); }

int frmMsgBox::IleRazyWStringu(const QString& text, const QString& pattern) { return CountOccurrences(text, pattern); }

int frmMsgBox::NajdluzszaLinia(const QString& text) { return LongestLine(text); }

int frmMsgBox::MyMsgboxDzialaj(const QString& text, int buttons, const QString& title, int icon)
{
    return ShowBox(text, buttons, title, icon);
}

void frmMsgBox::cmdOk_Click() { answerWith(1); }
void frmMsgBox::cmdTak_Click() { answerWith(2); }
void frmMsgBox::cmdNie_Click() { answerWith(3); }

bool frmMsgBox::Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) { return PressMarkedButton(key, modifiers); }

}  // namespace brivna
