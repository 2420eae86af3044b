// Editing a dataset's rows: insert, edit, post to the table of the text, cancel, delete.
#include "dataset.h"

#include "datamodule.h"
#include "errors.h"
#include "tutar.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

#include <utility>

// Holds one null QVariant per field; it serves both as the placeholder row held for an insert and
// as a fresh edit buffer.
QVector<QVariant> Dataset::emptyRow() const
{
    return QVector<QVariant>(m_fields.size());
}

// Emits stateChanged only when the state really changes, so a repeated call with the same state
// sends nothing.
void Dataset::setState(State s)
{
    if (m_state == s)
        return;
    m_state = s;
    Q_EMIT stateChanged(s);
}

void Dataset::insert()
{
    if (!isOpen())
        throw DbError(QStringLiteral("%1: Cannot perform this operation on a closed dataset").arg(m_name));
    // A pending edit or insert is posted first; if that post throws, no new row is made.
    if (isEditing())
        post();
    // Starting a new row ends the chance to undo the previous post.
    m_undo.reset();
    // The new row takes the current row's place, pushing it down; with no current row it goes at
    // the end. For example, current row 3 gives a placeholder at 3 and the old row 3 becomes 4.
    const int row = m_current < 0 ? recordCount() : m_current;
    // Rows before the insertion point must be converted so the held row can be placed at that
    // index.
    fetchUpTo(row - 1);
    insertHeldRow(row, emptyRow());
    m_buffer = emptyRow();
    m_modified = QVector<bool>(m_fields.size(), false);
    m_editRow = row;
    m_current = row;
    m_bof = m_eof = false;
    // rowInserted comes before the state turns to Insert, so a grid sees the row before the
    // dataset reports editing.
    Q_EMIT rowInserted(row);
    setState(State::Insert);
    Q_EMIT currentChanged(row);
    Q_EMIT dataChanged(QString());
}

void Dataset::append()
{
    if (!isOpen())
        throw DbError(QStringLiteral("%1: Cannot perform this operation on a closed dataset").arg(m_name));
    if (isEditing())
        post();
    // Every row is converted so that recordCount() is the true end. Setting m_current to that
    // count makes insert() place the row after the last one; an empty dataset gives row 0.
    fetchUpTo(recordCount());
    m_current = recordCount();
    insert();
}

void Dataset::edit()
{
    if (!isOpen())
        throw DbError(QStringLiteral("%1: Cannot perform this operation on a closed dataset").arg(m_name));
    // A second edit() keeps the existing buffer and its marks.
    if (isEditing())
        return;
    if (recordCount() == 0 || m_current < 0)
        throw DbError(QStringLiteral("%1: Cannot modify an empty dataset").arg(m_name));
    m_undo.reset();
    // The buffer starts as a copy of the held row with nothing marked, so post sends only the
    // fields marked as changed afterwards.
    m_buffer = *rowAt(m_current);
    m_modified = QVector<bool>(m_fields.size(), false);
    m_editRow = m_current;
    setState(State::Edit);
    Q_EMIT dataChanged(QString());
}

QString Dataset::updateTable() const
{
    // A table dataset with a table name always writes to that table. Otherwise the first "from"
    // word of the text decides, so "select * from `stok` s" gives stok.
    if (m_kind == Kind::Table && !m_tableName.isEmpty())
        return m_tableName;
    static const QRegularExpression from(QStringLiteral("\\bfrom\\s+`?([A-Za-z0-9_]+)`?"),
                                         QRegularExpression::CaseInsensitiveOption);
    const auto m = from.match(sqlText());
    return m.hasMatch() ? m.captured(1) : QString();
}

int Dataset::keyColumn() const
{
    // The key is the field named id. Without it, -1 is returned and update, delete and reread all
    // refuse or skip.
    return fieldIndex(QStringLiteral("id"));
}

