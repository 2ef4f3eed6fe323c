#include "StudioStills.h"

#include "StudioColors.h"
#include "StudioFonts.h"

#include <QHash>
#include <QPainter>
#include <QtConcurrent/QtConcurrentMap>

namespace orvane {
namespace {

constexpr QSize kStandInStillSize(640, 360);
constexpr int kStandInIconSize = 64;

QColor standInTint(const QString& name)
{
    // The tint follows the name's last character: '1' sage, '2' ochre, '3' secondary text;
    // anything else, such as a name ending in '4', gets tertiary text.
    if (name.endsWith(QLatin1Char('1')))
        return studioColor(StudioTheme::sageWave);
    if (name.endsWith(QLatin1Char('2')))
        return studioColor(StudioTheme::ochreWave);
    if (name.endsWith(QLatin1Char('3')))
        return studioColor(StudioTheme::textSecondary);
    return studioColor(StudioTheme::textTertiary);
}

QImage standInStill(const QString& name)
{
    QImage image(kStandInStillSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(studioColor(StudioTheme::monitorMatte));
    QPainter painter(&image);
    // A vertical gradient from the tint at the top to the matte colour at the bottom, painted over
    // the matte fill.
    QLinearGradient light(0, 0, 0, image.height());
    light.setColorAt(0.0, standInTint(name));
    light.setColorAt(1.0, studioColor(StudioTheme::monitorMatte));
    painter.fillRect(image.rect(), light);
    painter.setPen(whiteAt(0.8));
    // 40 px DemiBold, converted to points through the image's own dpi.
    painter.setFont(studioFont(image, StudioFontFace::system, 40, QFont::DemiBold));
    painter.drawText(image.rect(), Qt::AlignCenter, name);
    return image;
}

QImage standInIcon()
{
    QImage image(kStandInIconSize, kStandInIconSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(studioColor(StudioTheme::vermilion));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // A white ring with a 7.68 px pen (0.12 of 64), drawn inside a square inset by 16.64 px on
    // each side.
    painter.setPen(QPen(whiteAt(), kStandInIconSize * 0.12));
    const double inset = kStandInIconSize * 0.26;
    painter.drawEllipse(QRectF(image.rect()).adjusted(inset, inset, -inset, -inset));
    return image;
}

} // namespace

namespace {

QImage loadStill(const QString& name)
{
    QImage image(QStringLiteral(":/stills/%1.png").arg(name));
    if (image.isNull())
        image = standInStill(name);
    // Converted whatever format the PNG decodes to, so every still reaches callers in the same
    // format.
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Views ask for the same four pictures on every repaint; each is decoded once for the process.
QHash<QString, QImage>& loadedStills()
{
    static QHash<QString, QImage> loaded;
    return loaded;
}

} // namespace

QImage studioStillImage(const QString& name)
{
    QHash<QString, QImage>& loaded = loadedStills();
    auto found = loaded.constFind(name);
    // Decodes only on a miss; insert returns an iterator to the stored image, so the found and
    // fresh cases share the return.
    if (found == loaded.constEnd())
        found = loaded.insert(name, loadStill(name));
    return *found;
}

void preloadStudioStills()
{
    QStringList names;
    // Camera numbers 1 to 4; names already in the hash are left out so nothing is decoded twice.
    for (qint64 camera = 1; camera <= 4; ++camera)
        if (!loadedStills().contains(studioStillName(camera)))
            names << studioStillName(camera);
    // Blocks until every decode is done; the results come back in the order of names, so index i
    // pairs each name with its image.
    const QList<QImage> images = QtConcurrent::blockingMapped(names, loadStill);
    for (qsizetype i = 0; i < names.size(); ++i)
        loadedStills().insert(names.at(i), images.at(i));
}

QImage studioAppIcon()
{
    // A function-local static: it is built on the first call only and then returned as is.
    static const QImage icon = [] {
        QImage image(QStringLiteral(":/icon/orvane.png"));
        return image.isNull() ? standInIcon() : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }();
    return icon;
}

QImage scaledToCover(const QImage& image, QSize targetPx)
{
    if (image.isNull() || targetPx.isEmpty())
        return {};
    const QImage scaled = image.scaled(targetPx, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    // Crops around the centre: a 640 by 360 still scaled to cover 300 by 300 becomes 533 by 300,
    // and the cut starts at x = 116, y = 0.
    const int x = (scaled.width() - targetPx.width()) / 2;
    const int y = (scaled.height() - targetPx.height()) / 2;
    return scaled.copy(x, y, targetPx.width(), targetPx.height());
}

QImage scaledToFitWidth(const QImage& image, int widthPx)
{
    if (image.isNull() || widthPx <= 0)
        return {};
    return image.scaledToWidth(widthPx, Qt::SmoothTransformation);
}

QPixmap CoverStillCache::coverPixmap(const QString& name, QSize devicePx)
{
    // The key holds the device size, so a view drawn at a new size gets its own entry.
    const auto key = std::make_tuple(name, devicePx.width(), devicePx.height());
    if (const auto found = pixmaps_.find(key); found != pixmaps_.end())
        return found->second;
    // At 12 entries the whole map is cleared instead of dropping one entry; later requests rebuild
    // their pixmaps.
    if (pixmaps_.size() >= kMaxEntries)
        pixmaps_.clear();
    QPixmap pixmap = QPixmap::fromImage(scaledToCover(studioStillImage(name), devicePx));
    pixmaps_.emplace(key, pixmap);
    return pixmap;
}

} // namespace orvane
