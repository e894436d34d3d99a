// Prepared statements: binding Values into the server's input message and reading Values out of
// the output message.
#include "platform/fb/fb_p.h"

#include <algorithm>
#include <cstring>
#include <limits>

using namespace Firebird;

namespace fb {

using detail::fail;
using detail::Status;

namespace {

constexpr unsigned kCharsetOctets = 1;
constexpr unsigned kMaxSegment = 65535;
constexpr unsigned kMaxVarchar = 32765;

// Reads the layout of a message, one FieldInfo per column or parameter in the server's order. A
// null meta gives an empty list. The status is checked once per field, so a failure part way
// throws and no half-filled list gets out.
std::vector<FieldInfo> describe(IMessageMetadata* meta, Status& status) {
    std::vector<FieldInfo> fields;
    if (!meta) return fields;
    const unsigned count = meta->getCount(status.get());
    status.check("metadata");
    fields.resize(count);
    for (unsigned i = 0; i < count; ++i) {
        FieldInfo& f = fields[i];
        // The low bit of an SQL type code marks a nullable field. It is cleared so that the
        // switches in execute() and field() can compare with the plain constants: 449 becomes 448,
        // SQL_VARYING.
        f.type = meta->getType(status.get(), i) & ~1u;
        f.subType = meta->getSubType(status.get(), i);
        f.length = meta->getLength(status.get(), i);
        f.scale = meta->getScale(status.get(), i);
        f.charset = meta->getCharSet(status.get(), i);
        f.offset = meta->getOffset(status.get(), i);
        f.nullOffset = meta->getNullOffset(status.get(), i);
        const char* alias = meta->getAlias(status.get(), i);
        f.alias = QString::fromUtf8(alias ? alias : "");
        status.check("metadata");
    }
    return fields;
}

// Allocates a zeroed message of at least the length the metadata asks for. The elements are
// int64_t so that the start is aligned for 8-byte fields. The length is rounded up and one element
// added: 20 bytes give 27 / 8 + 1 = 4 elements, and a length of 0 still gives one, so data()
// points at something.
std::vector<int64_t> messageBuffer(IMessageMetadata* meta, Status& status) {
    if (!meta) return {};
    const unsigned length = meta->getMessageLength(status.get());
    status.check("metadata");
    return std::vector<int64_t>((length + sizeof(int64_t) - 1) / sizeof(int64_t) + 1, 0);
}

// Takes the pointer by reference and clears it, so a second call on the same member does nothing.
void releaseMeta(IMessageMetadata*& meta) {
    if (meta) meta->release();
    meta = nullptr;
}

bool isText(unsigned type) { return type == SQL_TEXT || type == SQL_VARYING; }

// The bytes a value sends to a text parameter: blob bytes as they are, anything else as UTF-8.
QByteArray textBytes(const Value& v) { return v.kind() == Value::Kind::Blob ? v.toBytes() : v.toString().toUtf8(); }

// A blob handle that is closed (reading) or cancelled (writing, on an error) at the end.
class BlobHandle {
public:
    explicit BlobHandle(IBlob* blob, bool cancelOnError) : blob_(blob), cancel_(cancelOnError) {}
    ~BlobHandle() {
        if (!blob_) return;
        Status status;
        if (cancel_)
            blob_->cancel(status.get());
        else
            blob_->close(status.get());
        // A successful close or cancel also gives up the interface, so release() is left for the
        // failure case; calling it after a success would release twice.
        if (status.failed()) blob_->release();
    }
    BlobHandle(const BlobHandle&) = delete;
    BlobHandle& operator=(const BlobHandle&) = delete;
    IBlob* get() const { return blob_; }
    // Closes with the error reported, which the destructor can't do. blob_ is cleared only after
    // the check: if closing fails, the destructor still has the handle to dispose of.
    void close(Status& status) {
        blob_->close(status.get());
        status.check("blob");
        blob_ = nullptr;
    }

private:
    IBlob* blob_;
    bool cancel_;
};

// Stores the bytes as a new blob of the transaction and returns its id, which createBlob fills in.
// The handle is wrapped before the status check; a failed create leaves it null and the destructor
// skips it. If a segment fails, the destructor cancels the unfinished blob. Empty bytes skip the
// loop and give an empty blob, not NULL.
ISC_QUAD writeBlob(IAttachment* attachment, ITransaction* transaction, const QByteArray& bytes) {
    Status status;
    ISC_QUAD id{};
    BlobHandle blob(attachment->createBlob(status.get(), transaction, &id, 0, nullptr), true);
    status.check("create blob");
    // One segment holds at most kMaxSegment bytes, so longer data is cut: 150000 bytes go as
    // 65535, 65535 and 18930.
    for (qsizetype pos = 0; pos < bytes.size(); pos += kMaxSegment) {
        const unsigned n = static_cast<unsigned>(std::min<qsizetype>(kMaxSegment, bytes.size() - pos));
        blob.get()->putSegment(status.get(), n, bytes.constData() + pos);
        status.check("write blob");
    }
    blob.close(status);
    return id;
}

// Reads a whole blob into memory. It needs a transaction that can see the blob, which is why
// execute() keeps its handle in rowTransaction for field().
QByteArray readBlob(IAttachment* attachment, ITransaction* transaction, ISC_QUAD id) {
    Status status;
    BlobHandle blob(attachment->openBlob(status.get(), transaction, &id, 0, nullptr), false);
    status.check("open blob");

    QByteArray bytes;
    const unsigned char items[] = {isc_info_blob_total_length};
    unsigned char info[32] = {};
    blob.get()->getInfo(status.get(), sizeof items, items, sizeof info, info);
    // The reply is the item code, a two-byte length and then the value of that length. The total
    // only serves to reserve memory; when the reply is something else, the loop below still reads
    // to the end and the array grows as it goes.
    if (!status.failed() && info[0] == isc_info_blob_total_length) {
        const int len = isc_vax_integer(reinterpret_cast<const char*>(info + 1), 2);
        const ISC_LONG total = isc_vax_integer(reinterpret_cast<const char*>(info + 3), static_cast<short>(len));
        if (total > 0) bytes.reserve(total);
    }

    std::vector<char> buffer(kMaxSegment);
    for (;;) {
        unsigned got = 0;
        const int rc = blob.get()->getSegment(status.get(), kMaxSegment, buffer.data(), &got);
        // The end of the blob is a result code, not an error, so it is tested before the status.
        if (rc == IStatus::RESULT_NO_DATA) break;
        status.check("read blob");
        bytes.append(buffer.data(), got);
    }
    blob.close(status);
    return bytes;
}

// Views the bytes at an offset of a message as a T. Nothing is bounds-checked: the offset must
// come from the same metadata that sized the buffer, so a field list and its buffer have to be
// replaced together.
template <typename T>
T& at(std::vector<int64_t>& buffer, unsigned offset) {
    return *reinterpret_cast<T*>(reinterpret_cast<unsigned char*>(buffer.data()) + offset);
}

template <typename T>
const T& at(const std::vector<int64_t>& buffer, unsigned offset) {
    return *reinterpret_cast<const T*>(reinterpret_cast<const unsigned char*>(buffer.data()) + offset);
}

// Refuses years outside 1 to 9999. An invalid QDate has year 0 and is refused by the same test.
ISC_DATE encodeDate(const QDate& d) {
    if (d.year() < 1 || d.year() > 9999) fail(QStringLiteral("Date out of range: %1").arg(d.toString(Qt::ISODate)));
    return detail::util()->encodeDate(d.year(), d.month(), d.day());
}

// The server counts fractions of a second in ten-thousandths, hence the factor: 250 ms is sent as
// 2500.
ISC_TIME encodeTime(const QTime& t) {
    return detail::util()->encodeTime(t.hour(), t.minute(), t.second(), t.msec() * 10);
}

QDate decodeDate(ISC_DATE d) {
    unsigned y = 0, m = 0, day = 0;
    detail::util()->decodeDate(d, &y, &m, &day);
    return QDate(static_cast<int>(y), static_cast<int>(m), static_cast<int>(day));
}

QTime decodeTime(ISC_TIME t) {
    unsigned h = 0, m = 0, s = 0, frac = 0;
    detail::util()->decodeTime(t, &h, &m, &s, &frac);
    // The reverse of encodeTime, except that the digit below a millisecond is dropped: 1239
    // ten-thousandths become 123 ms.
    return QTime(static_cast<int>(h), static_cast<int>(m), static_cast<int>(s), static_cast<int>(frac / 10));
}

// Writes an exact numeric of the parameter's scale; doubles are rounded to that scale directly.
void writeScaled(std::vector<int64_t>& buf, const FieldInfo& f, const Value& v) {
    // The server gives the scale as a negative power of ten: a NUMERIC(9,2) has scale -2, so
    // decimals is 2 and 12.5 is sent as 1250 units.
    const int decimals = -f.scale;
    const Decimal d = v.kind() == Value::Kind::Double ? Decimal::fromDouble(v.toDouble(), decimals)
                                                      : v.toDecimal().rescaled(decimals);
    const int64_t units = d.units();
    switch (f.type) {
    case SQL_SHORT:
        // The range applies to the scaled units, not to the value as the user sees it: 400 for a
        // smallint of scale -2 means 40000 units, above 32767, and fails. Without the test the
        // cast would store a different number.
        if (units < std::numeric_limits<int16_t>::min() || units > std::numeric_limits<int16_t>::max())
            fail(QStringLiteral("Value %1 out of range of a smallint").arg(d.toString()));
        at<int16_t>(buf, f.offset) = static_cast<int16_t>(units);
        break;
    case SQL_LONG:
        if (units < std::numeric_limits<int32_t>::min() || units > std::numeric_limits<int32_t>::max())
            fail(QStringLiteral("Value %1 out of range of an integer").arg(d.toString()));
        at<int32_t>(buf, f.offset) = static_cast<int32_t>(units);
        break;
    default: at<int64_t>(buf, f.offset) = units; break;
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Query::Impl

void Query::Impl::closeCursor() noexcept {
    // Ends the current result but keeps the statement and its bindings, so execute() can run
    // again. As with blobs, a successful close gives up the interface. The flags and the cache go
    // too, even without a cursor, because a singleton row has none.
    if (cursor) {
        Status status;
        cursor->close(status.get());
        if (status.failed()) cursor->release();
        cursor = nullptr;
    }
    rowValid = false;
    singletonRow = false;
    rowCache.clear();
}

// Brings the query back to the state before prepare(): the cursor goes first, then the metadata,
// then the statement it all came from. Each pointer is cleared, so repeated calls are harmless and
// prepare() can use it to clean up after a failure at any step.
void Query::Impl::unprepare() noexcept {
    closeCursor();
    // input may be the same pointer as serverInput (see adaptInput), with one reference between
    // them. It must be compared before serverInput is released and cleared.
    if (input != serverInput) releaseMeta(input);
    input = nullptr;
    releaseMeta(serverInput);
    releaseMeta(output);
    if (statement) {
        Status status;
        statement->free(status.get());
        if (status.failed()) statement->release();
        statement = nullptr;
    }
    inFields.clear();
    outFields.clear();
    inBuffer.clear();
    outBuffer.clear();
    fieldIndex.clear();
}

// Builds the message layout that execute() fills. Text parameters become VARYING, at least as long
// as minLengths asks at their position; a missing entry counts as 0. It starts from serverInput
// each time, not from the last adapted layout, so a width that is to be kept must be passed in
// again.
void Query::Impl::adaptInput(const std::vector<unsigned>& minLengths, Status& status) {
    const std::vector<FieldInfo> server = describe(serverInput, status);
    const bool anyText = std::any_of(server.begin(), server.end(), [](const FieldInfo& f) { return isText(f.type); });
    IMessageMetadata* adapted = serverInput;
    if (anyText) {
        detail::Releaser<IMetadataBuilder> builder(serverInput->getBuilder(status.get()));
        status.check("input metadata");
        for (unsigned i = 0; i < server.size(); ++i) {
            if (!isText(server[i].type)) continue;
            builder.ptr->setType(status.get(), i, SQL_VARYING);
            // The server's length is the lower bound: with 10 bytes described, a minimum of 25
            // gives 25 and a minimum of 4 gives 10.
            builder.ptr->setLength(status.get(), i, std::max(server[i].length, i < minLengths.size() ? minLengths[i] : 0u));
            status.check("input metadata");
        }
        adapted = builder.ptr->getMetadata(status.get());
        status.check("input metadata");
    }
    // The old layout is released only once the new one is built, so an error above leaves input as
    // it was.
    if (input && input != serverInput) input->release();
    input = adapted;  // owned apart from serverInput only when it differs
    // A changed length moves the offsets of the fields after it, so the field list and the buffer
    // are rebuilt with it. The new buffer is zeroed: values written before this call are lost.
    inFields = describe(input, status);
    inBuffer = messageBuffer(input, status);
}

// ---------------------------------------------------------------------------------------------
// Query

Query::Query(Database& db) : db_(db), tr_(nullptr), impl_(std::make_unique<Impl>()) {
    // The query enters itself in the connection's set of queries and the destructor takes it out.
    // With tr_ null, prepare() and execute() each ask the database for its working transaction at
    // the time of the call.
    impl_->owner = db.impl();
    impl_->owner->queries.insert(impl_.get());
}

Query::Query(Database& db, Transaction& transaction) : Query(db) { tr_ = &transaction; }

Query::Query(Database& db, const QString& sql) : Query(db) { prepare(sql); }

Query::Query(Database& db, Transaction& transaction, const QString& sql) : Query(db, transaction) { prepare(sql); }

// The server objects are freed before the query leaves the connection's set. A null owner means
// there is no set left to leave.
Query::~Query() {
    impl_->unprepare();
    if (impl_->owner) impl_->owner->queries.erase(impl_.get());
}

namespace {
// Gives the connection of a query or throws when owner has been cleared. Called before the
// connection is used, as a Query may outlive it.
Database::Impl* liveOwner(Query::Impl* impl) {
    if (!impl->owner) fail(QStringLiteral("The database of this query is gone"));
    return impl->owner;
}
}  // namespace

// Replaces whatever was prepared before. The old statement is dropped first, so when this throws
// the query is left unprepared and execute() refuses to run, instead of running the former SQL.
// Bindings don't survive a new prepare().
void Query::prepare(const QString& sql) {
    impl_->unprepare();
    sql_.clear();
    IAttachment* attachment = liveOwner(impl_.get())->checkedAttachment();

    ParsedSql parsed = parseNamedParameters(sql);
    if (parsed.markers.contains(QString()))
        fail(QStringLiteral("Use :NAME parameters instead of '?' markers: %1").arg(sql));
    QStringList names;
    std::vector<int> markerName;
    // The server knows parameters by position, the caller by name. A name used twice gets one
    // value and two markers: with :A, :B, :A names is [A, B] and markerName is [0, 1, 0].
    for (const QString& m : parsed.markers) {
        qsizetype idx = names.indexOf(m);
        if (idx < 0) {
            idx = names.size();
            names.append(m);
        }
        markerName.push_back(static_cast<int>(idx));
    }

    Transaction* tr = tr_ ? tr_ : &db_.work();
    ITransaction* handle = tr->impl()->handle;
    // A transaction of the query's own that has not started lends no handle, so the active working
    // transaction's is used for preparing. The handle may still be null here; execute() is
    // stricter and requires the query's transaction to be active.
    if (!handle && db_.work().active()) handle = db_.work().impl()->handle;

    Status status;
    const QByteArray text = parsed.text.toUtf8();
    IStatement* statement = attachment->prepare(status.get(), handle, text.size(), text.constData(),
                                                SQL_DIALECT_CURRENT, IStatement::PREPARE_PREFETCH_METADATA);
    if (status.failed()) throw status.error();
    // Stored before the try block, so that unprepare() in the handler can free it.
    impl_->statement = statement;
    try {
        // COMMIT, ROLLBACK or SET TRANSACTION through a statement would end or start a
        // transaction behind the back of its Transaction object.
        const unsigned type = statement->getType(status.get());
        status.check("statement type");
        if (type == isc_info_sql_stmt_start_trans || type == isc_info_sql_stmt_commit ||
            type == isc_info_sql_stmt_rollback)
            fail(QStringLiteral("Transactions are controlled through fb::Transaction, not by statement: %1").arg(sql));
        // Everything but a plain select counts as a write, procedure calls included. execute()
        // adds these to the transaction's count, which WriteGuard uses to notice writes after its
        // last commit.
        impl_->writes = type != isc_info_sql_stmt_select;
        impl_->serverInput = statement->getInputMetadata(status.get());
        status.check("input metadata");
        impl_->output = statement->getOutputMetadata(status.get());
        status.check("output metadata");
        impl_->adaptInput({}, status);
        impl_->outFields = describe(impl_->output, status);
        // Values are matched to parameters by position alone. If the counts differed, markerName
        // would be read past its end or values would land in the wrong parameters.
        if (static_cast<qsizetype>(impl_->inFields.size()) != parsed.markers.size())
            fail(QStringLiteral("The server sees %1 parameters, the text has %2: %3")
                     .arg(impl_->inFields.size())
                     .arg(parsed.markers.size())
                     .arg(sql));
        impl_->outBuffer = messageBuffer(impl_->output, status);
        // emplace keeps the first entry, so of two columns with the same alias the name finds the
        // first; the other is reached by its index.
        for (size_t i = 0; i < impl_->outFields.size(); ++i)
            impl_->fieldIndex.emplace(impl_->outFields[i].alias.toUpper(), static_cast<int>(i));
    } catch (...) {
        impl_->unprepare();
        throw;
    }
    // The names and values are taken over only now that nothing on the server side can fail any
    // more. All values start as default Values, the same that field() gives for NULL.
    impl_->parsed = std::move(parsed);
    impl_->names = std::move(names);
    impl_->markerName = std::move(markerName);
    impl_->values.assign(impl_->names.size(), Value());
    sql_ = sql;
}

QStringList Query::paramNames() const { return impl_->names; }

// Accepts the name in any case, with or without the leading colon. The value is only kept here; it
// is converted and range-checked in execute(), when the parameter's type is applied. It stays
// bound over several executions until it is bound again, cleared or prepare() runs.
Query& Query::bind(const QString& name, const Value& value) {
    QString key = name.toUpper();
    if (key.startsWith(u':')) key.remove(0, 1);
    const qsizetype idx = impl_->names.indexOf(key);
    if (idx < 0) fail(QStringLiteral("Unknown parameter :%1 in %2").arg(key, sql_));
    impl_->values[idx] = value;
    return *this;
}

// The names stay known; a parameter not bound again before execute() is sent as NULL.
void Query::clearBindings() { std::fill(impl_->values.begin(), impl_->values.end(), Value()); }

// Runs in three passes: measure the texts and widen the layout if one doesn't fit, write the
// values into the message, then open a cursor or execute. The widening must come before the
// writing because it replaces the buffer and the offsets. Rows are not fetched here but by next().
void Query::execute() {
    Impl& d = *impl_;
    if (!d.statement) fail(QStringLiteral("The statement is not prepared"));
    IAttachment* attachment = liveOwner(&d)->checkedAttachment();
    Transaction* tr = tr_ ? tr_ : &db_.work();
    ITransaction* handle = tr->impl()->handle;
    if (!handle) fail(QStringLiteral("The transaction is not active"));
    // A result still open from the previous run is dropped before the statement is used again. The
    // checks above come first, so a refused call leaves that result in place.
    d.closeCursor();

    Status status;
    const size_t count = d.inFields.size();

    // Text longer than the parameter's description goes as a wider varchar, so that the server
    // itself reports the truncation, with its own text and codes, as for any other value.
    std::vector<QByteArray> texts(count);
    std::vector<unsigned> needed(count, 0);
    bool widen = false;
    for (size_t i = 0; i < count; ++i) {
        const Value& v = d.values[d.markerName[i]];
        if (!isText(d.inFields[i].type) || v.isNull()) continue;
        texts[i] = textBytes(v);
        // Lengths are in bytes, not characters: "łódź" has 4 letters but needs 7 bytes in UTF-8.
        needed[i] = static_cast<unsigned>(texts[i].size());
        if (needed[i] > d.inFields[i].length) {
            if (needed[i] > kMaxVarchar)
                fail(QStringLiteral("Text of %1 bytes is too long for parameter :%2")
                         .arg(needed[i])
                         .arg(d.names[d.markerName[i]]));
            widen = true;
        }
        // Raised to the present length so that widening one parameter doesn't narrow another: with
        // lengths 10 and 20 and texts of 25 and 5 bytes, adaptInput gets 25 and 20.
        needed[i] = std::max(needed[i], d.inFields[i].length);
    }
    if (widen) d.adaptInput(needed, status);

    std::vector<int64_t>& buf = d.inBuffer;
    for (size_t i = 0; i < count; ++i) {
        const FieldInfo& f = d.inFields[i];
        const Value& v = d.values[d.markerName[i]];
        // The indicator is written on each run, for values too: the buffer is reused, and a -1
        // left by an earlier NULL would hide the new value.
        at<int16_t>(buf, f.nullOffset) = v.isNull() ? -1 : 0;
        if (v.isNull()) continue;
        try {
            switch (f.type) {
            case SQL_VARYING: {  // CHAR parameters are sent as VARCHAR too (adaptInput)
                const QByteArray& bytes = texts[i];
                // A VARYING field is a two-byte length followed by the bytes, without a
                // terminator. The length fits because the first pass has made room for the text or
                // thrown.
                at<uint16_t>(buf, f.offset) = static_cast<uint16_t>(bytes.size());
                std::memcpy(&at<unsigned char>(buf, f.offset + 2), bytes.constData(), bytes.size());
                break;
            }
            case SQL_SHORT:
            case SQL_LONG:
            case SQL_INT64: writeScaled(buf, f, v); break;
            case SQL_FLOAT: at<float>(buf, f.offset) = static_cast<float>(v.toDouble()); break;
            case SQL_DOUBLE:
            case SQL_D_FLOAT: at<double>(buf, f.offset) = v.toDouble(); break;
            case SQL_TYPE_DATE: at<ISC_DATE>(buf, f.offset) = encodeDate(v.toDate()); break;
            case SQL_TYPE_TIME: at<ISC_TIME>(buf, f.offset) = encodeTime(v.toTime()); break;
            case SQL_TIMESTAMP: {
                QDateTime dt = v.toDateTime();
                // The timestamp field carries no time zone, and field() reads it back as local
                // time. A UTC value is therefore converted first: 12:00 UTC is sent as 14:00 where
                // local time is two hours ahead.
                if (dt.timeSpec() != Qt::LocalTime) dt = dt.toLocalTime();
                ISC_TIMESTAMP& ts = at<ISC_TIMESTAMP>(buf, f.offset);
                ts.timestamp_date = encodeDate(dt.date());
                ts.timestamp_time = encodeTime(dt.time());
                break;
            }
            // Only the blob's id goes into the message. The blob itself is created at once, in the
            // transaction the statement runs in; a name used by two markers creates two blobs.
            case SQL_BLOB: at<ISC_QUAD>(buf, f.offset) = writeBlob(attachment, handle, v.toBytes()); break;
            case SQL_BOOLEAN: at<FB_BOOLEAN>(buf, f.offset) = v.toBool() ? FB_TRUE : FB_FALSE; break;
            case SQL_NULL: break;  // "? is null": only the indicator matters
            default: fail(QStringLiteral("Unsupported parameter type %1").arg(f.type));
            }
        } catch (const Error& e) {
            // Adds the parameter's name to the message and passes the codes on, so callers that
            // test them see the same error as without the wrapping.
            throw Error(QStringLiteral("Parameter :%1: %2").arg(d.names[d.markerName[i]], e.message()), e.codes(),
                        e.sqlCode());
        } catch (const std::exception& e) {
            throw Error(QStringLiteral("Parameter :%1: %2").arg(d.names[d.markerName[i]], QString::fromUtf8(e.what())));
        }
    }

    // A statement without parameters gets null for both the data and the metadata.
    void* inData = count ? buf.data() : nullptr;
    IMessageMetadata* inMeta = count ? d.input : nullptr;
    const unsigned flags = d.statement->getFlags(status.get());
    status.check();
    // Counted before it runs: a write that fails half way is still one to undo.
    if (d.writes) ++tr->impl()->writes;
    // The server says whether the statement yields a cursor. If not, it runs to its end here, and
    // its output, if it has any, is one row written straight into outBuffer.
    if (flags & IStatement::FLAG_HAS_CURSOR) {
        IResultSet* cursor = d.statement->openCursor(status.get(), handle, inMeta, inData, d.output, 0);
        if (status.failed()) throw status.error();
        d.cursor = cursor;
    } else {
        const bool hasOutput = !d.outFields.empty();
        d.statement->execute(status.get(), handle, inMeta, inData, hasOutput ? d.output : nullptr,
                             hasOutput ? d.outBuffer.data() : nullptr);
        if (status.failed()) throw status.error();
        d.singletonRow = hasOutput;  // EXECUTE PROCEDURE, INSERT ... RETURNING
    }
    // field() may read a blob of this row much later, and needs the transaction the row came from.
    d.rowTransaction = handle;
}

// Moves to the next row of a cursor, or hands out the single row of a statement without one. The
// cache is emptied first because its values belong to the row being left.
bool Query::next() {
    Impl& d = *impl_;
    d.rowCache.clear();
    if (d.cursor) {
        Status status;
        const int rc = d.cursor->fetchNext(status.get(), d.outBuffer.data());
        if (rc == IStatus::RESULT_OK) {
            d.rowValid = true;
            // One empty slot per column, meaning "not decoded yet". A column that is NULL gets a
            // filled slot once it has been read.
            d.rowCache.assign(d.outFields.size(), std::nullopt);
            return true;
        }
        d.rowValid = false;
        if (rc == IStatus::RESULT_NO_DATA) {
            // The cursor is closed as soon as the rows run out, so a caller that loops to the end
            // needn't call close(), and a further next() just returns false.
            d.closeCursor();
            return false;
        }
        Error error = status.error();
        // After a failed fetch the cursor is given up before the error is thrown: the query can be
        // executed again, and next() without that returns false.
        d.closeCursor();
        throw error;
    }
    if (d.singletonRow) {
        // The flag is cleared so that the row is given once; the next call falls through to the
        // end and invalidates it.
        d.singletonRow = false;
        d.rowValid = true;
        d.rowCache.assign(d.outFields.size(), std::nullopt);
        return true;
    }
    d.rowValid = false;
    return false;
}

Query& Query::open(const QString& sql) {
    prepare(sql);
    execute();
    return *this;
}

void Query::close() { impl_->closeCursor(); }

// rowValid is needed for a singleton row already taken by next(), when there is neither a cursor
// nor a waiting row.
bool Query::isOpen() const { return impl_->cursor != nullptr || impl_->singletonRow || impl_->rowValid; }

int Query::fieldCount() const { return static_cast<int>(impl_->outFields.size()); }

QString Query::fieldName(int index) const {
    if (index < 0 || index >= fieldCount()) fail(QStringLiteral("No column %1 in %2").arg(index).arg(sql_));
    return impl_->outFields[index].alias;
}

// Returns -1 for an unknown name where field() throws, so it can be used to ask whether a column
// exists.
int Query::fieldIndex(const QString& name) const {
    auto it = impl_->fieldIndex.find(name.toUpper());
    return it == impl_->fieldIndex.end() ? -1 : it->second;
}

Value Query::field(const QString& name) const {
    const int index = fieldIndex(name);
    if (index < 0) fail(QStringLiteral("No column %1 in %2").arg(name, sql_));
    return field(index);
}

// Decodes a column of the current row from outBuffer on first use and keeps the result in the
// cache. NULL comes back as a default Value. The texts and bytes are copied, so a returned value
// stays good after the next fetch overwrites the buffer.
Value Query::field(int index) const {
    const Impl& d = *impl_;
    if (index < 0 || index >= fieldCount()) fail(QStringLiteral("No column %1 in %2").arg(index).arg(sql_));
    if (!d.rowValid) fail(QStringLiteral("No current row in %1").arg(sql_));
    // Spares repeated decoding, above all a second trip to the server for a blob.
    if (d.rowCache[index]) return *d.rowCache[index];

    const FieldInfo& f = d.outFields[index];
    const std::vector<int64_t>& buf = d.outBuffer;
    Value v;
    if (at<int16_t>(buf, f.nullOffset) == 0) {
        switch (f.type) {
        case SQL_TEXT:
        case SQL_VARYING: {
            const char* p = &at<char>(buf, f.type == SQL_TEXT ? f.offset : f.offset + 2);
            qsizetype n = f.type == SQL_TEXT ? f.length : at<uint16_t>(buf, f.offset);
            // Binary columns keep their trailing blanks, which are data there, and are not decoded
            // as UTF-8.
            if (f.charset == kCharsetOctets) {
                v = Value::blob(QByteArray(p, n));
            } else {
                // CHAR columns come padded with blanks to their full byte length.
                if (f.type == SQL_TEXT)
                    while (n > 0 && p[n - 1] == ' ') --n;
                v = Value(QString::fromUtf8(p, n));
            }
            break;
        }
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64: {
            const int64_t units = f.type == SQL_SHORT  ? at<int16_t>(buf, f.offset)
                                  : f.type == SQL_LONG ? at<int32_t>(buf, f.offset)
                                                       : at<int64_t>(buf, f.offset);
            // With a scale the units become a Decimal: 1250 at scale -2 is 12.50. Without one the
            // value stays a plain integer.
            v = f.scale < 0 ? Value(Decimal(units, -f.scale)) : Value(units);
            break;
        }
        case SQL_FLOAT: v = Value(static_cast<double>(at<float>(buf, f.offset))); break;
        case SQL_DOUBLE:
        case SQL_D_FLOAT: v = Value(at<double>(buf, f.offset)); break;
        case SQL_TYPE_DATE: v = Value(decodeDate(at<ISC_DATE>(buf, f.offset))); break;
        case SQL_TYPE_TIME: v = Value(decodeTime(at<ISC_TIME>(buf, f.offset))); break;
        case SQL_TIMESTAMP: {
            const ISC_TIMESTAMP& ts = at<ISC_TIMESTAMP>(buf, f.offset);
            v = Value(QDateTime(decodeDate(ts.timestamp_date), decodeTime(ts.timestamp_time)));
            break;
        }
        case SQL_BLOB: {
            IAttachment* attachment = liveOwner(const_cast<Impl*>(&d))->checkedAttachment();
            // The row holds only the blob's id, so this needs the connection alive and the
            // transaction of execute() still usable, unlike the other types.
            const QByteArray bytes = readBlob(attachment, d.rowTransaction, at<ISC_QUAD>(buf, f.offset));
            // Text blobs arrive in the connection character set, UTF-8.
            if (f.subType == 1 && f.charset != kCharsetOctets)
                v = Value(QString::fromUtf8(bytes));
            else
                v = Value::blob(bytes);
            break;
        }
        case SQL_BOOLEAN: v = Value(at<FB_BOOLEAN>(buf, f.offset) != FB_FALSE); break;
        case SQL_NULL: break;
        default: fail(QStringLiteral("Unsupported column type %1 of %2").arg(f.type).arg(f.alias));
        }
    }
    d.rowCache[index] = v;
    return v;
}

// The count belongs to the statement's last execution; an unprepared query gives 0.
int64_t Query::rowsAffected() const {
    if (!impl_->statement) return 0;
    Status status;
    const ISC_UINT64 n = impl_->statement->getAffectedRecords(status.get());
    status.check();
    return static_cast<int64_t>(n);
}

// Binds and executes; parameters not in params keep what was bound before. The & lets it be called
// only on a named query, as the returned reference would dangle on a temporary.
Query& Query::run(const Params& params) & {
    for (const auto& [name, value] : params) bind(name, value);
    execute();
    return *this;
}

int64_t Query::exec(const Params& params) {
    run(params);
    return rowsAffected();
}

// Returns nullopt when there is no row. The row is copied before close(), which invalidates the
// current one; later rows are not fetched.
std::optional<Row> Query::first(const Params& params) {
    run(params);
    if (!next()) return std::nullopt;
    Row r = row();
    close();
    return r;
}

// No row and a NULL in the first column both give a default Value; first() tells them apart.
Value Query::scalar(const Params& params) {
    run(params);
    if (!next()) return Value();
    Value v = field(0);
    close();
    return v;
}

// Reads every column, so each blob of the row is loaded in full. The Row holds its own values and
// stays usable after the query moves on or is gone.
Row Query::row() const {
    Row r;
    const int count = fieldCount();
    r.values_.reserve(count);
    for (int i = 0; i < count; ++i) {
        r.values_.push_back(field(i));
        r.names_.append(impl_->outFields[i].alias);
    }
    return r;
}

// Row

Value Row::field(int index) const {
    if (index < 0 || index >= fieldCount()) fail(QStringLiteral("No column %1 in the row").arg(index));
    return values_[index];
}

Value Row::field(const QString& name) const {
    // Compares without regard to case and takes the first match, as Query::fieldIndex does for
    // duplicate aliases.
    for (int i = 0; i < fieldCount(); ++i)
        if (names_[i].compare(name, Qt::CaseInsensitive) == 0) return values_[i];
    fail(QStringLiteral("No column %1 in the row").arg(name));
}

// ---------------------------------------------------------------------------------------------

Value scalar(Database& db, const QString& sql, const Params& params) { return Query(db, sql).scalar(params); }

// The temporary Query runs in the working transaction and frees its statement when the call ends;
// the count is returned by value.
int64_t exec(Database& db, const QString& sql, const Params& params) { return Query(db, sql).exec(params); }

std::optional<Row> first(Database& db, const QString& sql, const Params& params) {
    return Query(db, sql).first(params);
}

}  // namespace fb
