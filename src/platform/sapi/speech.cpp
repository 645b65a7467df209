// The system speech on Windows: the running screen reader (win32/screen_reader.h) when the
// player chose it, else SAPI's voice, the one the player chose in Windows, in the words'
// language. Speak is asynchronous; the voice reports the end of each text as an event, and
// its notification (a message to this thread) wakes the sleeping pump. An end that never
// comes (a voice that hangs) is given up after the text's estimated time and a margin.
#include <windows.h>
#include <sapi.h>

#include <algorithm>
#include <string>

#include "common/wide_text.h"
#include "platform/platform.h"
#include "platform/speech.h"
#include "platform/win32/screen_reader.h"

namespace {

// sapi.h's SPFEI, which mingw's header lacks: an event's bit plus the two checked ones.
constexpr ULONGLONG EventBit(SPEVENTENUM e) {
    return (1ull << e) | (1ull << SPEI_RESERVED1) | (1ull << SPEI_RESERVED2);
}

ISpVoice* gVoice = nullptr;
bool gUninitialize = false;  // CoInitializeEx was ours to undo
long gDefaultRate = 0;       // the player's rate, as the voice came
ULONG gLastStream = 0;       // the stream number of the last text queued
ULONG gEndedStream = 0;      // the last stream the voice finished
ULONG gCutAt = 0;            // streams up to this one were cut
int gRate = 0;               // the player's choice, -100..100, kept across connections
bool gUseReader = false;     // the screen reader speaks instead of SAPI
bool gReaderOpen = false;
DWORD gGiveUpAt = 0;         // GetTickCount after which an unended stream counts as ended
std::wstring gLanguage = L"en";  // the words' language, for the voice

void ApplyRate() {
    // SAPI's rates run -10..10 around the voice's own; the player's is the voice's default.
    if (gVoice) gVoice->SetRate(std::clamp<long>(gDefaultRate + gRate / 10, -10, 10));
}

// A voice of the words' language among the installed ones; the default voice stays when
// none speaks it.
void ChooseVoiceOfLanguage() {
    const LCID lcid = LocaleNameToLCID(gLanguage.c_str(), 0);
    if (!gVoice || lcid == 0) return;
    wchar_t wanted[32];
    wsprintfW(wanted, L"Language=%X", static_cast<unsigned>(LANGIDFROMLCID(lcid)));
    ISpObjectTokenCategory* category = nullptr;
    if (FAILED(CoCreateInstance(CLSID_SpObjectTokenCategory, nullptr, CLSCTX_ALL, IID_ISpObjectTokenCategory,
                                reinterpret_cast<void**>(&category))))
        return;
    IEnumSpObjectTokens* tokens = nullptr;
    if (SUCCEEDED(category->SetId(SPCAT_VOICES, FALSE)) &&
        SUCCEEDED(category->EnumTokens(wanted, nullptr, &tokens)) && tokens) {
        ISpObjectToken* token = nullptr;
        ULONG fetched = 0;
        if (tokens->Next(1, &token, &fetched) == S_OK && token) {
            gVoice->SetVoice(token);
            token->Release();
        }
        tokens->Release();
    }
    category->Release();
}

// Takes the voice's pending events; every stream up to the one that ended is done.
void TakeEvents() {
    if (!gVoice) return;
    SPEVENT event;
    ULONG fetched = 0;
    while (gVoice->GetEvents(1, &event, &fetched) == S_OK && fetched == 1) {
        if (event.eEventId == SPEI_END_INPUT_STREAM) gEndedStream = std::max(gEndedStream, event.ulStreamNum);
        // Only the end is asked for, which carries no data; anything else is freed.
        if (event.elParamType == SPET_LPARAM_IS_POINTER || event.elParamType == SPET_LPARAM_IS_STRING)
            CoTaskMemFree(reinterpret_cast<void*>(event.lParam));
        else if (event.elParamType == SPET_LPARAM_IS_OBJECT || event.elParamType == SPET_LPARAM_IS_TOKEN)
            reinterpret_cast<IUnknown*>(event.lParam)->Release();
    }
}

// Called on this thread through its message queue when the voice has events.
void __stdcall OnVoiceEvent(WPARAM, LPARAM) {
    TakeEvents();
    platform::WakeFromAudio();  // the pump's wait sleeps on through a message it does not know
}

}  // namespace

