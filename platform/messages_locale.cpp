#include "platform/messages_locale.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstdlib>
#include <memory>

bool IsCzechLocaleName(const QByteArray &name)
{
    if (!name.startsWith("cs"))
        return false;
    // The language ends where the territory, the code set or the modifier
    // begins.
    return name.size() == 2 || name[2] == '_' || name[2] == '.' || name[2] == '@';
}

bool MessagesAreCzech()
{
    for (const char *variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char *value = std::getenv(variable);
        if (value != nullptr && *value != '\0')
            return IsCzechLocaleName(QByteArray(value));
    }
    return false;
}

QTranslator *InstallQtTranslations(QCoreApplication &application)
{
    if (!MessagesAreCzech())
        return nullptr;
    auto translator = std::make_unique<QTranslator>(&application);
    if (!translator->load(QStringLiteral("qtbase_cs"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(translator.get()))
        return nullptr;
    return translator.release();
}
