#include "audio/sound_device.h"

#include "common/files.h"
#include "common/wav.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <memory>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#include "platform/platform.h"

static_assert(std::endian::native == std::endian::little, "PCM bytes are copied as host integers");

namespace sound_device {

namespace {

// Error numbers as the old runtime numbered them, so the caller's message reads familiar.
constexpr int32_t kErrFileNotFound = 53;
constexpr int32_t kErrBadFormat = 321;  // "Invalid file format"
constexpr int32_t kErrOutOfMemory = 7;
constexpr int32_t kErrBadArgument = 5;  // "Invalid procedure call or argument"

// Handles carry the slot index (low bits) and a generation (high bits), so a stale handle
// never reaches the sound that took its slot later.
constexpr int kIndexBits = 16;
constexpr int32_t kIndexMask = (1 << kIndexBits) - 1;
constexpr int32_t kGenerationMask = 0x7FFF;

// Positions are frames in 32.32 fixed point.
constexpr int kFracBits = 32;

struct Slot {
    bool used = false;
    uint32_t generation = 0;
    std::vector<int16_t> pcm;  // interleaved
    uint16_t channels = 1;
    uint32_t rate = kDeviceRate;
    uint64_t frames = 0;
    uint64_t step = uint64_t{1} << kFracBits;
    uint64_t pos = 0;
    bool playing = false;
    bool looping = false;
    int32_t volume = kVolumeFull;
    int32_t pan = 0;
    float gainL = 1.0f;  // the gains volume and pan ask for
    float gainR = 1.0f;
    float curL = 1.0f;   // the gains heard now: they reach gainL/gainR over a ramp
    float curR = 1.0f;
    float stepL = 0.0f;
    float stepR = 0.0f;
    int rampLeft = 0;
    std::string name;
};

// What a sound was playing when it was stopped, released or moved: its next kRampFrames,
// already faded out and panned, played by the mixer after the sound itself has gone.
// Rendered on the game thread into fixed storage, so the mixer neither allocates nor reads
// a buffer that may be freed.
struct Tail {
    float pcm[kRampFrames * 2];
    int at = kRampFrames;  // frames already played; kRampFrames = free
};
constexpr int kTails = 16;
Tail gTails[kTails];  // guarded by gLock

std::mutex gLock;
std::vector<std::unique_ptr<Slot>> gSlots;  // guarded by gLock
std::vector<int32_t> gFree;                 // free slot indexes; guarded by gLock
TraceHook gHook = nullptr;
// One generation counter for all slots, so handles stay unique even across ReleaseAll.
uint32_t gNextGeneration = 0;  // guarded by gLock

// The mixer's accumulator: static so the audio callback never allocates.
constexpr int kChunk = 512;
float gAcc[kChunk * 2];

void Trace(const char* op, SoundBuffer b, const std::string& name, int32_t value) {
    if (gHook) gHook(op, b, name, value);
}

// Caller holds gLock.
Slot* Find(SoundBuffer b) {
    if (b <= 0) return nullptr;
    const int32_t index = (b & kIndexMask) - 1;
    const uint32_t gen = static_cast<uint32_t>(b >> kIndexBits) & kGenerationMask;
    if (index < 0 || static_cast<size_t>(index) >= gSlots.size()) return nullptr;
    Slot* s = gSlots[static_cast<size_t>(index)].get();
    if (!s || !s->used || s->generation != gen) return nullptr;
    return s;
}

float DbGain(int32_t hundredths) {
    if (hundredths <= kVolumeSilent) return 0.0f;
    return static_cast<float>(std::pow(10.0, hundredths / 2000.0));
}

bool Audible(const Slot& s) { return s.playing && s.frames > 0; }

// Starts the heard gains toward the asked ones from `fromL`/`fromR` over one ramp.
void RampFrom(Slot& s, float fromL, float fromR) {
    s.curL = fromL;
    s.curR = fromR;
    s.stepL = (s.gainL - fromL) / kRampFrames;
    s.stepR = (s.gainR - fromR) / kRampFrames;
    s.rampLeft = kRampFrames;
}

void Settle(Slot& s) {
    s.curL = s.gainL;
    s.curR = s.gainR;
    s.rampLeft = 0;
}

// A silent sound takes new gains at once; a sounding one glides to them.
void UpdateGains(Slot& s) {
    const float g = DbGain(s.volume);
    s.gainL = g * (s.pan > 0 ? DbGain(-s.pan) : 1.0f);
    s.gainR = g * (s.pan < 0 ? DbGain(s.pan) : 1.0f);
    if (Audible(s))
        RampFrom(s, s.curL, s.curR);
    else
        Settle(s);
}

// The frame at fixed-point position pos, interpolated linearly.
void FrameAt(const Slot& s, uint64_t pos, float& l, float& r) {
    const uint64_t idx = pos >> kFracBits;
    const float t = static_cast<float>(pos & 0xFFFFFFFFu) * (1.0f / 4294967296.0f);
    const uint64_t last = s.frames - 1;
    // The frame after the last is the first one again when looping, else the last.
    const uint64_t nxt = idx < last ? idx + 1 : (s.looping ? 0 : last);
    const int16_t* pcm = s.pcm.data();
    if (s.channels == 1) {
        const float a = pcm[idx], c = pcm[nxt];
        l = r = a + (c - a) * t;
    } else {
        const float a0 = pcm[idx * 2], c0 = pcm[nxt * 2];
        const float a1 = pcm[idx * 2 + 1], c1 = pcm[nxt * 2 + 1];
        l = a0 + (c0 - a0) * t;
        r = a1 + (c1 - a1) * t;
    }
}

// Hands what the sound would play next to a tail that fades it out. Caller holds gLock
// and has not yet moved, stopped or freed the sound.
void StartTail(const Slot& s) {
    if (!Audible(s)) return;
    Tail* tail = &gTails[0];
    for (Tail& t : gTails)
        if (t.at > tail->at) tail = &t;  // a free one, else the nearest its end
    const uint64_t end = s.frames << kFracBits;
    uint64_t pos = s.pos;
    float gl = s.curL, gr = s.curR;
    int rampLeft = s.rampLeft;
    bool over = false;
    for (int i = 0; i < kRampFrames; ++i) {
        float l = 0.0f, r = 0.0f;
        if (!over) FrameAt(s, pos, l, r);
        const float fade = static_cast<float>(kRampFrames - i) / (kRampFrames + 1);
        tail->pcm[i * 2] = l * gl * fade;
        tail->pcm[i * 2 + 1] = r * gr * fade;
        if (rampLeft > 0) {
            gl += s.stepL;
            gr += s.stepR;
            --rampLeft;
        }
        pos += s.step;
        if (pos >= end) {
            if (s.looping)
                pos %= end;
            else
                over = true;
        }
    }
    tail->at = 0;
}

// Stores a fully built slot and returns its handle. The table grows here, on the game
// thread, never in the mixer.
SoundBuffer Insert(std::unique_ptr<Slot> fresh) {
    std::unique_ptr<Slot> old;  // freed outside the lock
    std::lock_guard<std::mutex> g(gLock);
    int32_t index;
    if (!gFree.empty()) {
        index = gFree.back();
        gFree.pop_back();
        old = std::move(gSlots[static_cast<size_t>(index)]);
        gSlots[static_cast<size_t>(index)] = std::move(fresh);
    } else {
        if (gSlots.size() >= static_cast<size_t>(kIndexMask)) return 0;
        index = static_cast<int32_t>(gSlots.size());
        gSlots.push_back(std::move(fresh));
        gFree.reserve(gSlots.size());  // so Release never allocates under the lock
    }
    Slot& s = *gSlots[static_cast<size_t>(index)];
    s.generation = gNextGeneration++ & kGenerationMask;
    s.used = true;
    return static_cast<SoundBuffer>((s.generation << kIndexBits) | static_cast<uint32_t>(index + 1));
}


bool Fail(Error& err, int32_t number, std::string description) {
    err.number = number;
    err.description = std::move(description);
    return false;
}

std::string NameOf(SoundBuffer b) {
    std::lock_guard<std::mutex> g(gLock);
    const Slot* s = Find(b);
    return s ? s->name : std::string();
}

// Parses a whole WAV image held in memory into s. Every read is bounds-checked.
bool ParseWav(const std::vector<uint8_t>& f, const std::string& path, Slot& s, Error& err) {
    wav::Pcm16 pcm;
    std::string why;
    if (!wav::Parse(f.data(), f.size(), pcm, why)) return Fail(err, kErrBadFormat, "Bad WAV file (" + why + "): " + path);
    const uint64_t frames = pcm.bytes / (2u * pcm.channels);
    s.pcm.resize(static_cast<size_t>(frames * pcm.channels));
    if (!s.pcm.empty()) std::memcpy(s.pcm.data(), pcm.data, s.pcm.size() * 2);
    s.channels = pcm.channels;
    s.rate = pcm.sampleRate;
    s.frames = frames;
    return true;
}

// The whole file, or false with err filled (missing, a folder, unreadable).
bool ReadWhole(const std::string& path, std::vector<uint8_t>& bytes, Error& err) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(common::OpenFile(path, "rb"), std::fclose);
    if (!f) return Fail(err, kErrFileNotFound, "File not found: " + path);
    uint8_t block[65536];
    size_t got;
    while ((got = std::fread(block, 1, sizeof block, f.get())) > 0) bytes.insert(bytes.end(), block, block + got);
    if (std::ferror(f.get())) return Fail(err, kErrFileNotFound, "Cannot read file: " + path);
    return true;
}

void SetFormat(Slot& s) {
    s.step = (static_cast<uint64_t>(s.rate) << kFracBits) / kDeviceRate;
    UpdateGains(s);
}

}  // namespace

