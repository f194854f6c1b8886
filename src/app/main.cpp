/*
 * Prints what parsing produced, then exits with the parser's code or passes the command line to
 * RunGame.
 */
#include "app/CommandLine.h"
#include "app/GameApp.h"

#include <iostream>

int main(int argc, char** argv) {
    const auto parsed = rivulet::app::ParseCommandLine(argc, argv);
    std::cout << parsed.output;
    std::cerr << parsed.error;
    if (!parsed.commandLine) return parsed.exitCode;
    return rivulet::app::RunGame(*parsed.commandLine);
}
