#!/bin/sh
# Fails when a source file differs from what clang-format makes of it with .clang-format;
# `clang-format -i FILE` fixes one.
set -eu
cd "$(dirname "$0")/.."
find src tests bench app plugins tools fuzz \( -name '*.cpp' -o -name '*.h' \) -print0 |
    xargs -0 clang-format --dry-run -Werror
