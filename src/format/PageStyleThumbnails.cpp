#include "PageStyleThumbnails.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include "JXDocument.h"
#include "JXFilePathManager.h"
#include "JXGallery.h"
#include "JXLayoutMindmap.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXText.h"
#include "OwnThreadDrawing.h"
#include "Theme.h"
#include "SkinColors.h"
#include "ThemeStyle.h"
#include "UnitUtil.h"

namespace pagestyle {

namespace {

// Bump when the sample map changes so old cache files are not reused.
constexpr int kSampleVersion = 1;

int layoutOfFamily(const QString& family)
{
    static const QHash<QString, int> codes{{QStringLiteral("fish_theme"), 23},   {QStringLiteral("timeline_theme"), 17},
                                           {QStringLiteral("org_theme"), 2},     {QStringLiteral("sector_theme"), 30},
                                           {QStringLiteral("bubble_theme"), 31}, {QStringLiteral("circle_theme"), 32}};
    return codes.value(family, 8);
}

// Main idea, four main topics, two subtopics under two of them.
QImage renderSample(const Theme& theme, int layout, const QSize& size)
{
    JXDocument doc(true);
    JXPage* page = doc.createPage(-1);
    if (!page)
        return QImage();
    auto* root = new JXMMShape(JXKind::MainIdea);
    page->addShape(root, true);
    root->text()->setPlainText(QObject::tr("Main Idea"));
    for (int i = 0; i < 4; ++i) {
        JXMMShape* t = root->addSubTopic(nullptr, false, false);
        t->text()->setPlainText(QObject::tr("Topic"));
        if (i % 2 == 0)
            for (int k = 0; k < 2; ++k)
                root->subShapeAt(i)->addSubTopic(nullptr, false, false)->text()->setPlainText(QStringLiteral("..."));
    }
    Theme copy = theme;
    page->applyTheme(&copy, true);
    page->setPageLayout(layout, false);
    JXLayoutMindmap::reLayoutMindMap(page);
    const QColor background = ThemeStyle::pageBackground(page);
    return page->toFramedImage(background, size, 0, 16, true);
}

} // namespace

QString themeThumbnailFile(uint themeId, const QString& family, const QSize& size)
{
    return JXFilePathManager::configDir(QStringLiteral("Theme")) + QStringLiteral("/Thumbs/v%1_%2_%3_%4x%5.png")
        .arg(kSampleVersion)
        .arg(family.isEmpty() ? QStringLiteral("theme") : family)
        .arg(themeId)
        .arg(size.width())
        .arg(size.height());
}

QPixmap themeThumbnail(const Theme& theme, const QString& family, const QSize& size)
{
    static QHash<QString, QPixmap> memory;
    const QString file = themeThumbnailFile(theme.id, family, size);
    auto it = memory.constFind(file);
    if (it != memory.constEnd())
        return *it;
    QPixmap picture;
    // Custom themes change under the same id: only presets use the file cache.
    const bool cached = !theme.isCustom();
    if (!cached || !picture.load(file) || picture.size() != size) {
        const int layout = layoutOfFamily(family);
        picture = QPixmap::fromImage(drawInOwnThread([&] { return renderSample(theme, layout, size); }));
        if (cached && !picture.isNull() && QDir().mkpath(QFileInfo(file).absolutePath())) {
            // Written beside and renamed: a cut-off write never leaves a broken picture.
            const QString part = file + QStringLiteral(".part");
            if (picture.save(part, "PNG")) {
                QFile::remove(file);
                QFile::rename(part, file);
            } else {
                QFile::remove(part);
            }
        }
    }
    if (cached)
        memory.insert(file, picture);
    return picture;
}

QPixmap layoutPicture(int code, const QSize& size)
{
    return JXGallery::layoutThumbnail(code, size);
}

void redrawRibbonIcons(QObject* owner)
{
    if (!owner)
        return;
    for (QAction* action : owner->findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly)) {
        const QString name = action->property(kRibbonIconName).toString();
        if (!name.isEmpty())
            action->setIcon(ribbonIcon(name));
    }
}

