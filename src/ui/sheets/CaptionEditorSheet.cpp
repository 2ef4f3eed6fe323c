/*
 * Builds a modal sheet with one editable line per caption group in the selected highlight. Each
 * line starts with the words' current text and which words are cut. On Save, apply checks every
 * line and turns the differences into one batch of corrections, cuts and restores. The sheet
 * closes only if no line changed its word count. A separate presenter opens the sheet when the
 * view model's flag is set, and closing the sheet clears the flag again.
 */
#include "CaptionEditorSheet.h"

#include "CaptionLineEdit.h"
#include "CaptionWords.h"
#include "SheetParts.h"
#include "StudioButton.h"
#include "StudioColors.h"
#include "StudioTheme.h"
#include "StudioViewModel.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>

namespace orvane {
namespace {

constexpr double kTitlePx = 16;
constexpr double kTextPx = 12.5;
constexpr double kTimePx = 11;
constexpr double kLinePx = 13;
constexpr int kListHeight = 320;

// A faulty line gets a red border; the others get the usual hairline.
QString lineStyle(bool faulty)
{
    return QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid %3; border-radius: 6px; padding: 4px 6px; }")
        .arg(styleSheetColor(studioColor(StudioTheme::panel)), styleSheetColor(studioColor(StudioTheme::textPrimary)),
             styleSheetColor(studioColor(faulty ? StudioTheme::vermilion : StudioTheme::hairlineStrong)));
}

} // namespace

CaptionEditorSheet::CaptionEditorSheet(StudioViewModel& viewModel, QWidget* parent)
    : QDialog(parent), viewModel_(viewModel)
{
    QBoxLayout* column = setUpSheet(*this, QStringLiteral("Edit Captions"));

    auto* header = new QHBoxLayout;
    header->addWidget(makeSheetLabel(QStringLiteral("Edit Captions"), kTitlePx, QFont::DemiBold, StudioTheme::textPrimary, this));
    header->addStretch(1);
    auto* cancel = new StudioButton(QStringLiteral("Cancel"), defaultSheetButtonStyle(), this);
    save_ = new StudioButton(QStringLiteral("Save"), prominentSheetButtonStyle(), this);
    header->addWidget(cancel);
    header->addWidget(save_);
    column->addLayout(header);

    const auto hook = viewModel_.selectedHook();
    // With nothing selected, the sheet still opens but shows no lines.
    const QString about = hook ? QString::fromStdString(hook->title) : QStringLiteral("No highlight selected");
    column->addWidget(makeSheetParagraph(
        about + QStringLiteral(" \u2014 correct misheard words; each word keeps its time, so keep the number of words in a line. Select words and press Delete to cut them from the highlight; "
                       "delete them again to restore them."),
        kTextPx, StudioTheme::textSecondary, this));

    // The highlight's share of the phrases the preview and the burned-in captions show.
    if (hook) {
        // The words are grouped first into the phrases inside the highlight's range, then by the
        // caption style, so each line holds exactly what one caption shows.
        const StudioProject& project = viewModel_.project();
        // Cut as the chosen look groups them, so each line is what one caption shows.
        for (const auto& phrase :
             captionPhrasesWithin(captionWords(project.words, project.cameraSegments), hook->start, hook->end))
            for (auto& group : captionGroupsOf(phrase, viewModel_.captionLook().style)) phrases_.push_back(std::move(group));
    }
    auto* list = new QWidget;
    auto* grid = new QGridLayout(list);
    grid->setContentsMargins(0, 0, 6, 0);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);
    // Row i holds the start time of group i and its editor; phrases_ and lines_ stay
    // index-aligned, and apply depends on that.
    for (std::size_t i = 0; i < phrases_.size(); ++i) {
        auto* time = makeSheetLabel(QString::fromStdString(StudioTheme::formatShortClock(phrases_[i].front().start)),
                                    kTimePx, QFont::Normal, StudioTheme::textTertiary, list);
        time->setFont(studioFont(*this, StudioFontFace::monospaced, kTimePx, QFont::Normal));
        std::vector<bool> cut;
        // One flag per word, giving the current deletion state of the word's time span.
        for (const CaptionWord& word : phrases_[i]) cut.push_back(viewModel_.isWordDeleted(word.start, word.end));
        auto* line = new CaptionLineEdit(phrases_[i], std::move(cut), list);
        line->setFont(studioFont(*this, StudioFontFace::system, kLinePx, QFont::Normal));
        line->setStyleSheet(lineStyle(false));
        grid->addWidget(time, static_cast<int>(i), 0);
        grid->addWidget(line, static_cast<int>(i), 1);
        lines_.push_back(line);
    }
    // Puts the placeholder in row 0, which no group row takes when there are no groups.
    if (phrases_.empty())
        grid->addWidget(makeSheetLabel(QStringLiteral("This highlight has no transcript words."), kTextPx, QFont::Normal,
                                       StudioTheme::textTertiary, list),
                        0, 0);
    // A stretch row below the last line keeps the lines packed at the top of the scroll area.
    grid->setRowStretch(static_cast<int>(phrases_.size()) + 1, 1);

    auto* scroll = new QScrollArea(this);
    scroll->setWidget(list);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFixedSize(kSheetContentWidth, kListHeight);
    column->addWidget(scroll);

    // Stays hidden until apply finds faulty lines.
    problem_ = makeSheetParagraph(QString(), kTextPx, StudioTheme::vermilion, this);
    problem_->hide();
    column->addWidget(problem_);

    connect(cancel, &StudioButton::clicked, this, &QDialog::reject);
    connect(save_, &StudioButton::clicked, this, [this] {
        // The sheet stays open while any line is faulty, so the user can fix it.
        if (apply()) accept();
    });
}

