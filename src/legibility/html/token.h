#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "legibility/html/document.h"
#include "legibility/html/tag.h"

namespace tintframe::html {

// Consecutive character tokens as one run: the characters (line ends
// normalised, references decoded) and where each comes from in the input.
// The offset of data[i] is that of the last anchor at or before i, plus the
// distance to it: an anchor is set wherever the two stop moving together
// (after a CR LF, after a character reference).
struct CharacterRun {
    struct Anchor {
        std::size_t index = 0;
        std::size_t offset = 0;
    };

    std::string data;
    std::vector<Anchor> anchors;

    bool Empty() const { return data.empty(); }
    void Clear() {
        data.clear();
        anchors.clear();
    }

    std::size_t OffsetAt(std::size_t index) const {
        std::size_t a = anchors.size();
        while (a > 1 && anchors[a - 1].index > index) --a;
        return anchors[a - 1].offset + (index - anchors[a - 1].index);
    }

    // Appends bytes that stand at `offset` in the input.
    void Append(const char* bytes, std::size_t count, std::size_t offset) {
        if (anchors.empty() ||
            anchors.back().offset + (data.size() - anchors.back().index) != offset) {
            anchors.push_back({data.size(), offset});
        }
        data.append(bytes, count);
    }
};

// An attribute as the tokenizer reads it, before the document keeps it.
struct TokenAttribute {
    std::string name;   // lower-case ASCII
    std::string value;  // character references decoded
    std::size_t offset = 0;
    std::size_t sourceLength = 0;
};

// The attributes of one tag. Their strings keep their room from tag to tag,
// so that reading a page allocates for its longest values, not for each.
class TokenAttributes {
public:
    TokenAttribute* begin() { return items_.data(); }
    TokenAttribute* end() { return items_.data() + size_; }
    const TokenAttribute* begin() const { return items_.data(); }
    const TokenAttribute* end() const { return items_.data() + size_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    TokenAttribute& operator[](std::size_t i) { return items_[i]; }
    const TokenAttribute& operator[](std::size_t i) const { return items_[i]; }
    TokenAttribute& back() { return items_[size_ - 1]; }

    void clear() { size_ = 0; }
    void pop_back() { --size_; }
    TokenAttribute& emplace_back() {
        if (size_ == items_.size()) items_.emplace_back();
        TokenAttribute& attribute = items_[size_++];
        attribute.name.clear();
        attribute.value.clear();
        attribute.offset = 0;
        attribute.sourceLength = 0;
        return attribute;
    }

private:
    std::vector<TokenAttribute> items_;
    std::size_t size_ = 0;
};

struct Token {
    enum class Type : std::uint8_t {
        kCharacters,
        kStartTag,
        kEndTag,
        kComment,
        kDoctype,
        kEndOfFile
    };

    Type type = Type::kEndOfFile;
    // Tags: the name, lower-case ASCII, and its tag; DOCTYPE: the name.
    Tag tag = Tag::kUnknown;
    std::string name;
    bool selfClosing = false;
    TokenAttributes attributes;  // start tags; duplicates already dropped
    // Tags: where "<" stands; characters: where the first comes from; end of
    // file: the length of the input.
    std::size_t offset = 0;
    CharacterRun text;  // characters

    // DOCTYPE.
    bool forceQuirks = false;
    bool hasPublicId = false;
    bool hasSystemId = false;
    std::string publicId;
    std::string systemId;

    const TokenAttribute* Find(std::string_view attributeName) const {
        for (const TokenAttribute& attribute : attributes) {
            if (attribute.name == attributeName) return &attribute;
        }
        return nullptr;
    }
};

}  // namespace tintframe::html
