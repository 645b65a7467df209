/*
 * Looks up the program's English sentences in a translation catalog and hands back the sentence
 * itself when it has no translation. UseLanguage settles on a code and LoadCatalogFile reads that
 * catalog; ParseMo checks and copies its entries, and ReadPluralRule has RuleParser turn the
 * header's plural expression into a node tree. The outcome replaces g_catalog, which Translate,
 * TranslateIn and TranslatePlural read through Find. g_folder must be set before UseLanguage can
 * load anything but English, and a failed load leaves English in use.
 */
#include "common/catalog.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <system_error>
#include <unordered_map>

#include "common/files.h"
#include "common/system_language.h"

namespace common {

namespace {

// ---- The plural rule: the C expression of a catalog's Plural-Forms header ----

// A node of the parsed expression; children are indexes into the rule's node list.
struct Node {
    // Number and N are leaves. Not uses a; Binary uses a and b; Choice takes a as its condition, b
    // when that is nonzero and c otherwise. Indexes stay right when the list grows or the rule is
    // copied, which pointers would not.
    enum Kind { Number, N, Not, Binary, Choice } kind = Number;
    unsigned long value = 0;
    std::string op;  // for Binary
    int a = -1, b = -1, c = -1;
};

// Evaluate may be called only with a root of 0 or more. TranslatePlural uses forms as the upper
// limit of the result: with 3 forms, 0 to 2 are usable and anything else becomes 0.
struct PluralRule {
    std::vector<Node> nodes;
    int root = -1;  // -1: the English rule, n != 1
    unsigned long forms = 2;
};

// Recursive descent: Ternary, Level and Unary call one another down to the numbers and n. Once
// failed_ is set it stays set and the calls unwind with -1; nodes added by then remain in the
// list, so the caller must drop it. The text is held by reference and has to outlive the parser.
class RuleParser {
public:
    RuleParser(const std::string& text, std::vector<Node>& nodes) : s_(text), nodes_(nodes) {}
    // The root node, or -1 when the text is not an expression this reads whole.
    int Parse() {
        const int root = Ternary();
        // Trailing blanks are fine, but anything else left over makes the whole rule unreadable:
        // "n 1" stops at the 1 and gives -1.
        Skip();
        return failed_ || pos_ != s_.size() ? -1 : root;
    }

private:
    // Limits the recursion over nested parentheses, choices and "!". The outermost Ternary counts
    // as one, so 49 parentheses around n still parse and 50 do not.
    static constexpr int kDeepest = 50;

    void Skip() {
        while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' || s_[pos_] == '\r')) ++pos_;
    }
    // Moves past the token only on a match, though blanks before it are skipped either way. pos_
    // never exceeds the text's size, so compare cannot throw; at the end it simply finds no match.
    bool Take(const std::string& token) {
        Skip();
        if (s_.compare(pos_, token.size(), token) != 0) return false;
        // "<" is not the start of "<=", nor "!" of "!=", "|" of "||" ...
        if (token.size() == 1 && pos_ + 1 < s_.size()) {
            const char next = s_[pos_ + 1];
            if ((token == "<" || token == ">" || token == "!" || token == "=") && next == '=') return false;
        }
        pos_ += token.size();
        return true;
    }
    int Add(Node n) {
        nodes_.push_back(std::move(n));
        return static_cast<int>(nodes_.size()) - 1;
    }
    int Fail() {
        failed_ = true;
        return -1;
    }
    int BinaryNode(const std::string& op, int a, int b) {
        Node n;
        n.kind = Node::Binary;
        n.op = op;
        n.a = a;
        n.b = b;
        return Add(n);
    }
    int Ternary() {
        if (++depth_ > kDeepest) return Fail();
        const int cond = Level(0);
        int result = cond;
        if (!failed_ && Take("?")) {
            // Both branches are read by Ternary again, so choices nest to the right as in C: "a ?
            // b : c ? d : e" takes "c ? d : e" as its last branch.
            const int yes = Ternary();
            if (!Take(":")) return Fail();
            const int no = Ternary();
            Node n;
            n.kind = Node::Choice;
            n.a = cond;
            n.b = yes;
            n.c = no;
            result = Add(n);
        }
        --depth_;
        return failed_ ? -1 : result;
    }
    // Binary operators by rising precedence.
    int Level(size_t level) {
        // The index is the binding strength, loosest first. Each level asks the next for its
        // operands, so "n%10==1 && n%100!=11" splits at "&&" first, then at the comparisons, then
        // at "%".
        static const std::vector<std::vector<std::string>> kLevels = {
            {"||"}, {"&&"}, {"==", "!="}, {"<=", ">=", "<", ">"}, {"+", "-"}, {"*", "/", "%"}};
        if (level == kLevels.size()) return Unary();
        int left = Level(level + 1);
        for (;;) {
            if (failed_) return -1;
            bool matched = false;
            for (const std::string& op : kLevels[level]) {
                // "|" alone and "&" alone are not in the language.
                if (Take(op)) {
                    // What has been read so far becomes the left operand, so "n-1-1" is (n-1)-1.
                    // Such a chain gets one node deeper with each operator and kDeepest does not
                    // count it; the length limit in ReadPluralRule bounds it.
                    left = BinaryNode(op, left, Level(level + 1));
                    matched = true;
                    break;
                }
            }
            if (!matched) return left;
        }
    }
    int Unary() {
        if (failed_) return -1;
        if (Take("!")) {
            if (++depth_ > kDeepest) return Fail();
            Node n;
            n.kind = Node::Not;
            // The operand is another Unary, not a Level, so "!" binds tighter than every binary
            // operator: "!n==0" means (!n)==0.
            n.a = Unary();
            --depth_;
            return failed_ ? -1 : Add(n);
        }
        if (Take("(")) {
            const int inner = Ternary();
            if (!Take(")")) return Fail();
            return inner;
        }
        Skip();
        if (pos_ < s_.size() && s_[pos_] == 'n') {
            ++pos_;
            Node n;
            n.kind = Node::N;
            return Add(n);
        }
        if (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9') {
            unsigned long v = 0;
            while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9') {
                v = v * 10 + static_cast<unsigned long>(s_[pos_] - '0');
                if (v > 1000000000UL) return Fail();
                ++pos_;
            }
            // A new node's kind is already Number, so only the value has to be set.
            Node n;
            n.value = v;
            return Add(n);
        }
        return Fail();
    }

