#pragma once

namespace orvane {

// Keeps the audio layer's complaint about a missing sound server ("PulseAudioService:
// pa_context_connect() failed", which Qt Multimedia prints when it looks for sound devices on a
// machine without one) off standard error: the studio says once on its status line that playback
// is silent. Every other message goes on to the handler installed before. Call once, early.
void quietenMissingSoundServer();

} // namespace orvane
