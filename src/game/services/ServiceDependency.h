#pragma once
// Whether a start-up service found what it runs on (its store or backend), as the services'
// set-up code reports it. Only Available lets a service start.

namespace rivulet::game {

enum class DependencyStatus { Available, UnavailableMissing, UnavailableOther };

inline const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
    case DependencyStatus::Available:
        return "Available";
    case DependencyStatus::UnavailableMissing:
        return "UnavailableMissing";
    case DependencyStatus::UnavailableOther:
        break;
    }
    return "UnavailableOther";
}

} // namespace rivulet::game
