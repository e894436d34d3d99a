// Attachments and transactions over the Firebird OO API.
#include "platform/fb/fb_p.h"

#include <QRegularExpression>

#include <algorithm>
#include <chrono>

#include <vector>

using namespace Firebird;

namespace fb {

// ---------------------------------------------------------------------------------------------
// Status and errors

namespace detail {

// Fetched on the first call and kept in a static, which C++ initialises once even when several
// threads arrive together. util() and provider() work the same way and start from this one.
IMaster* master() {
    static IMaster* const m = fb_get_master_interface();
    return m;
}

IUtil* util() {
    static IUtil* const u = master()->getUtilInterface();
    return u;
}

IProvider* provider() {
    // The dispatcher routes plain paths to the embedded engine and host:path to the remote
    // provider. It lives as long as the process.
    static IProvider* const p = master()->getDispatcher();
    return p;
}

// Builds the exception from a Firebird status: the formatted text, the list of engine codes and
// the SQL code. The codes are kept so that callers can test for a kind of failure with hasCode()
// instead of reading the text.
Error errorFromStatus(IStatus* status, const char* context) {
    std::vector<char> buffer(4096);
    const unsigned length = util()->formatStatus(buffer.data(), buffer.size() - 1, status);
    // The reported length is capped at the buffer's size, so a message that does not fit is cut
    // and never read past its end.
    QString text = QString::fromUtf8(buffer.data(), std::min<size_t>(length, buffer.size() - 1)).trimmed();
    if (context && *context) text = QString::fromUtf8(context) + QStringLiteral(": ") + text;

    std::vector<intptr_t> codes;
    const intptr_t* v = status->getErrors();
    // The vector is a run of type and value, closed by isc_arg_end. A vector of gds A, string p,
    // gds B, end gives the codes A and B. A counted string holds two values, length and pointer,
    // so it is stepped over by two; a step of one would take its pointer for the next type.
    while (v && *v != isc_arg_end) {
        const intptr_t type = *v++;
        if (type == isc_arg_gds) {
            codes.push_back(*v++);
        } else if (type == isc_arg_cstring) {
            v += 2;
        } else {
            ++v;
        }
    }
    const int sqlCode = static_cast<int>(isc_sqlcode(status->getErrors()));
    return Error(text, std::move(codes), sqlCode);
}

Error Status::error(const char* context) { return errorFromStatus(status_, context); }

// Throws on failure, so the lines after a check may rely on the call before it having succeeded.
void Status::check(const char* context) {
    if (failed()) throw error(context);
}

void fail(const QString& message) { throw Error(message); }

// A DPB or TPB under construction; disposed at the end of the scope.
class Xpb {
public:
    // The status is borrowed, not owned, and has to outlive the builder; the callers declare it
    // first for that reason.
    Xpb(Status& status, unsigned kind)
        : status_(status), builder_(util()->getXpbBuilder(status.get(), kind, nullptr, 0)) {
        status_.check("parameter block");
    }
    ~Xpb() {
        if (builder_) builder_->dispose();
    }
    Xpb(const Xpb&) = delete;
    Xpb& operator=(const Xpb&) = delete;

