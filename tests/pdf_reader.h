#pragma once

// Reads back what a PDF file draws: its page content streams, inflated, run
// through a small interpreter of the path, state and text operators, with
// every filled and stroked path in millimetres from the page's top-left
// corner, and where each piece of text is set and at what size (its
// characters are skipped). Enough for the pages Qt's PDF writer makes.

#include <QByteArray>
#include <QFile>
#include <QPointF>
#include <QRectF>
#include <QRegularExpression>
#include <QTransform>
#include <QtEndian>

#include <optional>
#include <vector>

struct PdfPath {
    std::vector<std::vector<QPointF>> subpaths;  // mm; curves by their control points
    int curves = 0;                              // cubic segments in the path
    bool filled = false;
    bool stroked = false;
    double lineWidth = 0;  // mm, when stroked
    QRectF bounds() const
    {
        QPolygonF all;
        for (const auto &sub : subpaths)
            for (const QPointF &p : sub)
                all << p;
        return all.boundingRect();
    }
};

// One text-showing operator: where its text starts (mm) and the size it is
// set at, in points as printed.
struct PdfTextRun {
    QPointF at;
    double sizePt = 0;
};

struct PdfPage {
    QSizeF sizeMm;
    std::vector<PdfPath> paths;
    std::vector<PdfTextRun> texts;
};

namespace pdf_reader_detail {

inline QByteArray inflate(const QByteArray &deflated)
{
    // qUncompress wants the inflated size first; it grows its buffer when
    // the guess is too small.
    QByteArray framed(4, '\0');
    qToBigEndian<quint32>(quint32(deflated.size() * 8 + 1024), framed.data());
    return qUncompress(framed + deflated);
}

inline QByteArray objectBody(const QByteArray &file, int number)
{
    const QRegularExpression header(QStringLiteral("(^|\\n)%1 0 obj").arg(number));
    const QRegularExpressionMatch match = header.match(QString::fromLatin1(file));
    if (!match.hasMatch())
        return {};
    const qsizetype start = match.capturedEnd();
    return file.mid(start, file.indexOf("endobj", start) - start);
}

inline QByteArray streamOf(const QByteArray &file, const QByteArray &body)
{
    qsizetype start = body.indexOf("stream");
    if (start < 0)
        return {};
    start += 6;
    if (body.mid(start, 2) == "\r\n")
        start += 2;
    else if (body[start] == '\n')
        ++start;
    QByteArray data = body.mid(start, body.lastIndexOf("endstream") - start);
    // Qt writes the stream's length as a number or as a separate object.
    const QRegularExpression lengthRef(QStringLiteral("/Length (\\d+) 0 R"));
    const QRegularExpression lengthNumber(QStringLiteral("/Length (\\d+)"));
    const QString head = QString::fromLatin1(body.left(body.indexOf("stream")));
    qsizetype length = -1;
    if (const auto ref = lengthRef.match(head); ref.hasMatch())
        length = objectBody(file, ref.captured(1).toInt()).trimmed().toLongLong();
    else if (const auto number = lengthNumber.match(head); number.hasMatch())
        length = number.captured(1).toLongLong();
    if (length >= 0 && length <= data.size())
        data.truncate(length);
    return head.contains(QStringLiteral("/FlateDecode")) ? inflate(data) : data;
}

// The content operators that matter here; operands are numbers, anything
// else (names, strings, arrays, dictionaries) is passed over.
inline void run(const QByteArray &content, const QTransform &toMm, PdfPage &page)
{
    QTransform ctm;
    std::vector<QTransform> saved;
    double lineWidth = 1;
    std::vector<double> lineWidths;
    std::vector<double> operands;
    PdfPath path;
    QTransform textMatrix, lineMatrix;
    double fontSize = 0;
    auto point = [&](double x, double y) { return (ctm * toMm).map(QPointF(x, y)); };
    auto scale = [&] { const QTransform t = ctm * toMm; return std::sqrt(std::abs(t.determinant())); };
    auto finish = [&](bool fill, bool stroke) {
        if (!path.subpaths.empty() && (fill || stroke)) {
            path.filled = fill;
            path.stroked = stroke;
            path.lineWidth = lineWidth * scale();
            page.paths.push_back(path);
        }
        path = PdfPath();
    };
    qsizetype i = 0;
    const qsizetype n = content.size();
    while (i < n) {
        const char c = content[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '%') {
            while (i < n && content[i] != '\n')
                ++i;
        } else if (c == '(') {
            int depth = 0;
            for (; i < n; ++i) {
                if (content[i] == '\\') { ++i; continue; }
                if (content[i] == '(') ++depth;
                if (content[i] == ')' && --depth == 0) { ++i; break; }
            }
            operands.clear();
        } else if (c == '<' || c == '>' || c == '[' || c == ']' || c == '{' || c == '}') {
            ++i;
            if (c == '<' && i < n && content[i] != '<') {
                while (i < n && content[i] != '>')
                    ++i;
                ++i;
            }
        } else if (c == '/') {
            ++i;
            while (i < n && !std::isspace(static_cast<unsigned char>(content[i])) && !QByteArray("/[]<>()").contains(content[i]))
                ++i;
        } else {
            qsizetype end = i;
            while (end < n && !std::isspace(static_cast<unsigned char>(content[end])) && !QByteArray("/[]<>()%").contains(content[end]))
                ++end;
            const QByteArray token = content.mid(i, end - i);
            i = end;
            bool isNumber = false;
            const double value = token.toDouble(&isNumber);
            if (isNumber) {
                operands.push_back(value);
                continue;
            }
            const auto arg = [&](size_t k) { return operands.size() > k ? operands[operands.size() - 1 - k] : 0.0; };
            if (token == "q") {
                saved.push_back(ctm);
                lineWidths.push_back(lineWidth);
            } else if (token == "Q" && !saved.empty()) {
                ctm = saved.back();
                saved.pop_back();
                lineWidth = lineWidths.back();
                lineWidths.pop_back();
            } else if (token == "cm") {
                ctm = QTransform(arg(5), arg(4), arg(3), arg(2), arg(1), arg(0)) * ctm;
            } else if (token == "w") {
                lineWidth = arg(0);
            } else if (token == "m") {
                path.subpaths.push_back({point(arg(1), arg(0))});
            } else if (token == "l" && !path.subpaths.empty()) {
                path.subpaths.back().push_back(point(arg(1), arg(0)));
            } else if (token == "c" && !path.subpaths.empty()) {
                for (int k = 2; k >= 0; --k)
                    path.subpaths.back().push_back(point(arg(size_t(2 * k + 1)), arg(size_t(2 * k))));
                ++path.curves;
            } else if (token == "re") {
                const double x = arg(3), y = arg(2), w = arg(1), h = arg(0);
                path.subpaths.push_back({point(x, y), point(x + w, y), point(x + w, y + h), point(x, y + h)});
            } else if (token == "f" || token == "F" || token == "f*") {
                finish(true, false);
            } else if (token == "S" || token == "s") {
                finish(false, true);
            } else if (token == "B" || token == "B*" || token == "b" || token == "b*") {
                finish(true, true);
            } else if (token == "n") {
                path = PdfPath();
            } else if (token == "BT") {
                textMatrix = lineMatrix = QTransform();
            } else if (token == "Tf") {
                fontSize = arg(0);
            } else if (token == "Tm") {
                textMatrix = lineMatrix = QTransform(arg(5), arg(4), arg(3), arg(2), arg(1), arg(0));
            } else if (token == "Td" || token == "TD") {
                lineMatrix = QTransform::fromTranslate(arg(1), arg(0)) * lineMatrix;
                textMatrix = lineMatrix;
            } else if (token == "Tj" || token == "TJ" || token == "'" || token == "\"") {
                const QTransform toPage = textMatrix * ctm * toMm;
                constexpr double mmPerPoint = 25.4 / 72;
                page.texts.push_back({toPage.map(QPointF(0, 0)),
                                      fontSize * std::sqrt(std::abs(toPage.determinant())) / mmPerPoint});
            }
            operands.clear();
        }
    }
}

}  // namespace pdf_reader_detail

