# The report's rows as a photograph's pixels give them: reads ImageMagick's
# histogram of a part of the photograph ("count: (r,g,b) ..." lines, from
# `convert shot.png -crop ... -alpha off -format %c histogram:info:-`) and,
# for each text colour in `colours` (RRGGBB, separated by spaces), prints the
# line the report copies for it: colour, lowest and highest WCAG 2 contrast
# ratio over those pixels, the shares of pixels at 4.5:1 and 3:1 and the
# verdict, rounded down as the report rounds them. Exits 1 without pixels.

function linear(level,    c) {
  c = level / 255
  return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ^ 2.4
}

function hex_byte(text,    digits) {
  digits = "0123456789ABCDEF"
  return (index(digits, substr(text, 1, 1)) - 1) * 16 + index(digits, substr(text, 2, 1)) - 1
}

function luminance(r, g, b) {
  return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b)
}

function ratio(a, b) {
  return a > b ? (a + 0.05) / (b + 0.05) : (b + 0.05) / (a + 0.05)
}

function fixed(scaled, decimals,    unit, fraction) {
  unit = decimals == 2 ? 100 : 10
  fraction = sprintf("%0" decimals "d", scaled % unit)
  return int(scaled / unit) "." fraction
}

function share(part, whole) {
  return fixed(int(part * 1000 / whole), 1)
}

match($0, /^ *[0-9]+: *\( *[0-9.]+, *[0-9.]+, *[0-9.]+/) {
  split(substr($0, RSTART, RLENGTH), field, /[:(,]/)
  count[++colours_seen] = field[1] + 0
  shown[colours_seen] = luminance(field[3], field[4], field[5])
  pixels += field[1]
}

END {
  if (pixels == 0) {
    print "photo_rows.awk: no pixels in the histogram" > "/dev/stderr"
    exit 1
  }
  n = split(colours, text, " ")
  for (t = 1; t <= n; t++) {
    hex = toupper(text[t])
    own = luminance(hex_byte(substr(hex, 1, 2)), hex_byte(substr(hex, 3, 2)),
                    hex_byte(substr(hex, 5, 2)))
    low = 0; high = 0; at45 = 0; at3 = 0
    for (c = 1; c <= colours_seen; c++) {
      r = ratio(own, shown[c])
      if (c == 1 || r < low) low = r
      if (c == 1 || r > high) high = r
      if (r >= 4.5) at45 += count[c]
      if (r >= 3) at3 += count[c]
    }
    if (at45 == pixels) verdict = "読める"
    else if (at3 == pixels) verdict = "大きな文字なら"
    else if (2 * (pixels - at3) >= pixels) verdict = "読めない"
    else verdict = "部分的"
    printf "#%s\t%s\t%s\t%s\t%s\t%s\n", hex, fixed(int(low * 100), 2), \
      fixed(int(high * 100), 2), share(at45, pixels), share(at3, pixels), verdict
  }
}
