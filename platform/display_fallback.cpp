#include "platform/display_fallback.h"

#include <QGuiApplication>
#include <QtGlobal>

#include <vector>

namespace {

constexpr char fallbackPlatform[] = "minimal";

QtMessageHandler previousHandler = nullptr;

struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};
std::vector<HeldMessage> heldMessages;

// What Qt says while it looks for a display ("could not connect to
// display", "Failed to create wl_display") is held back: it is the search,
// not the result. Once the search is over it is passed on when a display
// was found and dropped when the program says it found none.
void holdMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    heldMessages.push_back({type, QByteArray(context.category), message});
}

void stopHolding(bool passOn)
{
    qInstallMessageHandler(previousHandler);
    if (passOn) {
        for (const HeldMessage &held : heldMessages)
            previousHandler(held.type, QMessageLogContext(nullptr, 0, nullptr, held.category.constData()), held.text);
    }
    heldMessages.clear();
}

bool platformChosen(const QStringList &arguments)
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return true;
    for (const QString &argument : arguments.mid(1)) {
        if (argument == QLatin1String("-platform") || argument == QLatin1String("--platform")
            || argument.startsWith(QLatin1String("-platform=")) || argument.startsWith(QLatin1String("--platform=")))
            return true;
    }
    return false;
}

// The order in which Qt itself tries the window systems: Wayland first in
// a Wayland session (but not under GNOME, where Qt prefers XWayland).
QByteArray usualPlatforms()
{
    if (qgetenv("XDG_SESSION_TYPE") == "wayland") {
        const QByteArray desktops = qgetenv("XDG_CURRENT_DESKTOP").toLower() + qgetenv("XDG_SESSION_DESKTOP").toLower();
        if (!desktops.contains("gnome"))
            return "wayland;xcb";
    }
    return "xcb";
}

}  // namespace

DisplayFallback::DisplayFallback(const QStringList &arguments)
{
    if (platformChosen(arguments))
        return;
    offered_ = true;
    qputenv("QT_QPA_PLATFORM", usualPlatforms() + ';' + fallbackPlatform);
    previousHandler = qInstallMessageHandler(holdMessage);
}

DisplayFallback::~DisplayFallback()
{
    if (offered_)
        stopHolding(true);
}

bool DisplayFallback::noDisplay()
{
    if (!offered_)
        return false;
    offered_ = false;
    qunsetenv("QT_QPA_PLATFORM");  // programs started from here choose for themselves
    const bool none = QGuiApplication::platformName() == QLatin1String(fallbackPlatform);
    stopHolding(!none);
    return none;
}