namespace platform {

SpeechLink OpenSystemSpeech(std::string& error) {
    if (gUseReader) {
        if (gReaderOpen) return SpeechLink::Open;
        std::string why;
        if (!win32::OpenScreenReader(why)) {
            error = "the screen reader cannot be reached (" + why + ")";
            return SpeechLink::Failed;
        }
        gReaderOpen = true;
        return SpeechLink::Open;
    }
    if (gVoice) return SpeechLink::Open;
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    gUninitialize = SUCCEEDED(com);
    HRESULT hr = CoCreateInstance(CLSID_SpVoice, nullptr, CLSCTX_ALL, IID_ISpVoice, reinterpret_cast<void**>(&gVoice));
    if (SUCCEEDED(hr)) hr = gVoice->SetInterest(EventBit(SPEI_END_INPUT_STREAM), EventBit(SPEI_END_INPUT_STREAM));
    if (SUCCEEDED(hr)) hr = gVoice->SetNotifyCallbackFunction(OnVoiceEvent, 0, 0);
    if (SUCCEEDED(hr)) hr = gVoice->GetRate(&gDefaultRate);
    if (FAILED(hr)) {
        char code[16];
        wsprintfA(code, "%08lX", static_cast<unsigned long>(hr));
        error = std::string("Windows speech (SAPI) cannot be used (error 0x") + code + ")";
        CloseSystemSpeech();
        return SpeechLink::Failed;
    }
    gLastStream = gEndedStream = gCutAt = 0;
    ChooseVoiceOfLanguage();
    ApplyRate();
    return SpeechLink::Open;
}

void CloseSystemSpeech() {
    if (gReaderOpen) win32::CloseScreenReader();
    gReaderOpen = false;
    if (gVoice) {
        gVoice->Speak(nullptr, SPF_PURGEBEFORESPEAK, nullptr);
        gVoice->SetNotifySink(nullptr);
        gVoice->Release();
        gVoice = nullptr;
    }
    if (gUninitialize) CoUninitialize();
    gUninitialize = false;
}

bool SystemSay(const std::string& text) {
    if (gReaderOpen) return win32::ScreenReaderSay(text);
    if (!gVoice) return false;
    const std::wstring words = common::WideFromUtf8(text);
    ULONG stream = 0;
    if (FAILED(gVoice->Speak(words.c_str(), SPF_ASYNC | SPF_IS_NOT_XML, &stream))) return false;
    // Behind what is queued, at any rate the voice may have: twice the estimate, and more.
    const DWORD now = GetTickCount();
    const DWORD from = gLastStream > std::max(gEndedStream, gCutAt) && static_cast<LONG>(gGiveUpAt - now) > 0
                           ? gGiveUpAt
                           : now;
    gGiveUpAt = from + 2 * win32::EstimatedSpeechMs(text) + 3000;
    gLastStream = std::max(gLastStream, stream);
    return true;
}

void SystemSilence() {
    if (gReaderOpen) win32::ScreenReaderSilence();
    if (!gVoice) return;
    // An empty text that purges all before it: the voice stops within the word.
    gVoice->Speak(nullptr, SPF_ASYNC | SPF_PURGEBEFORESPEAK, nullptr);
    gCutAt = gLastStream;
    WakeFromAudio();
}

bool SystemSpeaking() {
    if (gReaderOpen) return win32::ScreenReaderSpeaking();
    TakeEvents();
    if (gLastStream > std::max(gEndedStream, gCutAt) && static_cast<LONG>(GetTickCount() - gGiveUpAt) >= 0)
        gCutAt = gLastStream;  // no end came in time: the voice is stuck, the game goes on
    return gLastStream > std::max(gEndedStream, gCutAt);
}

void SetSystemSpeechRate(int rate) {
    // A screen reader keeps the player's own rate.
    gRate = std::clamp(rate, -100, 100);
    ApplyRate();
}

bool ScreenReaderVoiceOffered() { return true; }

bool ScreenReaderRunning() { return win32::ScreenReaderRunning(); }

void UseScreenReader(bool on) {
    if (on == gUseReader) return;
    CloseSystemSpeech();
    gUseReader = on;
}

void SetSystemSpeechLanguage(const std::string& tag) {
    const std::wstring wanted = common::WideFromUtf8(tag.empty() ? std::string("en") : tag);
    if (wanted == gLanguage) return;
    gLanguage = wanted;
    ChooseVoiceOfLanguage();
}

}  // namespace platform