bool Open(Error& err) {
    std::string why;
    // A sound that ends wakes the pump asleep until it is over.
    SetEndHook(platform::WakeFromAudio);
    if (platform::OpenAudio(Mix, why)) return true;
    return Fail(err, kErrBadArgument, why.empty() ? "No sound device" : why);
}

bool CreateFromFile(SoundBuffer& out, const std::string& path, Error& err) {
    out = 0;
    try {
        std::vector<uint8_t> bytes;
        if (!ReadWhole(path, bytes, err)) return false;
        return CreateFromBytes(out, bytes, path, err);
    } catch (const std::bad_alloc&) {
        return Fail(err, kErrOutOfMemory, "Out of memory loading " + path);
    } catch (const std::length_error&) {
        return Fail(err, kErrOutOfMemory, "Out of memory loading " + path);
    }
}

bool CreateFromBytes(SoundBuffer& out, const std::vector<uint8_t>& bytes, const std::string& name, Error& err) {
    out = 0;
    try {
        auto s = std::make_unique<Slot>();
        if (!ParseWav(bytes, name, *s, err)) return false;
        s->name = name;
        SetFormat(*s);
        const uint32_t size = static_cast<uint32_t>(std::min<uint64_t>(s->frames * s->channels * 2, UINT32_MAX));
        out = Insert(std::move(s));
        if (out == 0) return Fail(err, kErrOutOfMemory, "Too many sound buffers");
        Trace("create", out, name, static_cast<int32_t>(std::min<uint32_t>(size, INT32_MAX)));
        return true;
    } catch (const std::bad_alloc&) {
        return Fail(err, kErrOutOfMemory, "Out of memory loading " + name);
    } catch (const std::length_error&) {
        return Fail(err, kErrOutOfMemory, "Out of memory loading " + name);
    }
}

