/*
 * Keeps a grid with one label and one camera popup per voice in step with the view model: the
 * constructor sets up the grid and calls rebuild, and every projectChanged rebuilds it from
 * scratch. Each popup lists the camera files, shows the voice's current camera, and sends a
 * different choice back through chooseVoiceCamera.
 */
#include "VoiceCameraRows.h"

#include "EpisodeCameras.h"
#include "StudioViewModel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

namespace orvane {

VoiceCameraRows::VoiceCameraRows(StudioViewModel& viewModel, QWidget* parent)
    : QWidget(parent)
    , viewModel_(viewModel)
    , grid_(new QGridLayout(this))
{
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setHorizontalSpacing(8);
    grid_->setVerticalSpacing(6);
    grid_->setColumnStretch(1, 1);
    connect(&viewModel_, &StudioViewModel::projectChanged, this, &VoiceCameraRows::rebuild);
    rebuild();
}

void VoiceCameraRows::rebuild()
{
    // Kept so that rowsChanged fires only when the row count differs.
    const std::size_t before = boxes_.size();
    // Later, not now: the popup whose choice changed the project is still inside its signal.
    while (QLayoutItem* item = grid_->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    boxes_.clear();
    const auto& sources = viewModel_.project().sources;
    const auto cameras = static_cast<std::int64_t>(cameraFiles(sources).size());
    int row = 0;
    for (const VoiceCamera& voice : viewModel_.voiceCameraChoices()) {
        auto* box = new QComboBox(this);
        for (std::int64_t camera = 1; camera <= cameras; ++camera)
            box->addItem(QString::fromStdString(cameraFileLabel(sources, camera)), QVariant::fromValue<qint64>(camera));
        // Cameras are numbered from 1, so camera n sits at index n - 1; e.g. camera 2 selects the
        // second item.
        box->setCurrentIndex(static_cast<int>(voice.camera - 1));
        const QString speaker = QString::fromStdString(voice.speaker);
        // The camera shown at build time is captured, so picking that same camera again calls
        // nothing.
        connect(box, &QComboBox::activated, this, [this, box, speaker, shown = voice.camera] {
            const qint64 camera = box->currentData().toLongLong();
            if (camera != shown) viewModel_.chooseVoiceCamera(speaker, camera);
        });
        grid_->addWidget(new QLabel(QString::fromStdString(speakerShotName(voice.speaker)), this), row, 0);
        grid_->addWidget(box, row++, 1);
        boxes_.push_back(box);
    }
    // With no voices the widget hides and takes no height.
    setVisible(!boxes_.empty());
    if (boxes_.size() != before) emit rowsChanged();
}

} // namespace orvane
