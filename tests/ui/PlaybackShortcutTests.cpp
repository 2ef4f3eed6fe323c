/*
 * Checks the space-key shortcut that installPlaybackShortcut adds to a window. While a button has
 * focus, space toggles the model's playback. While a line edit has focus, space is left to the
 * field as typed text. A second test shows which widgets isTextEntryWidget counts as taking typed
 * text.
 */
#include "PlaybackShortcut.h"
#include "Ui2TestSupport.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(PlaybackShortcut, SpaceTogglesPlaybackUnlessTextIsBeingTyped)
{
    test::UiStudio studio;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* button = new QPushButton(QStringLiteral("Other"), &window);
    auto* field = new QLineEdit(&window);
    layout->addWidget(button);
    layout->addWidget(field);
    installPlaybackShortcut(window, studio.model);
    window.show();
    window.activateWindow();
    // Key clicks only reach the focused child once the window is active, so the test waits for
    // that before sending any.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    button->setFocus();
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_TRUE(studio.model.isPlaying());
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_FALSE(studio.model.isPlaying());

    field->setFocus();
    QTest::keyClick(field, Qt::Key_Space);
    EXPECT_FALSE(studio.model.isPlaying());
    // The space arrives in the field as a typed character and playback stays stopped.
    EXPECT_EQ(field->text(), QStringLiteral(" "));
}

TEST(PlaybackShortcut, TextEntryWidgets)
{
    QLineEdit line;
    QPlainTextEdit plain;
    QPlainTextEdit readOnly;
    readOnly.setReadOnly(true);
    QPushButton button;
    EXPECT_TRUE(isTextEntryWidget(&line));
    EXPECT_TRUE(isTextEntryWidget(&plain));
    // A plain text edit set read-only no longer counts as text entry, and neither does a null
    // pointer.
    EXPECT_FALSE(isTextEntryWidget(&readOnly));
    EXPECT_FALSE(isTextEntryWidget(&button));
    EXPECT_FALSE(isTextEntryWidget(nullptr));
}

} // namespace
} // namespace orvane
