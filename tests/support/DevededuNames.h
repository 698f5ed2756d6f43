#pragma once
// What Devededu's window and buttons are called on screen, quoted as the
// texts that send the user there quote them: „…” in the Polish texts, "…" in
// the English ones. Devededu shows its English texts whatever the edition, so
// these are its English captions without their access-key marks. Tests that
// include this link brivna_archive.

#include "archive/DevededuTexts.h"

namespace brivna::test {

struct DevededuNames {
    QString window;
    QString repairButton;
    QString restoreButton;
};

inline DevededuNames QuotedDevededuNames(int textLanguage)
{
    const DevededuTexts& shown = DevededuTextsFor(2);
    const auto quoted = [textLanguage](QString caption) {
        caption.remove(u'&');
        return textLanguage == 1 ? u'„' + caption + u'”' : u'"' + caption + u'"';
    };
    return {quoted(shown.caption), quoted(shown.repairButton), quoted(shown.restoreButton)};
}

}  // namespace brivna::test