bool CreateEmpty(SoundBuffer& out, uint32_t bytes, PcmFormat fmt, const std::string& name, Error& err) {
    out = 0;
    if (fmt.channels != 1 && fmt.channels != 2)
        return Fail(err, kErrBadArgument, "Bad channel count " + std::to_string(fmt.channels) + " for " + name);
    if (fmt.sampleRate == 0 || fmt.sampleRate > 384000)
        return Fail(err, kErrBadArgument, "Bad sample rate " + std::to_string(fmt.sampleRate) + " for " + name);
    try {
        auto s = std::make_unique<Slot>();
        s->channels = fmt.channels;
        s->rate = fmt.sampleRate;
        s->frames = bytes / (2u * fmt.channels);
        s->pcm.assign(static_cast<size_t>(s->frames * s->channels), 0);
        s->name = name;
        SetFormat(*s);
        out = Insert(std::move(s));
        if (out == 0) return Fail(err, kErrOutOfMemory, "Too many sound buffers");
        Trace("create", out, name, static_cast<int32_t>(std::min<uint32_t>(bytes, INT32_MAX)));
        return true;
    } catch (const std::bad_alloc&) {
        return Fail(err, kErrOutOfMemory, "Out of memory for " + name);
    } catch (const std::length_error&) {
        return Fail(err, kErrOutOfMemory, "Out of memory for " + name);
    }
}

