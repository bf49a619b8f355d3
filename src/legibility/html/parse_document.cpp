#include "legibility/html/parse_document.h"

#include "legibility/html/tree_builder.h"

namespace tintframe::html {

Document ParseDocument(std::string_view page, const CodePage& codePage,
                       const AnsiEncoder& encoder) {
    TreeBuilder builder(page, codePage, encoder);
    return builder.Build();
}

}  // namespace tintframe::html