    const std::string& s_;
    std::vector<Node>& nodes_;
    size_t pos_ = 0;
    int depth_ = 0;
    bool failed_ = false;
};

// Walks the tree from node i. Only the chosen branch of a Choice is visited, and "&&" and "||"
// skip the right side when the left decides. For "n==1 ? 0 : n%10>=2 && n%10<=4 ? 1 : 2" and n =
// 22, the first test fails, 22%10 is 2, and the form is 1.
unsigned long Evaluate(const std::vector<Node>& nodes, int i, unsigned long n) {
    const Node& node = nodes[static_cast<size_t>(i)];
    switch (node.kind) {
    case Node::Number: return node.value;
    case Node::N: return n;
    case Node::Not: return Evaluate(nodes, node.a, n) == 0;
    case Node::Choice: return Evaluate(nodes, node.a, n) ? Evaluate(nodes, node.b, n) : Evaluate(nodes, node.c, n);
    case Node::Binary: break;
    }
    const unsigned long x = Evaluate(nodes, node.a, n);
    if (node.op == "&&") return x && Evaluate(nodes, node.b, n);
    if (node.op == "||") return x || Evaluate(nodes, node.b, n);
    const unsigned long y = Evaluate(nodes, node.b, n);
    if (node.op == "==") return x == y;
    if (node.op == "!=") return x != y;
    if (node.op == "<") return x < y;
    if (node.op == ">") return x > y;
    if (node.op == "<=") return x <= y;
    if (node.op == ">=") return x >= y;
    if (node.op == "+") return x + y;
    // Unsigned arithmetic, as in C: 1 - 2 wraps to the largest value instead of giving -1.
    if (node.op == "-") return x - y;
    if (node.op == "*") return x * y;
    // A rule that divides by zero says the first form rather than ending the game.
    if (node.op == "/") return y ? x / y : 0;
    if (node.op == "%") return y ? x % y : 0;
    return 0;
}

// "nplurals=3; plural=(n==1 ? 0 : ...);" from the header; the English rule when absent or unreadable.
PluralRule ReadPluralRule(const std::string& header) {
    PluralRule rule;
    const size_t line = header.find("Plural-Forms:");
    if (line == std::string::npos) return rule;
    const size_t end = header.find('\n', line);
    const std::string forms = header.substr(line, end == std::string::npos ? std::string::npos : end - line);
    const size_t np = forms.find("nplurals=");
    // The search starts behind "nplurals=", so the two fields must come in that order.
    // "nplurals=2; plural=(n > 1);" yields the count 2 and the expression "(n > 1)".
    const size_t pl = forms.find("plural=", np == std::string::npos ? 0 : np + 9);
    if (np == std::string::npos || pl == std::string::npos) return rule;
    // strtoul gives 0 when no digits follow, which the range check then turns into the English
    // rule.
    const unsigned long count = std::strtoul(forms.c_str() + np + 9, nullptr, 10);
    if (count < 1 || count > 10) return rule;
    std::string expression = forms.substr(pl + 7);
    if (const size_t semi = expression.find(';'); semi != std::string::npos) expression.resize(semi);
    // Real rules are a line long; a longer one would only deepen the evaluation.
    if (expression.size() > 500) return rule;
    // Parsed into a rule of its own, so that a failed parse returns the untouched English one,
    // with neither half-built nodes nor the header's count.
    PluralRule parsed;
    parsed.forms = count;
    parsed.root = RuleParser(expression, parsed.nodes).Parse();
    return parsed.root < 0 ? rule : parsed;
}

// ---- The catalog in use ----

struct Catalog {
    // The defaults are English in full: with no texts every lookup misses and the msgids come
    // back. Assigning Catalog() is therefore how the other functions return to English.
    std::string code = "en";
    std::unordered_map<std::string, std::string> texts;  // msgid (or "context\4msgid") -> msgstr
    PluralRule plural;
};

Catalog g_catalog;
std::string g_folder;

// Puts four bytes together by position, so the host's own byte order does not matter: 01 00 00 00
// is 1, or 0x01000000 when swapped. It checks no bounds; the caller must know that at + 3 lies
// inside the data.
uint32_t Word(const std::string& data, size_t at, bool swapped) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        const uint32_t byte = static_cast<unsigned char>(data[at + static_cast<size_t>(i)]);
        v |= swapped ? byte << (8 * (3 - i)) : byte << (8 * i);
    }
    return v;
}

