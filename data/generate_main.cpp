// brivna-generate TARGET: writes a new data file with five years of made-up
// accounts, categories, counterparties, entries, transfers and planned items.
#include "data/DataGenerator.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The program's settings: the file gets the program's data-file password.
    QCoreApplication::setOrganizationName(QStringLiteral("Brivna"));
    QCoreApplication::setApplicationName(QStringLiteral("Brivna"));
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: brivna-generate TARGET\n"
                             "Writes a new data file (an existing one is never replaced).\n");
        return 2;
    }
    brivna::GeneratedCounts counts;
    const QString error = brivna::GenerateDataFile(args[1], {}, &counts);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "brivna-generate: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("%s: %d accounts, %d categories, %d counterparties, %d entries, %d transfers, "
                "%d planned entries, %d planned transfers\n",
                qPrintable(args[1]), counts.accounts, counts.categories, counts.counterparties, counts.entries,
                counts.transfers, counts.plannedEntries, counts.plannedTransfers);
    return 0;
}
