/*
 * Compares UTF-8 texts in a Chinese pinyin order through ICU and registers that comparison as an
 * SQLite collation. Each thread opens its own collator on its first comparison and keeps it until
 * the thread exits. When the collator cannot be opened, when ICU reports an error, or when ICU
 * finds two different texts equal, the comparison falls back to byte order, so the result is a
 * total order in which only byte-identical texts compare equal.
 */
#include "collation.h"

#define SQLITE_HAS_CODEC
#include <algorithm>
#include <cstring>
#include <sqlcipher/sqlite3.h>
#include <unicode/ucol.h>

namespace tav {

namespace {

// One collator per thread: ICU collators are not safe to share between threads, and opening one
// per comparison would be far too slow.
UCollator *collator()
{
    struct Holder
    {
        UCollator *coll = nullptr;
        Holder()
        {
            UErrorCode status = U_ZERO_ERROR;
            coll = ucol_open("zh@collation=pinyin", &status);
            if (U_FAILURE(status)) {
                coll = nullptr;
            }
        }
        ~Holder()
        {
            if (coll) {
                ucol_close(coll);
            }
        }
    };
    // Built on the first call in each thread and closed when that thread ends; holds nullptr when
    // ucol_open failed, which sends every comparison on that thread to byte order.
    thread_local Holder holder;
    return holder.coll;
}

// Orders by memcmp over the shared prefix, then the shorter text first: "ab" against "abc" gives
// -1.
int compareBytes(const char *a, int lenA, const char *b, int lenB)
{
    const int common = std::min(lenA, lenB);
    const int c = common > 0 ? std::memcmp(a, b, static_cast<size_t>(common)) : 0;
    if (c != 0) {
        return c < 0 ? -1 : 1;
    }
    return lenA < lenB ? -1 : (lenA > lenB ? 1 : 0);
}

int collationCallback(void *, int lenA, const void *a, int lenB, const void *b)
{
    return ComparePinyin(static_cast<const char *>(a), lenA, static_cast<const char *>(b), lenB);
}

} // namespace

int ComparePinyin(const char *a, int lenA, const char *b, int lenB)
{
    // Identical texts skip ICU entirely; two empty texts are equal without touching either
    // pointer.
    if (lenA == lenB && (lenA == 0 || std::memcmp(a, b, static_cast<size_t>(lenA)) == 0)) {
        return 0;
    }
    if (UCollator *coll = collator()) {
        UErrorCode status = U_ZERO_ERROR;
        const UCollationResult r = ucol_strcollUTF8(coll, a, lenA, b, lenB, &status);
        // An ICU tie between different byte sequences falls through to byte order rather than
        // returning 0.
        if (U_SUCCESS(status) && r != UCOL_EQUAL) {
            return r == UCOL_LESS ? -1 : 1;
        }
    }
    return compareBytes(a, lenA, b, lenB);
}

bool RegisterPinyinCollation(sqlite3 *db)
{
    return sqlite3_create_collation_v2(db, PinyinCollationName, SQLITE_UTF8, nullptr,
                                       collationCallback, nullptr) == SQLITE_OK;
}

} // namespace tav