void Write(SoundBuffer b, const uint8_t* data, size_t bytes) {
    std::string name;
    {
        std::lock_guard<std::mutex> g(gLock);
        Slot* s = Find(b);
        if (!s) return;
        const size_t n = std::min(bytes, s->pcm.size() * 2);
        if (n && data) std::memcpy(s->pcm.data(), data, n);
        name = s->name;
    }
    Trace("write", b, name, static_cast<int32_t>(std::min<size_t>(bytes, INT32_MAX)));
}

void Play(SoundBuffer b, bool looping) {
    std::string name;
    {
        std::lock_guard<std::mutex> g(gLock);
        Slot* s = Find(b);
        if (!s) return;
        s->looping = looping;
        if (!Audible(*s)) {
            if (s->pos >= (s->frames << kFracBits)) s->pos = 0;
            // A recording starts cleanly at its beginning; anywhere else it fades in.
            if (s->pos == 0)
                Settle(*s);
            else
                RampFrom(*s, 0.0f, 0.0f);
        }
        s->playing = s->frames > 0;  // an empty sound is over before it starts
        name = s->name;
    }
    Trace(looping ? "loop" : "play", b, name, 0);
}

void Stop(SoundBuffer b) {
    std::string name;
    {
        std::lock_guard<std::mutex> g(gLock);
        Slot* s = Find(b);
        if (!s) return;
        StartTail(*s);
        s->playing = false;
        name = s->name;
    }
    Trace("stop", b, name, 0);
}

void SetPosition(SoundBuffer b, uint32_t byteOffset) {
    std::string name;
    {
        std::lock_guard<std::mutex> g(gLock);
        Slot* s = Find(b);
        if (!s) return;
        const uint64_t frame = std::min<uint64_t>(byteOffset / (2u * s->channels), s->frames);
        const uint64_t pos = frame << kFracBits;
        if (Audible(*s) && pos != s->pos) {
            StartTail(*s);
            if (frame == 0)
                Settle(*s);
            else
                RampFrom(*s, 0.0f, 0.0f);
        }
        s->pos = pos;
        name = s->name;
    }
    Trace("position", b, name, static_cast<int32_t>(std::min<uint32_t>(byteOffset, INT32_MAX)));
}

void SetVolume(SoundBuffer b, int32_t hundredthsDb) {
    const int32_t v = std::clamp(hundredthsDb, kVolumeSilent, kVolumeFull);
    std::string name;
    {
        std::lock_guard<std::mutex> g(gLock);
        Slot* s = Find(b);
        if (!s) return;
        s->volume = v;
        UpdateGains(*s);
        name = s->name;
    }
    Trace("volume", b, name, v);
}

int32_t GetVolume(SoundBuffer b) {
    std::lock_guard<std::mutex> g(gLock);
    const Slot* s = Find(b);
    return s ? s->volume : kVolumeFull;
}

void SetPan(SoundBuffer b, int32_t pan) {
    const int32_t p = std::clamp(pan, -10000, 10000);
    std::string name;
    {
        std::lock_guard<std::mutex> g(gLock);
        Slot* s = Find(b);
        if (!s) return;
        s->pan = p;
        UpdateGains(*s);
        name = s->name;
    }
    Trace("pan", b, name, p);
}

int32_t GetPan(SoundBuffer b) {
    std::lock_guard<std::mutex> g(gLock);
    const Slot* s = Find(b);
    return s ? s->pan : 0;
}

int32_t GetStatus(SoundBuffer b) {
    std::lock_guard<std::mutex> g(gLock);
    const Slot* s = Find(b);
    if (!s || !s->playing) return 0;
    return s->looping ? (kStatusPlaying | kStatusLooping) : kStatusPlaying;
}

