/*
 * Translates a statement from the original dialect into SQLite's by splitting it into tokens and
 * running a fixed series of rewrites over that one token list. tokenize normalises every quoted
 * text to SQLite quoting, so the rewrites compare whole tokens and never look inside a literal.
 * translate applies the rewrites in order: bare table, delete star, isnull, constants, like
 * patterns, external files, collations and select-into. It then either builds a create-table
 * statement or joins the list into out.sql and derives the rowid variant. findBaseTable reads
 * out.sql, so it must run after the join.
 */
#include "platform/sql_dialect.h"

#include "platform/run_error.h"

#include <iterator>

namespace nv::sql {

namespace {

// Digits cannot start a word because tokenize tests for numbers first. Any character above 127
// starts a word, letter or not.
bool isWordStart(QChar c) { return c.isLetter() || c == u'_' || c.unicode() > 127; }

// Inside a word, digits and $ are allowed, so a$1 is one Word token.
bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c.unicode() > 127;
}

// The message is the description of err::DbSyntax, then `what`, then the whole statement. Being
// noreturn, it lets callers use it inside loops that expect no value back.
[[noreturn]] void syntaxError(const QString& what, const QString& sql)
{
    throw RunError(err::DbSyntax,
                   RunError::describe(err::DbSyntax) + QStringLiteral(" ") + what
                       + QStringLiteral(": ") + sql);
}

// Doubling each quote lets any content round-trip as an SQLite literal; for example, O'Brien
// becomes 'O''Brien'.
QString singleQuoted(const QString& content)
{
    QString s = content;
    s.replace(u'\'', QStringLiteral("''"));
    return u'\'' + s + u'\'';
}

// Reads a quoted run starting at i (the opening char), with the closing char doubled as escape.
QString readQuoted(const QString& sql, int& i, QChar close, const QString& what)
{
    // On return, i points one past the closing character. Running out of text throws instead.
    QString content;
    int j = i + 1;
    for (;;) {
        if (j >= sql.size())
            syntaxError(what, sql);
        if (sql[j] == close) {
            // A doubled closing character is an escape, so 'it''s' reads as it's. This does not
            // apply to ], so [a]]b] ends at the first ].
            if (j + 1 < sql.size() && sql[j + 1] == close && close != u']') {
                content += close;
                j += 2;
                continue;
            }
            break;
        }
        content += sql[j++];
    }
    i = j + 1;
    return content;
}

// The operators of two characters (<> <= >= != == ||), or a null text. Like the common symbols
// of one character below, they refer to static text: a symbol token allocates nothing.
QString twoCharacterSymbol(QChar c, QChar d)
{
    // The table holds consecutive pairs, and the loop steps by two. std::size counts the
    // terminating null, and the bound stops before it. fromRawData points into the static array,
    // so no text is copied.
    static constexpr char16_t pairs[] = u"<><=>=!===||";
    for (std::size_t k = 0; k + 1 < std::size(pairs); k += 2)
        if (pairs[k] == c.unicode() && pairs[k + 1] == d.unicode())
            return QString::fromRawData(reinterpret_cast<const QChar*>(pairs + k), 2);
    return {};
}

QString symbolText(QChar c)
{
    // The k + 1 bound skips the terminating null. A character not listed here gets its own
    // allocated QString.
    static constexpr char16_t common[] = u"(),.=*<>+-/;&";
    for (std::size_t k = 0; k + 1 < std::size(common); ++k)
        if (common[k] == c.unicode())
            return QString::fromRawData(reinterpret_cast<const QChar*>(common + k), 1);
    return QString(c);
}

bool is(const Token& t, const char* word)
{
    // Most words asked about differ in length from the token: those need no letter comparison.
    const QLatin1String keyword(word);
    return t.kind == TokenKind::Word && t.text.size() == keyword.size()
        && t.text.compare(keyword, Qt::CaseInsensitive) == 0;
}

bool isSym(const Token& t, const char* sym)
{
    // The text must match exactly, so "<>" never matches "<" and "||" never matches "|".
    return t.kind == TokenKind::Symbol && t.text == QLatin1String(sym);
}

// Only these symbols and the word like count as comparisons; is, in and between do not.
bool isComparison(const Token& t)
{
    if (t.kind == TokenKind::Symbol) {
        const QString& op = t.text;
        for (const char* comparison : {"=", "==", "<>", "!=", "<", ">", "<=", ">="})
            if (op == QLatin1String(comparison))
                return true;
        return false;
    }
    return is(t, "like");
}

bool isName(const Token& t) { return t.kind == TokenKind::Word || t.kind == TokenKind::QuotedName; }

// Strips the outer double quotes and undoes doubled ones, so "a""b" gives a"b. Word tokens come
// back as written, including their letter case.
QString unquoted(const Token& t)
{
    if (t.kind != TokenKind::QuotedName)
        return t.text;
    QString s = t.text.mid(1, t.text.size() - 2);
    s.replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return s;
}

// Index of the next non-space token at or after i, or -1.
int next(const QList<Token>& ts, int i)
{
    for (; i < ts.size(); ++i)
        if (ts[i].kind != TokenKind::Space)
            return i;
    return -1;
}

// Mirrors next, scanning backwards; a negative start gives -1 at once.
int prev(const QList<Token>& ts, int i)
{
    for (; i >= 0; --i)
        if (ts[i].kind != TokenKind::Space)
            return i;
    return -1;
}

Token word(const QString& s) { return {TokenKind::Word, s}; }
Token space() { return {TokenKind::Space, QStringLiteral(" ")}; }

// A negative `to` means the end of the list. The total length is reserved before appending.
// Trimming drops any Space token at either edge.
QString join(const QList<Token>& ts, int from = 0, int to = -1)
{
    if (to < 0)
        to = ts.size();
    qsizetype size = 0;
    for (int i = from; i < to; ++i)
        size += ts[i].text.size();
    QString s;
    s.reserve(size);
    for (int i = from; i < to; ++i)
        s += ts[i].text;
    return std::move(s).trimmed();
}

// A statement that is only a table name reads the whole table.
void expandBareTable(QList<Token>& ts)
{
    // The statement must have exactly one non-space token, such as Orders or [Order Details]. A
    // lone command word like commit stays unchanged. That check applies only to Word tokens, so a
    // quoted [select] still expands.
    int a = next(ts, 0);
    if (a < 0 || !isName(ts[a]) || next(ts, a + 1) >= 0)
        return;
    static const QStringList keywords{"select", "delete", "update", "insert",   "create", "drop",
                                      "alter",  "begin",  "commit", "rollback", "pragma", "vacuum"};
    if (ts[a].kind == TokenKind::Word && keywords.contains(ts[a].text.toLower()))
        return;
    // The table token is copied first because assigning to ts destroys it.
    const Token table = ts[a];
    ts = {word("select"), space(), {TokenKind::Symbol, "*"}, space(), word("from"), space(), table};
}

// "delete * from T" and "delete T.* from T" -> "delete from T".
void dropDeleteStar(QList<Token>& ts)
{
    // `end` is the first from after delete. When it is also the first token after delete, the
    // statement is already "delete from T" and is left alone.
    int d = next(ts, 0);
    if (d < 0 || !is(ts[d], "delete"))
        return;
    int f = next(ts, d + 1);
    int end = f;
    while (end >= 0 && !is(ts[end], "from"))
        end = next(ts, end + 1);
    if (end < 0 || end == f)
        return;
    QString between = join(ts, d + 1, end);
    // Spaces are removed before testing, so "T . *" also matches. All tokens between delete and
    // from are replaced by one space.
    between.remove(u' ');
    if (between == QLatin1String("*") || between.endsWith(QLatin1String(".*"))) {
        ts.erase(ts.begin() + d + 1, ts.begin() + end);
        ts.insert(d + 1, space());
    }
}

// isnull(x) -> the engine's boolean: -1 when x is Null, else 0.
void rewriteIsNull(QList<Token>& ts)
{
    // Example: isnull(a) becomes (CASE WHEN (a) IS NULL THEN -1 ELSE 0 END). The depth count
    // starts at the opening bracket, so `close` is its matching bracket even when the argument has
    // brackets of its own. The argument's tokens stay in the list after i, so an isnull nested
    // inside it is rewritten on a later iteration.
    for (int i = 0; i < ts.size(); ++i) {
        if (!is(ts[i], "isnull"))
            continue;
        int open = next(ts, i + 1);
        if (open < 0 || !isSym(ts[open], "("))
            continue;
        int depth = 0, close = -1;
        for (int j = open; j < ts.size(); ++j) {
            if (isSym(ts[j], "("))
                ++depth;
            else if (isSym(ts[j], ")") && --depth == 0) {
                close = j;
                break;
            }
        }
        if (close < 0)
            syntaxError(QStringLiteral("isnull without closing bracket"), join(ts));
        // The argument is copied before the erase removes it from ts.
        QList<Token> inner = ts.mid(open + 1, close - open - 1);
        QList<Token> repl{{TokenKind::Symbol, "("}, word("CASE"), space(), word("WHEN"), space(),
                          {TokenKind::Symbol, "("}};
        repl += inner;
        repl += QList<Token>{{TokenKind::Symbol, ")"},
                             space(),
                             word("IS"),
                             space(),
                             word("NULL"),
                             space(),
                             word("THEN"),
                             space(),
                             {TokenKind::Number, "-1"},
                             space(),
                             word("ELSE"),
                             space(),
                             {TokenKind::Number, "0"},
                             space(),
                             word("END"),
                             {TokenKind::Symbol, ")"}};
        ts.erase(ts.begin() + i, ts.begin() + close + 1);
        for (int k = 0; k < repl.size(); ++k)
            ts.insert(i + k, repl[k]);
    }
}

// true/false -> -1/0; "&" (text concatenation) -> "||".
void rewriteConstants(QList<Token>& ts)
{
    // A true or false that follows or precedes a dot (part of a qualified name) is skipped, and so
    // is one followed by an opening bracket (a function call). Other occurrences become Number
    // tokens, so later passes no longer see them as words.
    for (int i = 0; i < ts.size(); ++i) {
        Token& t = ts[i];
        if (is(t, "true") || is(t, "false")) {
            int p = prev(ts, i - 1), n = next(ts, i + 1);
            if (p >= 0 && isSym(ts[p], "."))
                continue;
            if (n >= 0 && (isSym(ts[n], "(") || isSym(ts[n], ".")))
                continue;
            t = {TokenKind::Number, is(t, "true") ? QStringLiteral("-1") : QStringLiteral("0")};
        } else if (isSym(t, "&")) {
            t.text = QStringLiteral("||");
        }
    }
}

// LIKE patterns use * and ? as wildcards in the original dialect.
void rewriteLikePatterns(QList<Token>& ts)
{
    // Only a string literal directly after like is changed; a parameter or an expression keeps its
    // characters. The index runs from 1 to size - 2, so the quotes themselves are skipped. For
    // example, 'A*b?' becomes 'A%b_'.
    for (int i = 0; i < ts.size(); ++i) {
        if (!is(ts[i], "like"))
            continue;
        int s = next(ts, i + 1);
        if (s < 0 || ts[s].kind != TokenKind::String)
            continue;
        QString& t = ts[s].text;
        for (int k = 1; k + 1 < t.size(); ++k) {
            if (t[k] == u'*')
                t[k] = u'%';
            else if (t[k] == u'?')
                t[k] = u'_';
        }
    }
}

// "T in 'file'" -> extN."T" with the file attached as extN.
void rewriteExternal(QList<Token>& ts, QList<Attachment>& attachments)
{
    // The string after in names the file, and the name before in is the table. Example: Orders in
    // 'c:\a.mdb' becomes nv_ext0."Orders", with c:\a.mdb recorded as attachment nv_ext0.
    for (int i = 0; i < ts.size(); ++i) {
        if (!is(ts[i], "in"))
            continue;
        int s = next(ts, i + 1);
        if (s < 0 || ts[s].kind != TokenKind::String)
            continue;
        int t = prev(ts, i - 1);
        if (t < 0 || !isName(ts[t]))
            syntaxError(QStringLiteral("IN '<file>' without a table"), join(ts));
        // Strips the quotes tokenize added and undoes doubled quotes, giving the path as written.
        QString file = ts[s]
                           .text.mid(1, ts[s].text.size() - 2)
                           .replace(QStringLiteral("''"), QStringLiteral("'"));
        // Aliases are numbered by the attachments already recorded, so a second external table in
        // the same statement gets nv_ext1.
        const QString alias = QStringLiteral("nv_ext%1").arg(attachments.size());
        attachments.append({alias, file});
        ts[t] = {TokenKind::QuotedName, alias + u'.' + quoteName(unquoted(ts[t]))};
        ts.erase(ts.begin() + i, ts.begin() + s + 1);
        // The spaces that stood on both sides of in 'file' would now be adjacent, so one of them
        // is dropped.
        if (i < ts.size() && i > 0 && ts[i - 1].kind == TokenKind::Space
            && ts[i].kind == TokenKind::Space)
            ts.removeAt(i);
    }
}

// Comparisons with text literals and parameters ignore letter case, as the original engine's did.
void addNoCase(QList<Token>& ts)
{
    // Example: name = 'abc' becomes name = 'abc' COLLATE NOCASE. The clause is inserted as one
    // Word token with a leading space. ++i steps over it, and a literal already followed by
    // collate is left alone.
    for (int i = 0; i < ts.size(); ++i) {
        if (ts[i].kind != TokenKind::String && ts[i].kind != TokenKind::Param)
            continue;
        int p = prev(ts, i - 1), n = next(ts, i + 1);
        bool compared = (p >= 0 && isComparison(ts[p])) || (n >= 0 && isComparison(ts[n]));
        bool already = n >= 0 && is(ts[n], "collate");
        if (compared && !already) {
            ts.insert(i + 1, word(QStringLiteral(" COLLATE NOCASE")));
            ++i;
        }
    }
    // "x in ('a','b')" and "x not in (...)" compare with x's collation: give x the engine's one.
    for (int i = 0; i < ts.size(); ++i) {
        if (!is(ts[i], "in"))
            continue;
        // `p` is the name before in, found by stepping back over an optional not. The clause goes
        // right after that name, so a not in ('x') becomes a COLLATE NOCASE not in ('x'). ++i
        // compensates for the insertion before in.
        int open = next(ts, i + 1), p = prev(ts, i - 1);
        if (p >= 0 && is(ts[p], "not"))
            p = prev(ts, p - 1);
        if (open < 0 || !isSym(ts[open], "(") || p < 0 || !isName(ts[p]))
            continue;
        // A name preceded by not or collate is left without a collation.
        int q = prev(ts, p - 1);
        if (q >= 0 && (is(ts[q], "not") || is(ts[q], "collate")))
            continue;
        ts.insert(p + 1, word(QStringLiteral(" COLLATE NOCASE")));
        ++i;
    }
    // Sorting by a column orders texts without regard to letter case too.
    for (int i = 0; i < ts.size(); ++i) {
        if (!is(ts[i], "order"))
            continue;
        int by = next(ts, i + 1);
        if (by < 0 || !is(ts[by], "by"))
            continue;
        int depth = 0;
        for (int j = by + 1; j < ts.size(); ++j) {
            if (isSym(ts[j], "("))
                ++depth;
            else if (isSym(ts[j], ")") && --depth < 0)
                break;
            if (depth != 0 || !isName(ts[j]))
                continue;
            // A name followed by a dot is a qualifier, so in T.b only b can receive the collation.
            int n = next(ts, j + 1);
            if (n >= 0 && isSym(ts[n], "."))
                continue;
            int p = prev(ts, j - 1);
            // A term starts right after by, after a comma, or after a qualifier's dot.
            bool termStart = p == by || isSym(ts[p], ",") || (isSym(ts[p], ".") && (p - 1 >= 0));
            if (!termStart)
                continue;
            // A name collates only when it is the whole term, followed by nothing, a comma, a
            // closing bracket, asc or desc. Example: order by a desc, T.b becomes a COLLATE NOCASE
            // desc, T.b COLLATE NOCASE. An expression like a + b gets no collation.
            if (n < 0 || isSym(ts[n], ",") || isSym(ts[n], ")") || is(ts[n], "asc")
                || is(ts[n], "desc")) {
                if (is(ts[j], "asc") || is(ts[j], "desc"))
                    continue;
                ts.insert(j + 1, word(QStringLiteral(" COLLATE NOCASE")));
                ++j;
            }
        }
    }
}

// "select ... into T from ..." -> "create table T as select ... from ...".
void rewriteSelectInto(QList<Token>& ts, Translation& out)
{
    // Only top-level tokens before the first top-level from are searched, so an into after from is
    // not treated as select-into. The table name is stored unquoted, and selectPart is the
    // remaining statement; translate builds the create statement from both.
    int s = next(ts, 0);
    if (s < 0 || !is(ts[s], "select"))
        return;
    int depth = 0;
    for (int i = s + 1; i < ts.size(); ++i) {
        if (isSym(ts[i], "("))
            ++depth;
        else if (isSym(ts[i], ")"))
            --depth;
        if (depth != 0)
            continue;
        if (is(ts[i], "from"))
            return;
        if (!is(ts[i], "into"))
            continue;
        int t = next(ts, i + 1);
        if (t < 0 || !isName(ts[t]))
            syntaxError(QStringLiteral("INTO without a table name"), join(ts));
        out.intoTable = unquoted(ts[t]);
        ts.erase(ts.begin() + i, ts.begin() + t + 1);
        if (i > 0 && i < ts.size() && ts[i - 1].kind == TokenKind::Space
            && ts[i].kind == TokenKind::Space)
            ts.removeAt(i);
        out.selectPart = join(ts);
        return;
    }
}

// A select over one table (no join, grouping, distinct or union) can be edited row by row. Reads
// out.sql, the statement joined from ts.
void findBaseTable(const QList<Token>& ts, Translation& out)
{
    // The statement gives up on distinct, group, union, join or having at the top level. It also
    // gives up on a comma after from, which means a second table.
    int s = next(ts, 0);
    if (s < 0 || !is(ts[s], "select"))
        return;
    int from = -1, depth = 0;
    for (int i = s + 1; i < ts.size(); ++i) {
        if (isSym(ts[i], "(")) {
            ++depth;
            continue;
        }
        if (isSym(ts[i], ")")) {
            --depth;
            continue;
        }
        if (depth != 0)
            continue;
        if (is(ts[i], "distinct") || is(ts[i], "group") || is(ts[i], "union") || is(ts[i], "join")
            || is(ts[i], "having"))
            return;
        if (is(ts[i], "from") && from < 0)
            from = i;
        if (from >= 0 && isSym(ts[i], ","))
            return;
    }
    if (from < 0)
        return;
    int t = next(ts, from + 1);
    if (t < 0 || !isName(ts[t]))
        return;
    int a = next(ts, t + 1);
    // The qualifier is the table as written, quotes included. It is replaced by an alias when a
    // name follows, with or without as, and that name is not where, order or limit.
    QString qualifier = ts[t].text;
    if (a >= 0 && is(ts[a], "as"))
        a = next(ts, a + 1);
    if (a >= 0 && isName(ts[a]) && !is(ts[a], "where") && !is(ts[a], "order")
        && !is(ts[a], "limit"))
        qualifier = ts[a].text;
    out.baseTable = ts[t].text;
    // out.sql starts with the select word, as only spaces stand before it.
    const qsizetype afterSelect = ts[s].text.size();
    // Example: with out.sql "select * from Orders o where x", afterSelect is 6. The result is
    // "select o.rowid AS nv_rowid__, * from Orders o where x".
    out.editableSql = out.sql.left(afterSelect) + u' ' + qualifier
        + QStringLiteral(".rowid AS nv_rowid__,") + out.sql.mid(afterSelect);
}

} // namespace

