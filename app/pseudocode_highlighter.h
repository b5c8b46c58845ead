#pragma once

#include <QSyntaxHighlighter>
#include <QTextCharFormat>

// Colours the pseudo-code as the reader sees it: keywords (also bold, so
// nothing rests on colour alone; "a" stays plain, as it is a name too),
// numbers, texts in quotes, comments (also in italics) and the header
// lines. The colours are chosen for a light or a dark base, so they hold
// in either palette.
class PseudocodeHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    PseudocodeHighlighter(QTextDocument *document, bool darkBase);

protected:
    void highlightBlock(const QString &text) override;

private:
    QTextCharFormat keyword_, number_, text_, comment_;
};
