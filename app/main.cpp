#include "Database.h"
#include "SchemaUpgrade.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Brivna"));
    QCoreApplication::setApplicationName(QStringLiteral("Brivna"));
    QTextStream out(stdout);
    if (!brivna::UpgradeSchemaAndLoadFormats()) {
        out << "Cannot open the data file " << brivna::DataFilePath() << '\n';
        return 1;
    }
    out << "Opened the data file " << brivna::DataFilePath() << '\n';
    return 0;
}
