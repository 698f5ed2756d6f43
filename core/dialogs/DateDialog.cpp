/*
 * Builds the common part of the date dialogs: a fixed-size window of 4320 by 1425 twips with Help,
 * OK and Cancel along the bottom. Cancel rejects and Help sends the help key, while OK is left to
 * the derived dialog.
 */
#include "core/dialogs/DateDialog.h"

#include "core/state/SharedState.h"
#include "core/ui/HelpKey.h"
#include "core/ui/Twips.h"

#include <QPushButton>

namespace brivna {

DateDialog::DateDialog(QWidget* parent, const QString& name) : FormWindow(name, parent)
{
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(Pixels(4320), Pixels(1425));

    // With autoDefault off, a button that merely has the focus does not become the one Enter
    // presses; cmdOk is made the default below.
    auto button = [this](const QString& objectName, int left) {
        auto* b = new QPushButton(this);
        b->setObjectName(objectName);
        b->setGeometry(TwipsRect(left, 930, 1095, 375));
        b->setAutoDefault(false);
        return b;
    };
    cmdPomoc = button(QStringLiteral("cmdPomoc"), 120);
    cmdOk = button(QStringLiteral("cmdOk"), 1860);
    cmdAnuluj = button(QStringLiteral("cmdAnuluj"), 3105);
    cmdOk->setText(QStringLiteral("OK"));
    cmdOk->setDefault(true);
    // The pure virtual cmdOk_Click is looked up at the click, when the derived dialog is fully
    // built.
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdAnuluj, &QPushButton::clicked, this, [this] { cmdAnuluj_Click(); });
    connect(cmdPomoc, &QPushButton::clicked, this, [this] { cmdPomoc_Click(); });
}

void DateDialog::cmdAnuluj_Click() { reject(); }

void DateDialog::cmdPomoc_Click() { SendHelpKey(this); }

}  // namespace brivna
