#pragma once

#include <cstddef>
#include <string>

// A page as a framework-built site makes it: a navigation bar and cards of
// headings, text, lists of links, striped tables and buttons, with a style
// sheet of utility classes, components and breakpoints.
namespace tintframe::performance {

// About `size` bytes of body content.
inline std::string MakeCssPage(std::size_t size) {
    std::string page =
        "<header class=\"navbar navbar-expand-lg bg-light\"><nav class=\"container\">"
        "<a class=\"navbar-brand\" href=\"/\">Site</a><ul class=\"navbar-nav me-auto\">";
    for (int i = 0; i < 8; ++i) {
        page += "<li class=\"nav-item\"><a class=\"nav-link" +
                std::string(i == 0 ? " active" : "") + "\" href=\"/p" + std::to_string(i) +
                "\">Section " + std::to_string(i) + "</a></li>";
    }
    page += "</ul></nav></header><main class=\"container py-4\"><div class=\"row g-3\">";
    for (int card = 0; page.size() < size; ++card) {
        const std::string n = std::to_string(card);
        page +=
            "<div class=\"col-12 col-sm-6 col-lg-4\"><article class=\"card shadow-sm h-100\" "
            "id=\"card-" +
            n + "\"><div class=\"card-body\"><h3 class=\"card-title text-primary\">Card " + n +
            "</h3><p class=\"card-text text-muted small\">Lorem ipsum dolor sit amet, "
            "consectetur adipiscing elit, sed do eiusmod tempor incididunt ut labore et "
            "dolore magna aliqua. <strong>Ut enim</strong> ad minim veniam, quis nostrud "
            "<em>exercitation</em> ullamco.</p><ul class=\"list-unstyled mb-2\">";
        for (int item = 0; item < 3; ++item) {
            page +=
                "<li class=\"d-flex align-items-center\"><span class=\"badge bg-secondary "
                "me-2\">" +
                std::to_string(item) + "</span><a href=\"#item-" + n + "-" + std::to_string(item) +
                "\" class=\"link-secondary\">Item " + std::to_string(item) + "</a></li>";
        }
        page += "</ul><table class=\"table table-sm table-striped\"><tbody>";
        for (int row = 0; row < 3; ++row) {
            page += "<tr><th scope=\"row\">" + std::to_string(row) +
                    "</th><td>Value</td><td class=\"text-end\">" + std::to_string(row * 7) +
                    "</td></tr>";
        }
        page +=
            "</tbody></table><form class=\"d-flex gap-2\"><input class=\"form-control\" "
            "type=\"text\" placeholder=\"Search\"><button class=\"btn btn-primary\" "
            "type=\"submit\">Go</button></form></div></article></div>";
    }
    page +=
        "</div></main><footer class=\"footer mt-auto py-3 bg-dark text-white\"><p "
        "class=\"mb-0\">Footer</p></footer>";
    return page;
}

// A style sheet of about `size` bytes for that page.
inline std::string MakeCssSheet(std::size_t size) {
    std::string css =
        "*, *::before, *::after { box-sizing: border-box }\n"
        "html { font-family: system-ui, -apple-system, \"Segoe UI\", sans-serif; }\n"
        "body { margin: 0; color: #212529; background-color: #fff; line-height: 1.5 }\n"
        "h1, h2, h3, h4 { margin-top: 0; margin-bottom: .5rem; font-weight: 500 }\n"
        "a { color: #0d6efd; text-decoration: underline }\n"
        "a:hover { color: #0a58ca }\n"
        "a:not([href]):not([class]) { color: inherit; text-decoration: none }\n"
        "table { caption-side: bottom; border-collapse: collapse }\n"
        "th { text-align: inherit; font-weight: bold }\n"
        "button, input { margin: 0; font: inherit }\n"
        "[type=\"submit\"]:not(:disabled), button:not(:disabled) { cursor: pointer }\n"
        "::placeholder { color: #6c757d; opacity: 1 }\n"
        ":is(h1, h2, h3) + p { margin-top: 0 }\n"
        ".card:has(> img) { overflow: hidden }\n";
    const char* names[] = {"primary", "secondary", "success", "danger", "warning",
                           "info",    "light",     "dark",    "muted",  "white"};
    const char* breakpoints[][2] = {
        {"sm", "576px"}, {"md", "768px"}, {"lg", "992px"}, {"xl", "1200px"}, {"xxl", "1400px"}};
    for (int round = 0; css.size() < size; ++round) {
        const std::string r = round == 0 ? "" : "-v" + std::to_string(round);
        for (const char* name : names) {
            css += ".text-" + std::string(name) + r + " { color: var(--bs-" + name +
                   ", #333) !important }\n";
            css += ".bg-" + std::string(name) + r + " { background-color: rgba(13, 110, 253, " +
                   "var(--bs-bg-opacity, 1)) !important }\n";
            css += ".btn-" + std::string(name) + r + ":hover, .btn-" + name + r +
                   ".active { color: #fff; background-color: #0b5ed7 }\n";
        }
        for (int i = 0; i <= 5; ++i) {
            const std::string n = std::to_string(i);
            for (const char* side : {"", "t", "b", "s", "e", "x", "y"}) {
                css += ".m" + std::string(side) + "-" + n + r + " { margin: " + n + "rem }\n";
                css += ".p" + std::string(side) + "-" + n + r + " { padding: " + n + "rem }\n";
            }
        }
        css += ".card" + r +
               " { position: relative; display: flex; flex-direction: column; "
               "border: 1px solid rgba(0,0,0,.175); border-radius: .375rem }\n"
               ".card" +
               r +
               " > .card-body { flex: 1 1 auto; padding: 1rem }\n"
               ".card" +
               r +
               " .card-title { margin-bottom: .5rem }\n"
               ".card" +
               r +
               " .card-text:last-child { margin-bottom: 0 }\n"
               ".navbar" +
               r + " .nav-item > .nav-link.active, .navbar" + r +
               " .nav-link:focus { color: rgba(0,0,0,.9) }\n"
               ".table-striped" +
               r +
               " > tbody > tr:nth-of-type(odd) > * { --bs-table-accent-bg: rgba(0,0,0,.05) }\n"
               ".table" +
               r +
               " > :not(caption) > * > * { padding: .5rem; border-bottom-width: 1px }\n"
               ".list-unstyled" +
               r +
               " li + li { margin-top: .25rem }\n"
               ".form-control" +
               r +
               ":focus { border-color: #86b7fe; outline: 0 }\n"
               ".form-control" +
               r +
               "::placeholder { color: #6c757d }\n"
               ".btn" +
               r +
               ":not(:disabled):not(.disabled) { cursor: pointer }\n"
               ".badge" +
               r +
               ":empty { display: none }\n"
               "[class*=\"col-\"]" +
               r +
               " { flex: 0 0 auto }\n"
               "footer" +
               r + " p a[href^=\"http\"] { text-decoration: none }\n";
        for (const auto& breakpoint : breakpoints) {
            css += "@media (min-width: " + std::string(breakpoint[1]) + ") {\n";
            for (int column = 1; column <= 12; ++column) {
                css += "  .col-" + std::string(breakpoint[0]) + "-" + std::to_string(column) + r +
                       " { flex: 0 0 auto; width: " + std::to_string(column * 100 / 12) + "% }\n";
            }
            css += "  .d-" + std::string(breakpoint[0]) + "-none" + r +
                   " { display: none !important }\n}\n";
        }
        css += "@media (prefers-color-scheme: dark) { .card" + r +
               " { color: #dee2e6 } }\n"
               "@media print { .d-print-none" +
               r + " { display: none !important } }\n";
    }
    return css;
}

}  // namespace tintframe::performance
