#include "game/services/crash/CrashReporter.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"

#include <cxxabi.h>
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace rivulet::game::CrashReporter {
namespace {

// Sections: what the handler reads, writing without the library, the handler, the next start.

// ---- what the handler reads ----

struct Slot {
    char key[kMaxKeyLength + 1] = {};
    char value[kMaxValueLength + 1] = {};
    std::atomic<bool> used{false};
};

constexpr std::array<int, 4> kSignals{SIGSEGV, SIGABRT, SIGFPE, SIGBUS};
constexpr int kMaxFrames = 64;
// Enough for the handler's own frames and the backtrace, also when the stack has overflowed.
constexpr size_t kAltStackBytes = 64 * 1024;
constexpr const char* kAnnouncedFile = "announced";

Slot slots[kMaxAnnotations];
char reportPrefix[4096];
struct sigaction previous[kSignals.size()];
bool installed = false;
alignas(16) char altStack[kAltStackBytes];
void* frames[kMaxFrames];
std::atomic_flag handling = ATOMIC_FLAG_INIT;

// ---- writing without the library ----

void Put(int fd, const char* text) {
    size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t n = write(fd, text, left);
        if (n <= 0) return;
        text += n;
        left -= static_cast<size_t>(n);
    }
}

// Decimal digits of `number` into `out` (at least `width` of them, zero-padded); returns
// the end.
char* Digits(char* out, long long number, int width = 1) {
    char reversed[24];
    int count = 0;
    const bool negative = number < 0;
    unsigned long long magnitude =
        negative ? 0ULL - static_cast<unsigned long long>(number) : static_cast<unsigned long long>(number);
    do {
        reversed[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0 && count < 23);
    while (count < width && count < 23)
        reversed[count++] = '0';
    if (negative) *out++ = '-';
    while (count > 0)
        *out++ = reversed[--count];
    *out = '\0';
    return out;
}

void PutNumber(int fd, long long number) {
    char text[32];
    Digits(text, number);
    Put(fd, text);
}

const char* SignalName(int signal) {
    switch (signal) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGABRT:
        return "SIGABRT";
    case SIGFPE:
        return "SIGFPE";
    case SIGBUS:
        return "SIGBUS";
    default:
        return "signal";
    }
}

// ---- the handler ----

void WriteReport(int signal) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    char path[sizeof reportPrefix + 64];
    char* end = path;
    for (const char* p = reportPrefix; *p;)
        *end++ = *p++;
    end = Digits(end, now.tv_sec, 12);
    *end++ = '-';
    end = Digits(end, getpid());
    std::memcpy(end, ".txt", 5);

    const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return;
    Put(fd, "Rivulet crash report\nversion: " RIVULET_VERSION "\nsignal: ");
    PutNumber(fd, signal);
    Put(fd, " (");
    Put(fd, SignalName(signal));
    Put(fd, ")\ntime: ");
    PutNumber(fd, now.tv_sec);
    Put(fd, "\npid: ");
    PutNumber(fd, getpid());
    Put(fd, "\nannotations:\n");
    for (const Slot& slot : slots) {
        if (!slot.used.load(std::memory_order_acquire)) continue;
        Put(fd, "  ");
        Put(fd, slot.key);
        Put(fd, ": ");
        Put(fd, slot.value);
        Put(fd, "\n");
    }
    Put(fd, "backtrace:\n");
    const int count = backtrace(frames, kMaxFrames);
    backtrace_symbols_fd(frames, count, fd);
    Put(fd, "end\n");
    fsync(fd);
    close(fd);
}

size_t IndexOf(int signal) {
    for (size_t i = 0; i < kSignals.size(); ++i)
        if (kSignals[i] == signal) return i;
    return 0;
}

void OnFatalSignal(int signal, siginfo_t*, void*) {
    // A fault inside the report itself, or in a second thread, only passes the signal on.
    if (!handling.test_and_set()) WriteReport(signal);
    // The signal goes where it would have gone: the handler that was there before, or the
    // default end of the process. It is blocked while this runs, so raising it again
    // delivers it as soon as this returns; a fault returns into the same instruction and
    // faults again the same way.
    sigaction(signal, &previous[IndexOf(signal)], nullptr);
    raise(signal);
}

// ---- the next start ----

