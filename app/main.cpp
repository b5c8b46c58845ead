#include "app/atlas_mode.h"
#include "app/seed_option.h"
#include "app/atlas_window.h"
#include "app/examples_command_line.h"
#include "app/examples_window.h"
#include "app/form1.h"
#include "app/grade_command.h"
#include "app/task_mode.h"
#include "app/handout_mode.h"
#include "app/python_command_line.h"
#include "platform/accessible_window.h"
#include "platform/display_fallback.h"
#include "platform/messages_locale.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QRegularExpression>
#include <QStringList>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

// Exit status without a display to open the window on.
constexpr int noDisplayError = 1;
// Exit status of a command line the program does not understand.
constexpr int usageError = 2;

// The texts of the command line, in English and in Czech.
struct CommandLineTexts {
    const char *help;
    const char *version;
    const char *unknownOption;  // %1 is the option as given
    const char *unexpectedArgument;
    const char *missingValue;        // %1 is the option as given
    const char *unexpectedValue;     // %1 is the option as given
    const char *invalidCommandLine;  // %1, where given, is the parser's explanation
    const char *seeHelp;
    const char *noDisplay;
};

const CommandLineTexts english = {
    "Usage: vyvojove-diagramy [OPTION] [FILE.vdg]\n"
    "A lesson in Czech on the flowchart symbols of ČSN ISO 5807.\n"
    "\n"
    "Without an option it opens the lesson window. It reads its lesson files\n"
    "(t12_*.txt) from the folder it is started in; the menu entry starts it\n"
    "in the folder where they are installed. An example file (FILE.vdg) or a\n"
    "Python program (FILE.py) alone opens the worked examples with it.\n"
    "\n"
    "Options:\n"
    "  -h, --help                  show this help and exit\n"
    "  -v, --version               show the version and exit\n"
    "  --examples [FILE]           open the worked examples (and FILE.vdg)\n"
    "  --edit [FILE]               the same with FILE.vdg (or a new example)\n"
    "                              in the editor; FILE is made at the first save\n"
    "  --task FILE.vdu             open a task in the worked examples: its text,\n"
    "                              the solution and Zkontrolovat (a FILE.vdu\n"
    "                              alone does the same)\n"
    "  --check FILE...             print every fault of the example files\n"
    "  --trace FILE [--input V]    run an example and print its steps\n"
    "  --table FILE.csv            with --trace: write its trace table as CSV too\n"
    "  --run FILE                  run an example as a console program: input\n"
    "                              lines in, output lines out\n"
    "  --python FILE [-o FILE.py]  write an example as a Python 3 program\n"
    "  --grade TASK.vdu FILE...    run the tests of a task (.vdu) on each\n"
    "                              solution and print a line for each\n"
    "  --grade-csv FILE.csv        with --grade: write the results as a table\n"
    "                              for a spreadsheet too\n"
    "  --atlas                     open the overview of all the norm's symbols\n"
    "                              and its quiz\n"
    "  --seed=N                    the same, with a repeatable quiz drawn from\n"
    "                              the number N\n"
    "  --handout FILE.pdf          write the symbols with their names and\n"
    "                              sentences on one A4 page\n"
    "  --large-print FILE.pdf      write them in large print (14 points) on as\n"
    "                              many pages as it takes\n"
    "  --tactile FILE.pdf          write them for swell paper: raised, labelled\n"
    "                              in Czech braille\n"
    "  --example FILE.vdg          with a handout option: that example's\n"
    "                              flowchart and pseudo-code instead\n"
    "\n"
    "Qt's standard options, such as -platform or -style, are accepted too.\n",
    "vyvojove-diagramy " VD_VERSION "\n"
    "Copyright (c) 2026 Autoři programu Vývojové diagramy\n"
    "This is free software under the MIT License; there is NO WARRANTY.\n",
    "vyvojove-diagramy: unknown option '%1'\n",
    "vyvojove-diagramy: unexpected argument '%1': the program takes one example file (.vdg), alone or after --examples\n",
    "vyvojove-diagramy: Missing value after '%1'\n",
    "vyvojove-diagramy: Unexpected value after '%1'\n",
    "vyvojove-diagramy: %1\n",
    "Try 'vyvojove-diagramy --help' for more information.\n",
    "vyvojove-diagramy: cannot open the window: no display answers (DISPLAY, WAYLAND_DISPLAY)\n",
};

