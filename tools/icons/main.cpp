// rivulet-icons DIR: writes the game's icon into DIR as a desktop icon theme folder,
// DIR/NxN/apps/NAME.png for every size the install ships.

#include "game/widgets/AppIcon.h"

#include <filesystem>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: rivulet-icons DIR NAME\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const std::string name = argv[2];
    for (int size : rivulet::game::AppIcon::kSizes) {
        const std::string sizes = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path file = folder / sizes / "apps" / (name + ".png");
        std::error_code error;
        std::filesystem::create_directories(file.parent_path(), error);
        const auto written = rivulet::game::AppIcon::Draw(size).ToImage().SavePng(file);
        if (!written) {
            std::cerr << "rivulet-icons: " << written.error().message << "\n";
            return 1;
        }
    }
    return 0;
}
