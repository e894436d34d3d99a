// Thin RAII layer over the Firebird 3 OO API (libfbclient).
//
// A Database is one attachment: a plain file path uses the embedded engine, "host:path" or
// "host/port:path" a server. Every attachment owns a working transaction (read committed,
// record version, no wait) that is started on connect and that statements use unless they are
// given another Transaction. Statements take ":NAME" parameters bound by name; one name may
// occur several times. Text travels as UTF-8 (the connection character set) whatever the
// database's own character set is.
//
// How values come back from the server:
//   smallint/integer/bigint        Integer; with decimals (numeric, decimal) an exact Decimal
//   float/double precision         Double
//   char/varchar                   Text; CHAR's blank padding is cut off. Columns in the
//                                  character set OCTETS come back as Blob (raw bytes).
//   date/time/timestamp            Date/Time/Timestamp (local time, 1 ms resolution)
//   blob sub_type text             Text (read whole); any other blob: Blob (raw bytes)
//   boolean                        Boolean
// Bound values are converted to whatever the server describes for the parameter (text into
// numbers and dates, doubles rounded to the parameter's decimals, bytes or text into new blobs);
// a value that does not convert or does not fit throws Error naming the parameter.
//
// Objects are plain RAII: destructors never throw; Query and Transaction objects may outlive a
// disconnect (their handles are dropped then) or even their Database (then they only throw).
#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <concepts>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace fb {

// A database error. what() carries the server's message text (UTF-8).
class Error : public std::runtime_error {
public:
    Error(const QString& message, std::vector<intptr_t> codes = {}, int sqlCode = 0);
    QString message() const { return QString::fromUtf8(what()); }
    // Firebird gds codes of the status vector, in order.
    const std::vector<intptr_t>& codes() const { return codes_; }
    bool hasCode(intptr_t gdsCode) const;
    int sqlCode() const { return sqlCode_; }
    // Unique or primary key violation.
    bool isUniqueViolation() const;
    // Lock conflict or update conflict with another transaction (no wait).
    bool isLockConflict() const;

private:
    std::vector<intptr_t> codes_;
    int sqlCode_;
};

// A fixed-point decimal as Firebird stores NUMERIC/DECIMAL: an integer count of 10^-scale units.
// numeric(16,4) round-trips exactly; cents are never lost through double.
class Decimal {
public:
    Decimal() = default;
    Decimal(int64_t units, int scale) : units_(units), scale_(scale) {}
    static Decimal fromInt(int64_t value) { return Decimal(value, 0); }
    // Rounds half away from zero to the given number of decimals.
    static Decimal fromDouble(double value, int scale = 4);
    // Accepts "-12", "12.5", "12,50", " 3.1415 "; throws std::invalid_argument otherwise.
    static Decimal fromString(const QString& text);

    int64_t units() const { return units_; }
    int scale() const { return scale_; }
    // The same value with another scale (rounding half away from zero when the scale shrinks).
    Decimal rescaled(int scale) const;
    double toDouble() const;
    // "-12.3400" style: all digits of the scale, '.' as separator.
    QString toString() const;
    bool operator==(const Decimal& other) const;
    bool operator!=(const Decimal& other) const { return !(*this == other); }

private:
    int64_t units_ = 0;
    int scale_ = 0;
};

// One value read from or bound to a statement.
class Value {
public:
    enum class Kind { Null, Integer, Decimal, Double, Text, Date, Timestamp, Time, Blob, Boolean };

    Value() = default;  // null
    Value(std::nullptr_t) {}
    Value(int v) : kind_(Kind::Integer), int_(v) {}
    Value(int64_t v) : kind_(Kind::Integer), int_(v) {}
    // Every other integer type (qint64 is long long, not int64_t, on 64-bit Linux).
    template <std::integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, int> && !std::same_as<T, int64_t>)
    Value(T v) : kind_(Kind::Integer), int_(static_cast<int64_t>(v)) {}
    Value(double v) : kind_(Kind::Double), double_(v) {}
    Value(bool v) : kind_(Kind::Boolean), int_(v ? 1 : 0) {}
    Value(const Decimal& v) : kind_(Kind::Decimal), decimal_(v) {}
    Value(const QString& v) : kind_(Kind::Text), text_(v) {}
    Value(const char* v) : kind_(Kind::Text), text_(QString::fromUtf8(v)) {}
    Value(const QDate& v);       // a null QDate gives a null value
    Value(const QDateTime& v);   // a null QDateTime gives a null value
    Value(const QTime& v);
    // Bytes for a blob (binary or text blob); for a text blob the bytes are taken as UTF-8.
    static Value blob(const QByteArray& bytes);
    // Bytes must be said to be a blob (Value::blob) or text (QString): QByteArray would otherwise
    // silently turn into a C string through its const char* conversion.
    Value(const QByteArray&) = delete;

    Kind kind() const { return kind_; }
    bool isNull() const { return kind_ == Kind::Null; }

    // Conversions. A null value gives 0, an empty text, a null date and so on.
    // Converting text that is not a number to a number throws Error, and so does any conversion
    // that makes no sense (a date to a number). Text numbers may use '.' or ','.
    int64_t toInt() const;           // decimals and doubles rounded half away from zero
    double toDouble() const;
    Decimal toDecimal() const;
    QString toString() const;        // text, a blob as UTF-8, numbers in C notation, dates ISO
    QDate toDate() const;
    QDateTime toDateTime() const;
    QTime toTime() const;
    QByteArray toBytes() const;      // a blob's raw bytes; text as UTF-8
    bool toBool() const;
    QVariant toVariant() const;      // null gives an invalid QVariant; a Decimal a double

