# Writes OUTPUT, a C++ table of the files FILES (paths under ROOT) as
# { "path under ROOT", "bytes"sv }, so a test holds its data files in itself
# and finds them wherever it runs, natively or under Wine.
#   cmake -DROOT=dir -DFILES="a;b" -DOUTPUT=file.inc -P embed_files.cmake
set(table "// Written by cmake/embed_files.cmake from the files under ${ROOT}.\n")
foreach(file IN LISTS FILES)
  file(READ "${ROOT}/${file}" hex HEX)
  # 24 bytes a line, each as \xNN: the next character is always "\" or the
  # literal's end, so no escape runs on.
  string(REPEAT "." 48 line)
  string(REGEX REPLACE "(${line})" "\\1n" hex "${hex}")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" bytes "${hex}")
  string(REPLACE "n" "\"\n    \"" bytes "${bytes}")
  string(APPEND table "{\"${file}\",\n    \"${bytes}\"sv},\n")
endforeach()
file(WRITE "${OUTPUT}.new" "${table}")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
