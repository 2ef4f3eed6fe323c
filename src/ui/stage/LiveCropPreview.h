#pragma once

#include "CropPreviewInputs.h"

namespace orvane {

class CropPreviewWidget;
class StudioViewModel;

// What the live preview reads from the view model: its player and frame tap, the active camera,
// the framing, the tracking reticle switch and the playhead.
CropPreviewInputs cropPreviewInputs(const StudioViewModel& viewModel);

// A live 9:16 preview fed from the view model: it is handed new inputs whenever one of them
// changes. Give it to LivePreviewBox::setLivePreviewWidget, which takes ownership.
CropPreviewWidget* createLiveCropPreview(StudioViewModel& viewModel);

} // namespace orvane
