#include "platform/fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace {

const char *const tahomaFile = "/usr/share/wine/fonts/tahoma.ttf";

QString firstInstalled(std::initializer_list<const char *> families)
{
    const QStringList installed = QFontDatabase::families();
    for (const char *family : families) {
        if (installed.contains(QString::fromLatin1(family), Qt::CaseInsensitive))
            return QString::fromLatin1(family);
    }
    return QString::fromLatin1(*families.begin());
}

}  // namespace

QString UiFontFamily()
{
    // Wine's Tahoma is not registered with fontconfig; register it once.
    // Its bold face (tahomabd.ttf) renders thin and wide, so bold text is
    // emboldened from the regular face instead.
    static const QString family = [] {
        const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(tahomaFile));
        if (id >= 0) {
            const QStringList families = QFontDatabase::applicationFontFamilies(id);
            if (!families.isEmpty())
                return families.first();
        }
        return firstInstalled({"DejaVu Sans"});
    }();
    return family;
}

QString MonoFontFamily()
{
    static const QString family = firstInstalled({"Liberation Mono", "DejaVu Sans Mono"});
    return family;
}

QFont UiFont(int pixelSize, bool bold)
{
    QFont font(UiFontFamily());
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}
