#pragma once

// A PDF read back with poppler-utils, as a viewer or a screen reader gets
// it: its page count and size, its fonts, its text.

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

// What `program` prints on stdout; "<program failed>" when it fails.
inline QString RunTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed>").arg(program);
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline QString PdfInfo(const QString &path)
{
    return RunTool(QStringLiteral("pdfinfo"), {path});
}

// 0 when pdfinfo cannot read the file.
inline int PdfPages(const QString &path)
{
    const auto match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)\\n")).match(PdfInfo(path));
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

inline bool IsA4(const QString &path)
{
    return PdfInfo(path).contains(
        QRegularExpression(QStringLiteral("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts \\(A4\\)")));
}

// The text as pdftotext extracts it, white space made single blanks.
inline QString PdfText(const QString &path)
{
    return RunTool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}).simplified();
}

// Every font of the file embedded, and at least one: the text is real text.
inline void ExpectFontsEmbedded(const QString &path)
{
    // pdffonts: two heading lines, then one row per font ending "emb sub uni object ID".
    const QStringList fonts = RunTool(QStringLiteral("pdffonts"), {path}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GT(fonts.size(), 2) << "no fonts: the text is not real text";
    for (const QString &font : fonts.mid(2)) {
        const QStringList fields = font.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        ASSERT_GE(fields.size(), 5);
        EXPECT_EQ(fields[fields.size() - 5], QStringLiteral("yes")) << "not embedded: " << font.toStdString();
    }
}
