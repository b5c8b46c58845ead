#include "handout/pdf_language.h"

#include <QRegularExpression>

QByteArray WithDocumentLanguage(const QByteArray &pdf, const QByteArray &language)
{
    const QString text = QString::fromLatin1(pdf);
    // The last trailer: the catalogue it names, the objects' count, the
    // document information, and where its cross-reference section starts.
    const qsizetype trailerAt = text.lastIndexOf(QStringLiteral("trailer"));
    if (trailerAt < 0)
        return pdf;
    const QString trailer = text.mid(trailerAt);
    const auto root = QRegularExpression(QStringLiteral("/Root (\\d+) 0 R")).match(trailer);
    const auto size = QRegularExpression(QStringLiteral("/Size (\\d+)")).match(trailer);
    const auto info = QRegularExpression(QStringLiteral("/Info (\\d+) 0 R")).match(trailer);
    const auto xref = QRegularExpression(QStringLiteral("startxref\\s+(\\d+)")).match(trailer);
    if (!root.hasMatch() || !size.hasMatch() || !xref.hasMatch())
        return pdf;
    const QString number = root.captured(1);
    const auto catalogue = QRegularExpression(QStringLiteral("(^|\\n)%1 0 obj\\s*<<(.*?)>>\\s*endobj").arg(number),
                                              QRegularExpression::DotMatchesEverythingOption)
                               .match(text);
    if (!catalogue.hasMatch() || catalogue.captured(2).contains(QStringLiteral("/Lang")))
        return pdf;

    QByteArray update = pdf;
    if (!update.endsWith('\n'))
        update += '\n';
    const qsizetype objectAt = update.size();
    update += number.toLatin1() + " 0 obj\n<<" + catalogue.captured(2).toLatin1() + "/Lang (" + language
        + ")\n>>\nendobj\n";
    const qsizetype xrefAt = update.size();
    // One subsection of one entry; an entry is exactly 20 bytes.
    update += "xref\n" + number.toLatin1() + " 1\n" + QByteArray::number(objectAt).rightJustified(10, '0')
        + " 00000 n \n";
    update += "trailer\n<<\n/Size " + size.captured(1).toLatin1() + "\n/Root " + number.toLatin1() + " 0 R\n";
    if (info.hasMatch())
        update += "/Info " + info.captured(1).toLatin1() + " 0 R\n";
    update += "/Prev " + xref.captured(1).toLatin1() + "\n>>\nstartxref\n" + QByteArray::number(xrefAt)
        + "\n%%EOF\n";
    return update;
}