// The pages of the PDF file at `fileName`, in order; nothing when it cannot
// be read.
inline std::optional<std::vector<PdfPage>> ReadPdfPages(const QString &fileName)
{
    using namespace pdf_reader_detail;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray pdf = file.readAll();
    std::vector<PdfPage> pages;
    const QRegularExpression pageObject(QStringLiteral("/Type\\s*/Page[^s]"));
    const QRegularExpression mediaBox(QStringLiteral("/MediaBox\\s*\\[\\s*([\\d.]+) ([\\d.]+) ([\\d.]+) ([\\d.]+)"));
    const QRegularExpression contents(QStringLiteral("/Contents (\\d+) 0 R"));
    const QRegularExpression objectStart(QStringLiteral("(\\d+) 0 obj"));
    auto objects = objectStart.globalMatch(QString::fromLatin1(pdf));
    while (objects.hasNext()) {
        const int number = objects.next().captured(1).toInt();
        const QByteArray body = objectBody(pdf, number);
        const QString head = QString::fromLatin1(body.left(body.indexOf("stream") >= 0 ? body.indexOf("stream") : body.size()));
        if (!pageObject.match(head + QLatin1Char(' ')).hasMatch())
            continue;
        const auto box = mediaBox.match(head);
        const auto content = contents.match(head);
        if (!box.hasMatch() || !content.hasMatch())
            return std::nullopt;
        constexpr double mmPerPoint = 25.4 / 72;
        PdfPage page;
        const double height = box.captured(4).toDouble();
        page.sizeMm = QSizeF(box.captured(3).toDouble() * mmPerPoint, height * mmPerPoint);
        // PDF's y runs up from the bottom; the page's mm run down from the top.
        const QTransform toMm(mmPerPoint, 0, 0, -mmPerPoint, 0, height * mmPerPoint);
        run(streamOf(pdf, objectBody(pdf, content.captured(1).toInt())), toMm, page);
        pages.push_back(std::move(page));
    }
    return pages;
}
