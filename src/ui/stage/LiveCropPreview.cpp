#include "LiveCropPreview.h"

#include "CropPreviewWidget.h"
#include "StudioViewModel.h"

namespace orvane {

CropPreviewInputs cropPreviewInputs(const StudioViewModel& viewModel)
{
    CropPreviewInputs inputs;
    inputs.player = viewModel.player();
    inputs.videoOutput = viewModel.activePictureOutput();
    inputs.activeCamera = viewModel.activeCamera();
    inputs.cropMode = viewModel.cropMode();
    inputs.showReticle = viewModel.enableMetalFaceTrack();
    inputs.playheadTime = viewModel.playheadSeconds();
    inputs.aim = viewModel.activeCropAim();
    // A camera file's cut without a face sits where its own picture says, not at a seat of one picture.
    if (viewModel.showsCameraFiles())
        inputs.seatCenterX = viewModel.activeSeatCenterX();
    return inputs;
}

CropPreviewWidget* createLiveCropPreview(StudioViewModel& viewModel)
{
    auto* preview = new CropPreviewWidget;
    const auto refresh = [preview, &viewModel] { preview->setInputs(cropPreviewInputs(viewModel)); };
    // Everything the inputs are computed from; activeCamera follows the project, the playhead, the
    // camera lock and automatic following.
    for (auto signal : {&StudioViewModel::playerChanged, &StudioViewModel::videoOutputChanged,
                        &StudioViewModel::projectChanged, &StudioViewModel::playheadSecondsChanged,
                        &StudioViewModel::manualCameraOverrideChanged, &StudioViewModel::enableSortformerChanged,
                        &StudioViewModel::cropModeChanged, &StudioViewModel::enableMetalFaceTrackChanged})
        QObject::connect(&viewModel, signal, preview, refresh);
    refresh();
    return preview;
}

} // namespace orvane
