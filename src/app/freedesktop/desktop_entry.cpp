#include "app/freedesktop/desktop_entry.h"

#include <QFileInfo>
#include <QList>
#include <QStringList>

#include <algorithm>
#include <optional>

namespace zq {

namespace {

const QString kMainGroup = QStringLiteral("Desktop Entry");
const QString kActionGroupPrefix = QStringLiteral("Desktop Action ");

// One line of the file; `key` is empty for comments, blank lines and group headers.
struct Line {
    QString text;
    QString key;
    QString value;
};

struct Group {
    QString name;
    QList<Line> lines;  // the lines after the header
};

// The lines before the first group, then the groups in file order.
struct Entry {
    QList<Line> preamble;
    QList<Group> groups;
};

Line ParseLine(const QString &text)
{
    const QString trimmed = text.trimmed();
    const qsizetype equals = text.indexOf(u'=');
    if (trimmed.isEmpty() || trimmed.startsWith(u'#') || equals <= 0)
        return {text, {}, {}};
    return {text, text.left(equals).trimmed(), text.mid(equals + 1).trimmed()};
}

Entry Parse(const QByteArray &bytes)
{
    Entry entry;
    QStringList texts = QString::fromUtf8(bytes).split(u'\n');
    if (!texts.isEmpty() && texts.last().isEmpty())
        texts.removeLast();
    for (const QString &text : texts) {
        const QString trimmed = text.trimmed();
        if (trimmed.startsWith(u'[') && trimmed.endsWith(u']')) {
            entry.groups.append({trimmed.mid(1, trimmed.size() - 2), {}});
            continue;
        }
        QList<Line> &lines = entry.groups.isEmpty() ? entry.preamble : entry.groups.last().lines;
        lines.append(ParseLine(text));
    }
    return entry;
}

QByteArray Serialize(const Entry &entry)
{
    QString text;
    for (const Line &line : entry.preamble)
        text += line.text + u'\n';
    for (const Group &group : entry.groups) {
        text += u'[' + group.name + QStringLiteral("]\n");
        for (const Line &line : group.lines)
            text += line.text + u'\n';
    }
    return text.toUtf8();
}

Group *FindGroup(Entry &entry, const QString &name)
{
    for (Group &group : entry.groups) {
        if (group.name == name)
            return &group;
    }
    return nullptr;
}

Group &FindOrAddGroup(Entry &entry, const QString &name)
{
    if (Group *group = FindGroup(entry, name))
        return *group;
    if (!entry.groups.isEmpty()) {
        QList<Line> &last = entry.groups.last().lines;
        if (last.isEmpty() || !last.last().text.trimmed().isEmpty())
            last.append(Line{});
    }
    entry.groups.append({name, {}});
    return entry.groups.last();
}

QString Value(const Group &group, const QString &key)
{
    for (const Line &line : group.lines) {
        if (line.key == key)
            return line.value;
    }
    return {};
}

// Replaces the first line with `key`, or adds one after the group's last key.
void SetValue(Group &group, const QString &key, const QString &value)
{
    const Line line{key + u'=' + value, key, value};
    qsizetype after = 0;
    for (qsizetype index = 0; index < group.lines.size(); ++index) {
        if (group.lines[index].key == key) {
            group.lines[index] = line;
            return;
        }
        if (!group.lines[index].key.isEmpty())
            after = index + 1;
    }
    group.lines.insert(after, line);
}

QStringList ListedActions(Entry &entry)
{
    const Group *main = FindGroup(entry, kMainGroup);
    if (!main)
        return {};
    QStringList actions = Value(*main, QStringLiteral("Actions")).split(u';');
    for (QString &action : actions)
        action = action.trimmed();
    actions.removeAll(QString());
    return actions;
}

// A string value as the file holds it.
QString StringEscaped(const QString &text)
{
    QString escaped;
    for (const QChar character : text) {
        if (character == u'\\')
            escaped += QStringLiteral("\\\\");
        else if (character == u'\n')
            escaped += QStringLiteral("\\n");
        else if (character == u'\t')
            escaped += QStringLiteral("\\t");
        else if (character == u'\r')
            escaped += QStringLiteral("\\r");
        else
            escaped += character;
    }
    return escaped;
}

QString StringUnescaped(const QString &value)
{
    QString text;
    for (qsizetype index = 0; index < value.size(); ++index) {
        const QChar character = value[index];
        if (character != u'\\' || index + 1 == value.size()) {
            text += character;
            continue;
        }
        const QChar next = value[++index];
        if (next == u's')
            text += u' ';
        else if (next == u'n')
            text += u'\n';
        else if (next == u't')
            text += u'\t';
        else if (next == u'r')
            text += u'\r';
        else if (next == u'\\')
            text += u'\\';
        else
            text += QString(character) + next;
    }
    return text;
}

// The program file as an Exec argument, before the string escape.
QString ExecQuoted(const QString &programPath)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    QString argument = programPath;
    argument.replace(u'%', QStringLiteral("%%"));
    if (std::none_of(argument.cbegin(), argument.cend(),
                     [](QChar c) { return reserved.contains(c); }))
        return argument;
    QString quoted = QStringLiteral("\"");
    for (const QChar character : argument) {
        if (QStringLiteral("\"`$\\").contains(character))
            quoted += u'\\';
        quoted += character;
    }
    return quoted + u'"';
}

// One argument of an unescaped Exec value: where it stands and what it says.
struct Argument {
    qsizetype start = 0;
    qsizetype end = 0;
    QString text;
};

// The arguments of an unescaped Exec value; nothing when a quote is left open.
std::optional<QList<Argument>> SplitExec(const QString &command)
{
    QList<Argument> arguments;
    qsizetype index = 0;
    for (;;) {
        while (index < command.size() && command[index] == u' ')
            ++index;
        if (index == command.size())
            return arguments;
        Argument argument{index, index, {}};
        if (command[index] == u'"') {
            for (++index; index < command.size() && command[index] != u'"'; ++index) {
                if (command[index] == u'\\' && index + 1 < command.size())
                    ++index;
                argument.text += command[index];
            }
            if (index == command.size())
                return std::nullopt;
            ++index;
        } else {
            for (; index < command.size() && command[index] != u' '; ++index)
                argument.text += command[index];
        }
        argument.end = index;
        arguments.append(argument);
    }
}

// The user's Exec value with the program replaced: the argument that names a program of
// the same file name (so a wrapper such as "env" stays in front), else the first. A value
// that is empty or cannot be read is the template's.
QString ExecValue(const QString &current, const QString &templateValue, const QString &programPath)
{
    const QString command = StringUnescaped(current);
    const std::optional<QList<Argument>> arguments = SplitExec(command);
    if (!arguments || arguments->isEmpty()) {
        const qsizetype space = templateValue.indexOf(u' ');
        const QString rest = space < 0 ? QString() : templateValue.mid(space);
        return StringEscaped(ExecQuoted(programPath)) + rest;
    }
    const QString fileName = QFileInfo(programPath).fileName();
    const auto named =
        std::find_if(arguments->cbegin(), arguments->cend(), [&](const Argument &argument) {
            return QFileInfo(argument.text).fileName() == fileName;
        });
    const Argument &program = named == arguments->cend() ? arguments->first() : *named;
    return StringEscaped(command.left(program.start) + ExecQuoted(programPath)
                         + command.mid(program.end));
}

}  // namespace

