/*
 * Answers the studio's file requests with modal Qt file dialogs parented to the active window, and
 * with EpisodeFilesDialog for multi-file episodes. Every chooser turns an empty result (a cancel)
 * into an absent path. saveFile also adds the chosen filter's first extension when the typed name
 * has none.
 */
#include "QtStudioDialogs.h"

#include "EpisodeFilesDialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

namespace orvane {

namespace {

// No movie type identifiers on Linux: the usual movie extensions stand in for them.
const QString kMovieFilter = QStringLiteral(
    "Movies (*.mp4 *.m4v *.mov *.qt *.mkv *.webm *.avi *.mts *.m2ts *.mpg *.mpeg);;"
    "MPEG-4 Movies (*.mp4 *.m4v);;QuickTime Movies (*.mov *.qt)");

// QFileDialog returns an empty string on cancel, which is mapped to absent.
std::optional<std::filesystem::path> chosenPath(const QString& file)
{
    if (file.isEmpty()) {
        return std::nullopt;
    }
    return std::filesystem::path(file.toStdString());
}

// A name typed without an extension takes the first one of the chosen file type, so the type
// picked in the dialog decides the format ("episode" with WebVTT chosen gives episode.vtt).
QString withChosenExtension(const QString& file, const QString& selectedFilter)
{
    // Any name with a suffix is kept as typed: "clip.mp4" under a WebVTT filter stays clip.mp4,
    // and "take.1" counts as having the extension "1".
    if (file.isEmpty() || !QFileInfo(file).suffix().isEmpty()) {
        return file;
    }
    // Takes the first "*.ext" in the filter, so "WebVTT (*.vtt *.webvtt)" gives "vtt". A filter
    // like "All Files (*)" has no match, and the name stays as typed.
    static const QRegularExpression firstPattern(QStringLiteral(R"(\*\.(\w+))"));
    const QRegularExpressionMatch match = firstPattern.match(selectedFilter);
    return match.hasMatch() ? file + QLatin1Char('.') + match.captured(1) : file;
}

} // namespace

QString movieFileFilter() { return kMovieFilter; }

QString soundFileFilter()
{
    // Unlike the movie filter, this one ends with "All Files (*)", so a sound file with an
    // unlisted extension can still be picked.
    return QStringLiteral("Sound Files (*.wav *.flac *.mp3 *.m4a *.aac *.aif *.aiff *.ogg *.opus);;All Files (*)");
}

std::optional<std::filesystem::path> QtStudioDialogs::openVideo(const QString& title)
{
    return chosenPath(QFileDialog::getOpenFileName(QApplication::activeWindow(), title, QString(),
                                                   kMovieFilter));
}

std::optional<std::filesystem::path> QtStudioDialogs::openProjectFile(const QString& title)
{
    return chosenPath(QFileDialog::getOpenFileName(QApplication::activeWindow(), title, QString(),
                                                   QStringLiteral("Orvane Projects (*.orvane)")));
}

std::optional<EpisodeFiles> QtStudioDialogs::chooseEpisodeFiles(const QString& title)
{
    EpisodeFilesDialog dialog(title, QApplication::activeWindow());
    // A rejected dialog (Cancel or closing it) gives absent; an accepted one always gives the set,
    // even with no camera file chosen.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.files();
}

std::optional<std::filesystem::path> QtStudioDialogs::openSourceFile(const QString& title, SourceKind kind)
{
    // Camera files reuse openVideo and its movie filter; every other kind gets the sound filter.
    if (kind == SourceKind::camera) return openVideo(title);
    return chosenPath(QFileDialog::getOpenFileName(QApplication::activeWindow(), title, QString(), soundFileFilter()));
}

std::optional<std::filesystem::path> QtStudioDialogs::saveFile(const QString& suggestedName,
                                                               const QString& filter)
{
    QString selectedFilter;
    const QString file = QFileDialog::getSaveFileName(QApplication::activeWindow(), QString(), suggestedName,
                                                      filter, &selectedFilter);
    return chosenPath(withChosenExtension(file, selectedFilter));
}

std::optional<std::filesystem::path> QtStudioDialogs::chooseFolder(const QString& title)
{
    return chosenPath(QFileDialog::getExistingDirectory(QApplication::activeWindow(), title));
}

} // namespace orvane
