/*
 * Reads the atlas window's command-line options and opens that window. --atlas or --seed sets the
 * request to open, and a seed that cannot be used is kept as given in badSeed.
 */
#include "app/atlas_mode.h"

#include "app/atlas_window.h"

#include <QCommandLineParser>

namespace {

const QCommandLineOption atlasOption(QStringLiteral("atlas"));
const QCommandLineOption seedOption(QStringLiteral("seed"), QString(), QStringLiteral("N"));

}  // namespace

void AddAtlasOptions(QCommandLineParser &parser)
{
    parser.addOption(atlasOption);
    parser.addOption(seedOption);
}

AtlasRequest AtlasRequestOf(const QCommandLineParser &parser)
{
    AtlasRequest request;
    request.open = parser.isSet(atlasOption) || parser.isSet(seedOption);
    if (parser.isSet(seedOption)) {
        const QString value = parser.value(seedOption);
        bool ok = false;
        const qulonglong seed = value.toULongLong(&ok, 10);
        // toULongLong accepts a leading plus, so it is refused here by hand; a value past 32 bits
        // or not a decimal number goes to badSeed.
        if (ok && seed <= 0xFFFFFFFFull && !value.startsWith(QLatin1Char('+')))
            request.seed = std::uint32_t(seed);
        else
            request.badSeed = value;
    }
    return request;
}

void ShowAtlasWindow(QWidget *owner)
{
    // Only a direct child of `owner` is reused, so each owner has at most one atlas window made
    // here.
    auto *window = owner->findChild<AtlasWindow *>(QString(), Qt::FindDirectChildrenOnly);
    if (!window) {
        window = new AtlasWindow(std::nullopt, owner);
        window->setWindowFlag(Qt::Window);
    }
    window->show();
    window->raise();
    window->activateWindow();
}
