/*
 * Blocks until the view model stops processing, running events in the meantime.
 */
#include "WaitUntilIdle.h"

#include "StudioViewModel.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace orvane {

void waitUntilIdle(StudioViewModel& model)
{
    QCoreApplication::processEvents();
    if (!model.isProcessing())
        return;
    QEventLoop loop;
    // Quits on the first change that reports idle; a change to busy is ignored.
    QObject::connect(&model, &StudioViewModel::isProcessingChanged, &loop, [&] {
        if (!model.isProcessing())
            loop.quit();
    });
    loop.exec();
}

} // namespace orvane
