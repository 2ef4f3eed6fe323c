#include "FileNameText.h"

#include <QFile>

namespace orvane {

QString fileNameText(const std::filesystem::path& path)
{
    return QFile::decodeName(path.filename().c_str());
}

} // namespace orvane
