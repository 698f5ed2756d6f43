/*
 * Keeps the factories by form name, the loaded instance of each name and the names now shown
 * modally, and sends each platform dialog to the responder or to the real thing. Instances are
 * created by Form and given up by UnloadForm. While a name is marked open, UnloadForm only hides
 * and forgets the window, and ShowModal deletes it once the modal call is over.
 */
#include "core/ui/Forms.h"

#include "core/data/Texts.h"
#include "core/platform/Edition.h"

#include <QAction>
#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QWidget>

#include <map>
#include <set>

namespace brivna {

namespace {

struct Registry {
    std::map<QString, FormFactory> factories;
    // The guarded pointer turns null when the widget is destroyed elsewhere, for example by its
    // parent. The stale entry stays until LoadedForm or UnloadForm removes it.
    std::map<QString, QPointer<QWidget>> instances;
    std::set<QString> open;
};

Registry& registry()
{
    // Built on the first call, so forms can be registered even from another file's static
    // initialisers.
    static Registry r;
    return r;
}

Responder* responder = nullptr;

}  // namespace

// Registering a name again replaces its factory, but an instance already loaded stays until it is
// unloaded.
void RegisterForm(const QString& name, FormFactory factory) { registry().factories[name] = std::move(factory); }

void UnregisterForm(const QString& name)
{
    UnloadForm(name);
    registry().factories.erase(name);
}

void UnregisterAllForms()
{
    UnloadAllForms();
    registry().factories.clear();
}

bool IsFormRegistered(const QString& name) { return registry().factories.count(name) > 0; }

QWidget* LoadedForm(const QString& name)
{
    auto& instances = registry().instances;
    auto it = instances.find(name);
    if (it == instances.end())
        return nullptr;
    if (it->second.isNull()) {  // deleted from elsewhere
        instances.erase(it);
        return nullptr;
    }
    return it->second.data();
}

bool IsFormLoaded(const QString& name) { return LoadedForm(name) != nullptr; }

QWidget* Form(const QString& name)
{
    if (QWidget* loaded = LoadedForm(name))
        return loaded;
    auto it = registry().factories.find(name);
    if (it == registry().factories.end())
        return nullptr;
    // A factory may give null. Nothing is stored then, and the next call runs the factory again.
    QWidget* form = it->second();
    if (form) {
        // A name that the factory has set itself is kept, so the object name can differ from the
        // registry's name.
        if (form->objectName().isEmpty())
            form->setObjectName(name);
        registry().instances[name] = form;
    }
    return form;
}

void UnloadForm(const QString& name)
{
    QWidget* form = LoadedForm(name);
    // Forgotten before it is hidden, so code that runs on hiding already finds the form not
    // loaded.
    registry().instances.erase(name);
    if (!form)
        return;
    form->hide();
    // A form that unloads itself while it is shown modally ends its modal
    // call by hiding; ShowModal deletes it once that call has returned.
    if (!IsFormOpen(name))
        delete form;
}

QStringList LoadedFormNames()
{
    QStringList names;
    for (const auto& [name, instance] : registry().instances) {
        if (!instance.isNull())
            names << name;
    }
    return names;
}

void UnloadAllForms(const QStringList& except)
{
    // The loop runs over a copy of the names, because UnloadForm erases from the map meanwhile.
    for (const QString& name : LoadedFormNames()) {
        if (!except.contains(name))
            UnloadForm(name);
    }
}

bool IsFormOpen(const QString& name) { return registry().open.count(name) > 0; }

int ShowModal(const QString& name)
{
    if (IsFormOpen(name))
        return ModalRefused;
    if (!IsFormRegistered(name)) {
        // A notice, under the edition's name. The system's box: the program's
        // own message box is itself a form of this registry.
        SystemMessage(GetText(QStringLiteral("Module157"), QStringLiteral("To okno nie jest jeszcze dostępne.")),
                      EditionTitle());
        return ModalRefused;
    }
    // Only dialogs are shown modally (the main window is shown by the start).
    const QPointer<QDialog> dialog = qobject_cast<QDialog*>(Form(name));
    // Stops a form that is no dialog, and a factory that gave null.
    if (!dialog)
        return ModalRefused;
    registry().open.insert(name);
    const int result = responder ? responder->modal(name, dialog) : dialog->exec();
    // Has to come before the unloading below: UnloadForm does not delete a form that is still
    // marked open.
    registry().open.erase(name);
    // Equal in the usual case, and also when the dialog was destroyed meanwhile: both are null
    // then and UnloadForm does nothing. They differ when the dialog unloaded itself, even if a new
    // instance was loaded under its name since; that new one stays loaded.
    if (LoadedForm(name) == dialog)
        UnloadForm(name);
    else
        delete dialog.data();  // it unloaded itself while open
    return result;
}

// ---- Responder defaults -------------------------------------------------------

int Responder::modal(const QString&, QWidget* form)
{
    if (auto* dialog = qobject_cast<QDialog*>(form)) {
        // Goes through the dialog's own reject, so an override of it runs as on a real cancel.
        dialog->reject();
        return dialog->result();
    }
    return QDialog::Rejected;
}

// Answers 3 (No) for two buttons, else 1 (OK).
int Responder::messageBox(const QString&, int buttons, const QString&, int) { return buttons == 2 ? 3 : 1; }
void Responder::systemMessage(const QString&, const QString&) {}
QAction* Responder::popupMenu(QMenu*) { return nullptr; }
QString Responder::saveFileName(const QString&, const QString&, const QString&, QString*) { return {}; }
QColor Responder::colour(const QColor&) { return {}; }
bool Responder::printDialog(QWidget*) { return false; }

void SetResponder(Responder* r) { responder = r; }
Responder* CurrentResponder() { return responder; }

// ---- Platform dialogs ------------------------------------------------------------

void SystemMessage(const QString& text, const QString& title)
{
    if (responder) {
        responder->systemMessage(text, title);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok);
    box.exec();
}

QAction* ExecPopupMenu(QMenu* menu, const QPoint& globalPos)
{
    if (responder)
        return responder->popupMenu(menu);
    return menu->exec(globalPos);
}

QString AskSaveFileName(QWidget* parent, const QString& caption, const QString& suggested, const QString& filter,
                        QString* chosenFilter)
{
    if (responder)
        return responder->saveFileName(caption, suggested, filter, chosenFilter);
    return QFileDialog::getSaveFileName(parent, caption, suggested, filter, chosenFilter);
}

QColor AskColour(QWidget* parent, const QColor& initial)
{
    if (responder)
        return responder->colour(initial);
    return QColorDialog::getColor(initial, parent);
}

bool AskPrinter(QPrinter& printer, QWidget* parent, bool offerSelection)
{
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, offerSelection);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    // Asked only after the dialog is built, so the responder can look at the options and the
    // printer set on it.
    if (responder)
        return responder->printDialog(&dialog);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace brivna