QIcon ribbonIcon(const QString& name)
{
    const QString folder = UnitUtil::isSmallImg() ? QStringLiteral(":/home/image32/home/") : QStringLiteral(":/home/image/home/");
    static const QHash<QString, QString> files{
        {QStringLiteral("theme"), QStringLiteral("3_theme.png")},         {QStringLiteral("customtheme"), QStringLiteral("3_themecustom.png")},
        {QStringLiteral("fonttheme"), QStringLiteral("3_fonttheme.png")}, {QStringLiteral("colortheme"), QStringLiteral("3_clrtheme.png")},
        {QStringLiteral("rainbow"), QStringLiteral("3_rainbow.png")},     {QStringLiteral("pagecolor"), QStringLiteral("3_pageColor.png")},
        {QStringLiteral("browse"), QStringLiteral("3_browse.png")},       {QStringLiteral("bkremove"), QStringLiteral("3_bkremove.png")},
        {QStringLiteral("watermark"), QStringLiteral("3_watemark.png")}};
    const QString path = folder + files.value(name);
    if (QFile::exists(path))
        return QIcon(path);

    // Drawn at 32 x 32 (and twice that for sharp high-density screens).
    QIcon icon;
    for (int px : {32, 64}) {
        QPixmap pm(px, px);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(px / 32.0, px / 32.0);
        const QColor ink = skinColors().ink;
        p.setPen(QPen(ink, 1.5));
        if (name == QLatin1String("theme") || name == QLatin1String("customtheme")) {
            p.setBrush(QColor(0x4a, 0x90, 0xd9));
            p.drawRoundedRect(QRectF(11, 4, 10, 7), 2, 2);
            p.setBrush(QColor(0xf5, 0xa6, 0x23));
            p.drawRoundedRect(QRectF(3, 20, 9, 7), 2, 2);
            p.setBrush(QColor(0x7e, 0xd3, 0x21));
            p.drawRoundedRect(QRectF(20, 20, 9, 7), 2, 2);
            p.drawLine(QPointF(16, 11), QPointF(8, 20));
            p.drawLine(QPointF(16, 11), QPointF(24, 20));
            if (name == QLatin1String("customtheme")) {
                p.setBrush(Qt::white);
                p.drawEllipse(QPointF(26, 8), 4, 4);
                p.drawLine(QPointF(26, 6), QPointF(26, 10));
                p.drawLine(QPointF(24, 8), QPointF(28, 8));
            }
        } else if (name == QLatin1String("fonttheme")) {
            QFont f;
            f.setPixelSize(18);
            f.setBold(true);
            p.setFont(f);
            p.drawText(QRectF(0, 2, 32, 28), Qt::AlignCenter, QStringLiteral("Aa"));
        } else if (name == QLatin1String("colortheme") || name == QLatin1String("pagecolor")) {
            const QColor colours[] = {QColor(0xd0, 0x02, 0x1b), QColor(0xf5, 0xa6, 0x23), QColor(0x7e, 0xd3, 0x21),
                                      QColor(0x4a, 0x90, 0xd9)};
            for (int i = 0; i < 4; ++i) {
                p.setBrush(colours[i]);
                p.drawRect(QRectF(4 + (i % 2) * 12, 4 + (i / 2) * 12, 11, 11));
            }
            if (name == QLatin1String("pagecolor")) {
                p.setBrush(Qt::NoBrush);
                p.drawRect(QRectF(2, 2, 28, 28));
            }
        } else if (name == QLatin1String("rainbow")) {
            const QColor colours[] = {Qt::red, QColor(0xf5, 0xa6, 0x23), QColor(0x7e, 0xd3, 0x21), QColor(0x4a, 0x90, 0xd9)};
            for (int i = 0; i < 4; ++i) {
                p.setPen(QPen(colours[i], 2.5));
                const double r = 13 - i * 3;
                p.drawArc(QRectF(16 - r, 24 - r, 2 * r, 2 * r), 0, 180 * 16);
            }
        } else if (name == QLatin1String("browse") || name == QLatin1String("bkremove")) {
            p.setBrush(QColor(0xe8, 0xf1, 0xfb));
            p.drawRect(QRectF(3, 5, 26, 22));
            QPainterPath hills;
            hills.moveTo(4, 26);
            hills.lineTo(12, 15);
            hills.lineTo(18, 22);
            hills.lineTo(22, 18);
            hills.lineTo(28, 26);
            hills.closeSubpath();
            p.setBrush(QColor(0x7e, 0xd3, 0x21));
            p.drawPath(hills);
            if (name == QLatin1String("bkremove")) {
                p.setPen(QPen(QColor(0xd0, 0x02, 0x1b), 3));
                p.drawLine(QPointF(18, 4), QPointF(30, 16));
                p.drawLine(QPointF(30, 4), QPointF(18, 16));
            }
        } else {
            p.setBrush(Qt::white);
            p.drawRect(QRectF(5, 2, 22, 28));
            p.translate(16, 16);
            p.rotate(-45);
            QFont f;
            f.setPixelSize(8);
            f.setBold(true);
            p.setFont(f);
            p.setPen(QColor(0xa8, 0xa8, 0xa8));
            p.drawText(QRectF(-16, -6, 32, 12), Qt::AlignCenter, QStringLiteral("DRAFT"));
        }
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

} // namespace pagestyle
