// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/desktop_entry.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace cie {

namespace {

// A string value's escapes: \s \n \t \r \\.
QString Unescaped(const QString& value) {
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        // A backslash that ends the value has nothing to escape and is kept as it is.
        if (c != u'\\' || i + 1 == value.size()) {
            out += c;
            continue;
        }
        const QChar next = value[++i];
        if (next == u's')
            out += u' ';
        else if (next == u'n')
            out += u'\n';
        else if (next == u't')
            out += u'\t';
        else if (next == u'r')
            out += u'\r';
        else if (next == u'\\')
            out += u'\\';
        else
            out += QString(u'\\') + next;  // kept for the Exec quoting rules
    }
    return out;
}

// The keys of the [Desktop Entry] group, without localised variants.
struct EntryKeys {
    QString Type, Exec, Terminal;
};

// Keys of other groups, such as an action's own Exec, are passed over. A key that is absent stays
// empty, which DesktopEntryCall turns down for Type and Exec; of a repeated key the last one
// counts.
EntryKeys ReadEntry(const QString& entry) {
    EntryKeys keys;
    bool inGroup = false;
    for (const QString& raw : entry.split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        if (line.startsWith(u'[')) {
            inGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        // Only the first "=" divides the line: "Exec=env A=1 app %f" gives the value "env A=1 app
        // %f".
        const qsizetype equals = line.indexOf(u'=');
        if (!inGroup || equals < 0) continue;
        const QString key = line.left(equals).trimmed();
        const QString value = Unescaped(line.mid(equals + 1).trimmed());
        if (key == QLatin1String("Type"))
            keys.Type = value;
        else if (key == QLatin1String("Exec"))
            keys.Exec = value;
        else if (key == QLatin1String("Terminal"))
            keys.Terminal = value;
    }
    return keys;
}

// Quoted is kept because DesktopEntryCall passes quoted words on as they are and expands field
// codes only in the others.
struct Word {
    QString Text;
    bool Quoted = false;
};

// Exec split into words: blanks separate, double quotes group, and inside
// quotes a backslash escapes " ` $ and \.
std::optional<QList<Word>> SplitExec(const QString& exec) {
    QList<Word> words;
    Word word;
    // inWord is kept apart from the text so that "" counts as a word, though an empty one.
    bool inWord = false, inQuotes = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (inQuotes) {
            if (c == u'"') {
                inQuotes = false;
            } else if (c == u'\\' && i + 1 < exec.size() && QStringLiteral("\"`$\\").contains(exec[i + 1])) {
                // The second round of unescaping: "\\$" in the file leaves Unescaped as "\$" and
                // becomes "$" here.
                word.Text += exec[++i];
            } else {
                // A field code inside quotes is against the rules.
                if (c == u'%') return std::nullopt;
                word.Text += c;
            }
        } else if (c == u' ' || c == u'\t') {
            if (inWord) words.append(word);
            word = {};
            inWord = false;
        } else if (c == u'"') {
            inQuotes = inWord = true;
            word.Quoted = true;
        } else {
            word.Text += c;
            inWord = true;
        }
    }
    if (inQuotes) return std::nullopt;
    // The last word has no blank after it to end it.
    if (inWord) words.append(word);
    return words;
}

}  // namespace

std::optional<ProgramCall> DesktopEntryCall(const QString& entry, const QString& file) {
    const EntryKeys keys = ReadEntry(entry);
    if (keys.Type != QLatin1String("Application") || keys.Exec.isEmpty() || keys.Terminal == QLatin1String("true"))
        return std::nullopt;
    const auto words = SplitExec(keys.Exec);
    // The program is named in the entry itself, never by a field code.
    if (!words || words->isEmpty() || (!words->front().Quoted && words->front().Text.contains(u'%')))
        return std::nullopt;
    // The URL is built from the absolute path, while %f and %F give `file` just as the caller
    // passed it.
    const QString url = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()).toString(QUrl::FullyEncoded);
    QStringList arguments;
    bool fileGiven = false;
    for (const Word& word : *words) {
        if (word.Quoted) {
            arguments.append(word.Text);
            continue;
        }
        // These two codes are accepted only as a whole word; within a longer one they reach the
        // refusal in the loop below.
        if (word.Text == QLatin1String("%F") || word.Text == QLatin1String("%U")) {
            arguments.append(word.Text == QLatin1String("%F") ? file : url);
            fileGiven = true;
            continue;
        }
        QString expanded;
        bool dropped = false;
        for (qsizetype i = 0; i < word.Text.size(); ++i) {
            if (word.Text[i] != u'%') {
                expanded += word.Text[i];
                continue;
            }
            // A lone "%" at the end of a word names no code, so the entry is refused.
            if (i + 1 == word.Text.size()) return std::nullopt;
            const QChar code = word.Text[++i];
            if (code == u'%')
                expanded += u'%';
            else if (code == u'f' || code == u'u') {
                // A code may sit inside a word: "--file=%f" with /tmp/a.txt becomes the one
                // argument "--file=/tmp/a.txt".
                expanded += code == u'f' ? file : url;
                fileGiven = true;
            } else if (QStringLiteral("ickdDnNvm").contains(code))
                dropped = true;
            else
                return std::nullopt;  // %F, %U within a word, or no such code
        }
        // A word that was only a dropped code leaves no empty argument.
        if (!(dropped && expanded.isEmpty())) arguments.append(expanded);
    }
    // An Exec that begins with "" splits well but names no program.
    if (arguments.isEmpty() || arguments.front().isEmpty()) return std::nullopt;
    if (!fileGiven) arguments.append(file);
    ProgramCall call;
    // Taking the program off the front leaves just its arguments in the list.
    call.Program = arguments.takeFirst();
    call.Arguments = arguments;
    return call;
}

// Blocks the caller while xdg-mime runs, for up to 3 seconds. Each failure on the way gives an
// empty text.
QString DefaultTextEditorEntry() {
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty()) return {};
    QProcess query;
    query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("text/plain")});
    // waitForFinished is also false when the program could not be started. The kill ends a query
    // still running after the wait.
    if (!query.waitForFinished(3000) || query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0) {
        query.kill();
        return {};
    }
    const QString id = QString::fromUtf8(query.readAllStandardOutput()).trimmed();
    // An id names a file in an applications folder, nothing else.
    if (id.isEmpty() || id.contains(u'/') || !id.endsWith(QLatin1String(".desktop"))) return {};
    // Gives the first match in the applications folders, the user's own before the system's, or an
    // empty text.
    return QStandardPaths::locate(QStandardPaths::ApplicationsLocation, id);
}

}  // namespace cie
