// The system speech on Windows: SAPI's voice, the one the player chose in Windows. Speak
// is asynchronous; the voice reports the end of each text as an event, and its
// notification (a message to this thread) wakes the sleeping pump.
#include <windows.h>
#include <sapi.h>

#include <algorithm>
#include <string>

#include "common/wide_text.h"
#include "platform/platform.h"
#include "platform/speech.h"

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
std::string gLanguage = "en";  // the game's language, for choosing a voice that speaks it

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
    return SpeechLink::Open;
}

void CloseSystemSpeech() {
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
    if (!gVoice) return false;
    const std::wstring words = common::WideFromUtf8(text);
    ULONG stream = 0;
    if (FAILED(gVoice->Speak(words.c_str(), SPF_ASYNC | SPF_IS_NOT_XML, &stream))) return false;
    gLastStream = std::max(gLastStream, stream);
    return true;
}

void SystemSilence() {
    if (!gVoice) return;
    // An empty text that purges all before it: the voice stops within the word.
    gVoice->Speak(nullptr, SPF_ASYNC | SPF_PURGEBEFORESPEAK, nullptr);
    gCutAt = gLastStream;
    WakeFromAudio();
}

bool SystemSpeaking() {
    TakeEvents();
    return gLastStream > std::max(gEndedStream, gCutAt);
}

void SetSystemSpeechRate(int rate) {
    if (!gVoice) return;
    // SAPI's rates run -10..10 around the voice's own; the player's is the voice's default.
    rate = std::clamp(rate, -100, 100);
    const long sapi = std::clamp<long>(gDefaultRate + rate / 10, -10, 10);
    gVoice->SetRate(sapi);
}

void SetSystemSpeechLanguage(const std::string& tag) {
    if (!tag.empty()) gLanguage = tag;
}

}  // namespace platform
