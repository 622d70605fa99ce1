#include "Storage/JsonText.h"

#include "Platform/Json.h"

#include <algorithm>
#include <vector>

namespace larkvale::JsonText {

namespace {

// One value of a JSON text: where it stands in the text, and its parts.
struct Node {
    struct Member;

    std::string_view text;
    char kind = 0; // '{', '[' or 0 for a scalar
    std::vector<Member> members;
    std::vector<Node> elements;
};

struct Node::Member {
    std::string_view keyText; // as written, quotes included
    std::string key;          // unescaped, for sorting and lookup
    Node value;
};

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Walks text that Json::parse has accepted, so it only needs to find where each value ends.
class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}

    Node value() {
        skipBlanks();
        const std::size_t start = position_;
        Node node;
        const char first = peek();
        if (first == '{') {
            node.kind = '{';
            container('}', [&] {
                Node::Member member;
                member.keyText = stringToken();
                member.key = Json::string(Json::parse(member.keyText));
                skipBlanks();
                ++position_; // ':'
                member.value = value();
                node.members.push_back(std::move(member));
            });
        } else if (first == '[') {
            node.kind = '[';
            container(']', [&] { node.elements.push_back(value()); });
        } else if (first == '"') {
            stringToken();
        } else {
            while (position_ < text_.size() && text_[position_] != ',' && text_[position_] != '}' &&
                   text_[position_] != ']' && !isBlank(text_[position_])) {
                ++position_;
            }
        }
        node.text = text_.substr(start, position_ - start);
        return node;
    }

private:
    char peek() const { return position_ < text_.size() ? text_[position_] : '\0'; }

    void skipBlanks() {
        while (position_ < text_.size() && isBlank(text_[position_])) {
            ++position_;
        }
    }

    template <class Item> void container(char close, Item item) {
        ++position_; // the opening bracket
        skipBlanks();
        if (peek() == close) {
            ++position_;
            return;
        }
        for (;;) {
            skipBlanks();
            item();
            skipBlanks();
            const char separator = peek();
            ++position_;
            if (separator != ',') {
                return;
            }
        }
    }

    std::string_view stringToken() {
        skipBlanks();
        const std::size_t start = position_++;
        while (position_ < text_.size() && text_[position_] != '"') {
            position_ += text_[position_] == '\\' ? 2 : 1;
        }
        ++position_;
        return text_.substr(start, position_ - start);
    }

    std::string_view text_;
    std::size_t position_ = 0;
};

Node scan(std::string_view json) {
    Json::parse(json); // the scanner trusts what this accepts
    return Scanner(json).value();
}

void indent(std::string& out, int depth) {
    out += '\n';
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
}

void writePretty(std::string& out, Node& node, int depth) {
    if (node.kind == 0) {
        out += node.text;
        return;
    }
    const char close = node.kind == '{' ? '}' : ']';
    out += node.kind;
    if (node.members.empty() && node.elements.empty()) {
        out += close;
        return;
    }
    std::ranges::stable_sort(node.members, {}, &Node::Member::key);
    bool first = true;
    const auto separate = [&] {
        if (!first) {
            out += ',';
        }
        first = false;
        indent(out, depth + 1);
    };
    for (auto& member : node.members) {
        separate();
        out += member.keyText;
        out += " : ";
        writePretty(out, member.value, depth + 1);
    }
    for (auto& element : node.elements) {
        separate();
        writePretty(out, element, depth + 1);
    }
    indent(out, depth);
    out += close;
}

} // namespace

std::string prettyPrinted(std::string_view json) {
    Node root = scan(json);
    std::string out;
    out.reserve(json.size() * 2);
    writePretty(out, root, 0);
    return out;
}

std::string replacingMember(std::string_view object, std::string_view key, std::string_view value) {
    const Node root = scan(object);
    if (root.kind != '{') {
        throw Json::DecodingError("expected an object");
    }
    const auto member = std::ranges::find(root.members, key, &Node::Member::key);
    if (member == root.members.end()) {
        return std::string(object);
    }
    const auto start = static_cast<std::size_t>(member->value.text.data() - object.data());
    std::string out(object.substr(0, start));
    out += value;
    out += object.substr(start + member->value.text.size());
    return out;
}

} // namespace larkvale::JsonText
