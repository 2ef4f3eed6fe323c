#pragma once

#include "../viewmodel/PipelineFakes.h"
#include "StudioViewModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRgb>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include <memory>
#include <string>
#include <vector>

namespace orvane::test {

// Sets an environment variable for the life of the object.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const QByteArray& value)
        : name_(name), hadValue_(qEnvironmentVariableIsSet(name)), previous_(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~ScopedEnvironment()
    {
        if (hadValue_)
            qputenv(name_, previous_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    bool hadValue_ = false;
    QByteArray previous_;
};

// A view model with fake players and mail, whose support notes go to a folder of its own.
struct UiStudio {
    QTemporaryDir dataHome;
    ScopedEnvironment xdg{"XDG_DATA_HOME", dataHome.path().toUtf8()};
    PipelineServices fakes;
    StudioViewModel model{fakes.services()};
};

// Runs the event loop until `done` holds or the time is up; says whether it holds.
inline bool spinUntil(const std::function<bool()>& done, int timeoutMs = 20000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// The largest difference of the two colours' channels.
inline int colourDistance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

inline CameraSwitchSegment segmentOf(std::int64_t camera, double start, double end)
{
    return CameraSwitchSegment{"SPEAKER_0" + std::to_string(camera), camera, "CAM " + std::to_string(camera),
                               start, end, end - start, {}};
}

inline StudioProject projectWith(std::vector<CameraSwitchSegment> segments, double durationSeconds)
{
    StudioProject project;
    project.title = "Test episode";
    project.durationSeconds = durationSeconds;
    project.cameraSegments = std::move(segments);
    return project;
}

} // namespace orvane::test