    void tag(unsigned char t) {
        builder_->insertTag(status_.get(), t);
        status_.check("parameter block");
    }
    void integer(unsigned char t, int value) {
        builder_->insertInt(status_.get(), t, value);
        status_.check("parameter block");
    }
    void string(unsigned char t, const QString& value) {
        const QByteArray bytes = value.toUtf8();
        builder_->insertString(status_.get(), t, bytes.constData());
        status_.check("parameter block");
    }
    // Neither this nor buffer() checks the status, so callers do it once after both. The bytes
    // belong to the builder, which must therefore stay alive until the attach or start call has
    // used them.
    unsigned length() { return builder_->getBufferLength(status_.get()); }
    const unsigned char* buffer() { return builder_->getBuffer(status_.get()); }

private:
    Status& status_;
    IXpbBuilder* builder_;
};

}  // namespace detail

using detail::Status;
using detail::Xpb;

// ---------------------------------------------------------------------------------------------
// Transaction

void Transaction::Impl::abandon() noexcept {
    // Rolls back without throwing, for destructors and disconnecting. A successful rollback
    // releases the interface itself; after a failed one it is still ours and is released by hand.
    // A transaction that is not active is left as it is.
    if (!handle) return;
    Status status;
    handle->rollback(status.get());
    if (status.failed()) handle->release();
    handle = nullptr;
    ended();
}

// Registers with the database but starts nothing. Through that registration disconnect() can
// abandon the transaction, and the database's destructor can clear its owner.
Transaction::Transaction(Database& db, TransactionOptions options)
    : db_(db), options_(options), impl_(std::make_unique<Impl>()) {
    impl_->owner = db.impl();
    impl_->owner->transactions.insert(impl_.get());
}

// The owner is null when the database was destroyed first, and then there is no set to leave.
Transaction::~Transaction() {
    impl_->abandon();
    if (impl_->owner) impl_->owner->transactions.erase(impl_.get());
}

// Needs a connected database and no active transaction. The handle is stored only after the last
// check, so a start that fails leaves the object inactive and ready for another try.
void Transaction::start() {
    if (impl_->handle) detail::fail(QStringLiteral("The transaction is already active"));
    if (!impl_->owner) detail::fail(QStringLiteral("The database of this transaction is gone"));
    IAttachment* attachment = impl_->owner->checkedAttachment();
    Status status;
    Xpb tpb(status, IXpbBuilder::TPB);
    // The record version choice exists only for read committed. With it on, no waiting and read
    // only, the block holds read_committed, rec_version, nowait and read, in that order.
    switch (options_.isolation) {
    case TransactionOptions::Isolation::ReadCommitted:
        tpb.tag(isc_tpb_read_committed);
        tpb.tag(options_.recordVersion ? isc_tpb_rec_version : isc_tpb_no_rec_version);
        break;
    case TransactionOptions::Isolation::Concurrency: tpb.tag(isc_tpb_concurrency); break;
    case TransactionOptions::Isolation::Consistency: tpb.tag(isc_tpb_consistency); break;
    }
    tpb.tag(options_.wait ? isc_tpb_wait : isc_tpb_nowait);
    tpb.tag(options_.readOnly ? isc_tpb_read : isc_tpb_write);
    const unsigned length = tpb.length();
    const unsigned char* buffer = tpb.buffer();
    status.check("transaction parameters");
    ITransaction* handle = attachment->startTransaction(status.get(), length, buffer);
    status.check("start transaction");
    impl_->handle = handle;
}

bool Transaction::active() const { return impl_->handle != nullptr; }

namespace {
ITransaction* activeHandle(Transaction::Impl* impl) {
    if (!impl->handle) detail::fail(QStringLiteral("The transaction is not active"));
    return impl->handle;
}
}  // namespace

// A failed commit throws before the handle is cleared, so the transaction stays active and the
// caller can still roll it back.
void Transaction::commit() {
    Status status;
    activeHandle(impl_.get())->commit(status.get());
    status.check("commit");
    impl_->handle = nullptr;  // released by a successful commit
    impl_->ended();
}

// Unlike a failed commit, a failed rollback gives the handle up. The clean-up stands before the
// check because the check throws and nothing after it would run.
void Transaction::rollback() {
    Status status;
    ITransaction* handle = activeHandle(impl_.get());
    handle->rollback(status.get());
    if (status.failed()) {
        // A transaction that cannot be rolled back (lost connection) is of no further use.
        handle->release();
        impl_->handle = nullptr;
        impl_->ended();
        status.check("rollback");
    }
    // Reached only after a successful rollback, which has already released the interface.
    impl_->handle = nullptr;
    impl_->ended();
}

// The handle is kept, so the transaction stays active and can be used at once without another
// start(). The same holds for rollbackRetaining().
void Transaction::commitRetaining() {
    Status status;
    activeHandle(impl_.get())->commitRetaining(status.get());
    status.check("commit retaining");
    impl_->ended();
}

void Transaction::rollbackRetaining() {
    Status status;
    activeHandle(impl_.get())->rollbackRetaining(status.get());
    status.check("rollback retaining");
    impl_->ended();
}

// ---------------------------------------------------------------------------------------------
// Database

IAttachment* Database::Impl::checkedAttachment() const {
    if (!attachment) detail::fail(QStringLiteral("Not connected to a database"));
    return attachment;
}

// impl_ has to exist before the working transaction is made, since that registers itself in it.
// The transaction is started by connect(), not here.
Database::Database() : impl_(std::make_unique<Impl>()) {
    work_ = std::make_unique<Transaction>(*this, TransactionOptions{});
}

// The order matters: disconnect() ends the work while the attachment is still there, and the
// working transaction leaves the set while its owner is valid. Only objects held elsewhere then
// remain, and they lose their owner.
Database::~Database() {
    disconnect();
    work_.reset();
    // Transactions and queries that outlive their database must not reach back into it.
    for (Transaction::Impl* t : impl_->transactions) t->owner = nullptr;
    for (Query::Impl* q : impl_->queries) q->owner = nullptr;
}

bool Database::connected() const { return impl_->attachment != nullptr; }

// Replaces the transaction object, so a reference obtained earlier from work() is no longer valid.
void Database::setWorkOptions(TransactionOptions options) {
    if (connected()) detail::fail(QStringLiteral("The working transaction's options are set before connecting"));
    work_ = std::make_unique<Transaction>(*this, options);
}

// Gives the server part of a connection string, or an empty string for a file of this machine. A
// port stays with the name: "srv/3051:/db/a.fdb" gives "srv/3051".
QString serverOf(const QString& connectionString) {
    const QString s = connectionString.trimmed();
    // Protocol prefixes name their server after "//".
    for (const char* prefix : {"inet://", "inet4://", "inet6://", "wnet://", "xnet://"}) {
        if (s.startsWith(QLatin1String(prefix), Qt::CaseInsensitive)) {
            const QString rest = s.mid(int(qstrlen(prefix)));
            const int slash = rest.indexOf(QLatin1Char('/'));
            const QString server = slash < 0 ? rest : rest.left(slash);
            return server.isEmpty() ? QStringLiteral("localhost") : server;
        }
    }
    // "\\server\path" names a Windows server; "server:path" and "server/port:path" a TCP one.
    // A path that starts with "/" (or a drive letter before its colon) is a file of this machine.
    if (s.startsWith(QLatin1String("\\\\"))) {
        // The search starts behind the two leading backslashes: in "\\srv\c" it finds position 5,
        // and three characters from position 2 give "srv".
        const int end = s.indexOf(QLatin1Char('\\'), 2);
        return end < 0 ? s.mid(2) : s.mid(2, end - 2);
    }
    if (s.startsWith(QLatin1Char('/'))) return QString();
    const int colon = s.indexOf(QLatin1Char(':'));
    // No colon gives -1 and "C:\a.fdb" gives 1, both local; "ab:/x" gives 2 and the server "ab". A
    // server name of one letter is thus read as a drive.
    if (colon <= 1) return QString();
    return s.left(colon);
}

Transaction& Database::work() { return *work_; }

namespace {

void fillConnectionDpb(Xpb& dpb, const QString& user, const QString& password, const QString& name,
                       int connectTimeout) {
    // File names and strings of the block are UTF-8; text travels as UTF-8 whatever the
    // database's own character set, and the server transliterates.
    dpb.tag(isc_dpb_utf8_filename);
    // An empty user or password is left out of the block rather than sent as an empty string.
    if (!user.isEmpty()) dpb.string(isc_dpb_user_name, user);
    if (!password.isEmpty()) dpb.string(isc_dpb_password, password);
    dpb.string(isc_dpb_lc_ctype, QStringLiteral("UTF8"));
    // The providers are chosen per attachment: a plain path goes to the embedded engine alone
    // (never handed on to whatever server listens on the default port), a server's path to the
    // remote provider alone, with a limit on the wait for the server.
    const QString server = serverOf(name);
    if (server.isEmpty()) {
        dpb.string(isc_dpb_config, QStringLiteral("Providers=Engine12"));
    } else {
        dpb.string(isc_dpb_config, QStringLiteral("Providers=Remote"));
        // The floor of one second is used again in attachError(), so the limit set here and the
        // one measured there agree.
        dpb.integer(isc_dpb_connect_timeout, std::max(1, connectTimeout));
    }
}

// An attachment that failed: the server's text, and for a server that did not answer in time
// a sentence that names it.
Error attachError(Status& status, const QByteArray& path, const QString& name, int connectTimeout,
                  std::chrono::steady_clock::time_point started) {
    Error error = status.error(path.constData());
    const QString server = serverOf(name);
    if (server.isEmpty()) return error;
    const bool network = error.hasCode(isc_network_error) || error.hasCode(isc_net_connect_err) ||
                         error.hasCode(isc_net_read_err) || error.hasCode(isc_net_write_err) ||
                         error.hasCode(isc_conn_lost);
    const auto waited = std::chrono::steady_clock::now() - started;
    // A quick failure without a network code, such as a wrong password, keeps the server's own
    // error. With a limit of 5 s, a connection refused after 0.1 s gets the "cannot connect"
    // sentence, and one that took 5.2 s the "did not answer" sentence.
    if (!network && waited < std::chrono::seconds(std::max(1, connectTimeout))) return error;
    const QString text =
        waited >= std::chrono::seconds(std::max(1, connectTimeout))
            ? QStringLiteral("Serwer bazy danych %1 nie odpowiedział w ciągu %2 s.").arg(server).arg(connectTimeout)
            : QStringLiteral("Nie można połączyć się z serwerem bazy danych %1.").arg(server);
    // The original codes go along, so hasCode() gives the same answers as before.
    return Error(text + QLatin1Char(' ') + error.message(), error.codes(), error.sqlCode());
}

}  // namespace

void Database::connect() {
    if (connected()) detail::fail(QStringLiteral("Already connected to %1").arg(name_));
    if (name_.isEmpty()) detail::fail(QStringLiteral("No database given"));
    Status status;
    Xpb dpb(status, IXpbBuilder::DPB);
    fillConnectionDpb(dpb, user_, password_, name_, connectTimeout_);
    const QByteArray path = name_.toUtf8();
    const unsigned length = dpb.length();
    const unsigned char* buffer = dpb.buffer();
    status.check("connection parameters");
    const auto started = std::chrono::steady_clock::now();
    IAttachment* attachment = detail::provider()->attachDatabase(status.get(), path.constData(), length, buffer);
    if (status.failed()) throw attachError(status, path, name_, connectTimeout_, started);
    // Stored before the start, because start() looks for the attachment here. If the start fails,
    // the attachment is dropped again, so the caller does not get a connection without its working
    // transaction.
    impl_->attachment = attachment;
    try {
        work_->start();
    } catch (...) {
        disconnect();
        throw;
    }
}

namespace {

// Drops everything that lives on the attachment: prepared statements first, then transactions.
void releaseChildren(Database::Impl* impl) noexcept {
    // generatorValue() prepares a query only when the cache lacks it, so entries must not survive
    // into the next connection.
    impl->generators.clear();
    for (Query::Impl* q : impl->queries) q->unprepare();
    for (Transaction::Impl* t : impl->transactions) t->abandon();
}

}  // namespace

// Does nothing when not connected, so it can be called repeatedly. Work not committed is rolled
// back. The transaction objects remain and can be started again after the next connect().
void Database::disconnect() {
    if (!impl_->attachment) return;
    releaseChildren(impl_.get());
    Status status;
    impl_->attachment->detach(status.get());
    if (status.failed()) impl_->attachment->release();
    impl_->attachment = nullptr;
}

// Breaks the connection so that a call waiting for the server comes back with an error. The
// attachment stays set: connected() still says true, and disconnect() is still needed to clean up.
void Database::abort() noexcept {
    IAttachment* attachment = impl_->attachment;
    if (!attachment) return;
    Status status;
    attachment->cancelOperation(status.get(), fb_cancel_abort);
}

void Database::execute(const QString& sql) {
    Query q(*this);
    q.prepare(sql);
    q.execute();
}

// Advances the generator by the step and returns the new value; a step of 0 only reads it. The
// name becomes part of the SQL text, as a parameter cannot stand for it, hence the check against a
// plain identifier.
int64_t Database::generatorValue(const QString& generator, int64_t step) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]*$"));
    if (!plain.match(generator).hasMatch())
        detail::fail(QStringLiteral("Not a generator name: \"%1\"").arg(generator));
    impl_->checkedAttachment();
    // Unquoted names are folded to upper case by the server, so "gen_x" and "GEN_X" share one
    // cached query.
    const QString key = generator.toUpper();
    auto it = impl_->generators.find(key);
    if (it == impl_->generators.end()) {
        auto q = std::make_unique<Query>(*this);
        q->prepare(QStringLiteral("select gen_id(%1, cast(:STEP as bigint)) from rdb$database").arg(key));
        // Added only after the prepare, so a generator that does not exist throws and leaves no
        // entry behind.
        it = impl_->generators.emplace(key, std::move(q)).first;
    }
    Query& q = *it->second;
    q.bind(QStringLiteral("STEP"), Value(step));
    q.execute();
    if (!q.next()) detail::fail(QStringLiteral("gen_id returned no row"));
    const int64_t value = q.field(0).toInt();
    // Ends the result but keeps the prepared query in the cache for the next call.
    q.close();
    return value;
}

