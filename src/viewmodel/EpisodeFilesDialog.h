#pragma once

#include "EpisodeFiles.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

namespace orvane {

// Chooses the files of an episode recorded as several: the camera files (2 to 6, the first the
// wide shot whose clock the episode keeps) and any sound files. Import stays disabled until the
// set can be analysed; the label under the lists says why.
class EpisodeFilesDialog final : public QDialog {
    Q_OBJECT

public:
    explicit EpisodeFilesDialog(const QString& title, QWidget* parent = nullptr);

    // The chosen set; the recording is empty while no camera file is chosen.
    EpisodeFiles files() const;
    void addCameraFiles(const QStringList& paths);
    void addSoundFiles(const QStringList& paths);

    QPushButton& importButton() { return *import_; }

private:
    void refresh();

    QListWidget* cameras_ = nullptr;
    QListWidget* sounds_ = nullptr;
    QLabel* problem_ = nullptr;
    QPushButton* import_ = nullptr;
};

} // namespace orvane