bool ReadFile(const std::string& path, std::string& data) {
    // Far beyond any catalog of this game: a larger file is not one.
    constexpr long kLargest = 8L * 1024 * 1024;
    std::FILE* f = OpenFile(path, "rb");
    if (!f) return false;
    std::fseek(f, 0, SEEK_END);
    // ftell gives -1 on failure, which the size test below refuses together with an empty file.
    // From here every path has to reach fclose.
    const long size = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    bool ok = size > 0 && size <= kLargest;
    if (ok) {
        data.resize(static_cast<size_t>(size));
        ok = std::fread(data.data(), 1, data.size(), f) == data.size();
    }
    std::fclose(f);
    return ok;
}

// The catalog held in `data` (a GNU .mo file), or false when any part of it lies outside it.
bool ParseMo(const std::string& data, Catalog& out) {
    // The header is seven 32-bit words, and Word needs them present. The first word, tried in both
    // byte orders, tells how to read all the others.
    if (data.size() < 28) return false;
    bool swapped;
    if (Word(data, 0, false) == 0x950412deu) swapped = false;
    else if (Word(data, 0, true) == 0x950412deu) swapped = true;
    else return false;
    // Major revisions above 0 and 1 would be laid out otherwise.
    if ((Word(data, 4, swapped) >> 16) > 1) return false;
    // Held in 64 bits so that the sums below cannot wrap: a 32-bit count times 8 plus a 32-bit
    // offset always fits. Each table entry takes 8 bytes, a length and an offset.
    const uint64_t count = Word(data, 8, swapped);
    const uint64_t originals = Word(data, 12, swapped);
    const uint64_t translations = Word(data, 16, swapped);
    const uint64_t size = data.size();
    if (originals + count * 8 > size || translations + count * 8 > size) return false;
    auto text = [&](uint64_t table, uint64_t i, std::string& s) {
        const uint64_t length = Word(data, static_cast<size_t>(table + i * 8), swapped);
        const uint64_t offset = Word(data, static_cast<size_t>(table + i * 8 + 4), swapped);
        // Each string ends with a NUL that is not counted in its length.
        if (offset + length + 1 > size || data[static_cast<size_t>(offset + length)] != '\0') return false;
        s.assign(data, static_cast<size_t>(offset), static_cast<size_t>(length));
        return true;
    };
    for (uint64_t i = 0; i < count; ++i) {
        std::string id, str;
        if (!text(originals, i, id) || !text(translations, i, str)) return false;
        // A plural entry is "singular\0plural": it is found by its singular.
        if (const size_t nul = id.find('\0'); nul != std::string::npos) id.resize(nul);
        // The translation keeps the NULs between its plural forms; TranslatePlural splits it
        // there. If a msgid occurs twice, the later entry wins.
        out.texts[id] = std::move(str);
    }
    // The entry with the empty msgid is the catalog's header. Without one, the English plural rule
    // stays and the encoding goes unchecked.
    const auto header = out.texts.find("");
    if (header != out.texts.end()) {
        out.plural = ReadPluralRule(header->second);
        // A catalog in another encoding than UTF-8 would be spoken as garbage.
        const size_t charset = header->second.find("charset=");
        if (charset != std::string::npos) {
            std::string name = header->second.substr(charset + 8, 5);
            std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
            if (name != "utf-8") return false;
        }
    }
    return true;
}

