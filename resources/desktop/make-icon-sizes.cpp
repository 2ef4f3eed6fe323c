// Writes the application icon at the sizes a desktop icon theme asks for, scaled down from the one
// source picture so no resized copies are kept in the repository.
//
//   orvane_make_icon_sizes SOURCE.png THEME_DIR NAME SIZE...
//
// Each size S lands in THEME_DIR/SxS/apps/NAME.png (the hicolor theme layout).
#include <QDir>
#include <QImage>
#include <QString>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 5) {
        std::fputs("usage: orvane_make_icon_sizes SOURCE.png THEME_DIR NAME SIZE...\n", stderr);
        return 2;
    }
    const QString sourcePath = QString::fromLocal8Bit(argv[1]);
    const QImage source(sourcePath);
    if (source.isNull()) {
        std::fprintf(stderr, "orvane_make_icon_sizes: cannot read %s\n", argv[1]);
        return 1;
    }
    const QString themeDir = QString::fromLocal8Bit(argv[2]);
    const QString name = QString::fromLocal8Bit(argv[3]);
    for (int i = 4; i < argc; ++i) {
        bool ok = false;
        const int size = QString::fromLocal8Bit(argv[i]).toInt(&ok);
        if (!ok || size <= 0 || size > source.width() || size > source.height()) {
            std::fprintf(stderr, "orvane_make_icon_sizes: %s is not a size between 1 and the source's %dx%d\n",
                         argv[i], source.width(), source.height());
            return 2;
        }
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(themeDir).arg(size);
        const QString path = QStringLiteral("%1/%2.png").arg(folder, name);
        const QImage scaled = source.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                                  .scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                  .convertToFormat(QImage::Format_ARGB32);
        if (!QDir().mkpath(folder) || !scaled.save(path, "PNG")) {
            std::fprintf(stderr, "orvane_make_icon_sizes: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
