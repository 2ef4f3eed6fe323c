#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

namespace orvane::test {

// The path is fixed when the tests are built, through the ORVANE_STANDIN_TOOL macro.
inline std::filesystem::path standInTool() { return ORVANE_STANDIN_TOOL; }

// Runs the event loop until `done` holds; a generous deadline keeps a broken run from hanging
// the suite.
inline bool spinUntil(const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > 60000) return false;
        // WaitForMoreEvents with a 50 ms cap blocks while idle instead of busy-looping, yet
        // rechecks done about every 50 ms, so the 60-second deadline is noticed promptly.
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

inline std::filesystem::path pathOf(const QTemporaryDir& dir) { return dir.path().toStdString(); }

inline void writeFile(const std::filesystem::path& file, const std::string& bytes)
{
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary, so the file is flushed and closed before the function returns.
    std::ofstream(file, std::ios::binary) << bytes;
}

inline std::string readFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    // A missing or unreadable file gives an empty string, since the iterator is at its end at
    // once.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Sets or unsets an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<QByteArray> value) : name_(name)
    {
        // The earlier value is saved only when the variable is set, so a variable that was unset
        // is unset again by the destructor rather than left empty.
        if (qEnvironmentVariableIsSet(name)) previous_ = qgetenv(name);
        apply(value);
    }
    ~ScopedEnv() { apply(previous_); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void apply(const std::optional<QByteArray>& value)
    {
        if (value)
            qputenv(name_, *value);
        else
            qunsetenv(name_);
    }

    // Only the pointer is kept, so the name must outlive the guard; the tests pass string
    // literals.
    const char* name_;
    std::optional<QByteArray> previous_;
};

} // namespace orvane::test
