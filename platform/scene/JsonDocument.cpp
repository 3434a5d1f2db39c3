/*
 * Parses JSON through nlohmann's SAX events, building the tree and noting line numbers on the way.
 * TrackingIterator records where the lexer is, LineCounter turns that into a line, and TreeBuilder
 * stores values in the tree and their lines in a flat list. The list is joined to the tree's
 * addresses only when lineOf() is first called, so a document without messages pays little. This
 * works only while place() and indexLines() visit the same values in the same order, which is why
 * both ask indexed().
 */
#include "platform/scene/JsonDocument.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace platform {
namespace {

// nlohmann's SAX interface reports no positions, so the input iterator notes the last
// character the lexer read; at each event that is the end of the token just read.
struct TrackingIterator {
    using iterator_category = std::forward_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    const char* p = nullptr;
    // Points to a variable shared by all copies: the parser works on its own copy of the iterator,
    // yet parse() and the builder see its position.
    const char** last = nullptr;

    reference operator*() const {
        *last = p;
        return *p;
    }
    TrackingIterator& operator++() {
        ++p;
        return *this;
    }
    TrackingIterator operator++(int) {
        TrackingIterator t = *this;
        ++p;
        return t;
    }
    bool operator==(const TrackingIterator& o) const { return p == o.p; }
};

// Counts lines up to a position; positions only move forward while parsing.
class LineCounter {
public:
    explicit LineCounter(const char* begin) : scanned_(begin) {}
    // Resumes where the last call stopped, so a whole parse scans the text once. A newline at p
    // itself is not counted: a number's end is noticed by reading the character after it, and that
    // may be the line break.
    int lineAt(const char* p) {
        for (; scanned_ < p; ++scanned_)
            if (*scanned_ == '\n') ++line_;
        return line_;
    }

private:
    const char* scanned_;
    int line_ = 1;
};

// Lines are kept for containers and object members; a number inside an array is reported at
// its array's line, which keeps the index small.
bool indexed(const Json* parent, const Json& value) { return !parent || parent->is_object() || value.is_structured(); }

// Builds the tree from parser events; stack_ holds the open containers, innermost last. A handler
// that returns false stops the parse, with the reason in problem_.
class TreeBuilder final : public nlohmann::json_sax<Json> {
public:
    TreeBuilder(Json& root, std::vector<int>& lines, const char** last, LineCounter& counter)
        : root_(root), lines_(lines), last_(last), counter_(counter) {}

    bool null() override { return add(Json(nullptr)); }
    bool boolean(bool v) override { return add(Json(v)); }
    bool number_integer(number_integer_t v) override { return add(Json(v)); }
    bool number_unsigned(number_unsigned_t v) override { return add(Json(v)); }
    bool number_float(number_float_t v, const string_t&) override { return add(Json(v)); }
    bool string(string_t& v) override { return add(Json(std::move(v))); }
    bool binary(binary_t&) override {
        problem_ = "binary values are not JSON text";
        return false;
    }
    bool start_object(std::size_t) override { return open(Json::object()); }
    bool start_array(std::size_t) override { return open(Json::array()); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }

    bool key(string_t& k) override {
        // Set before the duplicate check, so that error points at the repeated key. One keyLine_
        // and one key_ are enough because place() uses them for the value before any nested key
        // arrives.
        keyLine_ = currentLine();
        if (stack_.back()->contains(k)) {
            problem_ = "duplicate key '" + k + "'";
            return false;
        }
        key_ = std::move(k);
        return true;
    }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) override {
        errorPosition_ = position;
        problem_ = ex.what();
        syntax_ = true;
        return false;
    }

    const std::string& problem() const { return problem_; }
    bool syntaxError() const { return syntax_; }
    std::size_t errorPosition() const { return errorPosition_; }
    int keyLine() const { return keyLine_; }

private:
    int currentLine() { return counter_.lineAt(*last_); }