std::string CatalogPath(const std::string& code) { return g_folder + "/" + code + ".mo"; }

// The code becomes part of a file name in CatalogPath, so nothing but letters and one underscore
// may pass. For "pt_BR" the loop stops at 2, leaving "_" and two capitals; "zh_Hans" is too long.
bool PlausibleCode(const std::string& code) {
    // "fr", "pt_BR", "ast": letters, then an optional country.
    if (code.size() < 2 || code.size() > 6) return false;
    size_t i = 0;
    while (i < code.size() && code[i] >= 'a' && code[i] <= 'z') ++i;
    if (i < 2 || i > 3) return false;
    if (i == code.size()) return true;
    return code[i] == '_' && code.size() - i == 3 && std::isupper(static_cast<unsigned char>(code[i + 1])) &&
           std::isupper(static_cast<unsigned char>(code[i + 2]));
}

std::string OwnName(const std::string& code) {
    static const std::pair<const char*, const char*> kNames[] = {
        {"en", "English"},  {"fr", "Français"},  {"de", "Deutsch"},         {"es", "Español"},
        {"pt_BR", "Português do Brasil"}, {"pt", "Português"}, {"it", "Italiano"},
        {"ru", "Русский"},  {"pl", "Polski"},    {"nl", "Nederlands"}};
    for (const auto& [c, name] : kNames)
        if (code == c) return name;
    return code;
}

// An empty translation counts as missing, so callers fall back to English. The pointer leads into
// g_catalog and is void once another catalog is loaded.
const std::string* Find(const std::string& key) {
    const auto it = g_catalog.texts.find(key);
    return it == g_catalog.texts.end() || it->second.empty() ? nullptr : &it->second;
}

}  // namespace

std::vector<Language> Languages() {
    std::vector<Language> out = {{"en", OwnName("en")}};
    std::vector<std::string> codes;
    std::error_code ec;
    if (!g_folder.empty()) {
        for (const FolderEntry& entry : ListFolder(g_folder, ec)) {
            const std::string& name = entry.name;
            // At least one character has to stand before ".mo". Only names are judged here;
            // whether a catalog can be read shows when it is loaded.
            if (name.size() < 4 || name.compare(name.size() - 3, 3, ".mo") != 0) continue;
            const std::string code = name.substr(0, name.size() - 3);
            if (PlausibleCode(code) && code != "en") codes.push_back(code);
        }
    }
    // The listing order of a folder is the file system's: sorted, the menu stays the same.
    std::sort(codes.begin(), codes.end());
    for (const std::string& code : codes) out.push_back({code, OwnName(code)});
    return out;
}

// Takes the wishes in order and tries each one fully, the exact code, then the bare language, then
// another country, before the next. A loose match for the first wish thus beats an exact match for
// the second.
std::string SystemLanguage() {
    const std::vector<Language> available = Languages();
    auto have = [&](const std::string& code) {
        return std::any_of(available.begin(), available.end(), [&](const Language& l) { return l.code == code; });
    };
    for (std::string wish : SystemLanguageWishes()) {
        // "fr_FR.UTF-8@euro" -> "fr_FR"; "pt-BR" -> "pt_BR".
        wish = wish.substr(0, wish.find_first_of(".@"));
        std::replace(wish.begin(), wish.end(), '-', '_');
        if (wish.empty()) continue;
        // The cut above has already made "C.UTF-8" into "C". These names end the search, whatever
        // wishes follow.
        if (wish == "C" || wish == "POSIX") return "en";
        const std::string language = wish.substr(0, wish.find('_'));
        std::string lower = language;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        std::string full = lower;
        // Letter case is evened out to match the catalog codes: "PT-br" arrives as "PT_br" and
        // becomes "pt_BR".
        if (wish.size() > language.size()) {
            std::string country = wish.substr(language.size() + 1);
            std::transform(country.begin(), country.end(), country.begin(),
                           [](unsigned char c) { return std::toupper(c); });
            full += "_" + country;
        }
        if (have(full)) return full;
        if (have(lower)) return lower;
        // Another country's catalog of the same language: "pt_PT" speaks "pt_BR".
        for (const Language& l : available)
            if (l.code.rfind(lower + "_", 0) == 0) return l.code;
    }
    return "en";
}

