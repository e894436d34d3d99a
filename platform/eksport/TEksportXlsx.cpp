/*
 * Builds a workbook with libxlsxwriter from a sheet description and saves it. The formats are made
 * first, then row 0 takes the bands, row 1 the captions and the data starts at row 2. Write errors
 * do not stop the loops: the workbook's owner remembers the first one, and the final close, which
 * produces the file, reports it as an exception.
 */
#include "platform/eksport/TEksportXlsx.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QHash>

#include <xlsxwriter.h>

#include <cerrno>

namespace tavik {

// The text is stored as UTF-8, which Komunikat() decodes again, so Polish letters survive the trip
// through what().
TBladEksportu::TBladEksportu(const QString& komunikat) : std::runtime_error(komunikat.toStdString()) {}

namespace {

// Longest text a spreadsheet cell holds.
constexpr int kNajdluzszyTekst = 32767;

// Integers take the "0" format when their column has none. Bool is not listed, so it goes to the
// text branch and is written as "true" or "false".
bool calkowita(const QVariant& w) {
    switch (w.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

// The spreadsheet's dates count days from 1900-01-01; an earlier date has no serial there (it
// would be written as a negative number, which no spreadsheet shows as a date), so it is
// written as its text.
const QDate PierwszyDzienArkusza(1900, 1, 1);

// The seconds field is fractional, so the milliseconds are added to it: 15 s and 250 ms become
// 15.25.
lxw_datetime czasArkusza(const QDateTime& czas) {
    const QDate d = czas.date();
    const QTime t = czas.time();
    return lxw_datetime{d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second() + t.msec() / 1000.0};
}

// Owns the workbook and closes it exactly once. zamknij() is the normal end and the one that
// reports errors; the destructor closes only a workbook that an exception left open.
class TZeszyt {
public:
    explicit TZeszyt(const QString& plik) : plik_(plik), nazwa_(QFile::encodeName(plik)) {
        lxw_workbook_options opcje{};
        opcje.constant_memory = LXW_FALSE;
        zeszyt_ = workbook_new_opt(nazwa_.constData(), &opcje);
        if (!zeszyt_) blad(LXW_ERROR_MEMORY_MALLOC_FAILED);
    }
    ~TZeszyt() {
        if (zeszyt_) workbook_close(zeszyt_);
    }
    lxw_workbook* operator*() const { return zeszyt_; }

    // Remembers the first failure of a write.
    void sprawdz(lxw_error e) {
        if (e != LXW_NO_ERROR && pierwszyBlad_ == LXW_NO_ERROR) pierwszyBlad_ = e;
    }
    // errno is cleared first and copied straight after the close, so that the reason given comes
    // from this close and not from an earlier or later call. The close frees the workbook even
    // when it fails, hence the pointer is cleared before anything can throw; otherwise the
    // destructor would close it again.
    void zamknij() {
        errno = 0;
        const lxw_error e = workbook_close(zeszyt_);
        bladSystemu_ = errno;
        zeszyt_ = nullptr;
        // A failed write comes before the result of the close: the file may have been saved, but
        // without some of its content, so it is removed.
        if (pierwszyBlad_ != LXW_NO_ERROR) {
            QFile::remove(plik_);
            blad(pierwszyBlad_);
        }
        if (e != LXW_NO_ERROR) blad(e);
    }

private:
    // The reason in Polish; the library's own (English) text only as a detail after it.
    [[noreturn]] void blad(lxw_error e) const {
        throw TBladEksportu(QStringLiteral("Nie można zapisać pliku \"%1\": %2 (%3).")
                                .arg(plik_, przyczyna(e), QString::fromUtf8(lxw_strerror(e)).trimmed()));
    }
    // The system error is consulted only when the library could not create a file; for its other
    // errors errno says nothing useful.
    QString przyczyna(lxw_error e) const {
        if (e == LXW_ERROR_MEMORY_MALLOC_FAILED) return QStringLiteral("za mało pamięci");
        if (e != LXW_ERROR_CREATING_XLSX_FILE && e != LXW_ERROR_CREATING_TMPFILE)
            return QStringLiteral("błąd podczas zapisu arkusza");
        switch (bladSystemu_) {
        case ENOENT: return QStringLiteral("folder, w którym miał powstać, nie istnieje");
        case EACCES:
        case EPERM: return QStringLiteral("brak prawa zapisu w tym folderze albo plik jest tylko do odczytu");
        case ENAMETOOLONG: return QStringLiteral("nazwa pliku albo ścieżka jest za długa");
        case ENOSPC:
        case EDQUOT: return QStringLiteral("brak miejsca na dysku");
        case EROFS: return QStringLiteral("dysk jest tylko do odczytu");
        case EISDIR: return QStringLiteral("pod tą nazwą jest folder");
        default: return QStringLiteral("nie można utworzyć pliku (sprawdź folder, prawo zapisu i czy plik nie jest otwarty w innym programie)");
        }
    }
    int bladSystemu_ = 0;
    QString plik_;
    QByteArray nazwa_;
    lxw_workbook* zeszyt_ = nullptr;
    lxw_error pierwszyBlad_ = LXW_NO_ERROR;
};

}  // namespace

void ZapiszXlsx(const TArkusz& arkusz, const QString& plik) {
    TZeszyt zeszyt(plik);
    // Excel allows 31 characters in a sheet name. A name the library refuses, for instance one
    // with a "/", makes the first call return null, and the second takes the library's default
    // name.
    const QByteArray nazwaArkusza = arkusz.Nazwa.left(31).toUtf8();
    lxw_worksheet* ws = workbook_add_worksheet(*zeszyt, nazwaArkusza.isEmpty() ? nullptr : nazwaArkusza.constData());
    if (!ws) ws = workbook_add_worksheet(*zeszyt, nullptr);

    lxw_format* naglowek = workbook_add_format(*zeszyt);
    format_set_bold(naglowek);
    format_set_align(naglowek, LXW_ALIGN_CENTER);
    format_set_align(naglowek, LXW_ALIGN_VERTICAL_CENTER);
    format_set_text_wrap(naglowek);
    format_set_border(naglowek, LXW_BORDER_THIN);
    format_set_bg_color(naglowek, 0xDDDDDD);
    lxw_format* data = workbook_add_format(*zeszyt);
    format_set_num_format(data, "yyyy-mm-dd");
    lxw_format* dataCzas = workbook_add_format(*zeszyt);
    format_set_num_format(dataCzas, "yyyy-mm-dd hh:mm:ss");
    lxw_format* calkowite = workbook_add_format(*zeszyt);
    format_set_num_format(calkowite, "0");
    // Columns with the same format text share one format object: three "0.00" columns need a
    // single entry. A null left in formatKolumny means the column has no format of its own.
    QHash<QString, lxw_format*> formatyLiczb;
    std::vector<lxw_format*> formatKolumny(arkusz.Kolumny.size(), nullptr);
    for (int k = 0; k < arkusz.Kolumny.size(); ++k) {
        const QString& f = arkusz.Kolumny[k].FormatLiczby;
        if (f.isEmpty()) continue;
        // operator[] inserts a null for a new text, and the reference lets the assignment below
        // fill that entry.
        lxw_format*& format = formatyLiczb[f];
        if (!format) {
            format = workbook_add_format(*zeszyt);
            format_set_num_format(format, f.toUtf8().constData());
        }
        formatKolumny[k] = format;
    }

    for (const TPasmoArkusza& p : arkusz.Pasma) {
        const QByteArray tekst = p.Naglowek.toUtf8();
        // The library refuses to merge a single cell, so a band over one column is written as a
        // plain string.
        if (p.Ostatnia > p.Pierwsza)
            zeszyt.sprawdz(worksheet_merge_range(ws, 0, p.Pierwsza, 0, p.Ostatnia, tekst.constData(), naglowek));
        else
            zeszyt.sprawdz(worksheet_write_string(ws, 0, p.Pierwsza, tekst.constData(), naglowek));
    }
    for (int k = 0; k < arkusz.Kolumny.size(); ++k) {
        const TKolumnaArkusza& kol = arkusz.Kolumny[k];
        zeszyt.sprawdz(worksheet_write_string(ws, 1, k, kol.Naglowek.trimmed().toUtf8().constData(), naglowek));
        // At least 8 pixels, so a column of width 0 can still be seen and widened.
        zeszyt.sprawdz(worksheet_set_column_pixels(ws, k, k, std::max(kol.Szerokosc, 8), nullptr));
    }
    worksheet_set_row_pixels(ws, 1, 60, nullptr);

    lxw_row_t r = 2;
    for (const QVariantList& wiersz : arkusz.Wiersze) {
        // A shorter row leaves its last cells empty, and values beyond the last column are
        // dropped, as they have neither a caption nor an entry in formatKolumny.
        const int ile = std::min<int>(wiersz.size(), arkusz.Kolumny.size());
        for (int k = 0; k < ile; ++k) {
            const QVariant& w = wiersz[k];
            if (w.isNull()) continue;
            switch (w.typeId()) {
            case QMetaType::QDate: {
                const QDate dzien = w.toDate();
                if (dzien < PierwszyDzienArkusza) {
                    zeszyt.sprawdz(worksheet_write_string(
                        ws, r, k, dzien.toString(QStringLiteral("yyyy-MM-dd")).toUtf8().constData(), nullptr));
                    break;
                }
                lxw_datetime d = czasArkusza(dzien.startOfDay());
                zeszyt.sprawdz(worksheet_write_datetime(ws, r, k, &d, data));
                break;
            }
            case QMetaType::QDateTime: {
                const QDateTime czas = w.toDateTime();
                if (czas.date() < PierwszyDzienArkusza) {
                    zeszyt.sprawdz(worksheet_write_string(
                        ws, r, k, czas.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toUtf8().constData(), nullptr));
                    break;
                }
                lxw_datetime d = czasArkusza(czas);
                zeszyt.sprawdz(worksheet_write_datetime(ws, r, k, &d, dataCzas));
                break;
            }
            case QMetaType::QString: {
                const QString tekst = w.toString();
                if (tekst.isEmpty()) break;
                // The library rejects longer text with an error, and one such error would discard
                // the whole file; cutting the text keeps the export.
                zeszyt.sprawdz(worksheet_write_string(ws, r, k, tekst.left(kNajdluzszyTekst).toUtf8().constData(), nullptr));
                break;
            }
            default:
                if (calkowita(w) || w.typeId() == QMetaType::Double || w.typeId() == QMetaType::Float) {
                    // The column's format wins: 12 in a "0.00" column shows as 12.00. Without one,
                    // integers get "0" and fractions the general format. Values are stored as
                    // doubles, so integers are exact up to 2^53.
                    lxw_format* f = formatKolumny[k] ? formatKolumny[k] : (calkowita(w) ? calkowite : nullptr);
                    zeszyt.sprawdz(worksheet_write_number(ws, r, k, w.toDouble(), f));
                } else {
                    // Other types are written as their text; one that QVariant cannot convert
                    // yields an empty text, and the cell stays empty.
                    const QString tekst = w.toString();
                    if (!tekst.isEmpty())
                        zeszyt.sprawdz(worksheet_write_string(ws, r, k, tekst.left(kNajdluzszyTekst).toUtf8().constData(), nullptr));
                }
            }
        }
        ++r;
    }
    // Both header rows stay in view even when no column is pinned.
    worksheet_freeze_panes(ws, 2, std::max(0, arkusz.PrzypieteKolumny));
    // Has to come last: the close frees the sheet and the formats used above.
    zeszyt.zamknij();
}

}  // namespace tavik
