#pragma once
// What the program learns once at start-up and every layer reads: the
// edition's language, the locale's decimal separator, the fixed-pitch font,
// the layout offsets of the platform and the date patterns of the data file.
// It lives with the data layer because texts and formats (which the companion
// programs use too) read it.

#include <QChar>
#include <QString>

namespace brivna {

struct Environment {
    int EditionLanguage = 2;  // 1 Polish, 2 English
    QChar DecimalSeparator = u'.';
    QString FixedFontName = QStringLiteral("Courier New");
    int LayoutOffsetHeight = 0;
    int LayoutOffsetTop = 0;
    int LayoutOffsetLeft = 0;
    bool FirstRunWizardRan = false;

    // The seven date patterns of the schema-version row (old pattern letters).
    QString pubFormatDaty_ddpmmm;
    QString pubFormatDaty_ddpmmmpyy;
    QString pubFormatDaty_ddlmmmlyyyy;
    QString pubFormatDaty_ddsmmmmsyyyy;
    QString pubFormatDaty_dd_mmm_yy;
    QString pubFormatDaty_ddpmmmmpyy;
    QString pubFormatDaty_ddpmmmmpyyyy;
};

inline Environment Env;

}  // namespace brivna
