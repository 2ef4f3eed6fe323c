#pragma once

#include <cmath>
#include <cstdint>
#include <functional>

namespace orvane {

// Every time handed to a player is expressed in 1/600 s units, the common multiple of the usual
// frame rates (24, 25, 30, 50, 60).
inline constexpr std::int64_t kMediaTimescale = 600;
// Period of the playhead callback and of the sample clock: 20 units at timescale 600.
inline constexpr double kPlaybackTickSeconds = 1.0 / 30.0;

// Seconds rounded to the nearest 1/600 s, as a player receives them.
inline double mediaTimeSeconds(double seconds)
{
    return static_cast<double>(std::llround(seconds * kMediaTimescale)) / kMediaTimescale;
}

// A media player for one file, driven from the main thread.
//
// A new player is paused at time 0. seek() is asynchronous and its argument is rounded to
// timescale 600; currentSeconds() follows once the player has moved. Periodic observers are called
// on the main thread about every period while playing and once after a seek lands; a removed
// observer is never called again.
class MediaPlayer {
public:
    using ObserverToken = std::uint64_t;

    virtual ~MediaPlayer() = default;

    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void seek(double seconds) = 0;
    virtual void setMuted(bool muted) = 0;
    virtual bool isMuted() const = 0;
    virtual double currentSeconds() const = 0;

    virtual ObserverToken addPeriodicObserver(double periodSeconds,
                                              std::function<void(double seconds)> callback) = 0;
    virtual void removePeriodicObserver(ObserverToken token) = 0;
};

} // namespace orvane