bool LoadCatalogFile(const std::string& path, const std::string& code) {
    // Back to English first, so that either failure below leaves it in use. The file is parsed
    // into a separate Catalog because ParseMo may fail after filling in some entries.
    g_catalog = Catalog();
    std::string data;
    Catalog read;
    if (!ReadFile(path, data) || !ParseMo(data, read)) return false;
    read.code = code;
    g_catalog = std::move(read);
    return true;
}

bool UseLanguage(const std::string& code) {
    // This has to be a copy: `code` may be the very string LanguageInUse() returned, which
    // resetting g_catalog overwrites.
    const std::string wanted = code.empty() ? SystemLanguage() : code;
    if (wanted == "en") {
        g_catalog = Catalog();
        return true;
    }
    if (!PlausibleCode(wanted) || g_folder.empty()) {
        g_catalog = Catalog();
        return false;
    }
    return LoadCatalogFile(CatalogPath(wanted), wanted);
}

// The reference is to the live catalog's code, so its text changes with the next load; copy it to
// remember a language.
const std::string& LanguageInUse() { return g_catalog.code; }

std::string SpeechLanguageTag(const std::string& code) {
    std::string tag = code;
    std::replace(tag.begin(), tag.end(), '_', '-');
    return tag;
}

void SetCatalogFolder(const std::string& folder) { g_folder = folder; }

// A msgid that the catalog stores with plural forms gives its first form, the text up to the first
// NUL. msgid must not be null, since a std::string is made from it.
std::string Translate(const char* msgid) {
    if (const std::string* s = Find(msgid)) return s->substr(0, s->find('\0'));
    return msgid;
}

std::string TranslateIn(const char* context, const char* msgid) {
    // The joined key is the one gettext writes for entries with a context. On a miss the bare
    // msgid is returned; an entry without the context is not tried.
    if (const std::string* s = Find(std::string(context) + '\4' + msgid)) return s->substr(0, s->find('\0'));
    return msgid;
}

std::string TranslatePlural(const char* msgid, const char* plural, unsigned long count) {
    if (const std::string* s = Find(msgid)) {
        const PluralRule& rule = g_catalog.plural;
        // Without a parsed rule the comparison itself is the form: 0 for a count of 1, otherwise
        // 1.
        unsigned long form = rule.root < 0 ? (count != 1) : Evaluate(rule.nodes, rule.root, count);
        if (form >= rule.forms) form = 0;
        size_t start = 0;
        for (unsigned long i = 0; i < form; ++i) {
            const size_t nul = s->find('\0', start);
            if (nul == std::string::npos) {
                start = 0;  // fewer forms than the rule says: the first
                break;
            }
            start = nul + 1;
        }
        // For "a\0b\0c" and form 1, start is 2 and the next NUL is at 3, so one character, "b", is
        // taken. Behind the last form find gives npos and substr stops at the end. An empty form
        // falls through to the English pair.
        const std::string text = s->substr(start, s->find('\0', start) - start);
        if (!text.empty()) return text;
    }
    return count == 1 ? msgid : plural;
}

std::string FillArguments(const std::string& text, const std::vector<std::string>& arguments) {
    std::string out;
    size_t next = 0;  // the argument of a bare %s
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%' || i + 1 >= text.size()) {
            out += text[i];
            continue;
        }
        if (text[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        if (text[i + 1] == 's') {
            // Arguments go straight to the output and are not scanned again, so a "%" inside one
            // stays as it is. The counter moves on even when no argument is left, and numbered
            // placeholders do not touch it.
            if (next < arguments.size()) out += arguments[next];
            ++next;
            ++i;
            continue;
        }
        // Tries to read "%12$s". Digits stop being taken once the number reaches 1000, which keeps
        // it from overflowing; a longer number then lacks its "$" and stays as plain text.
        size_t j = i + 1;
        size_t number = 0;
        while (j < text.size() && text[j] >= '0' && text[j] <= '9' && number < 1000) number = number * 10 + (text[j++] - '0');
        if (j + 1 < text.size() && j > i + 1 && text[j] == '$' && text[j + 1] == 's') {
            if (number >= 1 && number <= arguments.size()) out += arguments[number - 1];
            // Leaves i on the "s", and the loop steps past it: for "%1$s" at 0, j is 2 and i
            // becomes 3.
            i = j + 1;
            continue;
        }
        // Not a placeholder, such as "%d": only the percent sign is copied here, and the
        // characters after it follow as ordinary text.
        out += text[i];
    }
    return out;
}

}  // namespace common
