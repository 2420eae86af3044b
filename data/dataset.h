#pragma once

#include <QHash>
#include <QMetaType>
#include <QObject>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>
#include <optional>

class Tdm;

// A named dataset of the data module: a SQL text kept as lines, named parameters derived from
// it, a whole result with an exact row count, a current row, and insert/edit/post/cancel/delete
// against the table of the text's from clause. Rows are converted from the server's buffer as
// they are first read, so a million-row result opens without converting a million rows.
//
// Every value enters a statement bound; the only text spliced in is the program's own.
class Dataset : public QObject
{
    Q_OBJECT

public:
    enum class Kind { Query, Table };
    enum class State { Inactive, Browse, Edit, Insert };

    struct Field {
        QString name;
        QMetaType::Type type = QMetaType::QString;
        int length = 0;       // characters, for strings of a table dataset; 0 = unlimited
        int displayWidth = 0; // characters a grid column gets when the grid gives none
    };

    Dataset(Tdm *dm, const QString &name, Kind kind = Kind::Query, QObject *parent = nullptr);
    ~Dataset() override;

    const QString &name() const { return m_name; }
    Kind kind() const { return m_kind; }

    // Table datasets: the table read when the text is empty, and the declared fields.
    void setTableName(const QString &table) { m_tableName = table; }
    const QString &tableName() const { return m_tableName; }
    void setDeclaredFields(const QVector<Field> &fields) { m_declared = fields; }

    // --- SQL text --------------------------------------------------------------------------
    const QStringList &sql() const { return m_sql; }
    QString sqlText() const { return m_sql.join(QLatin1Char('\n')); }
    void clearSql();
    void addSql(const QString &line);
    void setSql(const QStringList &lines);

    // --- Parameters, re-derived from the text; a value stays with every parameter of its name ---
    QStringList paramNames() const { return m_paramNames; }
    bool hasParam(const QString &name) const;
    // Throws DbError when the text has no such parameter.
    void setParam(const QString &name, const QVariant &value);
    QVariant param(const QString &name) const;

    // --- Whole-result operations -----------------------------------------------------------
    void open();    // runs the text; the dataset is on its first row
    void execute(); // runs the text as a statement without a result
    // The statement of the current text has the same effect run twice as once (an update to fixed
    // values, an insert with a unique key of its own): when the link is lost while it runs,
    // execute() sends it again on a new link instead of failing. A new text clears it.
    void setIdempotent(bool on) { m_idempotent = on; }
    void close();   // harmless on a closed dataset
    void refresh(); // runs the text again keeping the dataset open; an error when closed
    bool isOpen() const { return m_state != State::Inactive; }
    State state() const { return m_state; }
    bool isEditing() const { return m_state == State::Edit || m_state == State::Insert; }
    int rowsAffected() const { return m_rowsAffected; }
    // The key the last execute() inserted (or, with last_insert_id(expr), reported).
    QVariant lastInsertId() const { return m_lastInsertId; }
    // Rows converted so far (the rest wait on the server or in its buffer).
    int convertedRows() const { return m_rows.size() + m_tail.size(); }

    // --- Rows ------------------------------------------------------------------------------
    int recordCount() const; // exact; 0 when closed or empty
    bool isEmpty() const { return recordCount() == 0; }
    int recNo() const { return m_current; } // current row, 0-based; -1 when empty
    void setRecNo(int row);
    void first();
    void next();
    void prior();
    void last();
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    // Moves to the first row whose field equals value; false (and no move) when none does.
    bool locate(const QString &field, const QVariant &value);

    // --- Fields ----------------------------------------------------------------------------
    int fieldCount() const { return m_fields.size(); }
    const QVector<Field> &fields() const { return m_fields; }
    QString fieldName(int column) const { return m_fields.value(column).name; }
    int fieldIndex(const QString &name) const; // -1 when there is no such field
    bool hasField(const QString &name) const { return fieldIndex(name) >= 0; }

    // The current row's value (null on an empty result); the edit buffer while editing.
    QVariant value(const QString &field) const;
    QString asString(const QString &field) const { return value(field).toString(); }
    // Any row's value, for grids and reports; converts rows up to that one if needed.
    QVariant valueAt(int row, int column) const;
    QVariant valueAt(int row, const QString &field) const;
    // Writes into the row being edited or inserted; throws when the dataset is browsing.
    void setValue(const QString &field, const QVariant &value);

    // --- Editing ---------------------------------------------------------------------------
    void insert(); // a new empty row before the current one (at the end when empty)
    void append(); // a new empty row at the end
    void edit();   // starts an edit of the current row; throws on an empty dataset
    void post();   // stores the row; the key field then holds the server's key; after-post hook
    void cancel(); // drops the pending edit or insert; after-cancel hook
    // Undoes a post made inside the data module's transaction once that transaction is rolled
    // back: the row is being inserted or edited again, with what had been typed. False, and
    // nothing changes, when the dataset's last operation was no such post.
    bool undoPost();
    void remove(); // deletes the current row by its key

