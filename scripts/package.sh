#!/usr/bin/env bash
# Builds the program as it is shipped and packs it for Windows users:
#   dist/tintframe-<version>.zip         one folder tintframe-<version>/ with
#                                        tintframe.exe, readme.txt (Shift-JIS,
#                                        CR LF) and LICENSE.txt (CR LF)
#   dist/tintframe-<version>.zip.sha256  its SHA-256, as sha256sum writes it
# The release tree (build/release) is optimised, static and stripped, with no
# tests in it. The same commit gives the same bytes: the program carries no
# time or build path, and every entry of the archive has the commit's time
# (SOURCE_DATE_EPOCH when set), a fixed place and fixed permissions.
#   package.sh [--tree DIR] [--out DIR]   another build tree or output folder
#   package.sh --built-tree DIR [--out DIR]
#                                     pack from a tree configured elsewhere as
#                                     the program is shipped (the Windows tree
#                                     is, tests and all), leaving its settings
#                                     as they are
#   package.sh --build-only [--tree DIR]
#                                     build the program, pack nothing
set -euo pipefail
cd "$(dirname "$0")/.."

tree=build/release
out=dist
configure=yes
build_only=no
while [[ $# -gt 0 ]]; do
  case "$1" in
    --tree) tree=$2; shift 2 ;;
    --built-tree) tree=$2; configure=no; shift 2 ;;
    --out) out=$2; shift 2 ;;
    --build-only) build_only=yes; shift ;;
    *) echo "usage: $0 [--tree DIR | --built-tree DIR] [--out DIR] [--build-only]" >&2; exit 2 ;;
  esac
done
fail() {
  echo "package: $*" >&2
  exit 1
}

scripts/install-deps.sh

if [[ -n "${SOURCE_DATE_EPOCH:-}" ]]; then
  epoch=$SOURCE_DATE_EPOCH
else
  epoch=$(git log -1 --format=%ct HEAD 2>/dev/null) ||
    fail "no commit to take the archive's times from: run in a git clone, or set SOURCE_DATE_EPOCH"
  if [[ -n "$(git status --porcelain --untracked-files=no)" ]]; then
    echo "package: the working tree has changes not yet committed; the archive still" \
      "takes the last commit's time" >&2
  fi
fi

if [[ $configure == yes ]]; then
  cmake -S . -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DBUILD_TESTING=OFF \
    -DTINTFRAME_RELEASE=ON >/dev/null
else
  # Whatever else the tree builds, its program must be built as shipped.
  grep -qx 'TINTFRAME_RELEASE:BOOL=ON' "$tree/CMakeCache.txt" 2>/dev/null &&
    grep -qx 'CMAKE_BUILD_TYPE:STRING=Release' "$tree/CMakeCache.txt" ||
    fail "$tree is not configured as the program is shipped (TINTFRAME_RELEASE, Release)"
fi
cmake --build "$tree" --target tintframe
[[ $build_only == no ]] || exit 0

version=$(cat "$tree/package/version")
name=tintframe-$version
stage="$tree/package/stage"
rm -rf "$stage"
mkdir -p "$stage/$name"

# CR LF line ends for Notepad; the readme in Shift-JIS as Windows' code page
# 932 has it (iconv refuses a character that it cannot hold).
crlf() { sed 's/\r$//; s/$/\r/' "$@"; }
cp "$tree/tintframe.exe" "$stage/$name/tintframe.exe"
iconv -f UTF-8 -t CP932 "$tree/package/readme.txt" >"$stage/readme.sjis" ||
  fail "docs/readme.txt.in holds a character that Shift-JIS cannot hold"
crlf "$stage/readme.sjis" >"$stage/$name/readme.txt"
crlf LICENSE >"$stage/$name/LICENSE.txt"
rm "$stage/readme.sjis"

# Notepad shows 76 columns without wrapping in its usual window; a Shift-JIS
# byte is one column.
long=$(LC_ALL=C awk '{ sub(/\r$/, "") } length($0) > 76 { print FILENAME ":" FNR }' \
  "$stage/$name/readme.txt" "$stage/$name/LICENSE.txt")
[[ -z "$long" ]] || fail "lines longer than 76 columns: $long"

chmod 0755 "$stage/$name" "$stage/$name/tintframe.exe"
chmod 0644 "$stage/$name/readme.txt" "$stage/$name/LICENSE.txt"
# Zip keeps times to two seconds: an even one is kept as it is.
touch -h -d "@$((epoch - epoch % 2))" "$stage/$name"/* "$stage/$name"

mkdir -p "$out"
zip_file="$out/$name.zip"
rm -f "$zip_file" "$zip_file.sha256"
# The folder first, then its files in a fixed order; no extra fields (owner,
# Unix times), DOS times in UTC.
(cd "$stage" && TZ=UTC zip -X -9 -q "$OLDPWD/$zip_file" "$name/" "$name/tintframe.exe" \
  "$name/readme.txt" "$name/LICENSE.txt")
(cd "$out" && sha256sum "$name.zip" >"$name.zip.sha256")

echo "package: $zip_file ($(stat -c %s "$zip_file") bytes), $(cut -d ' ' -f 1 "$zip_file.sha256")"
