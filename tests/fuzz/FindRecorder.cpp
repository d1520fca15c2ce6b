/*
 * Holds one fuzz input ready to be written out from the moment it is armed until it is disarmed.
 * install sets the folder and seed that fileFor builds names from, so it comes first; then arm
 * goes before an input is fed and disarm after it. The death callback, the two signal handlers and
 * the watchdog thread all end in writeArmed, which works from the plain buffers that arm filled in
 * beforehand. record is the ordinary path, for a fault noticed while the program still runs.
 */
#include "FindRecorder.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

#if __has_include(<sanitizer/common_interface_defs.h>)
#    include <sanitizer/common_interface_defs.h>
#    define TARVOLO_FUZZ_DEATH_CALLBACK 1
#endif

namespace tarvolo::fuzz::finds
{
namespace
{
juce::File folder;
juce::int64 seedOfRun = 0;

// What a crash handler may use: plain memory, no allocation.
std::atomic<bool> armed { false };
// Points into the armed FuzzCase and is no copy, so that case must stay alive and unchanged until
// disarm or the next arm.
const void* armedData = nullptr;
size_t armedSize = 0;
char armedPath[1024] {};
char armedMessage[4096] {};
std::atomic<juce::uint32> deadline { 0 };
int recordedIndex = -1;

void writeArmed (const char* why)
{
    // The exchange lets a single caller through per arming, so a watchdog and a signal that meet
    // don't both write.
    if (! armed.exchange (false))
        return;
    const int fd = ::open (armedPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0)
    {
        const char* p = static_cast<const char*> (armedData);
        // write may take fewer bytes than asked, so the loop goes on from where it stopped; an
        // error ends it with a shorter file.
        for (size_t left = armedSize; left > 0;)
        {
            const auto n = ::write (fd, p, left);
            if (n <= 0)
                break;
            p += n;
            left -= (size_t) n;
        }
        ::close (fd);
    }
    const auto w1 = ::write (2, why, std::strlen (why));
    const auto w2 = ::write (2, armedMessage, std::strlen (armedMessage));
    (void) w1;
    (void) w2;
}

void onDeath()
{
    writeArmed ("\nFAULT (the program died) ");
}

void onSignal (int)
{
    writeArmed ("\nFAULT (the program was stopped) ");
    ::_exit (2);
}

void watch()
{
    for (;;)
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (100));
        const auto d = deadline.load();
        // A deadline of 0 means none is set. With a poll each 100 ms, a hang is noticed up to
        // about that much late.
        if (d != 0 && juce::Time::getMillisecondCounter() > d && armed.load())
        {
            writeArmed ("\nFAULT (no answer within the time allowed) ");
            ::_exit (3);
        }
    }
}

const char* extensionOf (Target t)
{
    return t == Target::favourites ? "favourites" : "state";
}
} // namespace

void install (const juce::File& f, juce::int64 seed)
{
    folder = f;
    seedOfRun = seed;
    folder.createDirectory();
#ifdef TARVOLO_FUZZ_DEATH_CALLBACK
    __sanitizer_set_death_callback (onDeath);
#endif
    std::signal (SIGTERM, onSignal);
    std::signal (SIGINT, onSignal);
    // Detached because watch never returns; the thread lives as long as the process.
    std::thread (watch).detach();
}

juce::File fileFor (const FuzzCase& c, int index)
{
    return folder.getChildFile ("seed-" + juce::String (seedOfRun) + "-input-" + juce::String (index) + "." +
                                extensionOf (c.target));
}

Target targetOfFile (const juce::File& file)
{
    return file.hasFileExtension ("favourites") ? Target::favourites : Target::stateBlock;
}

void arm (const FuzzCase& c, int index, const char* reader, int deadlineMs)
{
    // Cleared first and set last, so a handler that starts in between finds nothing armed rather
    // than a new path with old bytes.
    armed = false;
    armedData = c.bytes.getData();
    armedSize = c.bytes.getSize();
    const auto path = fileFor (c, index).getFullPathName();
    std::snprintf (armedPath, sizeof (armedPath), "%s", path.toRawUTF8());
    std::snprintf (armedMessage, sizeof (armedMessage),
                   "seed %lld input %d [%s] (%.300s)\n  written to %s\n  replay: tarvolo_damaged_input --replay %s "
                   "(or --seed %lld --only %d)\n",
                   (long long) seedOfRun, index, reader, c.kind.toRawUTF8(), armedPath, armedPath,
                   (long long) seedOfRun, index);
    deadline = juce::Time::getMillisecondCounter() + (juce::uint32) deadlineMs;
    armed = true;
}

void disarm()
{
    armed = false;
    deadline = 0;
}

juce::File record (const FuzzCase& c, int index)
{
    const auto file = fileFor (c, index);
    // Remembers just the latest index: repeated faults of one input write once, while returning to
    // an earlier index writes again.
    if (recordedIndex != index)
        file.replaceWithData (c.bytes.getData(), c.bytes.getSize());
    recordedIndex = index;
    return file;
}
} // namespace tarvolo::fuzz::finds