    // Hooks run after a successful post and after every cancel of a pending edit or insert.
    void setAfterPost(std::function<void(Dataset &)> hook) { m_afterPost = std::move(hook); }
    void setAfterCancel(std::function<void(Dataset &)> hook) { m_afterCancel = std::move(hook); }
    const std::function<void(Dataset &)> &afterPostHook() const { return m_afterPost; }
    const std::function<void(Dataset &)> &afterCancelHook() const { return m_afterCancel; }

    // The row of `sayaclar` that counts every row a text without its order clause lists (the
    // whole list of one table, possibly through its view), or empty for a filtered text.
    static QString keptTotalName(const QString &textWithoutOrder);

    // The table that post writes to: the table dataset's table, or the text's from clause.
    QString updateTable() const;

Q_SIGNALS:
    // The whole result changed: opened, closed, refreshed.
    void reset();
    // Row-level changes for grids.
    void rowInserted(int row);
    void rowRemoved(int row);
    void rowChanged(int row);
    // The current row moved.
    void currentChanged(int row);
    // Browse, edit, insert or inactive.
    void stateChanged(Dataset::State state);
    // A field of the current row changed (field name), or the whole record (empty name): the
    // data-change notification that bound controls and screens listen to.
    void dataChanged(const QString &field);

private:
    struct Row {
        QVector<QVariant> values;
    };

    void deriveParams();
    void runQuery(QSqlQuery &query, const QString &text, bool twiceIsOnce,
                  const QVector<QPair<QString, QVariant>> &extra = {});
    // Sends a statement until it succeeds, or fails in a way that must reach the caller: a lost
    // deadlock or lock wait outside a transaction, or a link that was gone before the statement
    // ran (a read, or a statement that may run twice, also when it was lost under it) is tried
    // again a few times. `send` prepares, binds and executes the statement on a fresh query of
    // the connection, and sets its flag just before the statement is executed.
    using SendFn = std::function<bool(QSqlQuery &, bool &sent)>;
    void sendWithRetry(QSqlQuery &query, bool twiceIsOnce, const SendFn &send);
    // A row's insert, update or delete with positional values, sent as sendWithRetry says.
    QSqlQuery storeRow(const QString &sql, const QVariantList &values);
    static QString pageableBase(const QString &text, bool *ascending);
    bool openPaged(const QString &base, bool ascending);
    QString pageSql(const QString &where, bool forward, int limit) const;
    QString holeWhere(bool forward) const;
    void fetchPage(bool forward) const;
    Row *heldRow(int row) const;
    void insertHeldRow(int row, const QVector<QVariant> &values);
    void removeHeldRow(int row);
    void appendRow(const QSqlQuery &query) const;
    void setupFields(const QSqlRecord &record);
    bool fetchUpTo(int row) const;
    const QVector<QVariant> *rowAt(int row) const;
    void setCurrent(int row, bool notify = true);
    void setState(State s);
    QVector<QVariant> emptyRow() const;
    int keyColumn() const;
    void storeInsert();
    void storeUpdate();
    void rereadRow(int row);
    QVariant fitToField(int column, const QVariant &v) const;

    Tdm *m_dm;
    QString m_name;
    Kind m_kind;
    QString m_tableName;
    QVector<Field> m_declared;

    QStringList m_sql;
    QStringList m_paramNames;
    QHash<QString, QVariant> m_params; // by lower-case name

    State m_state = State::Inactive;
    QVector<Field> m_fields;
    QHash<QString, int> m_fieldIndex; // lower-case name -> column
    QVector<int> m_sourceColumn;      // column -> column of the server's record (-1: none)

    // Rows: converted rows first, then the rows still waiting in the server's buffer.
    mutable std::unique_ptr<QSqlQuery> m_query;
    mutable QVector<Row> m_rows;
    mutable QVector<Row> m_tail; // paged lists: the rows read from the back, in list order
    mutable int m_pending = 0; // rows not yet read from m_query (or from the server, when paged)
    // Lists ordered newest first, and one table's rows in key order, are read from the server a
    // page at a time, by key.
    bool m_paged = false;
    bool m_ascending = false;
    QString m_pageBase;       // the text without its order clause
    QVariant m_maxId;         // the newest key when opened: later rows are not part of the result
    mutable QVariant m_lastId; // the key of the last row read from the front
    mutable QVariant m_tailFirstId; // the key of the first row read from the back
    int m_current = -1;
    bool m_eof = true;
    bool m_bof = true;
    int m_rowsAffected = 0;
    bool m_idempotent = false;
    QVariant m_lastInsertId;

    // Edit buffer.
    QVector<QVariant> m_buffer;
    QVector<bool> m_modified;
    int m_editRow = -1;
    // The last post, when it was made inside a transaction (for undoPost).
    struct PostUndo {
        int row = -1;
        State state = State::Browse;
        QVector<QVariant> before, buffer;
        QVector<bool> modified;
    };
    std::optional<PostUndo> m_undo;

    std::function<void(Dataset &)> m_afterPost;
    std::function<void(Dataset &)> m_afterCancel;
};
