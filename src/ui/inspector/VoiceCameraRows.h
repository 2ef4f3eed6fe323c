#pragma once

#include <QWidget>

#include <vector>

class QComboBox;
class QGridLayout;

namespace orvane {

class StudioViewModel;

// In an episode whose cameras are files: one compact row per voice, its name and a popup of the
// camera files ("CAM 2 · close1") showing the camera that shows it. Picking another camera gives
// the voice to it through the view model (one undo step). Empty, and no height, otherwise.
class VoiceCameraRows : public QWidget {
    Q_OBJECT

public:
    explicit VoiceCameraRows(StudioViewModel& viewModel, QWidget* parent = nullptr);

    // The popups, one per voice in the order the voices first speak.
    const std::vector<QComboBox*>& cameraBoxes() const { return boxes_; }
    bool hasRows() const { return !boxes_.empty(); }

signals:
    // The number of rows changed, so the column lays itself out again.
    void rowsChanged();

private:
    void rebuild();

    StudioViewModel& viewModel_;
    QGridLayout* grid_ = nullptr;
    std::vector<QComboBox*> boxes_;
};

} // namespace orvane
