// brivna-generate [--entries N] FILE: writes a new data file with five years
// of a made-up household's accounts, categories, counterparties, entries,
// transfers and planned items.
#include "data/DataGenerator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cstdio>

namespace {

const char* const Usage =
    "usage: brivna-generate [--entries N] FILE\n"
    "Writes a new data file FILE with five years of a made-up household's finances:\n"
    "accounts, categories, counterparties, incomes, expenses, transfers and planned items.\n"
    "\n"
    "  --entries N  the done incomes and expenses to write (default 6000); the transfers,\n"
    "               planned items and counterparties grow with them\n"
    "  --help       show this text and write nothing\n"
    "\n"
    "The folder of FILE must exist, and an existing FILE is never replaced.\n";

// Prints the reason and then the usage to stderr, and returns 2 so that main can return the call
// itself. Failures that do not come from the command line's form end with 1 and no usage text.
int Refuse(const QString& why)
{
    std::fprintf(stderr, "brivna-generate: %s\n%s", qPrintable(why), Usage);
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The program's settings: the file gets the program's data-file password.
    QCoreApplication::setOrganizationName(QStringLiteral("Brivna"));
    QCoreApplication::setApplicationName(QStringLiteral("Brivna"));

    brivna::GeneratorOptions options;
    QString target;
    const QStringList args = app.arguments().mid(1);
    // Arguments are judged from left to right and the first one that settles the outcome ends the
    // run, so --help after a bad option is not reached.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            std::fputs(Usage, stdout);
            return 0;
        }
        if (arg == QLatin1String("--entries")) {
            bool number = false;
            // The increment consumes the value, so the loop does not take it for FILE next. A
            // missing value leaves number false, as does text that is no int, and both are refused
            // below.
            const int entries = i + 1 < args.size() ? args[++i].toInt(&number) : 0;
            if (!number || entries < 1 || entries > 10000000)
                return Refuse(QStringLiteral("--entries takes a number from 1 to 10000000"));
            options.entries = entries;
            // Multiplying first keeps the integer division from giving 0: 6000 * 3 / 20 is 900,
            // while 3 / 20 alone is 0. The upper limit on entries keeps the product within int.
            options.transfers = entries * 3 / 20;
            // At 6000 entries these three give 40, 15 and 60, the defaults of GeneratorOptions.
            // Smaller files keep those as minimums, and counterparties stop growing at 300,
            // reached with 30000 entries.
            options.plannedEntries = std::max(40, entries / 150);
            options.plannedTransfers = std::max(15, entries / 400);
            options.counterparties = std::clamp(entries / 100, 60, 300);
        } else if (arg.startsWith(u'-')) {
            return Refuse(QStringLiteral("unknown option %1").arg(arg));
        } else if (!target.isEmpty()) {
            return Refuse(QStringLiteral("one FILE only"));
        } else {
            target = arg;
        }
    }
    // An empty argument leaves target empty too, so it ends here as if no FILE had been given.
    if (target.isEmpty())
        return Refuse(QStringLiteral("no FILE given"));
    // A mistyped folder is refused rather than made.
    const QFileInfo file(target);
    // A bare file name resolves against the working directory, so that is the folder checked then.
    if (!file.absoluteDir().exists()) {
        std::fprintf(stderr, "brivna-generate: the folder %s does not exist\n", qPrintable(file.absolutePath()));
        return 1;
    }

    brivna::GeneratedCounts counts;
    const QString error = brivna::GenerateDataFile(target, options, &counts);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "brivna-generate: %s\n", qPrintable(error));
        return 1;
    }
    std::printf(
        "%s: %d accounts, %d categories, %d counterparties, %d entries, %d transfers, "
        "%d planned entries, %d planned transfers\n",
        qPrintable(target), counts.accounts, counts.categories, counts.counterparties, counts.entries, counts.transfers,
        counts.plannedEntries, counts.plannedTransfers);
    return 0;
}
