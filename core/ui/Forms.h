#pragma once
// The form registry and the modal hand-over.
//
// Every window but the main window is a form with one shared instance: the
// registry creates it on first use, deletes it when it unloads and makes it
// anew on the next use. A window opens another only through ShowModal(name),
// after writing the callee's inputs into the shared state; it reads the
// results back from there afterwards.
//
// Modal windows, message boxes, popup menus and the file, print and colour
// dialogs all go through this header. A test installs a Responder that answers
// them without a nested event loop; without one they run for real.

#include <QString>
#include <QStringList>

#include <functional>

class QDialog;
class QMenu;
class QAction;
class QPoint;
class QPrinter;
class QWidget;
class QColor;

namespace brivna {

using FormFactory = std::function<QWidget*()>;

// Registers the factory of a form name (subsystems call this at start).
void RegisterForm(const QString& name, FormFactory factory);
// Forgets a form name, unloading its instance (tests register stand-ins).
void UnregisterForm(const QString& name);
// Forgets every form name, unloading every instance (tests start each case on
// an empty registry).
void UnregisterAllForms();
bool IsFormRegistered(const QString& name);

// The shared instance of a form, created (loaded) on first use; null for an
// unregistered name.
QWidget* Form(const QString& name);
template <typename T>
T* FormAs(const QString& name)
{
    return dynamic_cast<T*>(Form(name));
}
// The instance when it is loaded, else null; never creates one.
QWidget* LoadedForm(const QString& name);
bool IsFormLoaded(const QString& name);
// Unloads (closes and deletes) a loaded form.
void UnloadForm(const QString& name);
// Unloads every loaded form except the named ones.
void UnloadAllForms(const QStringList& except = {});
// The names of the loaded forms (for tests and the main window's closing).
QStringList LoadedFormNames();

// The result ShowModal gives when it shows nothing.
inline constexpr int ModalRefused = -1;

// Shows a form (a dialog) modally on its shared instance and unloads it after
// it closes; returns the dialog's result code. A form that is already open is
// refused (ModalRefused). A form may unload itself while it is open. A form that no subsystem has registered yet shows
// a plain message that it is not available yet and returns ModalRefused.
int ShowModal(const QString& name);
// True while the named form is shown modally.
bool IsFormOpen(const QString& name);

// Answers the modal calls in tests. Each method receives what would be shown;
// the default implementations run nothing and give the "cancel" answer.
class Responder {
public:
    virtual ~Responder() = default;
    // A form shown modally: play it (call its handlers, then accept or reject
    // it) and return its result code. The form is loaded; it is unloaded after.
    virtual int modal(const QString& name, QWidget* form);
    // The program's message box: return 1 OK, 2 Yes, 3 No.
    virtual int messageBox(const QString& text, int buttons, const QString& title, int icon);
    // The system message box with an OK button.
    virtual void systemMessage(const QString& text, const QString& title);
    // A popup menu: return the chosen action or null.
    virtual QAction* popupMenu(QMenu* menu);
    // The Save As dialog: return the chosen path or an empty text, and the
    // filter chosen (one of the ";;"-separated ones).
    virtual QString saveFileName(const QString& caption, const QString& suggested, const QString& filter,
                                 QString* chosenFilter);
    // The colour dialog: return the chosen colour or an invalid one.
    virtual QColor colour(const QColor& initial);
    // The print dialog: return true to print.
    virtual bool printDialog(QWidget* dialog);
};

// Installs a responder (null: run for real). The caller keeps ownership.
void SetResponder(Responder* responder);
Responder* CurrentResponder();

// ---- Dialogs of the platform, through the responder when one is installed ----

// The system message box: OK only, no icon.
void SystemMessage(const QString& text, const QString& title);
// A popup menu at a global position; returns the chosen action or null.
QAction* ExecPopupMenu(QMenu* menu, const QPoint& globalPos);
// The Save As dialog; chosenFilter (when given) receives the filter chosen.
QString AskSaveFileName(QWidget* parent, const QString& caption, const QString& suggested, const QString& filter,
                        QString* chosenFilter = nullptr);
QColor AskColour(QWidget* parent, const QColor& initial);
// The print dialog of a window that prints, over the caller's printer: the
// system's printers and printing to a PDF file, every page; offerSelection
// adds the choice of only the selected part (the printer's print range, set
// by the caller, is the one chosen at first). True when the user chose to print.
bool AskPrinter(QPrinter& printer, QWidget* parent, bool offerSelection);

}  // namespace brivna
