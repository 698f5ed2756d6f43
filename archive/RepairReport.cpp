#include "archive/RepairReport.h"

#include <algorithm>

namespace brivna {

namespace {

const QString Indent = QStringLiteral("  ");

QString titleLine(const ReportGroup& group) { return Indent + group.title + u':'; }

// The lines of the groups, each titled group under its title; at most
// `limit` items.
QStringList groupLines(const std::vector<ReportGroup>& groups, qsizetype limit)
{
    QStringList lines;
    for (const ReportGroup& group : groups) {
        if (limit <= 0 || group.items.empty())
            continue;
        if (!group.title.isEmpty())
            lines << titleLine(group);
        for (const ReportItem& item : group.items) {
            if (limit-- <= 0)
                break;
            lines << item.lines;
        }
    }
    return lines;
}

qsizetype itemCount(const std::vector<ReportGroup>& groups)
{
    qsizetype count = 0;
    for (const ReportGroup& group : groups)
        count += group.items.size();
    return count;
}

}  // namespace

bool ReportPart::hasItems() const { return itemCount(groups) > 0; }

QStringList ReportSummary(const RepairReport& report, const DevededuTexts& texts, bool* cut)
{
    const auto more = [&](qsizetype count) {
        *cut = true;
        return texts.moreInLog.arg(count - ShownInSummary);
    };
    QStringList lines;
    for (const ReportPart& part : report) {
        if (part.shown == ReportPart::Shown::InLogOnly)
            continue;
        if (!part.heading.isEmpty())
            lines << part.heading;
        switch (part.shown) {
        case ReportPart::Shown::Whole:
        case ReportPart::Shown::InSummaryOnly:
            lines << groupLines(part.groups, itemCount(part.groups));
            break;
        case ReportPart::Shown::FirstItems: {
            lines << groupLines(part.groups, ShownInSummary);
            if (const qsizetype count = itemCount(part.groups); count > ShownInSummary)
                lines << Indent + more(count);
            break;
        }
        case ReportPart::Shown::Names:
            for (const ReportGroup& group : part.groups) {
                if (group.items.empty())
                    continue;
                QStringList names;
                for (const ReportItem& item : group.items)
                    names << item.name;
                QString line = Indent + names.mid(0, ShownInSummary).join(QStringLiteral(", "));
                if (names.size() > ShownInSummary)
                    line += u' ' + more(names.size());
                lines << line;
            }
            break;
        case ReportPart::Shown::Counts:
            for (const ReportGroup& group : part.groups) {
                if (!group.items.empty())
                    lines << QStringLiteral("%1%2: %3").arg(Indent, group.title).arg(group.items.size());
            }
            break;
        case ReportPart::Shown::Heading:
        case ReportPart::Shown::InLogOnly:
            break;
        }
    }
    return lines;
}

bool HasItemsOnlyTheLogLists(const RepairReport& report)
{
    return std::any_of(report.begin(), report.end(), [](const ReportPart& part) {
        using Shown = ReportPart::Shown;
        return (part.shown == Shown::Heading || part.shown == Shown::Counts || part.shown == Shown::InLogOnly)
               && part.hasItems();
    });
}

QStringList ReportLog(const RepairReport& report)
{
    QStringList lines;
    for (const ReportPart& part : report) {
        if (part.shown == ReportPart::Shown::InSummaryOnly)
            continue;
        lines << QString();
        if (!part.heading.isEmpty())
            lines << part.heading;
        lines << groupLines(part.groups, itemCount(part.groups));
    }
    return lines;
}

}  // namespace brivna
