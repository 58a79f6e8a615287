#include "appicon/ApplicationIcon.h"

#include <QDir>
#include <QFileInfo>

QIcon applicationIcon() {
    QIcon icon;
    const QDir sizes(QStringLiteral(":/salsendcheck/icons"));
    for (const QFileInfo& size : sizes.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
        icon.addFile(size.filePath() + QStringLiteral("/salsendcheck.png"));
    return icon;
}
