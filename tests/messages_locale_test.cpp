// Which locales make the messages Czech, and Qt's own texts in Czech.

#include "platform/messages_locale.h"
#include "platform/text_panel.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTranslator>

#include <cstdlib>
#include <memory>

namespace {

TEST(MessagesLocale, OnlyTheCzechLanguageIsCzech)
{
    const struct {
        const char *name;
        bool czech;
    } rows[] = {
        {"cs", true},           {"cs_CZ", true},   {"cs_CZ.UTF-8", true}, {"cs.UTF-8", true},
        {"cs_CZ@euro", true},   {"csb_PL", false}, {"csb_PL.UTF-8", false}, {"C", false},
        {"en_GB.UTF-8", false}, {"c", false},      {"", false},           {"sk_SK.UTF-8", false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(IsCzechLocaleName(row.name), row.czech);
    }
}

// Sets the message locale for one test and restores it after.
class LocaleTest : public ::testing::Test {
protected:
    void use(const char *lang)
    {
        ::unsetenv("LC_ALL");
        ::unsetenv("LC_MESSAGES");
        ::setenv("LANG", lang, 1);
    }
    void SetUp() override
    {
        for (const char *variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char *value = std::getenv(variable);
            saved_.push_back({variable, value != nullptr, value ? value : ""});
        }
    }
    void TearDown() override
    {
        for (const Saved &saved : saved_) {
            if (saved.set)
                ::setenv(saved.name, saved.value.c_str(), 1);
            else
                ::unsetenv(saved.name);
        }
    }

private:
    struct Saved {
        const char *name;
        bool set;
        std::string value;
    };
    std::vector<Saved> saved_;
};

QStringList contextMenuTexts()
{
    TextPanel panel;
    panel.setLines({QStringLiteral("text")});
    const std::unique_ptr<QMenu> menu(panel.createStandardContextMenu());
    QStringList texts;
    for (const QAction *action : menu->actions())
        if (!action->isSeparator())
            texts.append(action->text().section(QLatin1Char('\t'), 0, 0));  // without the shortcut
    return texts;
}

TEST_F(LocaleTest, TheTextPanelsMenuIsCzechUnderACzechLocale)
{
    use("cs_CZ.UTF-8");
    const std::unique_ptr<QTranslator> translator(InstallQtTranslations(*qApp));
    ASSERT_NE(translator, nullptr) << "Qt's Czech translations (qt6-translations-l10n) are not installed";
    const QStringList texts = contextMenuTexts();
    EXPECT_TRUE(texts.contains(QStringLiteral("&Kopírovat"))) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(texts.contains(QStringLiteral("&Copy"))) << texts.join(QLatin1Char('|')).toStdString();
}

TEST_F(LocaleTest, QtStaysEnglishOtherwise)
{
    for (const char *lang : {"en_GB.UTF-8", "csb_PL.UTF-8", "C"}) {
        SCOPED_TRACE(lang);
        use(lang);
        EXPECT_EQ(InstallQtTranslations(*qApp), nullptr);
        EXPECT_TRUE(contextMenuTexts().contains(QStringLiteral("&Copy")));
    }
}

}  // namespace
