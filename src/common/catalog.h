// The languages the game speaks and the translations of its sentences. English is the source
// language: its sentences are the msgids themselves. Translations are GNU gettext catalogs
// (.mo files) beside the program in locale/CODE.mo, read here without setlocale or libintl, so
// they load on Windows and on systems where no locale is generated.
#pragma once

#include <string>
#include <vector>

namespace common {

struct Language {
  std::string code;  // "fr", "pt_BR", "en"
  std::string name;  // in its own language: "Français", "English"
};

// English first, then every catalog the build put in the program folder: locale/CODE.mo
std::vector<Language> Languages();
// The language the system asks for, as one of Languages()' codes, "en" when none matches:
// LANGUAGE (first match in its ':' list), LC_ALL, LC_MESSAGES, LANG on Linux ("fr_FR.UTF-8" -> "fr",
// "pt_BR" -> "pt_BR", "pt_PT" -> "pt_BR" only if no "pt"); the user's UI language on Windows.
// Never setlocale.
std::string SystemLanguage();
// Loads the catalog of `code` ("" = SystemLanguage()); false, and English, when it cannot be read.
bool UseLanguage(const std::string& code);
// The code in use: "en", "fr", "de", "es", "pt_BR", "it", "ru", "pl", "nl".
const std::string& LanguageInUse();
// The BCP-47-ish tag for a speech service: "fr", "pt-BR" ...
std::string SpeechLanguageTag(const std::string& code);

// --- Translation of one text, in the language in use (English when no catalog is loaded) ---

// The translation of `msgid`, or `msgid` itself.
std::string Translate(const char* msgid);
// The same with a context that tells apart one English word used in two meanings.
std::string TranslateIn(const char* context, const char* msgid);
// The form of a counted text for `count`, by the catalog's plural rule (English: 1 or not).
std::string TranslatePlural(const char* msgid, const char* plural, unsigned long count);
// Fills %1$s, %2$s ... (and %s, in order) with `arguments`; "%%" is a percent sign. A
// placeholder with no argument is left out.
std::string FillArguments(const std::string& text, const std::vector<std::string>& arguments);

// Reads a catalog from `path` into the language in use under `code` (for tests and for
// UseLanguage); false, and English, when the file is not a sound catalog.
bool LoadCatalogFile(const std::string& path, const std::string& code);
// The folder that holds CODE.mo; by default locale/ beside the program. Tests point it elsewhere.
void SetCatalogFolder(const std::string& folder);

}  // namespace common

// Markers that xgettext finds (tools/update_pot.sh); each one translates at run time.
#define TR(msgid) ::common::Translate(msgid)
#define TRC(context, msgid) ::common::TranslateIn(context, msgid)
#define TRN(msgid, plural, count) ::common::TranslatePlural(msgid, plural, count)
// Marks a text for the catalog where it is only listed (translated later through Translate).
#define TR_NOOP(msgid) msgid
// A counted text listed the same way: its singular and plural, as two arguments.
#define TRN_NOOP(msgid, plural) msgid, plural