    // Stores a value in the innermost open container, or as the root, and returns its address
    // there. Addresses on stack_ stay valid because only the innermost container grows; its
    // parents could move their elements only after it is closed.
    Json* place(Json&& v) {
        // Must run before v is moved away, since indexed() looks at its type. For {"a": [1, 2]}
        // two lines are stored: the root's and that of "a".
        if (indexed(stack_.empty() ? nullptr : stack_.back(), v))
            lines_.push_back(!stack_.empty() && stack_.back()->is_object() ? keyLine_ : currentLine());
        if (stack_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        Json& top = *stack_.back();
        if (top.is_array()) {
            top.push_back(std::move(v));
            return &top.back();
        }
        return &top.get_ref<Json::object_t&>().emplace(std::move(key_), std::move(v)).first->second;
    }
    bool add(Json&& v) {
        place(std::move(v));
        return true;
    }
    bool open(Json&& v) {
        // The root container is level 1, so the 129th nested one is refused. keyLine_ is
        // overwritten because parse() takes the line of non-syntax errors from it.
        if (stack_.size() >= JsonDocument::kMaxDepth) {
            problem_ = "values nested deeper than " + std::to_string(JsonDocument::kMaxDepth) + " levels";
            keyLine_ = currentLine();
            return false;
        }
        stack_.push_back(place(std::move(v)));
        return true;
    }
    bool close() {
        stack_.pop_back();
        return true;
    }

    Json& root_;
    std::vector<int>& lines_;
    const char** last_;
    LineCounter& counter_;
    std::vector<Json*> stack_;
    std::string key_;
    int keyLine_ = 1;
    std::string problem_;
    bool syntax_ = false;
    std::size_t errorPosition_ = 0;
};

// nlohmann's messages start with "[json.exception...] parse error at line L, column C: "; the
// place is given separately, so only the reason is kept.
std::string reasonOf(const std::string& what) {
    const std::size_t column = what.find("column ");
    if (column != std::string::npos) {
        const std::size_t colon = what.find(": ", column);
        if (colon != std::string::npos) return what.substr(colon + 2);
    }
    // Messages without a column, such as a number overflow, lose only the bracketed id.
    const std::size_t bracket = what.find("] ");
    return bracket == std::string::npos ? what : what.substr(bracket + 2);
}

}  // namespace

// Starts from a clean state, since the line index is keyed by addresses in the old tree. On
// failure the root is null and no lines are kept; errorColumn() stays 0 unless it was a syntax
// error.
bool JsonDocument::parse(std::string_view text) {
    root_ = Json();
    lines_.clear();
    lineIndex_.clear();
    indexed_ = false;
    error_.clear();
    errorLine_ = errorColumn_ = 0;

    const char* begin = text.data();
    const char* last = begin;
    LineCounter counter(begin);
    TreeBuilder builder(root_, lines_, &last, counter);
    const TrackingIterator first{begin, &last};
    const TrackingIterator end{begin + text.size(), &last};
    if (Json::sax_parse(first, end, &builder)) return true;

    error_ = builder.syntaxError() ? reasonOf(builder.problem()) : builder.problem();
    if (builder.syntaxError()) {
        // The lexer counts the character it stopped at; lines and columns start at 1.
        std::size_t at = builder.errorPosition() > 0 ? builder.errorPosition() - 1 : 0;
        // An error at the end of the input can count one character past the text.
        if (at > text.size()) at = text.size();
        errorLine_ = 1;
        std::size_t lineStart = 0;
        for (std::size_t i = 0; i < at; ++i)
            if (text[i] == '\n') {
                ++errorLine_;
                lineStart = i + 1;
            }
        errorColumn_ = int(at - lineStart) + 1;
    } else {
        errorLine_ = builder.keyLine();
    }
    root_ = Json();
    lines_.clear();
    return false;
}

// Walks the tree with an explicit stack and gives each indexed value the next stored line. For
// {"a": [1, {"b": 2}], "c": 3} the order is root, "a", the inner object, "b", "c"; the 1 has no
// line and is passed over.
void JsonDocument::indexLines() const {
    // Document order is the tree's pre-order because keys keep their order and duplicates are refused.
    lineIndex_.reserve(lines_.size());
    std::size_t next = 0;
    std::vector<const Json*> stack{&root_};
    while (!stack.empty() && next < lines_.size()) {
        const Json* v = stack.back();
        stack.pop_back();
        lineIndex_.emplace(v, lines_[next++]);
        if (v->is_structured()) {
            const std::size_t mark = stack.size();
            for (const Json& child : *v)
                if (indexed(v, child)) stack.push_back(&child);
            // The stack pops from its end, so the children just pushed are reversed to come out in
            // document order.
            std::reverse(stack.begin() + std::ptrdiff_t(mark), stack.end());
        }
    }
    indexed_ = true;
}

// Looks up by address, so the value must be a reference into this document's tree; a copy gives 0.
// So does a plain value inside an array, for which a caller can ask about the array instead. The
// first call builds the index, even though the method is const.
int JsonDocument::lineOf(const Json& value) const {
    if (!indexed_) indexLines();
    auto it = lineIndex_.find(&value);
    return it == lineIndex_.end() ? 0 : it->second;
}

}  // namespace platform