// The character set name is checked before the current connection is dropped, so a bad name leaves
// that connection open. A failure later on leaves the object disconnected, with its former
// database name.
void Database::create(const QString& connectionString, const QString& charset, int pageSize) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));
    if (!plain.match(charset).hasMatch())
        detail::fail(QStringLiteral("Not a character set name: \"%1\"").arg(charset));
    disconnect();
    Status status;
    Xpb dpb(status, IXpbBuilder::DPB);
    fillConnectionDpb(dpb, user_, password_, connectionString, connectTimeout_);
    dpb.integer(isc_dpb_page_size, pageSize);
    dpb.string(isc_dpb_set_db_charset, charset.toUpper());
    dpb.integer(isc_dpb_sql_dialect, 3);
    const QByteArray path = connectionString.toUtf8();
    const unsigned length = dpb.length();
    const unsigned char* buffer = dpb.buffer();
    status.check("connection parameters");
    const auto started = std::chrono::steady_clock::now();
    IAttachment* attachment = detail::provider()->createDatabase(status.get(), path.constData(), length, buffer);
    if (status.failed()) throw attachError(status, path, connectionString, connectTimeout_, started);
    impl_->attachment = attachment;
    name_ = connectionString;
    try {
        work_->start();
    } catch (...) {
        disconnect();
        throw;
    }
}

// Ends disconnected either way. Statements and transactions go first, because they live on the
// attachment. When the drop fails, the error is taken before disconnect() detaches from the
// database that still exists.
void Database::drop() {
    IAttachment* attachment = impl_->checkedAttachment();
    releaseChildren(impl_.get());
    Status status;
    attachment->dropDatabase(status.get());
    if (status.failed()) {
        Error error = status.error("drop database");
        disconnect();
        throw error;
    }
    impl_->attachment = nullptr;  // released by a successful drop
}

}  // namespace fb
