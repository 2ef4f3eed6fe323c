/*
 * Plays a real generated clip through the view model's Qt Multimedia player and checks that the
 * playhead advances and that decoded frames reach the video output. The clip is made with ffmpeg,
 * and a bare QMediaPlayer first checks whether the machine's backend can load it; if it cannot,
 * the test is skipped outside CI. The model then loads the same file, plays from 0 and is paused
 * again at the end.
 */
#include "QtMediaPlayer.h"
#include "StudioViewModel.h"
#include "ViewModelTestSupport.h"

#include "SkipOutsideCi.h"
#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace orvane {
namespace {

using test::spinUntil;

// Two seconds of colour bars and a 1 kHz tone, made with the ffmpeg tool.
std::optional<std::filesystem::path> makeBarsAndTone(const QTemporaryDir& dir)
{
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty()) {
        // Without ffmpeg there is no clip, which the test turns into a failure.
        return std::nullopt;
    }
    const QString file = dir.filePath(QStringLiteral("bars.mp4"));
    QProcess process;
    process.start(ffmpeg, {"-v", "error", "-y", "-f", "lavfi", "-i", "smptebars=size=320x240:rate=30",
                           "-f", "lavfi", "-i", "sine=frequency=1000:sample_rate=48000", "-t", "2",
                           "-c:v", "mpeg4", "-q:v", "5", "-pix_fmt", "yuv420p", "-c:a", "aac", file});
    // A timeout, a crash or a nonzero exit each count as no clip.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        return std::nullopt;
    }
    return std::filesystem::path(file.toStdString());
}

bool loadedOrInvalid(const QMediaPlayer& player)
{
    // Either status means loading has ended, with success or without.
    return player.mediaStatus() == QMediaPlayer::LoadedMedia || player.mediaStatus() == QMediaPlayer::InvalidMedia;
}

TEST(QtMediaPlayer, PlayingARealFileMovesThePlayheadAndFillsTheTap)
{
    QTemporaryDir dir;
    const auto file = makeBarsAndTone(dir);
    ASSERT_TRUE(file.has_value()) << "the ffmpeg tool could not make the test clip";

    // Probe the machine's backend with a bare QMediaPlayer, so only a missing or incapable backend
    // skips; a fault in the player layer fails below.
    {
        QMediaPlayer probe;
        if (!probe.isAvailable()) {
            ORVANE_SKIP_OUTSIDE_CI("no Qt Multimedia backend is available on this machine");
        }
        probe.setSource(QUrl::fromLocalFile(QString::fromStdString(file->string())));
        spinUntil([&] { return probe.error() != QMediaPlayer::NoError || loadedOrInvalid(probe); }, 10000);
        if (probe.error() != QMediaPlayer::NoError || probe.mediaStatus() != QMediaPlayer::LoadedMedia) {
            ORVANE_SKIP_OUTSIDE_CI("the Qt Multimedia backend cannot play an MPEG-4 clip here: "
                         << probe.errorString().toStdString() << " (media status " << probe.mediaStatus()
                         << ")");
        }
    }

    StudioViewModel model;
    // No audio track is passed; the test expects the player built here to be a QtMediaPlayer.
    model.attachPlayer(*file, std::nullopt);
    auto* player = dynamic_cast<QtMediaPlayer*>(model.player());
    ASSERT_NE(player, nullptr);
    const QMediaPlayer& media = player->mediaPlayer();
    ASSERT_TRUE(spinUntil([&] { return media.error() != QMediaPlayer::NoError || loadedOrInvalid(media); }, 10000));
    ASSERT_EQ(media.mediaStatus(), QMediaPlayer::LoadedMedia) << media.errorString().toStdString();

    model.seek(0.0);
    model.togglePlayback();
    ASSERT_TRUE(model.isPlaying());
    // Half a second of play shows the playhead moves; the 2.1 bound allows the 2-second clip plus
    // a little.
    EXPECT_TRUE(spinUntil([&] { return model.playheadSeconds() >= 0.5; }, 10000))
        << "the playhead stayed at " << model.playheadSeconds();
    EXPECT_LE(model.playheadSeconds(), 2.1);

    ASSERT_NE(model.videoOutput(), nullptr);
    // A frame serial above zero means at least one frame arrived; it must be 320x240, the size
    // given to ffmpeg, in ARGB32.
    EXPECT_TRUE(spinUntil([&] { return model.videoOutput()->frameSerial() > 0; }, 5000));
    const QImage frame = model.videoOutput()->latestFrame();
    EXPECT_EQ(frame.format(), QImage::Format_ARGB32);
    EXPECT_EQ(frame.size(), QSize(320, 240));

    // The second toggle pauses playback.
    model.togglePlayback();
    EXPECT_FALSE(model.isPlaying());
}

} // namespace
} // namespace orvane
