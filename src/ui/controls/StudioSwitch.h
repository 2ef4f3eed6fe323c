#pragma once

#include <QAbstractButton>

namespace orvane {

// The small on/off switch of the inspector: a pill that turns vermilion when on, with a white knob.
// Its own label is hidden; the text beside it serves. clicked(bool) reports the user's flips only.
class StudioSwitch : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int kWidth = 32;
    static constexpr int kHeight = 18;

    explicit StudioSwitch(QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace orvane
