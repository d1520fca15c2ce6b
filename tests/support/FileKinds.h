#pragma once

// Files that are no regular files (pipes, sockets, links to devices, folders)
// under the names the plug-in reads, and a guard that fails a call that would
// wait on one for ever instead of hanging the test run. Linux only.

#include <juce_core/juce_core.h>

#if JUCE_LINUX

#    include <chrono>
#    include <condition_variable>
#    include <cstring>
#    include <functional>
#    include <mutex>
#    include <thread>

#    include <fcntl.h>
#    include <sys/socket.h>
#    include <sys/stat.h>
#    include <sys/un.h>
#    include <unistd.h>

namespace tarvolo::test
{
inline std::string pathOf (const juce::File& file)
{
    return file.getFullPathName().toStdString();
}

// The type bits of what the name itself is (links not followed); 0 when nothing.
inline mode_t kindOf (const juce::File& file)
{
    struct stat info = {};
    return ::lstat (pathOf (file).c_str(), &info) == 0 ? (info.st_mode & S_IFMT) : 0;
}

inline bool makeFifo (const juce::File& file)
{
    return ::mkfifo (pathOf (file).c_str(), 0600) == 0;
}

inline bool makeLinkTo (const char* target, const juce::File& file)
{
    return ::symlink (target, pathOf (file).c_str()) == 0;
}

// A bound unix socket left on disk (its descriptor closed, so nothing listens).
// Bound by its name inside its folder, as a socket's address holds no more
// than 107 bytes and the folders of a test home are deeper than that.
inline bool makeSocket (const juce::File& file)
{
    sockaddr_un address {};
    const auto name = file.getFileName().toStdString();
    if (name.size() >= sizeof (address.sun_path))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy (address.sun_path, name.c_str(), name.size() + 1);

    const int here = ::open (".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int fd = ::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    bool bound = here >= 0 && fd >= 0 && ::chdir (pathOf (file.getParentDirectory()).c_str()) == 0;
    bound = bound && ::bind (fd, reinterpret_cast<const sockaddr*> (&address), sizeof (address)) == 0;
    if (here >= 0)
    {
        bound = ::fchdir (here) == 0 && bound;
        ::close (here);
    }
    if (fd >= 0)
        ::close (fd);
    return bound;
}

// A folder of that name, not empty, so that nothing may take it for a file.
inline bool makeFolder (const juce::File& file)
{
    return file.createDirectory() && file.getChildFile ("kept").replaceWithText ("kept");
}

// A regular file of size bytes that costs no disk space (a hole).
inline bool makeSparse (const juce::File& file, juce::int64 size)
{
    return file.create() && ::truncate (pathOf (file).c_str(), (off_t) size) == 0;
}

// Runs call on this thread and returns false when it took longer than limit.
// Past the limit a watchdog keeps opening pipe for writing: an open that waits
// for a writer then goes on (and reads an empty pipe), so the test fails instead
// of waiting for ever.
inline bool returnsWithin (std::chrono::milliseconds limit, const std::function<void()>& call, const juce::File& pipe)
{
    std::mutex lock;
    std::condition_variable changed;
    bool done = false, late = false;
    std::thread watchdog (
        [&]
        {
            std::unique_lock<std::mutex> held (lock);
            if (changed.wait_for (held, limit, [&] { return done; }))
                return;
            late = true;
            while (! changed.wait_for (held, std::chrono::milliseconds (100), [&] { return done; }))
            {
                const int fd = ::open (pathOf (pipe).c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0)
                    ::close (fd);
            }
        });
    call();
    {
        const std::lock_guard<std::mutex> held (lock);
        done = true;
    }
    changed.notify_all();
    watchdog.join();
    return ! late;
}

// Removes whatever the name is (a link itself, not its target).
inline void removeAnyKind (const juce::File& file)
{
    if (kindOf (file) == S_IFDIR)
        file.deleteRecursively();
    else
        ::unlink (pathOf (file).c_str());
}
} // namespace tarvolo::test

#endif
