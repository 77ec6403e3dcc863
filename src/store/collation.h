#pragma once

struct sqlite3;

namespace tav {

// Name of the Chinese (pinyin) collation declared on student names and sentence texts.
inline constexpr const char *PinyinCollationName = "PINYIN";

// Registers the collation on a connection; true on success.
bool RegisterPinyinCollation(sqlite3 *db);

// The collation's order: pinyin first, then the bytes, so only identical texts compare equal.
int ComparePinyin(const char *a, int lenA, const char *b, int lenB);

} // namespace tav
