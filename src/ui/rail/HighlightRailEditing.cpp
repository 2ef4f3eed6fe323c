/*
 * Adds the rail's editing controls on top of HighlightsRailView and HighlightCardList without
 * changing how they paint. One object watches both widgets through an event filter: rail resizes
 * move the "+" button, and double clicks or context menus on cards open the title editor or a
 * menu. Every edit goes to StudioViewModel, and a changed project re-places the button and drops
 * any open title editor. A rename remembers the hook's rank, not its card index, and the editor is
 * torn down before the rename is committed.
 */
#include "HighlightRailEditing.h"

#include "HighlightCardList.h"
#include "HighlightsRailView.h"
#include "StudioColors.h"
#include "StudioFonts.h"
#include "StudioViewModel.h"

#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QShortcut>
#include <QToolButton>

namespace orvane {
namespace {

// Header geometry of the rail: its padding and the count's font.
constexpr int kHeaderPaddingH = 18;
// These values match HighlightsRailView's header padding, count font and heading font, so the
// button lines up with the count that view paints.
constexpr int kHeaderPaddingTop = 16;
constexpr double kCountPx = 12;
constexpr int kAddSide = 20;
constexpr int kAddGap = 8;
constexpr double kTitlePx = 13.5;

QString addButtonStyle()
{
    return QStringLiteral("QToolButton { background: %1; color: %2; border: 1px solid %3; border-radius: 5px; "
                          "font-weight: 600; padding: 0px; }"
                          "QToolButton:hover { color: %4; border-color: %4; }")
        .arg(styleSheetColor(studioColor(StudioTheme::panel)), styleSheetColor(studioColor(StudioTheme::textSecondary)),
             styleSheetColor(studioColor(StudioTheme::hairlineStrong)), styleSheetColor(studioColor(StudioTheme::vermilion)));
}

} // namespace

// The rail is the parent of both this object and the button, so both live and die with the rail.
HighlightRailEditing::HighlightRailEditing(HighlightsRailView& rail, HighlightCardList& cards, StudioViewModel& viewModel)
    : QObject(&rail), rail_(rail), cards_(cards), viewModel_(viewModel), add_(new QToolButton(&rail))
{
    add_->setText(QStringLiteral("+"));
    add_->setToolTip(QStringLiteral("Add a 30 s highlight at the playhead"));
    add_->setStyleSheet(addButtonStyle());
    add_->setCursor(Qt::PointingHandCursor);
    add_->setFocusPolicy(Qt::NoFocus);
    add_->show();
    // The view model decides where the new highlight goes; this object only forwards the click.
    connect(add_, &QToolButton::clicked, &viewModel_, &StudioViewModel::addHighlightAtPlayhead);

    // The Delete shortcut below is a WidgetShortcut, so it fires only while the card list has
    // focus, which a click now gives it.
    cards_.setFocusPolicy(Qt::ClickFocus);
    cards_.setContextMenuPolicy(Qt::DefaultContextMenu);
    cards_.installEventFilter(this);
    rail_.installEventFilter(this);
    auto* remove = new QShortcut(QKeySequence::Delete, &cards_, nullptr, nullptr, Qt::WidgetShortcut);
    connect(remove, &QShortcut::activated, &viewModel_, [this] {
        // Does nothing when no hook is selected; otherwise the rank of the selected hook names the
        // one to delete.
        if (const auto hook = viewModel_.selectedHook()) viewModel_.deleteHighlight(hook->rank);
    });
    connect(&viewModel_, &StudioViewModel::projectChanged, this, [this] {
        placeAddButton();
        // The card being renamed may have moved or gone, so the open editor is dropped without
        // saving.
        finishRename(false);
    });
    placeAddButton();
}

void HighlightRailEditing::placeAddButton()
{
    // Left of the clip count, which sits at the header's right edge.
    const QFontMetricsF count(studioFont(rail_, StudioFontFace::monospaced, kCountPx, QFont::Medium), &rail_);
    const double countWidth =
        count.horizontalAdvance(QString::number(static_cast<qulonglong>(viewModel_.project().hooks.size())));
    const int lineHeight = qRound(std::max(count.height(), QFontMetricsF(studioFont(rail_, StudioFontFace::system, 15, QFont::DemiBold), &rail_).height()));
    // The button's position is worked out from the right edge leftward. For example, with a rail
    // 268 wide and a count 15 wide: 268 − 18 − 15 − 8 − 20 = 207.
    const int x = rail_.width() - kHeaderPaddingH - qCeil(countWidth) - kAddGap - kAddSide;
    // Centres the 20-pixel button on the header's text line, which is as tall as its taller font.
    add_->setGeometry(x, kHeaderPaddingTop + (lineHeight - kAddSide) / 2, kAddSide, kAddSide);
}

bool HighlightRailEditing::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &rail_ && event->type() == QEvent::Resize) {
        // The count sits at the rail's right edge, so every resize has to move the button.
        placeAddButton();
    } else if (watched == &cards_ && event->type() == QEvent::MouseButtonDblClick) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const int index = cards_.cardIndexAt(mouse->position());
        // A double click outside a title goes on to the card list's own handling.
        if (index >= 0 && cards_.titleRect(index).contains(mouse->position())) {
            beginRename(index);
            return true;
        }
    } else if (watched == &cards_ && event->type() == QEvent::ContextMenu) {
        const auto* menu = static_cast<QContextMenuEvent*>(event);
        const int index = cards_.cardIndexAt(menu->pos());
        if (index >= 0) {
            showContextMenu(index, menu->globalPos());
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void HighlightRailEditing::showContextMenu(int index, const QPoint& globalPosition)
{
    const auto& hooks = viewModel_.project().hooks;
    // Ignores an index that is out of range for the current hooks.
    if (static_cast<std::size_t>(index) >= hooks.size()) return;
    const ViralHookClip hook = hooks[static_cast<std::size_t>(index)];
    // Selecting the card first makes "Edit Captions" open for this hook, since the caption sheet
    // reads the selected hook.
    viewModel_.selectHook(hook);
    QMenu menu;
    menu.addAction(QStringLiteral("Rename\u2026"), this, [this, index] { beginRename(index); });
    menu.addAction(QStringLiteral("Edit Captions\u2026"), &viewModel_, [this] { viewModel_.setShowCaptionEditor(true); });
    menu.addSeparator();
    // The rank is captured when the menu opens, so Delete removes this card's hook even if the
    // selection changes.
    QAction* remove = menu.addAction(QStringLiteral("Delete"), &viewModel_, [this, rank = hook.rank] { viewModel_.deleteHighlight(rank); });
    remove->setShortcut(QKeySequence::Delete);
    // Blocks until an action is chosen or the menu is dismissed; the menu is a local object.
    menu.exec(globalPosition);
}

void HighlightRailEditing::beginRename(int index)
{
    const auto& hooks = viewModel_.project().hooks;
    if (index < 0 || static_cast<std::size_t>(index) >= hooks.size()) return;
    // Closes any open editor without saving, so only one editor exists at a time.
    finishRename(false);
    // The rank is stored rather than the index, because card indices can shift before the edit is
    // committed.
    editingRank_ = hooks[static_cast<std::size_t>(index)].rank;
    editor_ = new QLineEdit(QString::fromStdString(hooks[static_cast<std::size_t>(index)].title), &cards_);
    editor_->setFont(studioFont(cards_, StudioFontFace::system, kTitlePx, QFont::DemiBold));
    editor_->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid %3; border-radius: 5px; padding: 2px 4px; }")
                               .arg(styleSheetColor(studioColor(StudioTheme::canvas)),
                                    styleSheetColor(studioColor(StudioTheme::textPrimary)),
                                    styleSheetColor(studioColor(StudioTheme::vermilion))));
    const QRectF area = cards_.titleRect(index);
    const int height = editor_->sizeHint().height();
    // Spans the title area's width and is centred vertically on it, at the line edit's own
    // preferred height.
    editor_->setGeometry(QRect(qRound(area.left()), qRound(area.center().y() - height / 2.0), qRound(area.width()), height));
    editor_->selectAll();
    editor_->show();
    // Focus is needed so that leaving the field emits editingFinished, which commits the edit.
    editor_->setFocus();
    connect(editor_, &QLineEdit::returnPressed, this, [this] { finishRename(true); });
    // Enter emits both returnPressed and editingFinished; the second call finds editor_ already
    // cleared and returns.
    connect(editor_, &QLineEdit::editingFinished, this, [this] { finishRename(true); });
    // Esc drops the new title.
    auto* cancel = new QShortcut(QKeySequence(Qt::Key_Escape), editor_, nullptr, nullptr, Qt::WidgetShortcut);
    connect(cancel, &QShortcut::activated, this, [this] { finishRename(false); });
}

void HighlightRailEditing::finishRename(bool commit)
{
    if (!editor_) return;
    QPointer<QLineEdit> editor = editor_;
    // editor_ is cleared before hide(), because hiding the focused editor can emit editingFinished
    // and call this method again, and that call must stop at the null check.
    editor_.clear();
    const QString title = editor->text();
    editor->hide();
    // deleteLater is used because this method can run from inside one of the editor's own signals.
    editor->deleteLater();
    if (commit) viewModel_.renameHighlight(editingRank_, title);
}

} // namespace orvane