QString DesktopExecProgram(const QString &programPath)
{
    const bool controlCharacter =
        std::any_of(programPath.cbegin(), programPath.cend(),
                    [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
    // The string escape comes on top of the quoting: a backslash is written twice.
    return controlCharacter ? QString() : StringEscaped(ExecQuoted(programPath));
}

QByteArray RegisteredDesktopEntry(const QByteArray &entry, const QByteArray &templateEntry,
                                  const QString &programPath)
{
    if (DesktopExecProgram(programPath).isEmpty())
        return {};
    const Entry wanted = Parse(templateEntry);
    Entry result = Parse(entry.trimmed().isEmpty() ? templateEntry : entry);
    // The main group comes first in the template, so the Actions key is settled before the
    // action groups are looked at.
    for (const Group &group : wanted.groups) {
        if (group.name != kMainGroup
            && !(group.name.startsWith(kActionGroupPrefix)
                 && ListedActions(result).contains(group.name.mid(kActionGroupPrefix.size()))))
            continue;
        Group &target = FindOrAddGroup(result, group.name);
        for (const Line &line : group.lines) {
            if (line.key == QStringLiteral("Exec"))
                SetValue(target, line.key,
                         ExecValue(Value(target, line.key), line.value, programPath));
            else if (line.key == QStringLiteral("TryExec"))
                SetValue(target, line.key, StringEscaped(programPath));
            else if (!line.key.isEmpty() && Value(target, line.key).isEmpty())
                SetValue(target, line.key, line.value);
        }
    }
    return Serialize(result);
}

}  // namespace zq
