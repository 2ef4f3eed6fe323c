#pragma once

#include "StudioStillName.h"

#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <map>
#include <tuple>

namespace orvane {


// The still of that name from the application's resources (":/stills/<name>.png"), loaded once.
// A plain stand-in picture when the resource is missing, so the workspace still draws.
QImage studioStillImage(const QString& name);

// Decodes the four camera stills side by side on worker threads, so a render run does not wait for
// them one after another when the first view asks.
void preloadStudioStills();

// The application's own icon (":/icon/orvane.png"), or a stand-in when it is missing.
QImage studioAppIcon();

// Scaled so it covers the whole target and cut to it around its centre.
QImage scaledToCover(const QImage& image, QSize targetPx);
// Scaled to fit within the target width, keeping its proportions.
QImage scaledToFitWidth(const QImage& image, int widthPx);

// Cover-scaled stills kept per name and device size, so repaints of a view draw a ready pixmap.
class CoverStillCache {
public:
    QPixmap coverPixmap(const QString& name, QSize devicePx);

private:
    static constexpr std::size_t kMaxEntries = 12;
    std::map<std::tuple<QString, int, int>, QPixmap> pixmaps_;
};

} // namespace orvane
