// The catalogs: compiled gettext files read without the C library's locale, their plural
// rules and numbered arguments, damaged files, the language the system asks for, and the
// catalogs of the source tree checked against the template's arguments.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/catalog.h"
#include "common/files.h"
#include "support/host.h"
#include "support/mo_file.h"

namespace {

using testmo::Entries;
using testmo::MoFile;

// The entry with the empty id holds the catalog's metadata, so tests pass this text as the
// translation of "". The charset line matters: the damaged-file test shows that a catalog
// declaring ISO-8859-1 is refused.
std::string Header(const std::string& pluralForms) {
    return "Content-Type: text/plain; charset=UTF-8\nPlural-Forms: " + pluralForms + "\n";
}

// For 21, n%10 is 1 and n%100 is not 11, so form 0. For 12, n%10 is 2 but n%100 lies between 10
// and 19, so the middle test fails and form 2 results.
constexpr const char* kRussian =
    "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);";
// Unlike the Russian rule, only the count 1 itself takes form 0, so 21 falls through to form 2
// here.
constexpr const char* kPolish =
    "nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<12 || n%100>14) ? 1 : 2);";

// Gives each test an empty catalog folder of its own. The folder and the language are set through
// free functions and outlive a test, so both are put back afterwards.
class CatalogTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = testhost::MakeTempFolder("tavimo-catalog-");
        ASSERT_FALSE(folder_.empty());
        common::SetCatalogFolder(common::Utf8FromPath(folder_));
    }
    void TearDown() override {
        // Back to English and no folder, so the next test does not start with a catalog whose file
        // is about to be deleted. The error_code form of remove_all keeps a failed cleanup from
        // throwing.
        common::UseLanguage("en");
        common::SetCatalogFolder("");
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    // Binary mode and an explicit length keep NULs and line ends exactly as built. An existing
    // file of that name is replaced, and the temporary stream closes at the end of the statement,
    // so the bytes are on disk before a test loads them.
    std::string Write(const std::string& name, const std::string& bytes) {
        const auto path = folder_ / name;
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return common::Utf8FromPath(path);
    }
    // A catalog of the given plural rule whose counted text has one form per index: "form0".
    void UseCountedCatalog(const std::string& code, const std::string& rule, int forms) {
        // Forms are joined by single NULs, as a .mo file stores them: three forms give form0, NUL,
        // form1, NUL, form2. The NUL is made as a one-character string because a "\0" literal
        // would append nothing.
        std::string str;
        for (int i = 0; i < forms; ++i) str += (i ? std::string(1, '\0') : "") + "form" + std::to_string(i);
        Write(code + ".mo", MoFile({{"", Header(rule)}, {std::string("%1$s file") + '\0' + "%1$s files", str}}));
        // A failed ASSERT leaves only this helper, not the calling test, which then goes on to its
        // own checks.
        ASSERT_TRUE(common::UseLanguage(code));
    }
    std::filesystem::path folder_;
};

TEST_F(CatalogTest, PluralRulesOfTheCatalogChooseTheForm) {
    struct Case {
        const char* rule;
        // How many forms are written to the file, set separately from the nplurals the rule
        // declares.
        int forms;
        std::map<unsigned long, int> expected;  // count -> form
    };
    // The counts sit where rules part ways: 0 is plural under n != 1 but singular under n > 1, and
    // 11, 12 and 111 are the exceptions to the last-digit tests.
    const Case cases[] = {
        {"nplurals=2; plural=(n != 1);", 2, {{0, 1}, {1, 0}, {2, 1}, {21, 1}}},
        {"nplurals=2; plural=(n > 1);", 2, {{0, 0}, {1, 0}, {2, 1}, {100, 1}}},
        {kRussian, 3, {{1, 0}, {21, 0}, {11, 2}, {2, 1}, {24, 1}, {12, 2}, {5, 2}, {111, 2}, {0, 2}}},
        {kPolish, 3, {{1, 0}, {21, 2}, {2, 1}, {22, 1}, {12, 2}, {14, 2}, {5, 2}, {104, 1}}},
        {"nplurals=1; plural=0;", 1, {{0, 0}, {1, 0}, {7, 0}}},
    };
    // Every case rewrites the same xx.mo, so the expectations hold only if UseLanguage reads the
    // file again for a code already in use.
    for (const Case& c : cases) {
        UseCountedCatalog("xx", c.rule, c.forms);
        for (const auto& [n, form] : c.expected)
            EXPECT_EQ(common::TranslatePlural("%1$s file", "%1$s files", n), "form" + std::to_string(form))
                << c.rule << " n=" << n;
    }
}

