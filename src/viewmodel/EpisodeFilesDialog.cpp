/*
 * Builds a dialog of two reorderable file lists, camera files and sound files, and reads them back
 * as an EpisodeFiles. Each item shows the file name and keeps the full path in its tooltip, which
 * paths() reads. Adding, removing or dragging in either list calls refresh(), which checks the
 * chosen files, shows the problem if any, and enables Import only when there is none.
 */
#include "EpisodeFilesDialog.h"

#include "QtStudioDialogs.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

namespace orvane {
namespace {

// encodeName gives the name in the local file-name encoding, the reverse of the decodeName used
// for display.
std::filesystem::path filePath(const QString& text) { return std::filesystem::path(QFile::encodeName(text).toStdString()); }

std::vector<std::filesystem::path> paths(const QListWidget& list)
{
    std::vector<std::filesystem::path> out;
    // Rows are read in their shown order, so dragging changes which file comes first.
    for (int row = 0; row < list.count(); ++row) out.push_back(filePath(list.item(row)->toolTip()));
    return out;
}

void addFiles(QListWidget& list, const QStringList& files)
{
    for (const QString& file : files) {
        // Parented to the list, which owns and later deletes the item.
        auto* item = new QListWidgetItem(QFileInfo(file).fileName(), &list);
        item->setToolTip(file);
    }
}

// A list with its heading and the buttons that add and remove files.
QListWidget* addFileList(QVBoxLayout& layout, QWidget& owner, const QString& heading, const QString& addTitle,
                         const QString& filter, const std::function<void()>& changed)
{
    layout.addWidget(new QLabel(heading, &owner));
    auto* list = new QListWidget(&owner);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setDragDropMode(QAbstractItemView::InternalMove);
    layout.addWidget(list);
    auto* buttons = new QHBoxLayout;
    auto* add = new QPushButton(addTitle, &owner);
    auto* remove = new QPushButton(QStringLiteral("Remove"), &owner);
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch();
    layout.addLayout(buttons);
    QObject::connect(add, &QPushButton::clicked, &owner, [&owner, list, addTitle, filter, changed] {
        // A cancelled file dialog returns an empty list, which adds nothing but still refreshes.
        addFiles(*list, QFileDialog::getOpenFileNames(&owner, addTitle, QString(), filter));
        changed();
    });
    QObject::connect(remove, &QPushButton::clicked, &owner, [list, changed] {
        qDeleteAll(list->selectedItems());
        changed();
    });
    // Dragging sets the camera order, which is the cameras' numbering.
    QObject::connect(list->model(), &QAbstractItemModel::rowsMoved, &owner, [changed] { changed(); });
    return list;
}

} // namespace

EpisodeFilesDialog::EpisodeFilesDialog(const QString& title, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    const auto changed = [this] { refresh(); };
    cameras_ = addFileList(*layout, *this,
                           QStringLiteral("Camera files (%1 to %2; the first is the wide shot)")
                               .arg(kFewestCameraFiles)
                               .arg(kMostCameraFiles),
                           QStringLiteral("Add Camera Files\u2026"), movieFileFilter(), changed);
    sounds_ = addFileList(*layout, *this, QStringLiteral("Sound files (optional)"), QStringLiteral("Add Sound Files\u2026"),
                          soundFileFilter(), changed);
    problem_ = new QLabel(this);
    layout->addWidget(problem_);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    import_ = box->addButton(QStringLiteral("Import"), QDialogButtonBox::AcceptRole);
    layout->addWidget(box);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    refresh();
}

EpisodeFiles EpisodeFilesDialog::files() const
{
    EpisodeFiles files;
    auto cameras = paths(*cameras_);
    if (!cameras.empty()) {
        // The first camera file becomes the recording, the wide shot, and the rest the angles;
        // with no camera files both stay empty.
        files.recording = cameras.front();
        files.angles.assign(cameras.begin() + 1, cameras.end());
    }
    files.sounds = paths(*sounds_);
    return files;
}

void EpisodeFilesDialog::addCameraFiles(const QStringList& paths)
{
    addFiles(*cameras_, paths);
    refresh();
}

void EpisodeFilesDialog::addSoundFiles(const QStringList& paths)
{
    addFiles(*sounds_, paths);
    refresh();
}

void EpisodeFilesDialog::refresh()
{
    const EpisodeFiles chosen = files();
    std::optional<std::string> problem;
    // An empty recording or no angles means fewer than two camera files; with at least two,
    // episodeFilesProblem judges the set.
    if (chosen.recording.empty() || chosen.angles.empty())
        problem = "Choose at least " + std::to_string(kFewestCameraFiles) + " camera files";
    else
        problem = episodeFilesProblem(chosen);
    QString text = problem ? QString::fromStdString(*problem) : QString();
    // Only the first character is upper-cased; an empty text, meaning no problem, stays empty.
    if (!text.isEmpty()) text[0] = text[0].toUpper();
    problem_->setText(text);
    // Import is enabled exactly when no problem is shown.
    import_->setEnabled(!problem);
}

} // namespace orvane
