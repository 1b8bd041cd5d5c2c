// The SDL back end's sound: one voice on a device opened at the clips' rate, fed by our
// callback, closed half a second after the last sound.
#include "platform/audio_sdl.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

namespace {

// The audio device is opened at a format of the system's liking when a clip starts and
// closed, with SDL's whole audio subsystem, once the player rests: an open device has a
// thread feeding it silence and SDL's ALSA driver polls for new cards ten times a
// second, and a puzzle left open should cost nothing while it waits. Each clip is
// converted to the device's format once and kept. SDL_BuildAudioCVT rather than
// SDL_AudioStream: the stream's resampler in SDL 2.26 drops frames.
// While open, its thread wakes every period to hand on a buffer, sound or silence. The
// clips are 8-bit mono at 11,025 or 8,000 Hz, so the device is asked for mono at the
// higher rate (16 bits, for the 8 kHz clips' resampling): the 11 kHz clips play sample
// for sample and each wake moves a sixteenth of 44.1 kHz stereo's bytes. Our callback
// feeds it from the kept clip, which SDL's queue would copy again and lock every period.
constexpr int AUDIO_WANTED_RATE = 11025;
constexpr int AUDIO_WANTED_CHANNELS = 1;
constexpr int AUDIO_BUFFER_FRAMES = 128;  // 11.6 ms: short, so that a tap's sound follows the tap
// How long the device stays open after the last clip has played, for the sounds of a
// player tapping along. On SDL's disk driver an open device costs about 1.5 ms of CPU a
// second, closing and reopening it about 0.5 ms: not worth seconds of silence.
constexpr std::uint64_t AUDIO_KEEP_MS = 500;
// After a failed attempt to open a device, sounds stay silent until the system's devices
// change (DeviceSignature) or, should a change escape it, this long has passed: an attempt
// loads and probes every audio driver, milliseconds of a tap's time.
constexpr std::uint64_t AUDIO_RETRY_MS = 5 * 60 * 1000;

// libasound reports every card it cannot find on stderr through its error handler, eight
// lines at the first sound on a machine without one. SDL loads the library itself; it is
// loaded here first, and kept, so that its handler can be made quiet before SDL uses it.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsaErrors() {
    static bool done = false;
    if (done) return;
    done = true;
    void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return;  // no ALSA here: nothing to quieten
    using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetErrorHandler = int (*)(ErrorHandler);
    auto setHandler =
        reinterpret_cast<SetErrorHandler>(dlsym(library, "snd_lib_error_set_handler"));
    if (setHandler == nullptr) return;
    setHandler(IgnoreAlsaError);
}

// What a new sound device changes, read in a few stat calls at a sound, with no thread
// watching and no wake-up: a sound card's node appears in /dev/snd (its time changes),
// a sound server's socket in the runtime directory. SDL's own news of added devices would
// need its audio subsystem kept running, whose ALSA driver looks for cards ten times a
// second.
std::string DeviceSignature() {
    std::string signature;
    const auto note = [&signature](const std::string& path) {
        struct stat info {};
        if (stat(path.c_str(), &info) != 0) {
            signature += "-;";
            return;
        }
        signature += std::to_string(info.st_ino) + ":" + std::to_string(info.st_mtim.tv_sec) + "." +
                     std::to_string(info.st_mtim.tv_nsec) + ";";
    };
    note("/dev/snd");
    if (const char* runtime = SDL_getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime != 0) {
        const std::string directory(runtime);
        note(directory + "/pulse/native");
        note(directory + "/pipewire-0");
    }
    return signature;
}

}  // namespace

bool SdlAudio::Start(const std::string& title) {
    if (device_ != 0) return true;
    const std::string devices = DeviceSignature();
    if (failedOnce_ && Now() < retryAt_ && devices == failedSignature_) return false;
    QuietAlsaErrors();
    if (!title.empty()) SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, title.c_str());
    SDL_AudioSpec obtained{};
    std::string reason;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        reason = SDL_GetError();
    } else {
        subsystemStarted_ = true;
        SDL_AudioSpec wanted{};
        wanted.freq = AUDIO_WANTED_RATE;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = AUDIO_WANTED_CHANNELS;
        wanted.samples = AUDIO_BUFFER_FRAMES;
        wanted.callback = Feed;
        wanted.userdata = this;
        // Whatever the device prefers: clips are converted to it, so SDL need not convert
        // behind our back (through the stream that drops frames).
        device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_ANY_CHANGE);
        if (device_ == 0) reason = SDL_GetError();
    }
    if (device_ == 0) {
        // No device is no failure: the game is simply silent. The subsystem goes too,
        // taking with it any thread that would watch for cards.
        Stop();
        if (!failedOnce_) {
            std::fprintf(stderr, "platform: no audio device, playing silently (%s)\n",
                         reason.c_str());
        }
        failedOnce_ = true;
        retryAt_ = Now() + AUDIO_RETRY_MS;
        failedSignature_ = devices;
        return false;
    }
    if (obtained.freq != spec_.freq || obtained.format != spec_.format ||
        obtained.channels != spec_.channels) {
        convertedClips_.clear();  // made for another device
        spec_ = obtained;
    }
    return true;
}