void Release(SoundBuffer& b) {
    const SoundBuffer handle = b;
    b = 0;
    std::vector<int16_t> pcm;  // freed outside the lock
    std::string name;
    {
        std::lock_guard<std::mutex> g(gLock);
        Slot* s = Find(handle);
        if (!s) return;
        StartTail(*s);
        s->used = false;
        s->playing = false;
        pcm.swap(s->pcm);
        name = std::move(s->name);
        s->name.clear();
        gFree.push_back((handle & kIndexMask) - 1);
    }
    Trace("release", handle, name, 0);
}

std::string Name(SoundBuffer b) { return NameOf(b); }

uint32_t SizeBytes(SoundBuffer b) {
    std::lock_guard<std::mutex> g(gLock);
    const Slot* s = Find(b);
    return s ? static_cast<uint32_t>(std::min<uint64_t>(s->frames * s->channels * 2, UINT32_MAX)) : 0;
}

PcmFormat Format(SoundBuffer b) {
    std::lock_guard<std::mutex> g(gLock);
    const Slot* s = Find(b);
    PcmFormat f;
    if (s) {
        f.channels = s->channels;
        f.sampleRate = s->rate;
    }
    return f;
}

int ActiveBuffers() {
    std::lock_guard<std::mutex> g(gLock);
    int n = 0;
    for (const auto& s : gSlots)
        if (s && s->used) ++n;
    return n;
}

void ReleaseAll() {
    std::vector<std::unique_ptr<Slot>> old;
    {
        std::lock_guard<std::mutex> g(gLock);
        old.swap(gSlots);
        gFree.clear();
        for (Tail& t : gTails) t.at = kRampFrames;
    }
}

namespace {

// Set by MixSlot when a sound played once reaches its end; Mix then tells the hook.
bool gEnded = false;
std::atomic<EndHook> gEndHook{nullptr};

// Adds up to `frames` frames of one playing slot into gAcc. Caller holds gLock.
void MixSlot(Slot& s, int frames) {
    const uint64_t end = s.frames << kFracBits;
    for (int i = 0; i < frames; ++i) {
        float l, r;
        FrameAt(s, s.pos, l, r);
        gAcc[i * 2] += l * s.curL;
        gAcc[i * 2 + 1] += r * s.curR;
        if (s.rampLeft > 0) {
            s.curL += s.stepL;
            s.curR += s.stepR;
            if (--s.rampLeft == 0) Settle(s);
        }
        s.pos += s.step;
        if (s.pos >= end) {
            if (s.looping) {
                s.pos %= end;
            } else {
                // Finished: reads 0 at once, and a new Play starts from the beginning.
                s.playing = false;
                s.pos = 0;
                gEnded = true;
                return;
            }
        }
    }
}

}  // namespace

void Mix(int16_t* out, int frames) {
    if (!out || frames <= 0) return;
    std::unique_lock<std::mutex> g(gLock);
    gEnded = false;
    while (frames > 0) {
        const int n = std::min(frames, kChunk);
        std::fill(gAcc, gAcc + n * 2, 0.0f);
        for (auto& p : gSlots) {
            Slot* s = p.get();
            if (s && s->used && s->playing && s->frames > 0) MixSlot(*s, n);
        }
        for (Tail& t : gTails) {
            const int m = std::min(n, kRampFrames - t.at);
            for (int i = 0; i < m * 2; ++i) gAcc[i] += t.pcm[t.at * 2 + i];
            t.at += m;
        }
        for (int i = 0; i < n * 2; ++i) {
            const float v = std::nearbyint(gAcc[i]);
            out[i] = static_cast<int16_t>(v > 32767.0f ? 32767.0f : (v < -32768.0f ? -32768.0f : v));
        }
        out += n * 2;
        frames -= n;
    }
    const bool ended = gEnded;
    g.unlock();
    if (ended)
        if (EndHook hook = gEndHook.load(std::memory_order_acquire)) hook();
}

void SetEndHook(EndHook hook) { gEndHook.store(hook, std::memory_order_release); }

void SetTraceHook(TraceHook hook) { gHook = hook; }

}  // namespace sound_device
