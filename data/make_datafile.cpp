// Builds the data file dane/fendro.fns from the shipped text files.
//   brivna-datafile [--keep-existing] SOURCE_DIR TARGET_FILE
#include "core/data/Database.h"
#include "data/DataFileBuilder.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Brivna"));
    QCoreApplication::setApplicationName(QStringLiteral("Brivna"));
    QStringList args = app.arguments().mid(1);
    // removeAll takes the flag out wherever it stands and returns how many it removed, so the size
    // check below counts only the two paths.
    const bool keepExisting = args.removeAll(QStringLiteral("--keep-existing")) > 0;
    QTextStream err(stderr);
    if (args.size() != 2) {
        err << "usage: brivna-datafile [--keep-existing] SOURCE_DIR TARGET_FILE\n";
        return 2;
    }
    // With the flag, an existing target counts as success and is left as it is, so a repeated run
    // does not fail. The source folder is not looked at in that case.
    if (QFileInfo::exists(args[1])) {
        if (keepExisting)
            return 0;
        err << args[1] << " exists already; it is never replaced\n";
        return 1;
    }
    const QString error = brivna::BuildDataFile(args[0], args[1], brivna::DataFilePassword());
    if (!error.isEmpty()) {
        err << error << '\n';
        return 1;
    }
    return 0;
}
