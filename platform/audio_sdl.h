// The SDL back end's one audio voice: a device opened when a clip starts and closed
// once the player rests. Private to the SDL back end.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/backend.h"

class SdlAudio {
public:
    // Plays the clip, stopping the one playing; silent when no device opens. The device
    // is named after the window's title, when it has one.
    void Play(const SoundClip& clip, const std::string& title);
    // Closes the device and SDL's audio subsystem with it, if they are open.
    void Stop();
    // Closes the device once the last clip has played and the player has rested.
    void StopWhenDone();
    // `deadline`, or sooner while a device is open: when StopWhenDone should look again.
    std::uint64_t Deadline(std::uint64_t deadline) const;

private:
    bool Start(const std::string& title);
    std::uint64_t Milliseconds(std::size_t bytes) const;
    const std::vector<Uint8>& ConvertedSamples(const SoundClip& clip);
    void SetVoice(const std::vector<Uint8>* samples);
    static void Feed(void* audio, Uint8* stream, int length);
    static std::uint64_t Now() { return SDL_GetTicks64(); }

    bool subsystemStarted_ = false;  // SDL's audio subsystem, which Stop quits again
    SDL_AudioDeviceID device_ = 0;   // open while clips come close together
    std::uint64_t checkAt_ = 0;      // when to look whether the clip has ended
    bool failedOnce_ = false;
    std::uint64_t retryAt_ = 0;    // no device: silent until then,
    std::string failedSignature_;  // or until the devices differ from these
    SDL_AudioSpec spec_{};         // the format the kept clips are converted to
    struct Voice {                 // what the device's thread plays; only under SDL's device lock
        const Uint8* samples = nullptr;  // a kept converted clip
        std::size_t size = 0, played = 0;
        Uint8 silence = 0;
    };
    Voice voice_;
    struct ConvertedClip {
        std::size_t sourceSize = 0;
        std::vector<Uint8> samples;
    };
    std::map<int, ConvertedClip> convertedClips_;  // by resource id
};
