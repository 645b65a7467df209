/* A stand-in for a screen reader's controller client, built by the road: the three calls
   the game makes, each appending a line to the file named by TAVIMO_STANDIN_LOG (UTF-8):
   "say TEXT" or "cancel". It answers that the screen reader runs. */
#include <windows.h>
#include <stdio.h>

static void Append(const char* what, const wchar_t* text) {
    wchar_t path[MAX_PATH];
    if (!GetEnvironmentVariableW(L"TAVIMO_STANDIN_LOG", path, MAX_PATH)) return;
    FILE* f = _wfopen(path, L"ab");
    if (!f) return;
    fputs(what, f);
    if (text) {
        char utf8[4096];
        int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, NULL, NULL);
        if (n > 0) {
            fputc(' ', f);
            fputs(utf8, f);
        }
    }
    fputc('\n', f);
    fclose(f);
}

__declspec(dllexport) unsigned long __stdcall nvdaController_testIfRunning(void) { return 0; }

__declspec(dllexport) unsigned long __stdcall nvdaController_speakText(const wchar_t* text) {
    Append("say", text);
    return 0;
}

__declspec(dllexport) unsigned long __stdcall nvdaController_cancelSpeech(void) {
    Append("cancel", NULL);
    return 0;
}
