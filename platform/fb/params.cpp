// ":NAME" parameters: the SQL text is scanned once, with its literals, quoted names and comments
// skipped, and every parameter is replaced by a '?' marker for the server.
#include "platform/fb/fb.h"

namespace fb {

namespace {

bool isNameStart(QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
}

bool isNameChar(QChar c) {
    return isNameStart(c) || (c >= u'0' && c <= u'9') || c == u'$';
}

// Index just past a literal or quoted name that opens at `i` with `quote` (a doubled quote
// stands for itself); the end of the text when it is not closed.
qsizetype skipQuoted(const QString& sql, qsizetype i, QChar quote) {
    for (++i; i < sql.size(); ++i) {
        if (sql[i] == quote) {
            if (i + 1 < sql.size() && sql[i + 1] == quote) {
                ++i;
                continue;
            }
            return i + 1;
        }
    }
    return sql.size();
}

// q'<text>' with a delimiter character right after the quote: q'{...}', q'!...!' and so on.
qsizetype skipQLiteral(const QString& sql, qsizetype i) {
    const qsizetype open = i + 2;  // the delimiter
    if (open >= sql.size()) return sql.size();
    QChar close = sql[open];
    switch (close.unicode()) {
    case '(': close = u')'; break;
    case '[': close = u']'; break;
    case '{': close = u'}'; break;
    case '<': close = u'>'; break;
    default: break;
    }
    for (qsizetype j = open + 1; j + 1 < sql.size(); ++j) {
        if (sql[j] == close && sql[j + 1] == u'\'') return j + 2;
    }
    return sql.size();
}

}  // namespace

ParsedSql parseNamedParameters(const QString& sql) {
    ParsedSql out;
    out.text.reserve(sql.size());
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        const QChar next = i + 1 < n ? sql[i + 1] : QChar();
        qsizetype end = i;
        if (c == u'\'' || c == u'"') {
            end = skipQuoted(sql, i, c);
        } else if ((c == u'q' || c == u'Q') && next == u'\'' && (i == 0 || !isNameChar(sql[i - 1]))) {
            end = skipQLiteral(sql, i);
        } else if (c == u'-' && next == u'-') {
            end = sql.indexOf(u'\n', i);
            end = end < 0 ? n : end;
        } else if (c == u'/' && next == u'*') {
            end = sql.indexOf(QStringLiteral("*/"), i + 2);
            end = end < 0 ? n : end + 2;
        } else if (c == u':' && next == u':') {
            end = i + 2;  // "::" is no parameter; it goes to the server as written
        } else if (c == u':' && isNameStart(next)) {
            end = i + 1;
            while (end < n && isNameChar(sql[end])) ++end;
            out.markers.append(sql.mid(i + 1, end - i - 1).toUpper());
            out.text.append(u'?');
            i = end;
            continue;
        } else if (c == u'?') {
            out.markers.append(QString());  // a marker without a name: never bound, always null
            end = i + 1;
        } else {
            end = i + 1;
        }
        out.text.append(QStringView(sql).mid(i, end - i));
        i = end;
    }
    return out;
}

}  // namespace fb
