// The file named on the command line: what it is taken for, and the line that says why it cannot be used.
#include "LaunchFile.h"
#include "LaunchFileOpening.h"
#include "StudioViewModel.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace orvane {
namespace {

class LaunchFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder_.isValid());
        for (const char* name : {"Episode 12.orvane", "LOUD.ORVANE", "talk.mp4", "no-extension", "locked.orvane"}) {
            QFile file(folder_.filePath(QString::fromUtf8(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("x");
        }
        ASSERT_TRUE(QDir(folder_.path()).mkdir("season.orvane"));
        QFile::setPermissions(folder_.filePath("locked.orvane"), QFileDevice::Permissions());
    }

    QString at(const char* name) const { return folder_.filePath(QString::fromUtf8(name)); }

    QTemporaryDir folder_;
};

TEST_F(LaunchFileTest, ProjectsByTheirExtensionAnythingElseIsARecording)
{
    const struct {
        const char* name;
        LaunchFile::Kind kind;
    } cases[] = {
        {"Episode 12.orvane", LaunchFile::Kind::project},
        {"LOUD.ORVANE", LaunchFile::Kind::project},
        {"talk.mp4", LaunchFile::Kind::recording},
        {"no-extension", LaunchFile::Kind::recording},
    };
    for (const auto& c : cases) {
        const auto file = checkLaunchFile(at(c.name));
        ASSERT_TRUE(file.ok()) << c.name << ": " << file.error().message;
        EXPECT_EQ(file->kind, c.kind) << c.name;
        EXPECT_EQ(file->path, std::filesystem::path(at(c.name).toStdString())) << c.name;
    }

    // A relative name is taken from the working directory and comes back absolute.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder_.path()));
    const auto relative = checkLaunchFile(QStringLiteral("talk.mp4"));
    QDir::setCurrent(previous);
    ASSERT_TRUE(relative.ok()) << relative.error().message;
    EXPECT_EQ(relative->path, std::filesystem::path(at("talk.mp4").toStdString()));
}

TEST_F(LaunchFileTest, UnusableFilesAreNamedWithTheReason)
{
    const struct {
        QString argument;
        const char* reason;
    } cases[] = {
        {at("missing.orvane"), "no such file"},
        {at("season.orvane"), "it is a folder, not a file"},
        {QStringLiteral(""), "not a file name"},
        {QStringLiteral("/dev/null"), "not a regular file"},
        {at("locked.orvane"), "permission denied"},
    };
    for (const auto& c : cases) {
        // Permissions do not hold back the superuser, who reads the locked file.
        if (c.argument.endsWith("locked.orvane") && ::geteuid() == 0)
            continue;
        const auto file = checkLaunchFile(c.argument);
        ASSERT_FALSE(file.ok()) << c.argument.toStdString();
        EXPECT_EQ(file.error().message,
                  QStringLiteral("Could not open %1: %2").arg(c.argument, QString::fromUtf8(c.reason)).toStdString());
    }
}

// The window opens on the episode it had and says on the status line which file could not be used.
TEST_F(LaunchFileTest, TheWindowNamesAnUnusableFileAndKeepsItsEpisode)
{
    StudioViewModel viewModel;
    const StudioProject before = viewModel.project();
    startOpeningLaunchFile(viewModel, checkLaunchFile(at("season.orvane")));
    EXPECT_EQ(viewModel.statusMessage(),
              QStringLiteral("Could not open %1: it is a folder, not a file").arg(at("season.orvane")));
    EXPECT_EQ(viewModel.project(), before);
    EXPECT_FALSE(viewModel.isProcessing());
}

} // namespace
} // namespace orvane