private:
    Kind kind_ = Kind::Null;
    int64_t int_ = 0;
    double double_ = 0;
    Decimal decimal_;
    QString text_;
    QDateTime timestamp_;  // dates, times and timestamps
    QByteArray bytes_;
};

struct TransactionOptions {
    enum class Isolation { ReadCommitted, Concurrency, Consistency };
    Isolation isolation = Isolation::ReadCommitted;
    bool recordVersion = true;
    bool wait = false;
    bool readOnly = false;
};

class Database;

class Transaction {
public:
    // Not started until start(); the working transaction of a Database is started on connect.
    explicit Transaction(Database& db, TransactionOptions options = {});
    ~Transaction();  // rolls back when still active
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void start();
    bool active() const;
    void commit();
    void rollback();
    void commitRetaining();
    void rollbackRetaining();
    Database& database() const { return db_; }

    struct Impl;
    Impl* impl() const { return impl_.get(); }

private:
    Database& db_;
    TransactionOptions options_;
    std::unique_ptr<Impl> impl_;
};

class Database {
public:
    Database();
    ~Database();  // rolls back the working transaction and detaches
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void setName(const QString& connectionString) { name_ = connectionString; }
    const QString& name() const { return name_; }
    void setUser(const QString& user) { user_ = user; }
    void setPassword(const QString& password) { password_ = password; }
    const QString& user() const { return user_; }
    // Seconds an attachment through a server may wait for it (10 unless set); a server that
    // does not answer in that time fails the attach with a message naming it.
    void setConnectTimeout(int seconds) { connectTimeout_ = seconds; }
    int connectTimeout() const { return connectTimeout_; }
    // The working transaction's options (before connect; read committed read-write unless set).
    void setWorkOptions(TransactionOptions options);

    // Attaches and starts the working transaction. Throws Error with the server's text. A
    // plain path is opened by the embedded engine alone, "server:path" through that server.
    void connect();
    // Rolls back every open transaction of this attachment and detaches. Never throws.
    void disconnect();
    // Drops the attachment's connection at once, from any thread: a call waiting on it (a server
    // that does not answer) returns with an error. The object still counts as connected; only
    // disconnect (on its own thread, after that call) is left to do. Never throws.
    void abort() noexcept;
    bool connected() const;

    Transaction& work();
    void commitRetaining() { work().commitRetaining(); }
    void rollbackRetaining() { work().rollbackRetaining(); }

    // Runs one statement in the working transaction (no result set expected).
    void execute(const QString& sql);
    // Next value of a generator: gen_id(name, step). The name must be a plain identifier.
    int64_t generatorValue(const QString& generator, int64_t step = 1);

    // Creates a database file (embedded path or host:path) with the given default character set
    // and leaves this object connected to it.
    void create(const QString& connectionString, const QString& charset = "WIN1250",
                int pageSize = 8192);
    // Drops the connected database. Never leaves the object connected.
    void drop();

    struct Impl;
    Impl* impl() const { return impl_.get(); }

private:
    QString name_, user_ = "SYSDBA", password_;
    int connectTimeout_ = 10;
    std::unique_ptr<Impl> impl_;
    std::unique_ptr<Transaction> work_;
};

// The server a connection string names ("host" of "host:path", "host/port" of
// "host/port:path", the host of "inet://host/path"); empty for a plain path of this machine.
QString serverOf(const QString& connectionString);

// Values for a statement's ":NAME" parameters: {{"ROK", rok}, {"ID", id}}.
using Params = std::vector<std::pair<QString, Value>>;

// One row copied out of a statement's result: it stays valid after the statement moves on.
class Row {
public:
    int fieldCount() const { return static_cast<int>(values_.size()); }
    // Values by position or by column alias (case-insensitive); unknown ones throw Error.
    Value field(int index) const;
    Value field(const QString& name) const;
    Value operator[](const QString& name) const { return field(name); }

private:
    friend class Query;
    std::vector<Value> values_;
    QStringList names_;
};