TEST_F(CatalogTest, AnUnreadablePluralRuleFallsBackToOneOrMany) {
    // Each is refused whole: the count still picks a sound form, never a crash or a wrong index.
    for (const char* rule : {"nplurals=2; plural=(n != 1;", "nplurals=2; plural=n ? : 1;", "nplurals=2; plural=n %% 2;",
                             "nplurals=2; plural=x;", "nplurals=2;", "nplurals=0; plural=0;",
                             "nplurals=2; plural=((((((((((((((((((((((((((((((((((((((((((((((((((((((n))))))))))))))))))))))))))))))))))))))))))))))))))))));"}) {
        // The helper asserts that the catalog loads, so a bad rule must not refuse the whole file:
        // its translations stay in use and only the choice of form falls back to 1 against the
        // rest.
        UseCountedCatalog("xx", rule, 2);
        EXPECT_EQ(common::TranslatePlural("%1$s file", "%1$s files", 1), "form0") << rule;
        EXPECT_EQ(common::TranslatePlural("%1$s file", "%1$s files", 3), "form1") << rule;
    }
    // A rule that names a form the catalog lacks, or divides by zero, says the first form.
    UseCountedCatalog("xx", "nplurals=3; plural=n/0 + 5;", 2);
    // The count is 4 on purpose: the one-or-many fallback would give form1, so form0 shows that
    // the rule was parsed and its unusable result replaced by the first form.
    EXPECT_EQ(common::TranslatePlural("%1$s file", "%1$s files", 4), "form0");
}

TEST_F(CatalogTest, NumberedArgumentsMayBeReorderedAndOthersStayAsWritten) {
    struct Case {
        const char* text;
        // Numbering in the text starts at 1, so %1$s takes element 0.
        std::vector<std::string> arguments;
        const char* expected;
    };
    // Plain %s takes the arguments in turn, and %% becomes one percent sign. A number beyond the
    // list yields nothing, which leaves the two spaces in "missing  here". The %12$s case needs
    // all digits read: stopping at the first would pick argument 1.
    const Case cases[] = {
        {"Column %1$s, row %2$s", {"3", "1"}, "Column 3, row 1"},
        {"Ligne %2$s, colonne %1$s", {"3", "1"}, "Ligne 1, colonne 3"},
        {"%1$s and %1$s again", {"x"}, "x and x again"},
        {"%s then %s", {"a", "b"}, "a then b"},
        {"100%% sure, %1$s", {"yes"}, "100% sure, yes"},
        {"missing %3$s here", {"a"}, "missing  here"},
        {"a lone % sign and %q", {}, "a lone % sign and %q"},
        {"ends with %", {}, "ends with %"},
        {"%12$s", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "twelve"}, "twelve"},
    };
    for (const Case& c : cases) EXPECT_EQ(common::FillArguments(c.text, c.arguments), c.expected) << c.text;
}

TEST_F(CatalogTest, TranslationsContextsAndTheFallbackToEnglish) {
    // The second pass writes the same catalog with its numbers in the other byte order, and
    // everything must read alike. A context is joined to its text by the byte 4, which makes "Off"
    // under "option" a different key from plain "Off".
    for (bool bigEndian : {false, true}) {
        Write("fr.mo", MoFile({{"", Header("nplurals=2; plural=(n > 1);")},
                               {"Start a game", "Commencer une partie"},
                               {std::string("option") + '\4' + "Off", "Désactivé"},
                               {"Untranslated", ""}},
                              bigEndian));
        ASSERT_TRUE(common::UseLanguage("fr")) << bigEndian;
        EXPECT_EQ(common::LanguageInUse(), "fr");
        EXPECT_EQ(common::Translate("Start a game"), "Commencer une partie");
        EXPECT_EQ(common::TranslateIn("option", "Off"), "Désactivé");
        EXPECT_EQ(common::Translate("Off"), "Off") << "without its context, another text";
        EXPECT_EQ(common::Translate("Untranslated"), "Untranslated") << "an empty translation is English";
        EXPECT_EQ(common::Translate("Never listed"), "Never listed");
        // This counted text is not in the catalog, so the English plural passed by the caller
        // comes back, its placeholder still unfilled.
        EXPECT_EQ(common::TranslatePlural("%1$s file", "%1$s files", 2), "%1$s files");
    }
    // English needs no file: the folder holds only fr.mo at this point.
    ASSERT_TRUE(common::UseLanguage("en"));
    EXPECT_EQ(common::LanguageInUse(), "en");
    EXPECT_EQ(common::Translate("Start a game"), "Start a game");
}

