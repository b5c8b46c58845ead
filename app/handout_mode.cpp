#include "app/handout_mode.h"

#include "atlas/catalogue.h"
#include "algorithm/reader.h"
#include "handout/example_handout.h"
#include "handout/handout.h"
#include "platform/messages_locale.h"

#include <QDir>
#include <QFileInfo>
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
    const char *cannotWrite;   // %1 is the file, %2 the reason
    const char *sameFile;      // %1 and %2 are the files
    const char *seeHelp;
    const char *exampleTwice;
    const char *missingExample;
    const char *badExample;     // %1 is the file
};

const HandoutTexts english = {
    "vyvojove-diagramy: %1 needs the name of the PDF file to write\n",
    "vyvojove-diagramy: --handout, --large-print and --tactile take nothing but --example: '%1'\n",
    "vyvojove-diagramy: cannot write '%1': %2\n",
    "vyvojove-diagramy: '%1' and '%2' are the same file\n",
    "Try 'vyvojove-diagramy --help' for more information.\n",
    "vyvojove-diagramy: only one --example at a time\n",
    "vyvojove-diagramy: --example needs the name of an example file (.vdg)\n",
    "vyvojove-diagramy: the example '%1' cannot be drawn:\n",
};

const HandoutTexts czech = {
    "vyvojove-diagramy: za %1 chybí jméno souboru PDF, který se má zapsat\n",
    "vyvojove-diagramy: k --handout, --large-print a --tactile patří jen --example: „%1“\n",
    "vyvojove-diagramy: soubor „%1“ nelze zapsat: %2\n",
    "vyvojove-diagramy: „%1“ a „%2“ jsou tentýž soubor\n",
    "Nápovědu vypíše „vyvojove-diagramy --help“.\n",
    "vyvojove-diagramy: --example smí být jen jednou\n",
    "vyvojove-diagramy: za --example chybí jméno souboru příkladu (.vdg)\n",
    "vyvojove-diagramy: příklad „%1“ nelze nakreslit:\n",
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

// A name that two spellings of one file share ("x.pdf", "./x.pdf",
// "../dir/x.pdf", a link to it), whether the file exists yet or not.
QString fileIdentity(const QString &path)
{
    const QFileInfo file(path);
    const QString existing = file.canonicalFilePath();
    if (!existing.isEmpty())
        return existing;
    const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
    return QDir::cleanPath((folder.isEmpty() ? file.absolutePath() : folder) + QLatin1Char('/') + file.fileName());
}

struct Request {
    HandoutKind kind;
    QString file;
};

const struct {
    const char *option;
    HandoutKind kind;
} handoutOptions[] = {{"--handout", HandoutKind::Print},
                     {"--large-print", HandoutKind::LargePrint},
                     {"--tactile", HandoutKind::Tactile}};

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
    std::optional<QString> example;
    const QString exampleOption = QStringLiteral("--example");
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (argument == exampleOption || argument.startsWith(exampleOption + QLatin1Char('='))) {
            if (example)
                return usage(texts.exampleTwice, argument);
            QString file;
            if (argument == exampleOption) {
                if (i + 1 == arguments.size())
                    return usage(texts.missingExample, argument);
                file = arguments[++i];
            } else {
                file = argument.mid(exampleOption.size() + 1);
            }
            if (file.isEmpty())
                return usage(texts.missingExample, argument);
            example = file;
            continue;
        }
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

    // Each handout its own file, and none over the example it is made of.
    std::vector<QString> files;
    for (const Request &request : requests)
        files.push_back(request.file);
    if (example)
        files.push_back(*example);
    for (size_t i = 0; i < files.size(); ++i)
        for (size_t j = i + 1; j < files.size(); ++j)
            if (fileIdentity(files[i]) == fileIdentity(files[j])) {
                print(QString::fromUtf8(texts.sameFile).arg(files[i], files[j]));
                print(QString::fromUtf8(texts.seeHelp));
                return usageError;
            }

    // Fonts and painting without a window system.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication application(qtArgc, argv);
    int status = EXIT_SUCCESS;
    std::optional<ParsedExample> parsed;
    if (example) {
        parsed = ReadExampleFile(*example);
        if (!parsed->ok()) {
            print(QString::fromUtf8(texts.badExample).arg(*example));
            for (const ExampleFault &fault : parsed->faults)
                print(QStringLiteral("%1:%2: %3\n").arg(*example).arg(fault.line).arg(fault.message));
            return writeError;
        }
    }
    for (const Request &request : requests) {
        HandoutFault fault;
        const bool written = parsed ? WriteExampleHandoutPdf(request.file, request.kind, parsed->program, &fault)
                                    : WriteHandoutPdf(request.file, request.kind, SymbolCatalogue(), &fault);
        if (!written) {
            print(QString::fromUtf8(texts.cannotWrite)
                      .arg(request.file, HandoutFaultText(fault, &texts == &czech)));
            status = writeError;
        }
    }
    return status;
}
