#include "app/handout_mode.h"

#include "atlas/catalogue.h"
#include "handout/handout.h"
#include "platform/messages_locale.h"

#include <QGuiApplication>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

constexpr int writeError = 1;
constexpr int usageError = 2;

struct HandoutTexts {
    const char *missingFile;   // %1 is the option
    const char *unexpected;    // %1 is the argument
    const char *cannotWrite;   // %1 is the file
    const char *seeHelp;
};

const HandoutTexts english = {
    "vyvojove-diagramy: %1 needs the name of the PDF file to write\n",
    "vyvojove-diagramy: --handout and --tactile take nothing else: '%1'\n",
    "vyvojove-diagramy: cannot write '%1'\n",
    "Try 'vyvojove-diagramy --help' for more information.\n",
};

const HandoutTexts czech = {
    "vyvojove-diagramy: za %1 chybí jméno souboru PDF, který se má zapsat\n",
    "vyvojove-diagramy: k --handout a --tactile nepatří nic dalšího: „%1“\n",
    "vyvojove-diagramy: soubor „%1“ nelze zapsat\n",
    "Nápovědu vypíše „vyvojove-diagramy --help“.\n",
};

// Czech when the messages are, as for the rest of the command line.
const HandoutTexts &textsForLocale()
{
    return MessagesAreCzech() ? czech : english;
}

void print(const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stderr);
}

struct Request {
    HandoutKind kind;
    QString file;
};

const struct {
    const char *option;
    HandoutKind kind;
} handoutOptions[] = {{"--handout", HandoutKind::Print}, {"--tactile", HandoutKind::Tactile}};

}  // namespace

std::optional<int> RunHandoutMode(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    auto isHandoutOption = [](const QString &argument) {
        for (const auto &handout : handoutOptions) {
            const QString option = QString::fromLatin1(handout.option);
            if (argument == option || argument.startsWith(option + QLatin1Char('=')))
                return true;
        }
        return false;
    };
    if (std::none_of(arguments.begin(), arguments.end(), isHandoutOption))
        return std::nullopt;

    const HandoutTexts &texts = textsForLocale();
    auto usage = [&texts](const char *message, const QString &what) {
        print(QString::fromUtf8(message).arg(what));
        print(QString::fromUtf8(texts.seeHelp));
        return usageError;
    };
    std::vector<Request> requests;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        bool known = false;
        for (const auto &handout : handoutOptions) {
            const QString option = QString::fromLatin1(handout.option);
            QString file;
            if (argument == option) {
                if (i + 1 == arguments.size())
                    return usage(texts.missingFile, option);
                file = arguments[++i];
            } else if (argument.startsWith(option + QLatin1Char('='))) {
                file = argument.mid(option.size() + 1);
            } else {
                continue;
            }
            if (file.isEmpty())
                return usage(texts.missingFile, option);
            requests.push_back({handout.kind, file});
            known = true;
        }
        if (!known)
            return usage(texts.unexpected, argument);
    }

    // Fonts and painting without a window system.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication application(qtArgc, argv);
    int status = EXIT_SUCCESS;
    for (const Request &request : requests) {
        if (!WriteHandoutPdf(request.file, request.kind, SymbolCatalogue())) {
            print(QString::fromUtf8(texts.cannotWrite).arg(request.file));
            status = writeError;
        }
    }
    return status;
}
