#pragma once
// Stand-ins: plain windows registered under the names of the windows that the
// window under test opens, so that the responder plays them without their
// folders. The test main forgets every registration after each test.

#include "core/ui/Forms.h"

#include <QDialog>
#include <QStringList>

namespace brivna::test {

// Registers a new Window (a plain dialog unless told) under each name, over
// any window registered there before.
template <typename Window = QDialog>
void RegisterStandIns(const QStringList& names)
{
    for (const QString& name : names)
        RegisterForm(name, [] { return new Window; });
}

}  // namespace brivna::test