// Embedded quotes are doubled, so a"b becomes "a""b".
QString quoteName(const QString& name)
{
    QString s = name;
    s.replace(u'"', QStringLiteral("\"\""));
    return u'"' + s + u'"';
}

// Each run of white space, line breaks included, becomes a single Space token holding one blank.
// The reserve is only a size estimate.
QList<Token> tokenize(const QString& sql)
{
    QList<Token> ts;
    ts.reserve(sql.size() / 4 + 4);
    int i = 0;
    const int n = sql.size();
    while (i < n) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            int j = i;
            while (j < n && sql[j].isSpace())
                ++j;
            ts.append({TokenKind::Space, QStringLiteral(" ")});
            i = j;
        } else if (c == u'\'') {
            ts.append(
                {TokenKind::String,
                 singleQuoted(readQuoted(sql, i, u'\'', QStringLiteral("unterminated text")))});
        } else if (c == u'"') {
            ts.append(
                {TokenKind::String,
                 singleQuoted(readQuoted(sql, i, u'"', QStringLiteral("unterminated text")))});
        } else if (c == u'[') {
            // Bracketed and backquoted names both become double-quoted QuotedName tokens.
            ts.append({TokenKind::QuotedName,
                       quoteName(readQuoted(sql, i, u']', QStringLiteral("unterminated [name]")))});
        } else if (c == u'`') {
            ts.append({TokenKind::QuotedName,
                       quoteName(readQuoted(sql, i, u'`', QStringLiteral("unterminated `name`")))});
        } else if (c.isDigit() || (c == u'.' && i + 1 < n && sql[i + 1].isDigit())) {
            int j = i;
            while (j < n && (sql[j].isDigit() || sql[j] == u'.'))
                ++j;
            if (j < n && (sql[j] == u'e' || sql[j] == u'E')) {
                int k = j + 1;
                if (k < n && (sql[k] == u'+' || sql[k] == u'-'))
                    ++k;
                if (k < n && sql[k].isDigit()) {
                    j = k;
                    while (j < n && sql[j].isDigit())
                        ++j;
                }
            }
            ts.append({TokenKind::Number, sql.mid(i, j - i)});
            i = j;
        } else if (isWordStart(c)) {
            int j = i;
            while (j < n && isWordChar(sql[j]))
                ++j;
            ts.append({TokenKind::Word, sql.mid(i, j - i)});
            i = j;
        } else if (c == u'?') {
            ts.append({TokenKind::Param, QStringLiteral("?")});
            ++i;
        } else {
            // A two-character operator is tried first, so <= is one token. At the end of the text,
            // d is null and matches no pair.
            const QChar d = i + 1 < n ? sql[i + 1] : QChar();
            QString two = twoCharacterSymbol(c, d);
            if (!two.isNull()) {
                ts.append({TokenKind::Symbol, std::move(two)});
                i += 2;
            } else {
                ts.append({TokenKind::Symbol, symbolText(c)});
                ++i;
            }
        }
    }
    return ts;
}

Translation translate(const QString& jetSql)
{
    Translation out;
    QList<Token> ts = tokenize(jetSql);
    expandBareTable(ts);
    dropDeleteStar(ts);
    rewriteIsNull(ts);
    rewriteConstants(ts);
    rewriteLikePatterns(ts);
    rewriteExternal(ts, out.attachments);
    addNoCase(ts);
    rewriteSelectInto(ts, out);
    // A select-into returns here, so its Translation gets no baseTable or editableSql.
    if (!out.intoTable.isEmpty()) {
        out.sql = QStringLiteral("create table ") + quoteName(out.intoTable)
            + QStringLiteral(" as ") + out.selectPart;
        return out;
    }
    out.sql = join(ts);
    findBaseTable(ts, out);
    return out;
}

} // namespace nv::sql
