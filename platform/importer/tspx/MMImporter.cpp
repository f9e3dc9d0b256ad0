#include "MMImporter.h"

#include "RuningLog.h"

#include <QFileInfo>

MMImporter::MMImporter(JXView* view, QObject* parent) : QObject(parent), m_view(view)
{
}

QString MMImporter::unreadable()
{
    return QStringLiteral("Tessaplan files cannot be read: their format is not public.");
}

bool MMImporter::importTspxFile(const QString& path, bool& notMindMap)
{
    notMindMap = false;
    if (!QFileInfo(path).isFile())
        m_error = QStringLiteral("The file does not exist or cannot be read.");
    else
        m_error = unreadable();
    RuningLog::errorLog(QStringLiteral("Tessaplan import of %1 refused: %2").arg(QFileInfo(path).fileName(), m_error));
    return false;
}
