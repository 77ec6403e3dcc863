#!/bin/sh
# Checks that every library includes only headers of itself and of the libraries it links:
# no include runs from a lower library to a higher one.
set -eu
cd "$(dirname "$0")/.."
status=0
for dir in src/*/; do
    lib=$(basename "$dir")
    linked=$(sed -n '/target_link_libraries/,/)/p' "$dir/CMakeLists.txt" |
        grep -o 'tavorin_[a-z]*' | sed 's/tavorin_//' | sort -u)
    for header in $(grep -ho '#include "[^"]*"' "$dir"*.h "$dir"*.cpp 2>/dev/null |
        sed 's/#include "\(.*\)"/\1/' | sort -u); do
        owner=$(ls src/*/"$header" 2>/dev/null | head -1 | cut -d/ -f2)
        [ -z "$owner" ] && continue
        [ "$owner" = "$lib" ] && continue
        if ! echo "$linked" | grep -qx "$owner"; then
            echo "src/$lib includes $header of src/$owner, which it does not link"
            status=1
        fi
    done
done
exit $status