TEST_F(CatalogTest, ADamagedCatalogIsRefusedWholeAndEnglishSpeaks) {
    const std::string good = MoFile({{"", Header("nplurals=2; plural=(n != 1);")}, {"Yes", "Oui"}, {"No", "Non"}});
    // Overwrites four bytes at the given offset, low byte first. In the .mo header, 0 is the
    // magic, 4 the revision, 8 the entry count and 12 the offset of the table of originals. That
    // table starts at 28 with eight bytes per entry, length then offset, so 28 + 8 and 28 + 12 are
    // the second entry's length and offset.
    auto patched = [&](size_t at, uint32_t v) {
        std::string s = good;
        for (int i = 0; i < 4; ++i) s[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
        return s;
    };
    std::string noNul = good;
    noNul.back() = 'x';
    // The huge values also probe wraparound. With three entries the table takes 24 bytes, and
    // 0xFFFFFFF0 + 24 is 8 in 32-bit arithmetic, so a bounds check done in that width would accept
    // it.
    const std::pair<const char*, std::string> damaged[] = {
        {"empty", ""},
        {"header cut", good.substr(0, 20)},
        {"strings cut", good.substr(0, good.size() - 3)},
        {"wrong magic", patched(0, 0x12345678)},
        {"later revision", patched(4, 0x00020000)},
        {"more entries than the file holds", patched(8, 0x0FFFFFFF)},
        {"table beyond the end", patched(12, 0xFFFFFFF0)},
        {"string beyond the end", patched(28 + 8, 0xFFFFFFFF)},
        {"string offset beyond the end", patched(28 + 12, 0x7FFFFFFF)},
        {"a string without its NUL", noNul},
        {"another encoding",
         MoFile({{"", "Content-Type: text/plain; charset=ISO-8859-1\n"}, {"Yes", "Oui"}})},
        {"text, not a catalog", "msgid \"Yes\"\nmsgstr \"Oui\"\n"},
    };
    for (const auto& [what, bytes] : damaged) {
        Write("fr.mo", bytes);
        EXPECT_FALSE(common::UseLanguage("fr")) << what;
        EXPECT_EQ(common::LanguageInUse(), "en") << what;
        EXPECT_EQ(common::Translate("Yes"), "Yes") << what;
    }
    // The intact file reads, so the refusals above are the damage's.
    Write("fr.mo", good);
    EXPECT_TRUE(common::UseLanguage("fr"));
    EXPECT_EQ(common::Translate("Yes"), "Oui");
    // No file at all, and a code that is not one.
    EXPECT_FALSE(common::UseLanguage("de"));
    EXPECT_FALSE(common::UseLanguage("../fr"));
    // French was in use before these two requests, so a failed switch ends in English and does not
    // keep the previous language.
    EXPECT_EQ(common::LanguageInUse(), "en");
}

TEST_F(CatalogTest, TheLanguagesAreEnglishThenTheCatalogsBesideTheProgram) {
    // The contents are just "x", so listing must go by file name alone. Left out are a one-letter
    // code, an upper-case code and other extensions. fr.mo comes before FR.mo so that a file
    // system ignoring case keeps the lower-case name.
    for (const char* name : {"pt_BR.mo", "fr.mo", "de.mo", "notes.txt", "x.mo", "FR.mo", "de.po"}) Write(name, "x");
    const std::vector<common::Language> list = common::Languages();
    std::vector<std::string> codes;
    for (const auto& l : list) codes.push_back(l.code);
    EXPECT_EQ(codes, (std::vector<std::string>{"en", "de", "fr", "pt_BR"}));
    EXPECT_EQ(list[0].name, "English");
    EXPECT_EQ(list[2].name, "Français");
    EXPECT_EQ(common::SpeechLanguageTag("pt_BR"), "pt-BR");
    EXPECT_EQ(common::SpeechLanguageTag("fr"), "fr");
}

#ifndef _WIN32
// The environment, as gettext reads it; Windows asks the user's UI language instead.
TEST_F(CatalogTest, TheSystemLanguageComesFromTheEnvironmentWithoutSetlocale) {
    struct Case {
        const char* language;
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        // Codes for which a .mo file exists during the case; the answer is chosen among these and
        // English.
        std::vector<const char*> catalogs;
        const char* expected;
    };
    // LC_ALL outranks LC_MESSAGES, which outranks LANG, and an empty value counts as unset.
    // LANGUAGE is a list tried in order, so "it:de:fr" gives de when there is no it catalog, but a
    // C locale overrides it. Encoding and @modifier are dropped. pt_PT prefers a plain pt catalog
    // and otherwise accepts pt_BR.
    const Case cases[] = {
        {"", "", "", "fr_FR.UTF-8", {"fr", "de"}, "fr"},
        {"", "", "", "de_AT@euro", {"fr", "de"}, "de"},
        {"", "de_DE.UTF-8", "", "fr_FR.UTF-8", {"fr", "de"}, "de"},
        {"", "", "de_DE.UTF-8", "fr_FR.UTF-8", {"fr", "de"}, "de"},
        {"it:de:fr", "", "", "fr_FR.UTF-8", {"fr", "de"}, "de"},
        {"de", "C", "", "", {"fr", "de"}, "en"},
        {"", "", "", "C.UTF-8", {"fr"}, "en"},
        {"", "", "", "", {"fr"}, "en"},
        {"", "", "", "ja_JP.UTF-8", {"fr"}, "en"},
        {"", "", "", "pt_BR.UTF-8", {"pt_BR"}, "pt_BR"},
        {"", "", "", "pt_PT.UTF-8", {"pt_BR"}, "pt_BR"},
        {"", "", "", "pt_PT.UTF-8", {"pt_BR", "pt"}, "pt"},
        {"", "", "", "en_GB.UTF-8", {"fr"}, "en"},
    };
    const char* names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    // Only variables that were set are stored, so that restoring can tell an empty variable from
    // an absent one.
    std::map<std::string, std::string> saved;
    for (const char* n : names)
        if (const char* v = std::getenv(n)) saved[n] = v;
    for (const Case& c : cases) {
        std::error_code ec;
        // Clears the previous case's catalogs, which would otherwise still be available as
        // answers.
        for (const auto& entry : std::filesystem::directory_iterator(folder_)) std::filesystem::remove(entry.path(), ec);
        for (const char* code : c.catalogs) Write(std::string(code) + ".mo", "x");
        const char* values[] = {c.language, c.lcAll, c.lcMessages, c.lang};
        for (int i = 0; i < 4; ++i) setenv(names[i], values[i], 1);
        // EXPECT, not ASSERT: a failing case must not return before the environment is restored
        // below.
        EXPECT_EQ(common::SystemLanguage(), c.expected)
            << "LANGUAGE=" << c.language << " LC_ALL=" << c.lcAll << " LC_MESSAGES=" << c.lcMessages << " LANG=" << c.lang;
    }
    for (const char* n : names) {
        if (saved.count(n)) setenv(n, saved[n].c_str(), 1);
        else unsetenv(n);
    }
}
#endif

// ---- The catalogs of the source tree ----

struct PoEntry {
    // An empty plural marks a text without counted forms. strs holds the msgstr lines in file
    // order, so element 0 is the singular of a counted text.
    std::string context, id, plural;
    std::vector<std::string> strs;
    bool fuzzy = false;
};

// A reader of the .po syntax the catalogs use: comments, msgctxt, msgid, msgid_plural,
// msgstr and msgstr[N], each with continued string lines.
std::vector<PoEntry> ReadPo(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<PoEntry> out;
    PoEntry e;
    // The string that a continued line extends. It points into e, so flush clears it along with
    // the entry.
    std::string* target = nullptr;
    bool started = false;
    // Takes what lies between the first and last quote and resolves escapes: \n and \t become
    // control characters, and any other escaped character stands for itself, so \" gives a quote.
    auto unquote = [](const std::string& s) {
        const size_t a = s.find('"'), b = s.rfind('"');
        std::string raw = a == std::string::npos || b <= a ? "" : s.substr(a + 1, b - a - 1), r;
        for (size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] == '\\' && i + 1 < raw.size()) {
                const char c = raw[++i];
                r += c == 'n' ? '\n' : c == 't' ? '\t' : c;
            } else {
                r += raw[i];
            }
        }
        return r;
    };
    auto flush = [&] {
        if (started) out.push_back(e);
        e = PoEntry();
        started = false;
        target = nullptr;
    };
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("#,", 0) == 0) {
            // Flags stand before the entry they describe. The finished entry must be stored first,
            // or the fuzzy mark would land on it and not on the next one.
            if (started && !e.strs.empty()) flush();
            if (line.find("fuzzy") != std::string::npos) e.fuzzy = true;
            continue;
        }
        if (line.empty() || line[0] == '#') continue;
        if (line.rfind("msgctxt", 0) == 0) {
            // An entry is complete once it has a msgstr. A msgid that follows its own msgctxt
            // finds strs still empty, so the context is kept.
            if (started && !e.strs.empty()) flush();
            started = true;
            e.context = unquote(line);
            target = &e.context;
        } else if (line.rfind("msgid_plural", 0) == 0) {
            e.plural = unquote(line);
            target = &e.plural;
        } else if (line.rfind("msgid", 0) == 0) {
            if (started && !e.strs.empty()) flush();
            started = true;
            e.id = unquote(line);
            target = &e.id;
        } else if (line.rfind("msgstr", 0) == 0) {
            // Matches msgstr and msgstr[N] alike; the index is not read. The target is taken after
            // the push, since growing the vector may move its strings.
            e.strs.push_back(unquote(line));
            target = &e.strs.back();
        } else if (line[0] == '"' && target) {
            *target += unquote(line);
        }
    }
    // No later line closes the last entry. For a file that could not be opened nothing was
    // started, and the result stays empty.
    flush();
    return out;
}

