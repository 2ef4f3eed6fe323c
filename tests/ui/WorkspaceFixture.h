/*
 * Shared setup for the workspace tests. CountingDialogs stands in for the file dialogs and records
 * each request. RenderedWorkspace builds a headless view model and an off-screen workspace view,
 * and renders it to an image. sameColor and isPalette compare rendered pixels with theme colours
 * within a tolerance. Inside RenderedWorkspace the fields must stay in their declared order,
 * because dialogs feeds the model and the model feeds the view.
 */
#pragma once

#include "StudioColors.h"
#include "StudioViewModel.h"
#include "StudioWorkspaceView.h"
#include "WorkspaceImage.h"

#include <QCoreApplication>
#include <QImage>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

namespace orvane::test {

// Answers every file dialog with "cancelled" and counts the questions.
class CountingDialogs final : public StudioDialogs {
public:
    std::optional<std::filesystem::path> openVideo(const QString&) override
    {
        ++openVideoCalls;
        // Returning no path makes every open look cancelled, so a test sees that the dialog was
        // asked for without any file being loaded.
        return std::nullopt;
    }
    std::optional<std::filesystem::path> saveFile(const QString&, const QString& filter) override
    {
        ++saveFileCalls;
        // The filter is kept so a test can check which file type a save offered.
        lastSaveFilter = filter;
        return std::nullopt;
    }

    int openVideoCalls = 0;
    int saveFileCalls = 0;
    QString lastSaveFilter;
};

// The workspace of a headless view model, laid out off screen at a given size.
struct RenderedWorkspace {
    explicit RenderedWorkspace(QSize size = {StudioWorkspaceView::kDefaultWidth, StudioWorkspaceView::kDefaultHeight})
    {
        // Set before the view is shown, so the first layout already sees the headless snapshot
        // mode.
        model.setIsHeadlessSnapshot(true);
        view.setAttribute(Qt::WA_DontShowOnScreen);
        view.resize(size);
        view.show();
    }

    QImage render(int scale = 1)
    {
        // Runs queued layout requests so the image reflects model changes made since the last
        // render.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        return renderWidgetImage(view, scale);
    }

    // Where a part of the workspace lies, in the workspace's coordinates.
    QRect rectOf(const QWidget& part) const { return {part.mapTo(&view, QPoint(0, 0)), part.size()}; }

    // The test keeps this shared pointer so it can read the counters after the model has received
    // the dialogs.
    std::shared_ptr<CountingDialogs> dialogs = std::make_shared<CountingDialogs>();
    StudioViewModel model{StudioServices{dialogs, {}, {}, {}}};
    StudioWorkspaceView view{model};
};

inline bool sameColor(QColor actual, QColor expected, int tolerance = 3)
{
    // Each of red, green and blue may differ by up to the tolerance; alpha is not compared.
    return std::abs(actual.red() - expected.red()) <= tolerance && std::abs(actual.green() - expected.green()) <= tolerance
        && std::abs(actual.blue() - expected.blue()) <= tolerance;
}

inline bool isPalette(const QImage& image, int x, int y, const StudioTheme::StudioColor& color, int tolerance = 3)
{
    return sameColor(image.pixelColor(x, y), studioColor(color), tolerance);
}

} // namespace orvane::test
