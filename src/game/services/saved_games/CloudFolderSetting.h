#pragma once
// The folder the player chose for the saved games, for example one a sync client keeps
// in step between computers: choosing it is this desktop's way of signing in. Kept in the
// data folder ("cloud-folder.json", {"folder":"/home/sam/Nextcloud/Rivulet"}), written
// atomically; without a choice the saved games stay in the data folder, on this computer
// only.
//
// A folder is accepted only when it is an absolute path to a folder that exists, that the
// game may write in, and that is not the data folder's own saved-games folder. The path is
// only ever a place for the saved-game file: nothing in it is run or followed out of it.

#include "engine/core/Result.h"

#include <filesystem>
#include <optional>

namespace rivulet::game::CloudFolderSetting {

// The chosen folder; absent without a choice (or when the stored one cannot be read).
std::optional<std::filesystem::path> Load();
// Checks `folder` and stores it; the reason it was refused otherwise.
engine::Result<std::filesystem::path> Choose(const std::filesystem::path& folder);
// Back to this computer only.
bool Forget();

// Why `folder` cannot hold the saved games; empty when it can.
std::string Problem(const std::filesystem::path& folder);

} // namespace rivulet::game::CloudFolderSetting