// The distinct placeholders of a text: "%1$s", "%2$s" ...
std::set<std::string> Placeholders(const std::string& text) {
    static const std::regex kPlaceholder("%([0-9]+\\$)?s");
    std::set<std::string> found;
    // A set ignores order and repetition, so a translation may reorder or repeat its arguments and
    // still compare equal.
    for (std::sregex_iterator it(text.begin(), text.end(), kPlaceholder), end; it != end; ++it) found.insert(it->str());
    return found;
}

TEST(SourceCatalogs, EveryTranslationHasTheArgumentsOfItsTextAndLoadsAsWritten) {
    const std::filesystem::path po = std::filesystem::path(TAVIMO_SOURCE_DIR) / "po";
    const std::filesystem::path built = std::filesystem::path(TAVIMO_BINARY_DIR) / "locale";
    std::vector<std::filesystem::path> catalogs;
    for (const auto& entry : std::filesystem::directory_iterator(po))
        if (entry.path().extension() == ".po") catalogs.push_back(entry.path());
    if (catalogs.empty()) GTEST_SKIP() << "no catalog in po/ yet";
    // The template's texts with arguments: each catalog's entry must carry the same ones.
    std::map<std::string, std::string> templateIds;
    // The separator is added even when the context is empty, and the lookup below builds its key
    // the same way.
    for (const PoEntry& t : ReadPo(po / "tavimo.pot")) templateIds[t.context + '\4' + t.id] = t.plural;
    // Guards against a template that is missing or barely read, since ReadPo reports no error of
    // its own.
    ASSERT_GT(templateIds.size(), 20u);
    common::SetCatalogFolder(common::Utf8FromPath(built));
    for (const auto& path : catalogs) {
        const std::string code = path.stem().string();
        SCOPED_TRACE(code);
        const std::vector<PoEntry> entries = ReadPo(path);
        ASSERT_FALSE(entries.empty());
        ASSERT_TRUE(common::UseLanguage(code)) << "the build's locale/" << code << ".mo";
        for (const PoEntry& e : entries) {
            // The empty id is the header, not a text to translate.
            if (e.id.empty()) continue;
            EXPECT_FALSE(e.fuzzy) << e.id;
            EXPECT_TRUE(templateIds.count(e.context + '\4' + e.id)) << "not in the template: " << e.id;
            for (size_t i = 0; i < e.strs.size(); ++i) {
                EXPECT_FALSE(e.strs[i].empty()) << "untranslated: " << e.id;
                // The singular of a counted text may say "one" rather than its number.
                const auto want = Placeholders(i == 0 ? e.id : e.plural);
                const auto have = Placeholders(e.strs[i]);
                // Form 0 of a counted text is compared only if it has as many distinct
                // placeholders as the original: "one file" for "%1$s file" has 0 against 1 and
                // passes. Later forms and uncounted texts must match exactly.
                if (e.plural.empty() || i > 0 || have.size() == want.size()) {
                    EXPECT_EQ(have, want) << e.id << " -> " << e.strs[i];
                }
            }
            // Counted texts are left out because Translate and TranslateIn take no count. For the
            // others, the compiled catalog must return the very string read from the .po source.
            if (!e.strs.empty() && !e.strs[0].empty() && e.plural.empty()) {
                const std::string got = e.context.empty() ? common::Translate(e.id.c_str())
                                                          : common::TranslateIn(e.context.c_str(), e.id.c_str());
                EXPECT_EQ(got, e.strs[0]) << "read back from the compiled catalog: " << e.id;
            }
        }
    }
    // This test has no fixture to reset the language and folder, so it does so itself.
    common::UseLanguage("en");
    common::SetCatalogFolder("");
}

}  // namespace