const CommandLineTexts czech = {
    "Použití: vyvojove-diagramy [VOLBA] [SOUBOR.vdg]\n"
    "Výuka značek vývojových diagramů podle ČSN ISO 5807.\n"
    "\n"
    "Bez volby otevře okno s výkladem. Soubory s výkladem (t12_*.txt) čte ze\n"
    "složky, ve které je spuštěn; položka v nabídce jej spouští ve složce,\n"
    "kam jsou nainstalovány. Samotný soubor s příkladem (SOUBOR.vdg) nebo\n"
    "program v Pythonu (SOUBOR.py) otevře řešené příklady s ním.\n"
    "\n"
    "Volby:\n"
    "  -h, --help                  vypíše tuto nápovědu a skončí\n"
    "  -v, --version               vypíše verzi a skončí\n"
    "  --examples [SOUBOR]         otevře řešené příklady (a SOUBOR.vdg)\n"
    "  --edit [SOUBOR]             totéž se SOUBOREM.vdg (či novým příkladem)\n"
    "                              v editoru; SOUBOR vznikne prvním uložením\n"
    "  --task SOUBOR.vdu           otevře úlohu v řešených příkladech: zadání,\n"
    "                              řešení a Zkontrolovat (totéž samotný\n"
    "                              SOUBOR.vdu)\n"
    "  --check SOUBOR...           vypíše všechny chyby souborů s příklady\n"
    "  --trace SOUBOR [--input H]  provede příklad a vypíše jeho kroky\n"
    "  --table SOUBOR.csv          s --trace: zapíše i trasovací tabulku do CSV\n"
    "  --run SOUBOR                provede příklad jako konzolový program:\n"
    "                              čte řádky vstupu, vypisuje řádky výstupu\n"
    "  --python SOUBOR [-o S.py]   zapíše příklad jako program v Pythonu 3\n"
    "  --grade ÚLOHA.vdu SOUBOR... spustí testy úlohy (.vdu) na každém řešení\n"
    "                              a o každém vypíše řádek\n"
    "  --grade-csv SOUBOR.csv      s --grade: výsledky zapíše i jako tabulku\n"
    "                              pro tabulkový procesor\n"
    "  --atlas                     otevře přehled všech značek normy a kvíz\n"
    "  --seed=N                    totéž, kvíz se vylosuje vždy stejně podle\n"
    "                              čísla N\n"
    "  --handout SOUBOR.pdf        zapíše značky s názvy a větami na jednu\n"
    "                              stránku A4\n"
    "  --tactile SOUBOR.pdf        zapíše je pro mikrokapslový papír: vystouplé,\n"
    "                              popsané Braillovým písmem\n"
    "  --example SOUBOR.vdg        s volbou přehledu: místo značek\n"
    "                              diagram a pseudokód příkladu\n"
    "\n"
    "Přijímá také standardní volby knihovny Qt, například -platform nebo -style.\n",
    "vyvojove-diagramy " VD_VERSION "\n"
    "Copyright (c) 2026 Autoři programu Vývojové diagramy\n"
    "Toto je svobodný software pod licencí MIT; bez jakékoli záruky.\n",
    "vyvojove-diagramy: neznámá volba „%1“\n",
    "vyvojove-diagramy: nečekaný argument „%1“: program přijímá jeden soubor s příkladem (.vdg), samotný nebo za --examples\n",
    "vyvojove-diagramy: chybí hodnota za volbou „%1“\n",
    "vyvojove-diagramy: volba „%1“ nepřijímá hodnotu\n",
    "vyvojove-diagramy: chybný příkazový řádek\n",
    "Nápovědu vypíše „vyvojove-diagramy --help“.\n",
    "vyvojove-diagramy: okno nelze otevřít, neodpovídá žádný displej (DISPLAY, WAYLAND_DISPLAY)\n",
};

const CommandLineTexts &textsForLocale()
{
    return MessagesAreCzech() ? czech : english;
}

void print(std::FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
}

// Options that QApplication takes out of the command line itself. They are
// known here so that the command line can be checked before the window
// system is reached, which lets --help and a mistyped option answer without
// a display.
struct QtOption {
    const char *name;
    bool takesValue;
};

const QtOption qtOptions[] = {
    {"platform", true},   {"platformpluginpath", true}, {"platformtheme", true},
    {"plugin", true},     {"qwindowgeometry", true},    {"qwindowicon", true},
    {"qwindowtitle", true}, {"reverse", false},         {"session", true},
    {"display", true},    {"geometry", true},           {"title", true},
    {"icon", true},       {"name", true},               {"visual", true},
    {"style", true},      {"stylesheet", true},         {"widgetcount", false},
    {"nograb", false},    {"dograb", false},            {"testability", false},
};

// The parser reports an option by its bare name; the message shows it as
// it was typed, with its dashes.
QString asTyped(const QStringList &arguments, const QString &name)
{
    for (const QString &argument : arguments.mid(1)) {
        QString bare = argument;
        while (bare.startsWith(QLatin1Char('-')))
            bare.remove(0, 1);
        if (bare != argument && bare.section(QLatin1Char('='), 0, 0) == name)
            return argument.section(QLatin1Char('='), 0, 0);
    }
    return name;
}

// The parser explains its errors in English; the message is made again
// from the option the explanation names, in the locale's language.
QString parserError(const QString &explanation, const CommandLineTexts &texts)
{
    const struct {
        const char *pattern;
        const char *text;
    } known[] = {
        {"^Missing value after '(.+)'\\.$", texts.missingValue},
        {"^Unexpected value after '(.+)'\\.$", texts.unexpectedValue},
    };
    for (const auto &error : known) {
        const QRegularExpressionMatch match = QRegularExpression(QLatin1String(error.pattern)).match(explanation);
        if (match.hasMatch())
            return QString::fromUtf8(error.text).arg(match.captured(1));
    }
    const QString message = QString::fromUtf8(texts.invalidCommandLine);
    return message.contains(QLatin1String("%1")) ? message.arg(explanation) : message;
}