// "./rivulet(_ZN7rivulet4game9Something3RunEv+0x1d) [0x55d0]": the mangled part made readable.
std::string Readable(const std::string& line) {
    const size_t open = line.find('(');
    const size_t plus = line.find('+', open == std::string::npos ? 0 : open);
    if (open == std::string::npos || plus == std::string::npos || plus == open + 1) return line;
    const std::string mangled = line.substr(open + 1, plus - open - 1);
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
    if (status != 0 || !demangled) return line;
    std::string readable = line.substr(0, open + 1) + demangled + line.substr(plus);
    std::free(demangled);
    return readable;
}

void MakeReadable(const std::filesystem::path& report) {
    const std::optional<std::string> text = engine::AtomicFile::Read(report);
    if (!text) return;
    std::istringstream in(*text);
    std::string out;
    bool inBacktrace = false;
    for (std::string line; std::getline(in, line);) {
        if (line == "backtrace:") inBacktrace = true;
        out += (inBacktrace ? Readable(line) : line) + "\n";
    }
    if (out != *text) engine::AtomicFile::Write(report, out);
}

bool IsReportName(const std::string& name) {
    return name.rfind("crash-", 0) == 0 && name.size() > 10 && name.substr(name.size() - 4) == ".txt";
}

} // namespace

std::filesystem::path DefaultFolder() {
    return engine::DataFolder::Path() / kFolderName;
}

bool Install(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::string prefix = (folder / "crash-").string();
    if (error || prefix.size() >= sizeof reportPrefix) return false;
    if (installed) Uninstall();
    std::memcpy(reportPrefix, prefix.c_str(), prefix.size() + 1);

    // The first backtrace loads the unwinder, which allocates: do it now, not in the handler.
    backtrace(frames, kMaxFrames);
    stack_t stack{};
    stack.ss_sp = altStack;
    stack.ss_size = sizeof altStack;
    sigaltstack(&stack, nullptr);

    struct sigaction action {};
    action.sa_sigaction = OnFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < kSignals.size(); ++i)
        sigaction(kSignals[i], &action, &previous[i]);
    handling.clear();
    installed = true;
    return true;
}

void Uninstall() {
    if (!installed) return;
    for (size_t i = 0; i < kSignals.size(); ++i)
        sigaction(kSignals[i], &previous[i], nullptr);
    installed = false;
}

bool IsInstalled() {
    return installed;
}

void SetAnnotation(std::string_view key, std::string_view value) {
    key = key.substr(0, kMaxKeyLength);
    value = value.substr(0, kMaxValueLength);
    Slot* slot = nullptr;
    for (Slot& candidate : slots)
        if (candidate.used.load() && key == candidate.key) slot = &candidate;
    for (Slot& candidate : slots)
        if (!slot && !candidate.used.load()) slot = &candidate;
    if (!slot) return; // every slot taken: the report keeps the first ones
    // The last byte of each buffer is never written, so a report taken mid-way still reads
    // a terminated text.
    std::memcpy(slot->value, value.data(), value.size());
    slot->value[value.size()] = '\0';
    if (!slot->used.load()) {
        std::memcpy(slot->key, key.data(), key.size());
        slot->key[key.size()] = '\0';
        slot->used.store(true, std::memory_order_release);
    }
}

std::optional<std::string> Annotation(std::string_view key) {
    for (const Slot& slot : slots)
        if (slot.used.load() && key == slot.key) return std::string(slot.value);
    return std::nullopt;
}

std::vector<std::filesystem::path> AnnounceNewReports(const std::filesystem::path& folder) {
    std::error_code error;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.is_regular_file(error) && IsReportName(entry.path().filename().string()))
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    const std::string announced = engine::AtomicFile::Read(folder / kAnnouncedFile).value_or("");

    std::vector<std::filesystem::path> fresh;
    for (const std::string& name : names) {
        if (name <= announced) continue;
        fresh.push_back(folder / name);
        MakeReadable(folder / name);
        engine::Log::Warning("The game stopped with a crash last time; the report is " +
                             (folder / name).string());
    }
    if (!fresh.empty()) engine::AtomicFile::Write(folder / kAnnouncedFile, names.back());
    return fresh;
}

} // namespace rivulet::game::CrashReporter
