#pragma once
// A stand-in for the main window's refresh operations that records the order
// in which a window asks for them. Installs itself for its lifetime.

#include "core/ui/MainWindowLink.h"

#include <QDate>
#include <QStringList>

namespace brivna::test {

class RecordingMainWindow : public MainWindowRefresh {
public:
    RecordingMainWindow() { SetMainWindow(this); }
    ~RecordingMainWindow() override
    {
        if (MainWindow() == this)
            SetMainWindow(nullptr);
    }
    RecordingMainWindow(const RecordingMainWindow&) = delete;
    RecordingMainWindow& operator=(const RecordingMainWindow&) = delete;

    void OdswiezMain() override { calls << QStringLiteral("OdswiezMain"); }
    void OdswiezMainZaplanowane() override { calls << QStringLiteral("OdswiezMainZaplanowane"); }
    void OdswiezMainWewnetrzne() override { calls << QStringLiteral("OdswiezMainWewnetrzne"); }
    void OdswiezMainWewnetrzneZaplanowane() override { calls << QStringLiteral("OdswiezMainWewnetrzneZaplanowane"); }
    void StanKont() override { calls << QStringLiteral("StanKont"); }
    void ShowNameDays(const QDate& day) override
    {
        calls << QStringLiteral("ShowNameDays ") + day.toString(Qt::ISODate);
    }

    QStringList calls;
};

}  // namespace brivna::test
