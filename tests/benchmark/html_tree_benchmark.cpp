// The HTML tree of the legibility engine: the page the program writes
// around 1 MiB of editor text, read into a tree; the default body repeated,
// and a page as sites are written today (classes, links, tables, SVG,
// Japanese text in Shift-JIS). Tokenizing alone shows what the tree adds.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "legibility/html/parse_document.h"
#include "legibility/html/tokenizer.h"
#include "test_page/default_body.h"
#include "test_page/page.h"
#include "text/ansi_encoder.h"
#include "text/code_page.h"

namespace tintframe {
namespace {

constexpr std::size_t kMebibyte = 1 << 20;

// Shift-JIS: ひらがな, 日本語, 色 and the like, as bytes.
constexpr std::string_view kJapanese =
    "\x82\xD0\x82\xE7\x82\xAA\x82\xC8\x82\xC6\x93\xFA\x96\x7B\x8C\xEA\x82\xCC\x95\xB6\x8F\xCD"
    "\x81\x42\x90\x46\x82\xC6\x94\x77\x8C\x69\x82\xF0\x8A\x6D\x82\xA9\x82\xDF\x82\xE9\x81\x42";

std::string ModernBlock() {
    std::string block;
    block += "<header class=\"site-header\"><nav class=\"nav\" aria-label=\"main\"><ul>";
    for (const char* item : {"/", "/blog/", "/about/", "/contact/"}) {
        block += "<li class=\"nav-item\"><a href=\"";
        block += item;
        block += "\" class=\"nav-link\">";
        block += kJapanese.substr(0, 10);
        block += "</a></li>";
    }
    block += "</ul></nav></header>\r\n<main id=\"content\"><article class=\"post\">\r\n";
    block += "<h2 class=\"post-title\"><a href=\"/blog/2024/05/colour.html\">";
    block += kJapanese;
    block +=
        "</a></h2>\r\n<p class=\"meta\"><time datetime=\"2024-05-01\">2024-05-01</time></p>\r\n";
    for (int i = 0; i < 3; ++i) {
        block += "<p>";
        block += kJapanese;
        block +=
            " Some text with <strong>emphasis</strong>, a <a href=\"https://example.com/"
            "path?x=1&amp;y=2\" target=\"_blank\" rel=\"noopener\">link</a> and <em>more";
        block += "</em>&nbsp;&copy; 2024.</p>\r\n";
    }
    block +=
        "<div class=\"card\" style=\"color:#333;background:rgba(255,255,255,.85);"
        "border-radius:8px\"><img src=\"images/photo.jpg\" alt=\"";
    block += kJapanese.substr(0, 12);
    block += "\" width=\"300\" height=\"200\" loading=\"lazy\"><p class=\"caption\">";
    block += kJapanese;
    block +=
        "</p></div>\r\n<table class=\"data\"><thead><tr><th>Name</th><th>Value</th></tr>"
        "</thead><tbody>";
    for (int i = 0; i < 4; ++i) {
        block += "<tr><td class=\"k\">";
        block += kJapanese.substr(0, 8);
        block += "</td><td class=\"v\">12.5</td></tr>";
    }
    block += "</tbody></table>\r\n<ul class=\"tags\">";
    for (int i = 0; i < 3; ++i) block += "<li><span class=\"tag tag-blue\">#colour</span></li>";
    block +=
        "</ul>\r\n<section class=\"share\"><svg width=\"16\" height=\"16\" viewBox=\"0 0 16 16\""
        " aria-hidden=\"true\"><path fill=\"currentColor\" d=\"M8 0a8 8 0 1 0 0 16A8 8 0 0 0 "
        "8 0z\"/></svg><button type=\"button\" class=\"btn\">Share</button></section>\r\n"
        "<!-- related posts -->\r\n<script>window.dataLayer = window.dataLayer || [];</script>"
        "\r\n</article></main>\r\n<footer class=\"site-footer\"><p><small>&copy; Example</small>"
        "</p></footer>\r\n";
    return block;
}

// The page for about 1 MiB of editor text made of `block` over and over.
std::string PageOfAboutAMebibyte(const std::string& block) {
    std::string text;
    text.reserve(kMebibyte + block.size());
    while (text.size() < kMebibyte) text += block;
    return PageTextForEditor("images/background.jpg", text);
}

const std::string& DefaultBodyPage() {
    static const std::string page = PageOfAboutAMebibyte(DefaultEditorText());
    return page;
}

const std::string& ModernPage() {
    static const std::string page = PageOfAboutAMebibyte(ModernBlock());
    return page;
}

void BM_ParseDocument(benchmark::State& state, const std::string& (*page)()) {
    const std::string& html = page();
    std::size_t nodes = 0;
    for (auto _ : state) {
        html::Document document =
            html::ParseDocument(html, ShiftJisCodePage(), SystemAnsiEncoder());
        nodes = document.nodes.size();
        benchmark::DoNotOptimize(document.nodes.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * html.size()));
    state.counters["nodes"] = static_cast<double>(nodes);
}

void BM_Tokenize(benchmark::State& state, const std::string& (*page)()) {
    const std::string& html = page();
    std::size_t tokens = 0;
    for (auto _ : state) {
        html::Tokenizer tokenizer(html, ShiftJisCodePage(), SystemAnsiEncoder());
        tokens = 0;
        while (tokenizer.Next().type != html::Token::Type::kEndOfFile) ++tokens;
        benchmark::DoNotOptimize(tokens);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * html.size()));
    state.counters["tokens"] = static_cast<double>(tokens);
}

BENCHMARK_CAPTURE(BM_ParseDocument, default_body_1MiB, DefaultBodyPage)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ParseDocument, modern_page_1MiB, ModernPage)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Tokenize, default_body_1MiB, DefaultBodyPage)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Tokenize, modern_page_1MiB, ModernPage)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tintframe
