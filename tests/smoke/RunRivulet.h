#pragma once
// Runs the built `rivulet` executable with arguments and collects what it said.

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace rivulet::smoke {

struct RunResult {
    int exitCode = -1;
    std::string output; // standard output and standard error together
};

// Runs `executable` (a copy of the game, say) with `arguments` through the shell.
inline RunResult RunProgram(const std::string& executable, const std::string& arguments) {
    const std::string command = executable + " " + arguments + " 2>&1";
    RunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    std::array<char, 4096> buffer{};
    while (size_t read = fread(buffer.data(), 1, buffer.size(), pipe))
        result.output.append(buffer.data(), read);
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

inline RunResult RunRivulet(const std::string& arguments) {
    return RunProgram(RIVULET_EXECUTABLE, arguments);
}

// A fresh folder under the system's temporary folder, removed with the object.
class TemporaryFolder {
public:
    explicit TemporaryFolder(const std::string& name)
        : path_(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TemporaryFolder() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace rivulet::smoke