bool CaptionEditorSheet::apply()
{
    StudioViewModel::CaptionWordEdits edits;
    int faulty = 0;
    // Every line's style is set again here, so a line that was fixed since the last try loses its
    // red border.
    for (std::size_t i = 0; i < phrases_.size(); ++i) {
        // An empty result means the line's word count no longer matches its group.
        const auto fixed = correctedPhrase(phrases_[i], lines_[i]->text().toStdString());
        lines_[i]->setStyleSheet(lineStyle(!fixed));
        if (!fixed) {
            ++faulty;
            continue;
        }
        for (std::size_t w = 0; w < fixed->size(); ++w) {
            const CaptionWord& word = (*fixed)[w];
            const CaptionWord& shown = phrases_[i][w];
            // A corrected word keeps the times of the word it replaces.
            if (word.text != shown.text) edits.corrected.push_back(TranscriptWord{word.text, word.start, word.end});
            const bool cut = lines_[i]->cutWords()[w];
            // Only changes in the cut state are sent. For example, newly cutting "we" in "so we
            // went" adds "we" to cut, while a word already cut and still marked adds nothing.
            if (cut != viewModel_.isWordDeleted(shown.start, shown.end))
                (cut ? edits.cut : edits.restored).push_back(TranscriptWord{shown.text, shown.start, shown.end});
        }
    }
    // A single faulty line blocks the whole save, so even the valid lines are not applied.
    if (faulty > 0) {
        problem_->setText(QStringLiteral("%1 line(s) changed their number of words; each word keeps its own time, so "
                                         "keep one word for each.")
                              .arg(faulty));
        problem_->show();
        return false;
    }
    // When nothing changed, the view model is not called at all.
    if (!edits.corrected.empty() || !edits.cut.empty() || !edits.restored.empty()) viewModel_.editCaptionWords(edits);
    return true;
}

CaptionEditorPresenter::CaptionEditorPresenter(QWidget& window, StudioViewModel& viewModel)
    : QObject(&window), window_(window), viewModel_(viewModel)
{
    connect(&viewModel_, &StudioViewModel::showCaptionEditorChanged, this, &CaptionEditorPresenter::sync);
    sync();
}

void CaptionEditorPresenter::sync()
{
    // sheet_ is a QPointer, so it becomes null once the sheet deletes itself on close, and the
    // next true flag builds a new sheet.
    if (viewModel_.showCaptionEditor() && !sheet_) {
        sheet_ = new CaptionEditorSheet(viewModel_, &window_);
        sheet_->setAttribute(Qt::WA_DeleteOnClose);
        // However the sheet closes, the flag is cleared so the view model matches what is on
        // screen.
        connect(sheet_, &QDialog::finished, &viewModel_, [this] { viewModel_.setShowCaptionEditor(false); });
        // open() shows the sheet modal to the window and returns at once.
        sheet_->open();
    } else if (!viewModel_.showCaptionEditor() && sheet_) {
        sheet_->reject();
    }
}

CaptionEditorPresenter& installCaptionEditorSheet(QWidget& window, StudioViewModel& viewModel)
{
    // The window is the presenter's parent and owns it; the caller gets a reference only.
    return *new CaptionEditorPresenter(window, viewModel);
}

} // namespace orvane
