#pragma once
// How a saved-games request ended. Status lines show the name.

#include <string_view>

namespace rivulet::game {

enum class SavedGameStatus {
    Success,
    Timeout,
    InternalError,
    AuthenticationError,
    BadInput,
    // Another writer committed between this device's open and its commit; nothing was
    // written, and the next open hands both versions to the conflict callback.
    Conflict,
};

constexpr std::string_view SavedGameStatusName(SavedGameStatus status) {
    switch (status) {
    case SavedGameStatus::Success:
        return "Success";
    case SavedGameStatus::Timeout:
        return "Timeout";
    case SavedGameStatus::InternalError:
        return "InternalError";
    case SavedGameStatus::AuthenticationError:
        return "AuthenticationError";
    case SavedGameStatus::BadInput:
        return "BadInput";
    case SavedGameStatus::Conflict:
        return "Conflict";
    }
    return "InternalError";
}

} // namespace rivulet::game
