// The screen reader as the game's voice (see screen_reader.h). Everything is loaded at run
// time: the program starts on a Windows without UI Automation's newer calls, and no
// screen reader's code ships with the game.
#include "platform/win32/screen_reader.h"

#include <ole2.h>
#include <uiautomationcore.h>

#include <algorithm>
#include <atomic>
#include <string>

#include "common/wide_text.h"
#include "platform/platform.h"

namespace {

// ---- NVDA's controller interface ----------------------------------------------------

using NvdaCall = unsigned long(__stdcall*)();
using NvdaSpeakCall = unsigned long(__stdcall*)(const wchar_t*);

struct NvdaClient {
    HMODULE library = nullptr;
    NvdaCall testIfRunning = nullptr;
    NvdaSpeakCall speakText = nullptr;
    NvdaCall cancelSpeech = nullptr;
};

NvdaClient gNvda;

// A library's function as its own type (through void*: GetProcAddress names one type for all).
template <typename Call>
Call Function(HMODULE library, const char* name) {
    return reinterpret_cast<Call>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

// NVDA's folders: its client library is looked for there, under the names NVDA gives it.
std::wstring Environment(const wchar_t* name) {
    wchar_t value[MAX_PATH];
    const DWORD n = GetEnvironmentVariableW(name, value, MAX_PATH);
    return n > 0 && n < MAX_PATH ? std::wstring(value, n) : std::wstring();
}

bool LoadNvda() {
    if (gNvda.library) return true;
    std::wstring folders[3];
    folders[0] = common::WideFromUtf8(platform::ProgramFolder());
    if (const std::wstring p = Environment(L"ProgramFiles"); !p.empty()) folders[1] = p + L"\\NVDA";
    if (const std::wstring p = Environment(L"ProgramFiles(x86)"); !p.empty()) folders[2] = p + L"\\NVDA";
    for (const std::wstring& folder : folders) {
        if (folder.empty()) continue;
        for (const wchar_t* name : {L"\\nvdaControllerClient64.dll", L"\\lib64\\nvdaControllerClient64.dll",
                                    L"\\nvdaControllerClient.dll"}) {
            const std::wstring path = folder + name;
            // Only this file: its own dependencies from its folder, nothing from the current one.
            HMODULE library = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
            if (!library) continue;
            NvdaClient c;
            c.library = library;
            c.testIfRunning = Function<NvdaCall>(library, "nvdaController_testIfRunning");
            c.speakText = Function<NvdaSpeakCall>(library, "nvdaController_speakText");
            c.cancelSpeech = Function<NvdaCall>(library, "nvdaController_cancelSpeech");
            if (c.testIfRunning && c.speakText && c.cancelSpeech) {
                gNvda = c;
                return true;
            }
            FreeLibrary(library);
        }
    }
    return false;
}

bool NvdaAnswers() { return LoadNvda() && gNvda.testIfRunning() == 0; }

void UnloadNvda() {
    if (gNvda.library) FreeLibrary(gNvda.library);
    gNvda = NvdaClient{};
}

// ---- UI Automation notifications ----------------------------------------------------

// UIAutomationCore's calls and values, named here: older headers lack the notifications.
using RaiseNotificationCall = HRESULT(WINAPI*)(IRawElementProviderSimple*, int, int, BSTR, BSTR);
using ReturnProviderCall = LRESULT(WINAPI*)(HWND, WPARAM, LPARAM, IRawElementProviderSimple*);
using HostFromWindowCall = HRESULT(WINAPI*)(HWND, IRawElementProviderSimple**);
constexpr int kNotificationKindOther = 4;
constexpr int kNotificationProcessingAll = 2;
constexpr LONG kRootObjectId = -25;  // UiaRootObjectId
constexpr PROPERTYID kNameProperty = 30005;
constexpr PROPERTYID kControlTypeProperty = 30003;
constexpr PROPERTYID kIsKeyboardFocusableProperty = 30009;
constexpr PROPERTYID kHasKeyboardFocusProperty = 30008;
constexpr LONG kWindowControlType = 50032;
// IRawElementProviderSimple's id, written out: not every import library carries it.
constexpr IID kElementId = {0xd6dd68d1, 0x86fd, 0x4332, {0x86, 0x66, 0x9a, 0xbe, 0xde, 0xa2, 0xd2, 0x4c}};

HMODULE gUia = nullptr;
RaiseNotificationCall gRaiseNotification = nullptr;
ReturnProviderCall gReturnProvider = nullptr;
HostFromWindowCall gHostFromWindow = nullptr;
HWND gWindow = nullptr;

bool LoadAutomation() {
    if (gUia) return gRaiseNotification != nullptr;
    gUia = LoadLibraryExW(L"UIAutomationCore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!gUia) gUia = LoadLibraryW(L"UIAutomationCore.dll");  // systems without the search flags
    if (!gUia) return false;
    gRaiseNotification = Function<RaiseNotificationCall>(gUia, "UiaRaiseNotificationEvent");
    gReturnProvider = Function<ReturnProviderCall>(gUia, "UiaReturnRawElementProvider");
    gHostFromWindow = Function<HostFromWindowCall>(gUia, "UiaHostProviderFromHwnd");
    if (!gReturnProvider || !gHostFromWindow) gRaiseNotification = nullptr;
    return gRaiseNotification != nullptr;
}

// The game window as UI Automation sees it: its name is the caption, it holds the keyboard.
// A COM object must be a class; this is the only one, and it does nothing but answer.
class WindowElement final : public IRawElementProviderSimple {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, kElementId)) {
            *out = static_cast<IRawElementProviderSimple*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE get_ProviderOptions(ProviderOptions* out) override {
        if (!out) return E_POINTER;
        *out = static_cast<ProviderOptions>(ProviderOptions_ServerSideProvider | ProviderOptions_UseComThreading);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPatternProvider(PATTERNID, IUnknown** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPropertyValue(PROPERTYID id, VARIANT* out) override {
        if (!out) return E_POINTER;
        VariantInit(out);
        if (id == kNameProperty) {
            const std::wstring name = common::WideFromUtf8(platform::Caption());
            out->vt = VT_BSTR;
            out->bstrVal = SysAllocString(name.c_str());
        } else if (id == kControlTypeProperty) {
            out->vt = VT_I4;
            out->lVal = kWindowControlType;
        } else if (id == kIsKeyboardFocusableProperty || id == kHasKeyboardFocusProperty) {
            out->vt = VT_BOOL;
            out->boolVal = VARIANT_TRUE;
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_HostRawElementProvider(IRawElementProviderSimple** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        return gHostFromWindow && gWindow ? gHostFromWindow(gWindow, out) : S_OK;
    }

private:
    std::atomic<ULONG> references_{1};
};

WindowElement* gElement = nullptr;

// ---- the estimated end --------------------------------------------------------------

enum class Route { None, Nvda, Automation };
Route gRoute = Route::None;
DWORD gSpeechEnds = 0;  // GetTickCount at the estimated end of the last text
bool gSpeaking = false;

void QueueEstimate(const std::string& text) {
    const DWORD now = GetTickCount();
    const DWORD from = gSpeaking && static_cast<LONG>(gSpeechEnds - now) > 0 ? gSpeechEnds : now;
    gSpeechEnds = from + platform::win32::EstimatedSpeechMs(text);
    gSpeaking = true;
}

}  // namespace

namespace platform::win32 {

bool ScreenReaderRunning() {
    BOOL running = FALSE;
    return SystemParametersInfoW(SPI_GETSCREENREADER, 0, &running, 0) && running;
}

uint32_t EstimatedSpeechMs(const std::string& text) {
    // About 14 characters a second, the slow end of screen readers' usual rates, and a
    // moment for the synthesiser to start.
    size_t letters = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++letters;  // UTF-8: count characters, not bytes
    return static_cast<uint32_t>(std::min<size_t>(300 + letters * 70, 60000));
}

bool OpenScreenReader(std::string& error) {
    if (gRoute != Route::None) return true;
    if (NvdaAnswers()) {
        gRoute = Route::Nvda;
        return true;
    }
    if (!ScreenReaderRunning()) {
        error = "no screen reader is running";
        return false;
    }
    if (!LoadAutomation()) {
        error = "UI Automation notifications are not available on this Windows";
        return false;
    }
    gRoute = Route::Automation;
    return true;
}

void CloseScreenReader() {
    ScreenReaderSilence();
    gRoute = Route::None;
    gSpeaking = false;
}

bool ScreenReaderSay(const std::string& text) {
    const std::wstring words = common::WideFromUtf8(text);
    switch (gRoute) {
        case Route::Nvda:
            if (gNvda.speakText(words.c_str()) != 0) return false;
            break;
        case Route::Automation: {
            if (!gElement || !gWindow) return false;
            BSTR said = SysAllocString(words.c_str());
            BSTR activity = SysAllocString(L"Tavimo.Speech");
            const HRESULT hr = gRaiseNotification(gElement, kNotificationKindOther, kNotificationProcessingAll,
                                                  said, activity);
            SysFreeString(said);
            SysFreeString(activity);
            if (FAILED(hr)) return false;
            break;
        }
        case Route::None: return false;
    }
    QueueEstimate(text);
    return true;
}

void ScreenReaderSilence() {
    if (gRoute == Route::Nvda) gNvda.cancelSpeech();
    gSpeaking = false;
    platform::WakeFromAudio();
}

bool ScreenReaderSpeaking() {
    if (gSpeaking && static_cast<LONG>(gSpeechEnds - GetTickCount()) <= 0) gSpeaking = false;
    return gSpeaking;
}

bool ScreenReaderSayAlone(const std::string& text) {
    if (!NvdaAnswers()) return false;
    const std::wstring words = common::WideFromUtf8(text);
    const bool said = gNvda.speakText(words.c_str()) == 0;
    // The screen reader keeps speaking after the program has ended: a moment for the words
    // to reach it is enough.
    if (said) Sleep(500);
    UnloadNvda();
    return said;
}

void SetAutomationWindow(HWND window) {
    gWindow = window;
    if (window && !gElement) gElement = new WindowElement();
}

bool AnswerAutomation(HWND window, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (static_cast<LONG>(lParam) != kRootObjectId || !gElement || window != gWindow) return false;
    // The element hosts the window's own: the screen reader sees both as one.
    if (!LoadAutomation()) return false;
    result = gReturnProvider(window, wParam, lParam, gElement);
    return true;
}

}  // namespace platform::win32
