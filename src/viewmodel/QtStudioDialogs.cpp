#include "QtStudioDialogs.h"

#include <QApplication>
#include <QFileDialog>

namespace orvane {

namespace {

// No movie type identifiers on Linux: the usual movie extensions stand in for them.
const QString kMovieFilter = QStringLiteral(
    "Movies (*.mp4 *.m4v *.mov *.qt *.mkv *.webm *.avi *.mts *.m2ts *.mpg *.mpeg);;"
    "MPEG-4 Movies (*.mp4 *.m4v);;QuickTime Movies (*.mov *.qt)");

std::optional<std::filesystem::path> chosenPath(const QString& file)
{
    if (file.isEmpty()) {
        return std::nullopt;
    }
    return std::filesystem::path(file.toStdString());
}

} // namespace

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

std::optional<std::filesystem::path> QtStudioDialogs::saveFile(const QString& suggestedName,
                                                               const QString& filter)
{
    return chosenPath(QFileDialog::getSaveFileName(QApplication::activeWindow(), QString(),
                                                   suggestedName, filter));
}

std::optional<std::filesystem::path> QtStudioDialogs::chooseFolder(const QString& title)
{
    return chosenPath(QFileDialog::getExistingDirectory(QApplication::activeWindow(), title));
}

} // namespace orvane
