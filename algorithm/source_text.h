#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The text of a file a pupil or a teacher wrote, as every reader takes it:
// UTF-8, a byte-order mark dropped, CR LF and CR made "\n". Nothing when a
// byte is not UTF-8.
std::optional<QString> DecodeSourceText(const QByteArray &bytes);

// The line (from 1) of the first byte that is not UTF-8; 0 when every byte is.
int FirstNonUtf8Line(const QByteArray &bytes);