// A prepared statement with ":NAME" parameters. Prepared once, executed as often as needed.
//
// The short form: run() binds and executes, and the statement is then the range of its rows.
//
//     fb::Query q(db, "select ID, NAZWA from FIRMY where ROK = :ROK");
//     for (const fb::Query& w : q.run({{"ROK", rok}})) lista.append(w.field(1).toString());
//
//     fb::Query wstaw(db, "insert into T (ID, NAZWA) values (:ID, :NAZWA)");
//     for (const Firma& f : firmy) wstaw.exec({{"ID", f.id}, {"NAZWA", f.nazwa}});  // prepared once
//
//     if (const std::optional<fb::Row> w = q.first({{"ROK", rok}})) ...   // one row or none
//
// A statement used once in the working transaction has the free functions below: scalar, exec
// and first.
class Query {
public:
    explicit Query(Database& db);                     // runs in db.work()
    Query(Database& db, Transaction& transaction);
    // Prepared at once.
    Query(Database& db, const QString& sql);
    Query(Database& db, Transaction& transaction, const QString& sql);
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    // Parses the ":NAME" parameters (not inside literals, quoted names or comments), prepares.
    // "::" is left to the server as written; a bare '?' marker is refused (use a name).
    void prepare(const QString& sql);
    const QString& sql() const { return sql_; }
    // Parameter names in order of first occurrence, upper case.
    QStringList paramNames() const;

    // Binds a value to every occurrence of the name (case-insensitive). Unknown names throw.
    Query& bind(const QString& name, const Value& value);
    void clearBindings();  // all parameters null

    // Executes with the current bindings (they stay for the next execution). For a statement
    // with a result set the cursor opens before the first row; EXECUTE PROCEDURE and
    // INSERT ... RETURNING give their one row through next() as well.
    void execute();
    // Advances to the next row; false at the end (the cursor is then closed).
    bool next();
    // prepare + execute; returns *this for "q.open(sql).next()" style use.
    Query& open(const QString& sql);
    void close();  // closes an open cursor; the statement stays prepared
    bool isOpen() const;

    int fieldCount() const;
    QString fieldName(int index) const;   // the column alias, as the server reports it
    int fieldIndex(const QString& name) const;  // case-insensitive; -1 when absent
    // Values of the current row. Unknown names throw Error.
    Value field(int index) const;
    Value field(const QString& name) const;
    Value operator[](const QString& name) const { return field(name); }

    // Rows changed by the last INSERT, UPDATE or DELETE.
    int64_t rowsAffected() const;

    // Binds the given parameters (the others keep their values) and executes; *this, whose rows
    // a range-for then reads (each step is next(); leaving the loop early leaves the cursor for
    // the next execution to close). Not for a temporary Query: it would be gone before its rows.
    Query& run(const Params& params = {}) &;
    Query& run(const Params& params = {}) && = delete;
    // run, for a statement without rows: the rows it changed (INSERT, UPDATE, DELETE).
    int64_t exec(const Params& params = {});
    // run, then the first row (none when there is no row); the cursor is closed after it.
    std::optional<Row> first(const Params& params = {});
    // run, then the first column of the first row (null when there is no row).
    Value scalar(const Params& params = {});
    // The current row, copied.
    Row row() const;

    // The rows of the executed statement, for range-for.
    class RowIterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = Query;
        using difference_type = std::ptrdiff_t;
        using pointer = const Query*;
        using reference = const Query&;

        RowIterator() = default;
        const Query& operator*() const { return *query_; }
        const Query* operator->() const { return query_; }
        RowIterator& operator++() {
            if (!query_->next()) query_ = nullptr;
            return *this;
        }
        void operator++(int) { ++*this; }
        bool operator==(std::default_sentinel_t) const { return query_ == nullptr; }

    private:
        friend class Query;
        explicit RowIterator(Query* query) : query_(query) { ++*this; }
        Query* query_ = nullptr;
    };
    RowIterator begin() { return RowIterator(this); }
    std::default_sentinel_t end() const { return {}; }

    struct Impl;

private:
    Database& db_;
    Transaction* tr_;
    QString sql_;
    std::unique_ptr<Impl> impl_;
};

// Shorthand: a one-off statement in the working transaction, returning the first column of the
// first row (null when there is no row).
Value scalar(Database& db, const QString& sql, const Params& params = {});
// Shorthand: a one-off statement without a result set in the working transaction; the rows it
// changed.
int64_t exec(Database& db, const QString& sql, const Params& params = {});
// Shorthand: a one-off statement in the working transaction, returning its first row (none when
// there is no row).
std::optional<Row> first(Database& db, const QString& sql, const Params& params = {});

// The end of a process that uses the database layer.
//
// The client library handles SIGINT and SIGTERM itself unless told not to: its own thread then
// shuts it down while the program still works with its attachments. refuseClientSignalShutdown
// tells it not to (call it before the first database is opened); the program ends on such a
// signal in its own way and calls shutdownClient once on its way out, after its attachments are
// closed. platform/zakonczenie does all of this for a program.
void refuseClientSignalShutdown();
// Shuts the client library (and an embedded engine with it) down: every attachment still open,
// whichever thread uses it, is ended and its transactions rolled back. The first call does it,
// any later one does nothing; no database can be used afterwards. False when the library
// reported that not everything ended within the timeout.
bool shutdownClient(unsigned timeoutMs = 3000) noexcept;
// Whether shutdownClient has run.
bool clientShutDown();

// Splits SQL into the text for the server (with '?' markers) and the parameter names of the
// markers in order (upper case; a '?' already in the text gives an empty name). Exposed for
// tests.
struct ParsedSql {
    QString text;
    QStringList markers;
};
ParsedSql parseNamedParameters(const QString& sql);

}  // namespace fb