void SdlAudio::Stop() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);  // its thread ends here
    device_ = 0;
    voice_ = Voice{};
    if (subsystemStarted_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystemStarted_ = false;
    }
}

void SdlAudio::StopWhenDone() {
    if (device_ == 0 || Now() < checkAt_) return;
    SDL_LockAudioDevice(device_);
    const std::size_t left = voice_.size - voice_.played;
    SDL_UnlockAudioDevice(device_);
    if (left == 0) {
        Stop();
        return;
    }
    // Still playing (a device slower than its clock, say): look again when it should end.
    checkAt_ = Now() + Milliseconds(left) + AUDIO_KEEP_MS;
}

std::uint64_t SdlAudio::Milliseconds(std::size_t bytes) const {
    const std::uint64_t bytesPerSecond =
        std::uint64_t(spec_.freq) * spec_.channels * (SDL_AUDIO_BITSIZE(spec_.format) / 8);
    return std::uint64_t(bytes) * 1000 / std::max<std::uint64_t>(bytesPerSecond, 1);
}

std::uint64_t SdlAudio::Deadline(std::uint64_t deadline) const {
    return device_ == 0 ? deadline : std::min(deadline, checkAt_);
}

const std::vector<Uint8>& SdlAudio::ConvertedSamples(const SoundClip& clip) {
    ConvertedClip& converted = convertedClips_[clip.id];
    if (converted.sourceSize == clip.data.size() && !converted.samples.empty()) {
        return converted.samples;
    }
    converted = ConvertedClip{clip.data.size(), {}};
    const SDL_AudioFormat format = clip.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    const std::size_t frameBytes = std::size_t(clip.channels) * (clip.bitsPerSample / 8);
    if (frameBytes == 0) return converted.samples;
    const std::size_t wholeFrames = clip.data.size() / frameBytes * frameBytes;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, format, Uint8(clip.channels), clip.rate, spec_.format,
                          spec_.channels, spec_.freq) < 0 ||
        wholeFrames > std::size_t(INT_MAX / std::max(cvt.len_mult, 1))) {
        return converted.samples;
    }
    cvt.len = int(wholeFrames);
    converted.samples.resize(std::max<std::size_t>(wholeFrames * std::size_t(cvt.len_mult), 1));
    std::copy(clip.data.begin(), clip.data.begin() + std::ptrdiff_t(wholeFrames),
              converted.samples.begin());
    cvt.buf = converted.samples.data();
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        converted.samples.clear();
        return converted.samples;
    }
    converted.samples.resize(std::size_t(cvt.needed ? cvt.len_cvt : cvt.len));
    // The conversion needed room for its widest step; the clip keeps only its own size.
    converted.samples.shrink_to_fit();
    return converted.samples;
}

void SdlAudio::SetVoice(const std::vector<Uint8>* samples) {
    SDL_LockAudioDevice(device_);
    voice_ = Voice{};
    voice_.silence = spec_.silence;
    if (samples != nullptr) {
        voice_.samples = samples->data();
        voice_.size = samples->size();
    }
    SDL_UnlockAudioDevice(device_);
}

// On SDL's audio thread, under the device lock: the rest of the clip, then silence.
void SdlAudio::Feed(void* audio, Uint8* stream, int length) {
    Voice& voice = static_cast<SdlAudio*>(audio)->voice_;
    const std::size_t wanted = std::size_t(std::max(length, 0));
    const std::size_t taken = std::min(wanted, voice.size - voice.played);
    if (taken > 0) std::memcpy(stream, voice.samples + voice.played, taken);
    voice.played += taken;
    std::memset(stream + taken, voice.silence, wanted - taken);
}

void SdlAudio::Play(const SoundClip& clip, const std::string& title) {
    if (!Start(title)) return;
    // One voice: whatever still plays of the last sound goes, before its clip may be remade.
    SetVoice(nullptr);
    const std::vector<Uint8>& samples = ConvertedSamples(clip);
    SetVoice(&samples);
    // The voice first, then started: the first buffer the device takes is the clip's.
    SDL_PauseAudioDevice(device_, 0);
    checkAt_ = Now() + Milliseconds(samples.size()) + AUDIO_KEEP_MS;
}