enum class Outcome { OpenWindow, OpenAtlas, Exit };

// Answers --help, --version and a command line the program does not
// understand; returns OpenWindow for anything else.
Outcome checkCommandLine(const QStringList &arguments, int &status, AtlasRequest &atlas)
{
    const CommandLineTexts &texts = textsForLocale();

    QCommandLineParser parser;
    // Qt's options are written with one dash (-platform, -style).
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOption(help);
    parser.addOption(version);
    AddAtlasOptions(parser);
    // Taken out with its file before (TakeExamplesWindowRequest); left
    // here only without one.
    parser.addOption(QCommandLineOption(QStringLiteral("task"), QString(), QStringLiteral("file")));
    for (const QtOption &qt : qtOptions) {
        QCommandLineOption option(QString::fromLatin1(qt.name));
        if (qt.takesValue)
            option.setValueName(QStringLiteral("value"));
        parser.addOption(option);
    }

    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            print(stderr, QString::fromUtf8(texts.unknownOption).arg(asTyped(arguments, unknown.first())));
        } else {
            print(stderr, parserError(parser.errorText(), texts));
        }
        print(stderr, QString::fromUtf8(texts.seeHelp));
        status = usageError;
        return Outcome::Exit;
    }
    if (parser.isSet(help)) {
        print(stdout, QString::fromUtf8(texts.help));
        status = EXIT_SUCCESS;
        return Outcome::Exit;
    }
    if (parser.isSet(version)) {
        print(stdout, QString::fromUtf8(texts.version));
        status = EXIT_SUCCESS;
        return Outcome::Exit;
    }
    if (!parser.positionalArguments().isEmpty()) {
        print(stderr, QString::fromUtf8(texts.unexpectedArgument).arg(parser.positionalArguments().first()));
        print(stderr, QString::fromUtf8(texts.seeHelp));
        status = usageError;
        return Outcome::Exit;
    }
    atlas = AtlasRequestOf(parser);
    if (!atlas.badSeed.isNull()) {
        print(stderr, QString::fromUtf8(BadSeedText(&texts == &czech)).arg(atlas.badSeed));
        print(stderr, QString::fromUtf8(texts.seeHelp));
        status = usageError;
        return Outcome::Exit;
    }
    return atlas.open ? Outcome::OpenAtlas : Outcome::OpenWindow;
}

}  // namespace

int main(int argc, char *argv[])
{
    if (const std::optional<int> status = RunHandoutMode(argc, argv))
        return *status;
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    if (const std::optional<int> examplesStatus = RunExampleCommand(arguments))
        return *examplesStatus;
    if (const std::optional<int> pythonStatus = RunPythonCommand(arguments))
        return *pythonStatus;
    if (const std::optional<int> gradeStatus = RunGradeCommand(arguments))
        return *gradeStatus;
    const ExamplesWindowRequest examples = TakeExamplesWindowRequest(arguments);
    int status = EXIT_SUCCESS;
    AtlasRequest atlas;
    const Outcome outcome = checkCommandLine(arguments, status, atlas);
    if (outcome == Outcome::Exit)
        return status;

    KeepAccessibilityBridgeOn();
    DisplayFallback fallback(arguments);
    QApplication application(argc, argv);
    if (fallback.noDisplay()) {
        print(stderr, QString::fromUtf8(textsForLocale().noDisplay));
        return noDisplayError;
    }
    InstallQtTranslations(application);
    QApplication::setApplicationName(QStringLiteral("vyvojove-diagramy"));
    QApplication::setApplicationVersion(QStringLiteral(VD_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("cz.vyvojove_diagramy.VyvojoveDiagramy"));

    if (!examples.badSeed.isEmpty()) {
        std::fputs(QString::fromUtf8(BadSeedText(MessagesAreCzech())).arg(examples.badSeed).toUtf8().constData(), stderr);
        return 2;
    }
    if (examples.open) {
        ExamplesWindow examplesWindow;
        examplesWindow.setSeed(examples.seed);
        if (!examples.task.isEmpty())
            OpenTask(examplesWindow, examples.task);
        else if (examples.edit && examples.file.isEmpty())
            examplesWindow.newExample();
        else if (examples.edit)
            examplesWindow.editFile(examples.file);
        else if (!examples.file.isEmpty())
            examplesWindow.openFile(examples.file);
        examplesWindow.show();
        QTimer::singleShot(0, &examplesWindow, &ExamplesWindow::offerRecovery);
        return application.exec();
    }
    if (outcome == Outcome::OpenAtlas) {
        AtlasWindow atlasWindow(atlas.seed);
        atlasWindow.show();
        return application.exec();
    }

    // A Qt top-level window owns its taskbar button itself.
    TForm1 window;
    QObject::connect(&window, &TForm1::examplesRequested, &window, [&window] { ShowExamplesWindow(&window); });
    QObject::connect(&window, &TForm1::atlasRequested, &window, [&window] { ShowAtlasWindow(&window); });
    window.show();
    return application.exec();
}
