// Each settings window is registered under its name, and every text it
// shows from the data file is plain text, never markup.
#include "core/ui/FormNames.h"
#include "core/ui/FormWindow.h"
#include "settings/SettingsForms.h"
#include "tests/settings/SettingsFixture.h"
#include "tests/support/PrivateHome.h"

#include <QLabel>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace brivna::test {
namespace {

// Opens the settings windows by name through the form registry and looks at the texts they show.
// The test first writes markup into some of the caption rows, then registers the forms, and goes
// through the labels and tool tips of each window before it unloads it.
class SettingsFormsTest : public SettingsTest {
protected:
    const QStringList names{FormNames::frmUstawienia, FormNames::frmKolory, FormNames::frmKonfiguracja,
                            FormNames::frmOProgramie, FormNames::frmKreatorPomoc};
};

TEST_F(SettingsFormsTest, EachWindowIsRegisteredAndShowsItsTextsAsPlainText)
{
    const PrivateHome home;
    // The markup has to be in the table before the windows are created and take their texts from
    // it.
    ASSERT_TRUE(
        db().execute("UPDATE jezyki SET angielski='<b>bold</b>' WHERE kontrolka IN "
                     "('frmUstawienia12', 'frmOProgramie4', 'frmKreatorPomoc13', 'frmKreatorPomoc2')"));
    RegisterSettingsForms();
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        QWidget* form = Form(name);
        ASSERT_NE(qobject_cast<FormWindow*>(form), nullptr);
        EXPECT_EQ(form->objectName(), name);
        for (const QLabel* label : form->findChildren<QLabel*>()) {
            // A label that shows a picture has no text to check.
            if (label->pixmap().isNull()) {
                EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
            }
        }
        for (const QWidget* control : form->findChildren<QWidget*>()) {
            // Only the tool tips that came from the changed rows are of interest.
            if (!control->toolTip().contains(QLatin1String("bold")))
                continue;
            QTextDocument shown;  // what the tool tip shows
            // Read as HTML, the text gives its tags back only if they were escaped; raw markup
            // would come out as a plain "bold".
            shown.setHtml(control->toolTip());
            EXPECT_EQ(shown.toPlainText(), QStringLiteral("<b>bold</b>")) << control->objectName().toStdString();
        }
        UnloadForm(name);
    }
}

}  // namespace
}  // namespace brivna::test
