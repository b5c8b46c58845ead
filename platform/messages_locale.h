#pragma once

#include <QByteArray>

class QCoreApplication;
class QTranslator;

// True when the locale that governs messages is Czech: the first of
// LC_ALL, LC_MESSAGES and LANG that is set decides, as in the C library,
// and its language is "cs" ("cs", "cs_CZ.UTF-8", "cs.UTF-8", "cs@…", but
// not "csb_PL").
bool MessagesAreCzech();

// The same rule for one locale name.
bool IsCzechLocaleName(const QByteArray &name);

// Qt's own texts (the text panel's context menu, the buttons of a message
// box) in Czech when the messages are Czech, from Qt's installed
// translations. Returns the translator, owned by the application, or
// nullptr when the messages are not Czech or the translations are not
// installed (Qt's texts stay English then).
QTranslator *InstallQtTranslations(QCoreApplication &application);
