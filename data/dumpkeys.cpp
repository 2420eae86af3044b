#include "dumpkeys.h"

#include <QRegularExpression>
#include <QStringList>

DeferredKeys deferSecondaryKeys(const QString &table, const QString &create)
{
    DeferredKeys unchanged { create, QString() };
    const QStringList lines = create.split(QLatin1Char('\n'));
    if (lines.size() < 3 || !lines.first().endsWith(QLatin1String(" (")))
        return unchanged;
    const QString &options = lines.last();
    static const QRegularExpression innodb(QStringLiteral("^\\) .*\\bENGINE=InnoDB\\b"));
    if (!innodb.match(options).hasMatch() || options.contains(QLatin1String("SYSTEM VERSIONING")))
        return unchanged;

    QStringList kept;
    QStringList moved;
    QString autoColumn;
    QString primary;
    static const QRegularExpression column(QStringLiteral("^  (`(?:[^`]|``)*`) "));
    for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
        QString line = lines.at(i);
        // Each definition stands on a line of its own, indented by two spaces.
        if (!line.startsWith(QLatin1String("  ")) || line.startsWith(QLatin1String("   ")))
            return unchanged;
        if (line.endsWith(QLatin1Char(',')))
            line.chop(1);
        const QString head = line.mid(2);
        if (head.startsWith(QLatin1String("CONSTRAINT ")) || head.contains(QLatin1String("FOREIGN KEY")))
            return unchanged;
        if (head.startsWith(QLatin1String("KEY `")) || head.startsWith(QLatin1String("UNIQUE KEY `"))) {
            moved << QStringLiteral("ADD ") + head;
            continue;
        }
        if (head.startsWith(QLatin1String("PRIMARY KEY ")))
            primary = head;
        else if (const auto m = column.match(line); m.hasMatch() && line.contains(QLatin1String(" AUTO_INCREMENT"))) {
            if (!autoColumn.isEmpty())
                return unchanged; // a second one is only words in a comment or default
            autoColumn = m.captured(1);
        }
        kept << line;
    }
    // Without a primary key InnoDB would cluster the rows by a unique key; an auto-increment
    // column must lead a key from the start.
    if (moved.isEmpty() || primary.isEmpty()
        || (!autoColumn.isEmpty() && !primary.startsWith(QStringLiteral("PRIMARY KEY (") + autoColumn)))
        return unchanged;
    return { lines.first() + QLatin1Char('\n') + kept.join(QStringLiteral(",\n")) + QLatin1Char('\n') + options,
        QStringLiteral("ALTER TABLE %1 %2").arg(table, moved.join(QStringLiteral(", "))) };
}