QVariant Dataset::fitToField(int column, const QVariant &v) const
{
    const Field &f = m_fields.at(column);
    // Decimal columns hold amounts: typed text is read the Turkish way or refused, never left to
    // the server to cut ("1.250" is 1250, not 1,25).
    if ((f.type == QMetaType::Double || f.type == QMetaType::Float) && v.typeId() == QMetaType::QString) {
        // The field name, with its first letter upper-cased by Turkish rules, becomes the label
        // handed to Tutar::deger along with the typed text.
        static const QLocale tr(QLocale::Turkish, QLocale::Turkey);
        const QString etiket = tr.toUpper(f.name.left(1)) + f.name.mid(1);
        return Tutar::deger(etiket, v.toString());
    }
    // Texts longer than a declared length are cut: with length 5, "abcdefg" is stored as "abcde".
    // Nulls and non-text values pass unchanged.
    if (f.length > 0 && !v.isNull() && v.typeId() == QMetaType::QString) {
        const QString s = v.toString();
        if (s.size() > f.length)
            return s.left(f.length);
    }
    return v;
}

void Dataset::storeInsert()
{
    const QString table = updateTable();
    if (table.isEmpty())
        throw DbError(QStringLiteral("%1: no table to store the row in").arg(m_name));
    QStringList cols, marks;
    QVariantList values;
    for (int c = 0; c < m_fields.size(); ++c) {
        if (!m_modified.value(c))
            continue;
        cols << QLatin1Char('`') + m_fields.at(c).name + QLatin1Char('`');
        marks << QStringLiteral("?");
        values << fitToField(c, m_buffer.at(c));
    }
    // With nothing marked, "() values ()" lets the server fill every column from its defaults.
    const QString sql = cols.isEmpty()
        ? QStringLiteral("insert into `%1` () values ()").arg(table)
        : QStringLiteral("insert into `%1` (%2) values (%3)").arg(table, cols.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    const QSqlQuery q = storeRow(sql, values);
    const int key = keyColumn();
    if (key >= 0) {
        // The server's new key goes into the buffer so that post's copy of it and rereadRow can
        // find the stored row.
        const QVariant id = q.lastInsertId();
        if (id.isValid())
            m_buffer[key] = id.toInt();
    }
}

void Dataset::storeUpdate()
{
    const QString table = updateTable();
    const int key = keyColumn();
    if (table.isEmpty() || key < 0)
        throw DbError(QStringLiteral("%1: no table or key to update the row by").arg(m_name));
    QStringList sets;
    QVariantList values;
    for (int c = 0; c < m_fields.size(); ++c) {
        // The key column is never set. A change typed into it only picks which key the where
        // clause uses.
        if (!m_modified.value(c) || c == key)
            continue;
        sets << QLatin1Char('`') + m_fields.at(c).name + QStringLiteral("`=?");
        values << fitToField(c, m_buffer.at(c));
    }
    // When nothing but the key was marked, no statement is sent.
    if (sets.isEmpty())
        return;
    // If the key was edited, the row is found by the key still held in the row, not by the typed
    // one.
    const QVariant keyValue = m_modified.value(key) ? rowAt(m_editRow)->value(key) : m_buffer.at(key);
    values << keyValue;
    storeRow(QStringLiteral("update `%1` set %2 where `%3`=?").arg(table, sets.join(QLatin1Char(',')), m_fields.at(key).name),
        values);
}

// After a store the row shows what the server holds (defaults, cut texts, exact decimals).
void Dataset::rereadRow(int row)
{
    const int key = keyColumn();
    const QString table = updateTable();
    // With no key, no table or a null key, the row keeps the values that were posted.
    if (key < 0 || table.isEmpty() || m_buffer.at(key).isNull())
        return;
    QSqlQuery q(m_dm->connection());
    // High precision keeps decimal columns exact rather than rounding them through double.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    q.prepare(QStringLiteral("select * from `%1` where `%2`=?").arg(table, m_fields.at(key).name));
    q.bindValue(0, m_buffer.at(key));
    // A failed or empty reread is ignored; the row then shows the values that were posted.
    if (!q.exec() || !q.next())
        return;
    const QSqlRecord rec = q.record();
    for (int c = 0; c < m_fields.size(); ++c) {
        const int src = rec.indexOf(m_fields.at(c).name);
        // Only columns whose names exist in the table are overwritten, so computed or joined
        // columns keep their posted values.
        if (src >= 0)
            heldRow(row)->values[c] = q.value(src);
    }
}

void Dataset::post()
{
    // Any call to post, even with nothing pending, clears the previous undo.
    m_undo.reset();
    if (!isEditing())
        return;
    // The typed values are copied before the store, because storeInsert writes the server's key
    // into the buffer.
    const QVector<QVariant> typed = m_buffer;
    // If the store throws, the edit stays pending with its buffer unchanged.
    if (m_state == State::Insert)
        storeInsert();
    else
        storeUpdate();
    // Stored: the buffer becomes the row.
    const int row = m_editRow;
    if (m_dm->inTransaction())
        m_undo = PostUndo { row, m_state, heldRow(row)->values, typed, m_modified };
    heldRow(row)->values = m_buffer;
    rereadRow(row);
    m_buffer.clear();
    m_modified.clear();
    m_editRow = -1;
    setState(State::Browse);
    Q_EMIT rowChanged(row);
    Q_EMIT dataChanged(QString());
    if (m_afterPost)
        m_afterPost(*this);
}

bool Dataset::undoPost()
{
    // Refused while editing, or when the row index no longer exists, for example after rows were
    // removed.
    if (!m_undo || m_state != State::Browse || m_undo->row >= recordCount())
        return false;
    // std::exchange empties m_undo, so a second call returns false.
    const PostUndo u = *std::exchange(m_undo, std::nullopt);
    heldRow(u.row)->values = u.before;
    m_buffer = u.buffer;
    m_modified = u.modified;
    m_editRow = u.row;
    m_current = u.row;
    m_bof = m_eof = false;
    setState(u.state);
    Q_EMIT rowChanged(u.row);
    Q_EMIT currentChanged(u.row);
    Q_EMIT dataChanged(QString());
    return true;
}

void Dataset::cancel()
{
    if (!isEditing())
        return;
    const int row = m_editRow;
    const bool inserting = m_state == State::Insert;
    m_buffer.clear();
    m_modified.clear();
    m_editRow = -1;
    // Browsing before the row goes: a grid that moves its current row on the removal must not
    // post the dropped row.
    setState(State::Browse);
    // Only an insert has a placeholder to drop. An edit never touched the held row, so a repaint
    // is enough.
    if (inserting) {
        removeHeldRow(row);
        Q_EMIT rowRemoved(row);
        const int count = recordCount();
        // The current row stays at the same index, clamped to the rows that remain: cancelling at
        // row 5 of 5 remaining moves it to row 4, and an empty result gives -1.
        m_current = count == 0 ? -1 : qMin(row, count - 1);
        m_eof = count == 0;
    }
    if (!inserting)
        Q_EMIT rowChanged(row);
    Q_EMIT currentChanged(m_current);
    Q_EMIT dataChanged(QString());
    if (m_afterCancel)
        m_afterCancel(*this);
}

void Dataset::remove()
{
    if (!isOpen())
        throw DbError(QStringLiteral("%1: Cannot perform this operation on a closed dataset").arg(m_name));
    // Removing a row that is being inserted only drops the unsaved placeholder; no delete is sent.
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    // A pending edit is dropped, not stored, before the delete.
    if (isEditing())
        cancel();
    m_undo.reset();
    if (recordCount() == 0 || m_current < 0)
        throw DbError(QStringLiteral("%1: Cannot perform this operation on an empty dataset").arg(m_name));
    const QString table = updateTable();
    const int key = keyColumn();
    if (table.isEmpty() || key < 0)
        throw DbError(QStringLiteral("%1: no table or key to delete the row by").arg(m_name));
    // The delete uses the key held in the row, and the local row goes only after the server's
    // delete has gone through without throwing.
    storeRow(QStringLiteral("delete from `%1` where `%2`=?").arg(table, m_fields.at(key).name),
        { rowAt(m_current)->value(key) });
    const int row = m_current;
    removeHeldRow(row);
    Q_EMIT rowRemoved(row);
    const int count = recordCount();
    m_current = count == 0 ? -1 : qMin(row, count - 1);
    m_eof = count == 0;
    Q_EMIT currentChanged(m_current);
    Q_EMIT dataChanged(QString());
}
