#include "platform/fonts.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QHash>
#include <QRawFont>
#include <QStringList>
#include <QtEndian>

#include <cstdio>

namespace {

const char *const tahomaFile = "/usr/share/wine/fonts/tahoma.ttf";
const char *const fallbackFamily = "DejaVu Sans";

// DejaVu Sans Bold, the fallback of the text panel's bold Tahoma, sets the
// eight lesson files 27.7 % wider than Tahoma at 11, 13, 15 and 24 px
// (measured over all their text; the regular faces differ by 13.4 %). The panel shows it smaller by that much, so its lines
// wrap as they do in Tahoma and every text still fits the panel.
constexpr int tahomaWidth = 1000;
constexpr int fallbackWidth = 1277;

QString firstInstalled(std::initializer_list<const char *> families)
{
    const QStringList installed = QFontDatabase::families();
    for (const char *family : families) {
        if (installed.contains(QString::fromLatin1(family), Qt::CaseInsensitive))
            return QString::fromLatin1(family);
    }
    return QString::fromLatin1(*families.begin());
}

const UiFace &uiFace()
{
    static const UiFace face = LoadUiFace(QString::fromLatin1(tahomaFile));
    return face;
}

}  // namespace

int UiFace::panelPixelSize(int pixelSize) const
{
    if (isTahoma)
        return pixelSize;
    return std::max(1, (2 * pixelSize * tahomaWidth + fallbackWidth) / (2 * fallbackWidth));
}

UiFace LoadUiFace(const QString &tahomaPath)
{
    // Wine's Tahoma is not registered with fontconfig; register it once.
    // Its bold face (tahomabd.ttf) renders thin and wide, so bold text is
    // emboldened from the regular face instead.
    const int id = QFontDatabase::addApplicationFont(tahomaPath);
    if (id >= 0) {
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (!families.isEmpty())
            return {families.first(), true};
    }
    const QString fallback = firstInstalled({fallbackFamily});
    std::fprintf(stderr,
                 "vyvojove-diagramy: the font Tahoma (%s) is missing; install the Debian package "
                 "fonts-wine. Using %s in its place.\n",
                 qPrintable(tahomaPath), qPrintable(fallback));
    return {fallback, false};
}

QString UiFontFamily()
{
    return uiFace().family;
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

int TextPanelPixelSize(int pixelSize)
{
    return uiFace().panelPixelSize(pixelSize);
}

LineMetrics ScaleWindowsMetrics(int winAscent, int winDescent, int unitsPerEm, int pixelSize)
{
    auto scaled = [&](long long units) { return int((2 * units * pixelSize + unitsPerEm) / (2LL * unitsPerEm)); };
    return {scaled(winAscent), scaled(winDescent)};
}

LineMetrics LineMetricsOf(const QFont &font)
{
    // A face's Windows metrics are the same at every size, so its table is
    // read once; opening a raw font costs more than the rest of start-up's
    // text measuring together.
    struct FaceMetrics {
        int winAscent = 0;
        int winDescent = 0;
        int unitsPerEm = 0;  // 0: the face has no usable OS/2 table
    };
    static QHash<QString, FaceMetrics> faces;
    const QString face = QStringLiteral("%1|%2|%3").arg(font.family()).arg(font.weight()).arg(int(font.style()));
    auto found = faces.constFind(face);
    if (found == faces.constEnd()) {
        FaceMetrics metrics;
        const QRawFont raw = QRawFont::fromFont(font);
        const QByteArray os2 = raw.isValid() ? raw.fontTable("OS/2") : QByteArray();
        if (os2.size() >= 78 && raw.unitsPerEm() > 0) {
            const auto *table = reinterpret_cast<const uchar *>(os2.constData());
            metrics = {qFromBigEndian<quint16>(table + 74), qFromBigEndian<quint16>(table + 76),
                       int(raw.unitsPerEm())};
        }
        found = faces.insert(face, metrics);
    }
    if (found->unitsPerEm > 0 && font.pixelSize() > 0)
        return ScaleWindowsMetrics(found->winAscent, found->winDescent, found->unitsPerEm, font.pixelSize());
    const QFontMetrics qt(font);
    return {qt.ascent(), qt.descent()};
}
