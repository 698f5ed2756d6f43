/*
 * Ties a dialog's activation to two virtual handlers and fills its texts from the texts table. The
 * constructor's lambdas call the handlers virtually, so a derived window's override runs. Each
 * caption is read from its control first, as the fallback for the lookup, and the result is
 * written back to the same place.
 */
#include "core/ui/FormWindow.h"

#include "core/data/Texts.h"
#include "core/ui/Activation.h"
#include "core/ui/Colouring.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTextDocument>

namespace brivna {

FormWindow::FormWindow(const QString& formName, QWidget* parent) : QDialog(parent)
{
    setObjectName(formName);
    WatchActivation(
        this, [this] { Form_Activate(); }, [this] { Form_Deactivate(); });
}

void FormWindow::Form_Activate()
{
    // ColourActiveForm takes no argument: the window is handed over through ColourTargetForm, so
    // this has to be set first.
    ColourTargetForm = this;
    ColourActiveForm();
}

void FormWindow::Form_Deactivate() { ColourInactiveForm(); }

namespace {

QString DesignText(QObject* control, Caption::Target target)
{
    auto* widget = qobject_cast<QWidget*>(control);
    if (target == Caption::Target::ToolTip)
        return widget ? widget->toolTip() : QString();
    if (target == Caption::Target::Title)
        return widget ? widget->windowTitle() : QString();
    if (auto* box = qobject_cast<QGroupBox*>(control))
        return box->title();
    // Reached by controls such as labels and buttons. An object without a text property gives an
    // invalid variant, which reads as an empty text.
    return control->property("text").toString();
}

void SetCaption(QObject* control, Caption::Target target, const QString& text)
{
    auto* widget = qobject_cast<QWidget*>(control);
    if (target == Caption::Target::ToolTip && widget)
        // A tool tip that looks like markup would be read as markup: show it as the plain text it is.
        widget->setToolTip(Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text) : text);
    else if (target == Caption::Target::Title && widget)
        widget->setWindowTitle(text);
    else if (auto* box = qobject_cast<QGroupBox*>(control))
        box->setTitle(text);
    else
        control->setProperty("text", text);
}

}  // namespace

void FormWindow::ApplyCaptions(std::initializer_list<Caption> captions)
{
    for (const Caption& c : captions) {
        // A null control is skipped, and the rest of the table still applies.
        if (!c.control)
            continue;
        SetCaption(c.control, c.target, GetText(QString::fromLatin1(c.key), DesignText(c.control, c.target)));
    }
}

}  // namespace brivna
