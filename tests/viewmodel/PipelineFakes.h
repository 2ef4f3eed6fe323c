#pragma once

#include "Clipboard.h"
#include "FakeMediaPlayerFactory.h"
#include "StudioDialogs.h"
#include "StudioServices.h"
#include "UrlOpener.h"

#include <QStringList>

#include <vector>

namespace orvane::test {

// Answers the open dialog with a chosen file (or a cancel) and remembers the title it was shown.
class AnsweringDialogs final : public StudioDialogs {
public:
    std::optional<std::filesystem::path> openVideo(const QString& title) override
    {
        titles.push_back(title);
        return answer;
    }
    std::optional<std::filesystem::path> saveFile(const QString&, const QString&) override { return saveAnswer; }
    std::optional<EpisodeFiles> chooseEpisodeFiles(const QString& title) override
    {
        titles.push_back(title);
        return episodeFilesAnswer;
    }

    std::optional<std::filesystem::path> answer;
    std::optional<EpisodeFiles> episodeFilesAnswer;
    // What the save dialog answers; a cancel unless a test sets it.
    std::optional<std::filesystem::path> saveAnswer;
    QStringList titles;
};

class RecordingClipboard final : public Clipboard {
public:
    void setText(const QString& value) override { text = value; }
    QString text;
};

class RecordingUrlOpener final : public UrlOpener {
public:
    bool openUrl(const QUrl& url) override
    {
        opened.push_back(url);
        return hasMailProgram;
    }
    std::vector<QUrl> opened;
    // False stands for a desktop with no program for mailto: links.
    bool hasMailProgram = true;
};

struct PipelineServices {
    std::shared_ptr<AnsweringDialogs> dialogs = std::make_shared<AnsweringDialogs>();
    std::shared_ptr<RecordingClipboard> clipboard = std::make_shared<RecordingClipboard>();
    std::shared_ptr<RecordingUrlOpener> urlOpener = std::make_shared<RecordingUrlOpener>();
    std::shared_ptr<FakeMediaPlayerFactory> players = std::make_shared<FakeMediaPlayerFactory>();

    StudioServices services() const { return {dialogs, clipboard, urlOpener, players}; }
};

} // namespace orvane::test
