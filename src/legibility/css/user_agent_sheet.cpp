#include "legibility/css/user_agent_sheet.h"

namespace tintframe::css {

// Colours are written as Chromium resolves its system colours in the light
// scheme (ButtonFace #EFEFEF, Field #FFFFFF, Mark #FFFF00), so the sheet
// does not depend on how system colour names are read.
std::string_view UserAgentStyleSheet() {
    return R"css(
area, base, basefont, datalist, head, link, meta, noembed, noframes, param, rp, script,
style, template, title { display: none; }
[hidden]:not([hidden=until-found i]):not(embed) { display: none; }
[hidden=until-found i]:not(embed) { content-visibility: hidden; }
embed[hidden] { display: inline; }
input[type=hidden i] { display: none !important; }
noscript { display: none !important; }
dialog:not([open]) { display: none; }
dialog { background-color: #ffffff; color: #000000; }
slot { display: contents; }

b, strong { font-weight: bolder; }
th { font-weight: bold; }
h1 { font-size: 2em; font-weight: bold; }
h2 { font-size: 1.5em; font-weight: bold; }
h3 { font-size: 1.17em; font-weight: bold; }
h4 { font-size: 1em; font-weight: bold; }
h5 { font-size: 0.83em; font-weight: bold; }
h6 { font-size: 0.67em; font-weight: bold; }
small, sub, sup { font-size: smaller; }
big { font-size: larger; }
rt { font-size: 50%; }
pre, listing, xmp, plaintext, code, kbd, samp, tt { font-family: monospace; }

a:link { color: #0000ee; }
a:visited { color: #551a8b; }

li { display: list-item; }
ul, menu, dir { list-style-type: disc; }
ol { list-style-type: decimal; }
ul ul, ol ul { list-style-type: circle; }
ol ol ul, ol ul ul, ul ol ul, ul ul ul { list-style-type: square; }
details > summary:first-of-type { display: list-item; list-style: disclosure-closed inside; }
details[open] > summary:first-of-type { list-style-type: disclosure-open; }
q::before { content: open-quote; }
q::after { content: close-quote; }

mark { background-color: #ffff00; color: #000000; }

input, textarea, select, button { font-size: 13.333333px; font-weight: normal; color: #000000; }
textarea { font-family: monospace; }
input, textarea { background-color: #ffffff; }
button, select, input[type=button i], input[type=submit i], input[type=reset i],
input[type=color i] { background-color: #efefef; }
::placeholder { color: #a9a9a9; }
input::placeholder, textarea::placeholder { color: #757575; }
select[multiple], select[size]:not([size="0"]):not([size="1"]):not([size=""]) {
  background-color: #ffffff;
}
)css";
}

// In quirks mode a table does not inherit its text's colour, size or weight
// from around it: it takes the body's colour and the default font.
std::string_view QuirksUserAgentStyleSheet() {
    return R"css(
table { color: -internal-quirk-inherit; font-size: medium; font-weight: normal; }
)css";
}

}  // namespace tintframe::css
