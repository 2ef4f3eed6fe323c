/*
 * Installs a Qt message handler that drops messages beginning "PulseAudioService:" and hands all
 * others to the handler it replaced.
 */
#include "AudioLayerMessages.h"

#include <QString>
#include <QtGlobal>

namespace orvane {
namespace {

QtMessageHandler previousHandler = nullptr;

void passOnAllButMissingServer(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // A prefix test, so whatever follows the prefix never matters.
    if (message.startsWith(QLatin1String("PulseAudioService:")))
        return;
    if (previousHandler != nullptr)
        previousHandler(type, context, message);
}

} // namespace

void quietenMissingSoundServer()
{
    previousHandler = qInstallMessageHandler(passOnAllButMissingServer);
}

} // namespace orvane
