/*
 * Rewrites each filter separately and joins them again in their order.
 */
#include "FileNameFilter.h"

#include <QStringList>

namespace FileNameFilter {

QString forDialog(const QString& filters)
{
    QStringList out;
    for (QString filter : filters.split(QStringLiteral(";;"))) {
        filter = filter.trimmed();
        // The last pair of parentheses holds the patterns, so "Old (x)(*.a; *.b)" becomes "Old
        // (x)(*.a *.b)"; a filter without a pair is only trimmed.
        const int open = filter.lastIndexOf(QLatin1Char('('));
        const int close = filter.lastIndexOf(QLatin1Char(')'));
        if (open >= 0 && close > open) {
            QString patterns = filter.mid(open + 1, close - open - 1);
            patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
            filter = filter.left(open + 1) + patterns.simplified() + filter.mid(close);
        }
        out << filter;
    }
    return out.join(QStringLiteral(";;"));
}

} // namespace FileNameFilter
